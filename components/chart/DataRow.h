#pragma once

#include <array>
#include <initializer_list>
#include <stdexcept>

// Thrown when a row cannot take another value.
class DataRowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An ordered list of values addressed as columns numbered from 1.
// Stored inline: a row never allocates, so filling a container stays cheap.
class DataRow {
public:
    static constexpr int MaxColumns = 26;

    DataRow() = default;
    // Appends the values in order; throws DataRowError past MaxColumns.
    DataRow(std::initializer_list<double> values);

    // Appends one value as the next column; throws DataRowError("Cannot insert item!") when full.
    void append(double value);

    int columnCount() const { return m_count; }
    bool hasColumn(int column) const { return column >= 1 && column <= m_count; }
    // Value of a 1-based column; throws std::out_of_range when the row lacks it.
    double value(int column) const;

private:
    std::array<double, MaxColumns> m_values{};
    int m_count = 0;
};
