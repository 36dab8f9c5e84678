#pragma once

#include "analysis/LoopMargins.h"
#include "chart/DataContainer.h"
#include "tuning/BodeDisplay.h"

#include <QWidget>

#include <optional>

class Chart;
class QLabel;

// The Bode plot of the selected row's loop L(jw): |L| in dB over its phase in degrees, a
// logarithmic frequency axis from whole decade to whole decade, 0 dB and -180 degrees dashed, the
// crossover dotted on both and the margins as thick marks; under them the margins in words.
class BodePlot : public QWidget {
    Q_OBJECT
public:
    explicit BodePlot(QWidget *parent = nullptr);

    // Nothing drawn without a loop; the margins' line says why.
    void show(const std::optional<BodeDisplay> &bode, const std::optional<LoopMargins> &margins,
              std::optional<double> periodMs);
    void retranslate();

    Chart *magnitudeChart() const { return m_magnitude; }
    Chart *phaseChart() const { return m_phase; }
    QLabel *marginsLabel() const { return m_marginsText; }

private:
    QLabel *m_title;
    QLabel *m_marginsText;
    DataContainer m_magnitudeData;
    DataContainer m_phaseData;
    DataContainer m_unityData;
    DataContainer m_minus180Data;
    DataContainer m_crossoverMagnitude;
    DataContainer m_crossoverPhase;
    DataContainer m_gainMarginData;
    DataContainer m_phaseMarginData;
    Chart *m_magnitude;
    Chart *m_phase;
};
