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

    double min() const { return min_; }
    double max() const { return max_; }
    ValueRange range() const { return {min_, max_}; }
    void setMin(double min);
    void setMax(double max);
    void setRange(double min, double max);

    // Labelled major ticks: majorTicks + 1 of them (at least 1 interval).
    int majorTicks() const { return majorTicks_; }
    void setMajorTicks(int count);
    // Minor ticks divide each major interval into this many parts (1 = none).
    int minorTicks() const { return minorTicks_; }
    void setMinorTicks(int count);

    // Significant digits of a label (1..17).
    int labelWidth() const { return labelWidth_; }
    void setLabelWidth(int digits);
    // Minimum number of exponent digits when a label is in E-notation.
    int labelDecimals() const { return labelDecimals_; }
    void setLabelDecimals(int digits);

    // When on, every repaint sets the range from the points the curves draw.
    bool autoScale() const { return autoScale_; }
    void setAutoScale(bool on);
    // Part of the data range added below and above it by automatic scaling.
    double margins() const { return margins_; }
    void setMargins(double margins);

    Scale scale() const { return scale_; }
    void setScale(Scale scale);
    bool logarithmic() const { return scale_ == Scale::Logarithmic; }
    // Where `value` lies along the axis (0 at Min, 1 at Max), and back.
    double fractionOf(double value) const;
    double valueAt(double fraction) const;

    bool showGrid() const { return showGrid_; }
    void setShowGrid(bool on);

    QFont labelFont() const { return labelFont_; }
    void setLabelFont(const QFont& font);

private:
    friend class Chart;
    explicit ChartAxis(Chart& owner);
    void changed();
    // Set by automatic scaling during a repaint, which must not schedule another one.
    void setRangeQuietly(const ValueRange& range);

    Chart& owner_;
    double min_ = 0.0;
    double max_ = 10.0;
    int majorTicks_ = 10;
    int minorTicks_ = 5;
    int labelWidth_ = 5;
    int labelDecimals_ = 2;
    bool autoScale_ = false;
    double margins_ = 0.0;
    bool showGrid_ = false;
    Scale scale_ = Scale::Linear;
    QFont labelFont_;
};
