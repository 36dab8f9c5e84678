// A motor named by its letter, as the command line's --motor and its expectations ("a.rise<35")
// give it: either case, nothing else.
#include "link/Motor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

TEST(Motor, FromItsLetterInEitherCaseOnly)
{
    const struct {
        std::string_view text;
        std::optional<Motor> motor;
    } cases[] = {
        {"A", Motor::A},
        {"a", Motor::A},
        {"B", Motor::B},
        {"b", Motor::B},
        {"", std::nullopt},
        {"C", std::nullopt},
        {"AB", std::nullopt},
        {"A ", std::nullopt},
        {" B", std::nullopt},
        {"1", std::nullopt},
        {"\xc3\x81", std::nullopt}, // "Á"
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(motorFromLetter(c.text), c.motor);
    }
    for (Motor motor : BothMotors) {
        const char letter = motorLetter(motor);
        EXPECT_EQ(motorFromLetter(std::string_view(&letter, 1)), motor);
    }
}

} // namespace
