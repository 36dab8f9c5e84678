#include "chart/DataRow.h"

#include <string>

DataRow::DataRow(std::initializer_list<double> values)
{
    for (double v : values)
        append(v);
}

void DataRow::append(double value)
{
    if (count_ >= MaxColumns)
        throw DataRowError("Cannot insert item!");
    values_[static_cast<std::size_t>(count_)] = value;
    ++count_;
}

double DataRow::value(int column) const
{
    if (!hasColumn(column))
        throw std::out_of_range("DataRow has no column " + std::to_string(column));
    return values_[static_cast<std::size_t>(column - 1)];
}
