#include "chart/DataContainer.h"

#include <stdexcept>
#include <string>

DataRow& DataContainer::append(DataRow row)
{
    rows_.push_back(row);
    return rows_.back();
}

void DataContainer::clear()
{
    rows_.clear();
}

const DataRow& DataContainer::row(int index) const
{
    if (index < 0 || index >= rowCount())
        throw std::out_of_range("DataContainer has no row " + std::to_string(index));
    return rows_[static_cast<std::size_t>(index)];
}

DataRow& DataContainer::row(int index)
{
    return const_cast<DataRow&>(static_cast<const DataContainer&>(*this).row(index));
}
