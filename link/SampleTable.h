#pragma once

#include "link/Measurement.h"

#include <string>

// The stored pairs as text for files and spreadsheets: the measurement's property lines
// ("# key=value", see propertyLines()), the header "sample<sep>motor_a<sep>motor_b", then one
// line "index<sep>a<sep>b" per pair, index counted from 0 as on the chart's x axis, every line
// ending in '\n'. All pairs received are listed, not only the ones drawn.
std::string sampleTable(const Measurement &measurement, char separator);
