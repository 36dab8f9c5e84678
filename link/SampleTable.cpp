#include "link/SampleTable.h"

#include "link/SampleTableProperties.h"

std::string sampleTable(const Measurement &measurement, char separator)
{
    const auto field = [separator](std::string &line, std::int32_t value) {
        line += separator;
        line += std::to_string(value);
    };
    std::string table = propertyLines(measurement);
    table += "sample";
    table += separator;
    table += "motor_a";
    table += separator;
    table += "motor_b\n";
    const Measurement::Curves pairs = measurement.pairs();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        table += std::to_string(i);
        field(table, pairs.a[i]);
        field(table, pairs.b[i]);
        table += '\n';
    }
    return table;
}
