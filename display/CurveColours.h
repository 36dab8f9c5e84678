#pragma once

#include <QColor>

// The motors' colours wherever a curve or its figures are shown: red for A, lime for B.
namespace CurveColours {

inline const QColor MotorA{0xff, 0x00, 0x00};
inline const QColor MotorB{0x00, 0xff, 0x00};

} // namespace CurveColours
