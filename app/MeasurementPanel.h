#pragma once

#include "MeasurementProgress.h"

#include <QFrame>

#include <functional>

class QLabel;
class QTimer;

// The measurement read out beside the buttons: a progress line, then one line of step figures
// per motor in its curve's colour. Hidden until there is something to say.
class MeasurementPanel : public QFrame {
    Q_OBJECT
public:
    // Progress is repainted at most this often while pairs arrive.
    static constexpr int PollMs = 50;

    // `pairsReceived` is the receiver's count; `pairsShown` completes a measurement.
    MeasurementPanel(std::function<int()> pairsReceived, int pairsShown, QWidget *parent);

    // Steps the panel's font down by half points (to 6 at the least) until `widest`, the widest
    // line it will have to show, fits on one line. Done when the panel first shows: most starts
    // of the program never show it, and measuring text in a new size costs start-up time.
    void fitFont(const QString &widest);

    void measurementStarted();
    // In the same event that loads the chart: the figures of what is now drawn.
    void measurementDrawn(const QString &figuresA, const QString &figuresB, const QString &definitions);
    // The port closed under the measurement: nothing more will come for it.
    void measurementCancelled();

    QLabel *status() const { return m_status; }
    QLabel *figuresA() const { return m_figuresA; }
    QLabel *figuresB() const { return m_figuresB; }
    // The poll timer exists only while a measurement waits for its pairs.
    bool polling() const { return m_poll != nullptr; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyFontFit();
    void poll();
    void stopPolling();
    void showProgress();

    std::function<int()> m_pairsReceived;
    int m_pairsShown;
    QString m_widest; // the font is fitted to it on the first show
    MeasurementProgress m_progress;
    QTimer *m_poll = nullptr;
    QLabel *m_status;
    QLabel *m_figuresA;
    QLabel *m_figuresB;
};
