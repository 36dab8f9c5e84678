#pragma once

#include <QColor>

#include <array>

// The curves' colours, wherever a curve or its figures are shown.
namespace CurveColours {

// The live measurement, and the models drawn over it: red for A, lime for B.
inline const QColor MotorA{0xff, 0x00, 0x00};
inline const QColor MotorB{0x00, 0xff, 0x00};

// A reference behind the live curves: darker, so that they are told apart by more than the dash.
inline const QColor ReferenceA{0x99, 0x00, 0x00};
inline const QColor ReferenceB{0x00, 0x80, 0x00};

// Measurements drawn together, one colour each in turn: Okabe and Ito's colours for colour-blind
// readers, the yellow left out (too faint on white).
inline const std::array<QColor, 7> Sequence{
    QColor(0x00, 0x72, 0xb2), QColor(0xe6, 0x9f, 0x00), QColor(0x00, 0x9e, 0x73), QColor(0xcc, 0x79, 0xa7),
    QColor(0xd5, 0x5e, 0x00), QColor(0x56, 0xb4, 0xe9), QColor(0x00, 0x00, 0x00)};

inline QColor motor(int motor)
{
    return motor == 0 ? MotorA : MotorB;
}

inline QColor reference(int motor)
{
    return motor == 0 ? ReferenceA : ReferenceB;
}

inline QColor inSequence(std::size_t index)
{
    return Sequence[index % Sequence.size()];
}

} // namespace CurveColours
