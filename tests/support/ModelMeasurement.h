#pragma once

#include "chart/DataContainer.h"
#include "motor-sim/Controller.h"

#include <gtest/gtest.h>

// The chart's containers after one measurement against motor-sim from rest (noise 0, seed 1,
// samples 10 ms apart): its first 80 records, as the simulator's own model computes them.
inline ::testing::AssertionResult containersHoldTheModel(const DataContainer &a, const DataContainer &b, int setA,
                                                         int setB)
{
    motorsim::Controller model(motorsim::DefaultMotorA, motorsim::DefaultMotorB, 0.0, 1);
    model.setPointA(setA);
    model.setPointB(setB);
    const auto expected = model.measure(0.0, 100, 0.010);
    if (a.rowCount() != 80 || b.rowCount() != 80)
        return ::testing::AssertionFailure() << a.rowCount() << " and " << b.rowCount() << " rows, not 80";
    for (int i = 0; i < 80; ++i) {
        if (a.row(i).value(1) != i || b.row(i).value(1) != i)
            return ::testing::AssertionFailure() << "row " << i << " is not sample " << i;
        if (a.row(i).value(2) != expected[i].a || b.row(i).value(2) != expected[i].b)
            return ::testing::AssertionFailure()
                << "sample " << i << ": " << a.row(i).value(2) << ", " << b.row(i).value(2) << " where the model has "
                << expected[i].a << ", " << expected[i].b;
    }
    return ::testing::AssertionSuccess();
}
