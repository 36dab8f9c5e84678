#pragma once

#include "link/CommandMessages.h"
#include "link/SampleStore.h"

// The sequences behind the window's motor controls. Each stops at the first write that throws:
// what was written before stays queued, the rest (apply included) is not sent.

// Three set-point pairs, then apply.
void sendStart(const MessageWriter &write, const SetpointSource &positions);
// Three zero pairs, then apply; the sliders keep their positions.
void sendStop(const MessageWriter &write);
// Three set-point pairs, then apply only when set-points are to be applied continuously.
void sendSliderChange(const MessageWriter &write, const SetpointSource &positions, bool applyContinuously);
// Four set-point pairs and measure, then a fresh receiver for the records that answer it.
void startMeasurement(const MessageWriter &write, const SetpointSource &positions, SampleStore &store);
