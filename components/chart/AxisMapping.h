#pragma once

// Pixel coordinate of a value on an axis running from axisMin (drawn at
// pixelAtMin) to axisMax (drawn at pixelAtMax). A zero-width axis puts every
// value in the middle. Far-off values are clamped to a band the painter can handle.
double mapValueToPixel(double value, double axisMin, double axisMax, double pixelAtMin, double pixelAtMax);
