#include "serial/Win32ErrorConditions.h"
#include "Win32ConditionCases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The Windows category's own part with a plain text in place of FormatMessage's, which only
// Windows has.
class ConditionsOnly final : public Win32ConditionCategory {
public:
    const char *name() const noexcept override { return "win32"; }
    std::string message(int errorNumber) const override { return "Win32 error " + std::to_string(errorNumber); }
};

TEST(Win32ErrorConditions, NumbersCompareWithTheirPortableConditions)
{
    static const ConditionsOnly category;
    expectConditionsOfTheTable(
        [](unsigned long number) { return std::error_code(static_cast<int>(number), category); });
}

} // namespace
