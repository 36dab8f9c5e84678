#pragma once

#include <QSpinBox>

class QSlider;

// The position of a slider as a number beside it, which can also be typed or stepped with the
// arrow keys: it follows the slider, and what the operator enters here moves the slider and is
// announced by edited() (a position set by code is not, as with the slider itself).
class SliderValueBox : public QSpinBox {
    Q_OBJECT
public:
    SliderValueBox(QSlider *slider, QWidget *parent);

signals:
    // The operator changed the value here; the slider is already there.
    void edited();

private:
    QSlider *m_slider;
};
