#pragma once

#include "chart/DataRow.h"

#include <vector>

// An ordered list of rows, owned by the container. Rows are numbered from 0.
class DataContainer {
public:
    // Takes the row over and returns the stored copy.
    DataRow& append(DataRow row);
    // Frees and removes all rows.
    void clear();

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // Throws std::out_of_range for an index outside 0..rowCount()-1.
    const DataRow& row(int index) const;
    DataRow& row(int index);

private:
    std::vector<DataRow> m_rows;
};
