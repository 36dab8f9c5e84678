#include "link/CommandMessages.h"

namespace {

constexpr char Start = '>';
constexpr char End = ';';

std::string valueMessage(char letter, std::uint8_t value)
{
    return std::string{Start, letter, static_cast<char>(value), End};
}

} // namespace

namespace CommandMessages {

std::string setpointA(std::uint8_t value)
{
    return valueMessage('A', value);
}
std::string setpointB(std::uint8_t value)
{
    return valueMessage('B', value);
}
std::string apply()
{
    return std::string{Start, 'N', End};
}
std::string measure()
{
    return std::string{Start, 'M', End};
}

} // namespace CommandMessages

void sendSetpointBurst(const MessageWriter &write, const SetpointSource &positions, int pairs)
{
    for (int i = 0; i < pairs; ++i) {
        write(CommandMessages::setpointA(positions().a));
        write(CommandMessages::setpointB(positions().b));
    }
}

void sendZeroBurst(const MessageWriter &write)
{
    sendSetpointBurst(
        write, [] { return Setpoints{}; }, 3);
}
