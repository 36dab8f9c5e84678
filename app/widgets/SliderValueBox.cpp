#include "widgets/SliderValueBox.h"

#include <QSignalBlocker>
#include <QSlider>

SliderValueBox::SliderValueBox(QSlider *slider, QWidget *parent)
    : QSpinBox(parent)
    , m_slider(slider)
{
    setRange(slider->minimum(), slider->maximum());
    setValue(slider->sliderPosition());
    // Digits only: no arrows to squeeze the number, which the keyboard steps anyway.
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight);
    // A typed number counts once it is entered (Enter, Tab), not digit by digit: "120" is not
    // sent as 1, 12 and 120.
    setKeyboardTracking(false);
    // While the slider is dragged its position runs ahead of its value: shown as it moves.
    connect(slider, &QSlider::sliderMoved, this, [this](int position) {
        const QSignalBlocker quiet(this);
        setValue(position);
    });
    connect(slider, &QSlider::valueChanged, this, [this](int value) {
        const QSignalBlocker quiet(this);
        setValue(value);
    });
    connect(this, &QSpinBox::valueChanged, this, [this](int value) {
        m_slider->setValue(value);
        emit edited();
    });
}
