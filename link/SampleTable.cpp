#include "SampleTable.h"

#include <algorithm>

std::string sampleTable(const SampleStore &store, char separator)
{
    const auto field = [separator](std::string &line, std::int32_t value) {
        line += separator;
        line += std::to_string(value);
    };
    std::string table = "sample";
    table += separator;
    table += "motor_a";
    table += separator;
    table += "motor_b\n";
    const int count = std::clamp<std::int32_t>(store.SampleCount, 0, SampleStore::Capacity);
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        table += std::to_string(i);
        field(table, store.SamplesA[index]);
        field(table, store.SamplesB[index]);
        table += '\n';
    }
    return table;
}
