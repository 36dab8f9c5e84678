#pragma once

#include "SampleStore.h"
#include "StepFigures.h"

#include <string>
#include <string_view>

// The figures as the window shows them, in Czech (UTF-8, decimal comma), one line per motor:
//   "A: 0 → 150   náběh 6,2 vz.   překmit 37 %   ustálení 41,3 vz."
//   "B: 0 → 1   náběh –   překmit –   ustálení –"   (no figures)
// y0 and yf print as integers when they are whole and with one decimal otherwise; rise and
// settling times with one decimal, the overshoot in whole percent. A value that is not finite
// prints as "–", never as "nan" or "inf".
std::string stepReadoutLine(std::string_view motor, const StepFigures &figures);

// Both curves of a measurement: A's line, '\n', B's line.
std::string stepReadout(const SampleStore &store);

// How each figure is defined, for the read-out's tooltip: plain text, one line per figure.
std::string stepReadoutHelp();
