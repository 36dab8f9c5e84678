#pragma once

#include "chart/DataContainer.h"

#include <algorithm>
#include <cmath>

// Which rows and columns of a container a curve takes its points from.
// Pure data so that drawing and automatic scaling read the points the same way.
struct CurveBinding {
    const DataContainer* container = nullptr;
    int xColumn = 0;
    int yColumn = 0;
    int firstLine = 0;
    int lastLine = -1;
    // Step between the rows taken; values below 1 count as 1.
    int interleave = 1;

    // Unbinds the columns and the row range in one step.
    void reset()
    {
        xColumn = 0;
        yColumn = 0;
        firstLine = 0;
        lastLine = -1;
    }

    // False when the binding selects nothing at all, whatever the container holds.
    bool drawsSomething() const
    {
        return container != nullptr && xColumn > 0 && yColumn > 0 && firstLine >= 0 && lastLine != -1
            && lastLine >= firstLine;
    }

    // Calls visit(x, y) for every bound row in row order. Rows past the end of the
    // container, rows lacking a column and non-finite values are skipped.
    template <typename Visitor>
    void forEachPoint(Visitor&& visit) const
    {
        if (!drawsSomething())
            return;
        const int step = std::max(1, interleave);
        const int end = std::min(lastLine, container->rowCount() - 1);
        if (firstLine > end)
            return;
        for (int line = firstLine;; line += step) {
            const DataRow& row = container->row(line);
            if (row.hasColumn(xColumn) && row.hasColumn(yColumn)) {
                const double x = row.value(xColumn);
                const double y = row.value(yColumn);
                if (std::isfinite(x) && std::isfinite(y))
                    visit(x, y);
            }
            if (end - line < step)
                break; // also keeps line + step from overflowing
        }
    }
};
