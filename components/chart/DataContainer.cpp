#include "chart/DataContainer.h"

#include <stdexcept>
#include <string>

DataRow& DataContainer::append(DataRow row)
{
    m_rows.push_back(row);
    return m_rows.back();
}

void DataContainer::clear()
{
    m_rows.clear();
}

const DataRow& DataContainer::row(int index) const
{
    if (index < 0 || index >= rowCount())
        throw std::out_of_range("DataContainer has no row " + std::to_string(index));
    return m_rows[static_cast<std::size_t>(index)];
}

DataRow& DataContainer::row(int index)
{
    return const_cast<DataRow&>(static_cast<const DataContainer&>(*this).row(index));
}
