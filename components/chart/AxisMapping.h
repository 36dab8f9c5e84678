#pragma once

// Pixel coordinate of a value on an axis running from axisMin (drawn at
// pixelAtMin) to axisMax (drawn at pixelAtMax). A zero-width axis puts every
// value in the middle. Far-off values are clamped to a band the painter can handle.
double mapValueToPixel(double value, double axisMin, double axisMax, double pixelAtMin, double pixelAtMax);

// The same on a logarithmic axis: value, axisMin and axisMax by their log10. A value that is not
// positive lies infinitely far below the axis (clamped as above); an axis whose ends are not both
// positive puts every value in the middle.
double mapLogValueToPixel(double value, double axisMin, double axisMax, double pixelAtMin, double pixelAtMax);

// The value at `fraction` (0 at axisMin, 1 at axisMax) of a linear or logarithmic axis.
double axisValueAt(double fraction, double axisMin, double axisMax, bool logarithmic);
