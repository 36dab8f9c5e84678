#pragma once

#include "chart/DataContainer.h"
#include "range/SweepSteps.h"

#include <QString>

#include <array>
#include <vector>

class Chart;
class QWidget;

// The static characteristic of a sweep on the project's chart: steady output against set-point,
// both axes in counts over 0–255, a curve per motor and branch through each level's point, red for
// A and lime for B as on the main chart, the branch up solid and the branch down dashed.
class CharacteristicPlot {
public:
    explicit CharacteristicPlot(QWidget *parent);

    Chart *chart() const { return m_chart; }
    void show(const std::vector<SweepSteps::MotorRange> &ranges);
    void clear();
    void retranslate();
    // What each line is, in its colour and dash, as rich text.
    static QString legend();

private:
    // A up, A down, B up, B down.
    static constexpr int Curves = 4;

    Chart *m_chart;
    std::array<DataContainer, Curves> m_data;
};
