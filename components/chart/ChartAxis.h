#pragma once

#include "chart/AutoScale.h"

#include <QFont>

class Chart;

// One axis of a Chart. Every setter asks the chart to repaint (later, not at once).
class ChartAxis {
public:
    // Logarithmic: values lie by their log10, labelled ticks at the powers of ten within the range
    // and unlabelled ones at 2 to 9 times them (majorTicks and minorTicks are not used); the range
    // must be positive, and automatic scaling keeps it when the data are not.
    enum class Scale { Linear, Logarithmic };

    ChartAxis(const ChartAxis&) = delete;
    ChartAxis& operator=(const ChartAxis&) = delete;

    double min() const { return m_min; }
    double max() const { return m_max; }
    ValueRange range() const { return {m_min, m_max}; }
    void setRange(double min, double max);

    // Labelled major ticks: majorTicks + 1 of them (at least 1 interval).
    int majorTicks() const { return m_majorTicks; }
    void setMajorTicks(int count);
    // Minor ticks divide each major interval into this many parts (1 = none).
    int minorTicks() const { return m_minorTicks; }
    void setMinorTicks(int count);

    // Significant digits of a label (1..17).
    int labelWidth() const { return m_labelWidth; }
    void setLabelWidth(int digits);
    // Minimum number of exponent digits when a label is in E-notation.
    int labelDecimals() const { return m_labelDecimals; }
    void setLabelDecimals(int digits);

    // When on, every repaint sets the range from the points the curves draw.
    bool autoScale() const { return m_autoScale; }
    void setAutoScale(bool on);
    // Part of the data range added below and above it by automatic scaling.
    double margins() const { return m_margins; }
    void setMargins(double margins);

    Scale scale() const { return m_scale; }
    void setScale(Scale scale);
    bool logarithmic() const { return m_scale == Scale::Logarithmic; }
    // Where `value` lies along the axis (0 at Min, 1 at Max), and back.
    double fractionOf(double value) const;
    double valueAt(double fraction) const;

    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool on);

    QFont labelFont() const { return m_labelFont; }
    void setLabelFont(const QFont& font);

private:
    friend class Chart;
    explicit ChartAxis(Chart& owner);
    void changed();
    // Set by automatic scaling during a repaint, which must not schedule another one.
    void setRangeQuietly(const ValueRange& range);

    Chart& m_owner;
    double m_min = 0.0;
    double m_max = 10.0;
    int m_majorTicks = 10;
    int m_minorTicks = 5;
    int m_labelWidth = 5;
    int m_labelDecimals = 2;
    bool m_autoScale = false;
    double m_margins = 0.0;
    bool m_showGrid = false;
    Scale m_scale = Scale::Linear;
    QFont m_labelFont;
};
