#pragma once

#include "analysis/LoopPrediction.h"
#include "analysis/PredictionPlot.h"
#include "chart/DataContainer.h"

#include <QColor>
#include <QWidget>

#include <optional>
#include <span>

class Chart;
class QLabel;

// The selected row's predicted loop over the span of its response: above, the process output in
// the motor's colour, the set-point dashed and, faint behind them, the measured open-loop step for
// scale; below, on an axis of its own, the controller's output held over each period, in
// set-point counts where the step is known. A legend says what is drawn and when the load acts.
class ResponsePlot : public QWidget {
    Q_OBJECT
public:
    explicit ResponsePlot(QWidget *parent = nullptr);

    // `title` names the row; no prediction draws the measured step alone and says why.
    // `setpointCounts`: the controller's output is in set-point counts, else per unit step.
    void show(const QString &title, std::span<const std::int32_t> measured, const LoopPrediction *prediction,
              const QColor &colour, bool setpointCounts);
    void retranslate();

    Chart *chart() const { return m_chart; }
    Chart *controllerChart() const { return m_controllerChart; }

private:
    void showControllerTitle();
    void showLegend(const PredictionPlot &plot, const QColor &colour, const QColor &faint, bool predicted);

    QLabel *m_title;
    QLabel *m_controllerTitle;
    QLabel *m_legend;
    bool m_setpointCounts = true;
    DataContainer m_measuredData;
    DataContainer m_setpointData;
    DataContainer m_outputData;
    DataContainer m_controllerData;
    Chart *m_chart;
    Chart *m_controllerChart;
};
