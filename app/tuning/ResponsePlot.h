#pragma once

#include "analysis/LoopPrediction.h"
#include "chart/DataContainer.h"
#include "tuning/PredictionDisplay.h"

#include <QColor>
#include <QWidget>

#include <optional>
#include <span>

class Chart;
class QLabel;

// The selected row's predicted loop: the process output in the motor's colour, the controller's
// output held over each period, the set-point dashed and, faint behind them, the measured
// open-loop step for scale; a legend under it says what is drawn and when the load acts.
class ResponsePlot : public QWidget {
    Q_OBJECT
public:
    explicit ResponsePlot(QWidget *parent = nullptr);

    // `title` names the row; no prediction draws the measured step alone and says why.
    void show(const QString &title, std::span<const std::int32_t> measured, const LoopPrediction *prediction,
              const QColor &colour);
    void retranslate();

    Chart *chart() const { return m_chart; }

private:
    void showLegend(const LoopPrediction *prediction, const QColor &colour, const QColor &faint);

    QLabel *m_title;
    QLabel *m_legend;
    DataContainer m_measuredData;
    DataContainer m_setpointData;
    DataContainer m_outputData;
    DataContainer m_controllerData;
    Chart *m_chart;
};
