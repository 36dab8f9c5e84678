#pragma once

#include "link/Motor.h"

#include <QString>

// The motor's letter as a text of the window and the command line: "A" or "B". Not translated:
// the controller's own names for its motors.
inline QString motorName(Motor motor)
{
    return QString(QLatin1Char(motorLetter(motor)));
}
