#include "link/SweepTable.h"

#include "link/SampleTable.h"

#include <optional>

std::string sweepTable(std::span<const Measurement> steps, char separator)
{
    std::string bytes;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0)
            bytes += '\n';
        bytes += sampleTable(steps[i], separator);
    }
    return bytes;
}

std::variant<std::vector<Measurement>, SampleTableProblem> readSweepTable(std::string_view bytes,
                                                                          const std::string &source)
{
    if (bytes.size() > SampleTableMaxBytes)
        return SampleTableProblem{SampleTableError::TooLarge, 0};
    std::vector<Measurement> steps;
    // Each block from its first line to the line that starts the next; `blockFirstLine` counts the
    // lines before the block, so that a problem names its line in the whole file.
    std::size_t blockStart = 0;
    int blockFirstLine = 0;
    int lineNumber = 0;
    bool inRows = false;
    const auto readBlock = [&](std::size_t end) -> std::optional<SampleTableProblem> {
        auto read = readSampleTable(bytes.substr(blockStart, end - blockStart), source);
        if (auto *problem = std::get_if<SampleTableProblem>(&read)) {
            if (problem->line > 0)
                problem->line += blockFirstLine;
            return *problem;
        }
        steps.push_back(std::move(std::get<Measurement>(read)));
        return std::nullopt;
    };
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t newline = bytes.find('\n', at);
        const std::size_t next = newline == std::string_view::npos ? bytes.size() : newline + 1;
        const std::string_view line = bytes.substr(at, next - at);
        if (inRows && startsTable(line)) {
            if (const auto problem = readBlock(at))
                return *problem;
            blockStart = at;
            blockFirstLine = lineNumber;
            inRows = false;
        }
        ++lineNumber;
        // The header ends a block's lines above the table; its rows follow.
        if (!inRows && startsTable(line) && line.find('#') == std::string_view::npos)
            inRows = true;
        at = next;
    }
    if (const auto problem = readBlock(bytes.size()))
        return *problem;
    return steps;
}
