#pragma once

#include "link/Measurement.h"
#include "link/SampleTableReader.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A staircase sweep in one file: its steps' sample tables one after another, each with its own
// "# key=value" lines (the set-points before and after it among them) and its own header,
// separated by a blank line. A spreadsheet shows the blocks one below the other; a file of one
// step is the plain sample table.
std::string sweepTable(std::span<const Measurement> steps, char separator);

// The steps of such a file in file order, each read as readSampleTable reads one table; a problem
// names its line in the whole file. A plain sample table is a sweep of one step.
std::variant<std::vector<Measurement>, SampleTableProblem> readSweepTable(std::string_view bytes,
                                                                          const std::string &source);
