#include "chart/DataRow.h"

#include <string>

DataRow::DataRow(std::initializer_list<double> values)
{
    for (double v : values)
        append(v);
}

void DataRow::append(double value)
{
    if (m_count >= MaxColumns)
        throw DataRowError("Cannot insert item!");
    m_values[static_cast<std::size_t>(m_count)] = value;
    ++m_count;
}

double DataRow::value(int column) const
{
    if (!hasColumn(column))
        throw std::out_of_range("DataRow has no column " + std::to_string(column));
    return m_values[static_cast<std::size_t>(column - 1)];
}
