#pragma once

#include "analysis/Identification.h"
#include "chart/DataContainer.h"

#include <QCoreApplication>

#include <array>

class Chart;
class ChartCurve;

// Each motor's identified model on the main chart: dashed in its curve's colour over the measured
// curves, through every sample and smooth between them. The axes stay the measurement's.
class ModelCurves {
    Q_DECLARE_TR_FUNCTIONS(ModelCurves)

public:
    static constexpr int Motors = 2;

    // Adds the two curves to `chart`, after its measured ones.
    explicit ModelCurves(Chart &chart);

    void retranslate();
    ChartCurve &curve(int motor) const;
    // The models of `identification` over `samples` samples; a motor without one draws nothing.
    void show(const MeasurementIdentification &identification, int samples);
    void hide();

private:
    Chart &m_chart;
    std::array<DataContainer, Motors> m_points;
    int m_firstCurve;
};
