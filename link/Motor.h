#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The controller's two motors. One home for their order and letters, so that a table, a file
// and a command line name them alike.
enum class Motor { A, B };

inline constexpr std::array<Motor, 2> BothMotors{Motor::A, Motor::B};

// 'A' or 'B', as the wire, the files and the command line spell it.
constexpr char motorLetter(Motor motor)
{
    return motor == Motor::A ? 'A' : 'B';
}

// The motor a command line or a file names by its letter, in either case: "A" or "a", "B" or
// "b"; none for any other text, an empty one or more than the letter.
constexpr std::optional<Motor> motorFromLetter(std::string_view text)
{
    if (text == "A" || text == "a")
        return Motor::A;
    if (text == "B" || text == "b")
        return Motor::B;
    return std::nullopt;
}

// 0 for A, 1 for B: the index of the motor's curve in a pair.
constexpr std::size_t motorIndex(Motor motor)
{
    return motor == Motor::A ? 0 : 1;
}
