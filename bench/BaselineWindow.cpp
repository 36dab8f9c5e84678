// What any Qt 6 Widgets program pays to show these controls: the same standard widgets at the
// same places in a window of the same size and font, with nothing behind them. Measured like
// form_launcher (from the starter's start time to the first frame, resident memory then).
#include "app/ApplicationSetup.h"
#include "app/FirstFrameProbe.h"
#include "ProcessStats.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

#include <cstdio>

namespace {

void addButton(QWidget *parent, const char *text, int left, int top)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    button->setGeometry(left, top, 75, 25);
}

void addSlider(QWidget *parent, int top)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setGeometry(80, top, 150, 45);
    slider->setRange(0, 255);
    slider->setTickInterval(16);
    slider->setTickPosition(QSlider::TicksBelow);
}

// The slider's position as a number under its label.
void addNumberBox(QWidget *parent, int top)
{
    auto *box = new QSpinBox(parent);
    box->setGeometry(16, top, 56, 20);
    box->setRange(0, 255);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignRight);
}

void addLabel(QWidget *parent, const char *text, QRect geometry)
{
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(geometry);
    label->adjustSize();
    label->move(geometry.topLeft());
}

} // namespace

int main(int argc, char *argv[])
{
    const std::int64_t startedAt = benchstats::launchedAtNs();
    const std::int64_t mainAt = benchstats::monotonicNs();

    QApplication application(argc, argv);
    const std::int64_t applicationAt = benchstats::monotonicNs();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.setFont(designFont());

    addLabel(&window, "Motor A:", {16, 56, 40, 13});
    addLabel(&window, "Motor B:", {16, 112, 40, 13});
    addLabel(&window, "COM port:", {8, 16, 48, 13});
    auto *chartArea = new QWidget(&window);
    chartArea->setGeometry(8, 160, 721, 361);
    chartArea->setAutoFillBackground(true);
    QPalette white = chartArea->palette();
    white.setColor(QPalette::Window, Qt::white);
    chartArea->setPalette(white);
    addSlider(&window, 48);
    addSlider(&window, 104);
    addButton(&window, "Start", 248, 120);
    addButton(&window, "Otevřít port", 160, 8);
    addButton(&window, "Stop", 248, 88);
    addButton(&window, "Přechodovka", 336, 88);
    auto *combo = new QComboBox(&window);
    combo->setGeometry(64, 8, 89, 21);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")});
    addButton(&window, "Zavřít port", 240, 8);
    auto *check = new QCheckBox(QStringLiteral("Nastav. plynule"), &window);
    check->setGeometry(248, 56, 97, 17);
    addNumberBox(&window, 74);
    addNumberBox(&window, 130);
    window.resize(743, 551);
    const std::int64_t builtAt = benchstats::monotonicNs();

    FirstFrameProbe probe(&window, [&] {
        const std::int64_t at = benchstats::monotonicNs();
        std::printf("frame_ns=%lld rss=%lld\n", static_cast<long long>(at - startedAt),
                    static_cast<long long>(benchstats::residentBytes()));
        std::fflush(stdout);
        // Where the time went, for the log.
        std::fprintf(stderr, "%s: main %.1f ms, QApplication %.1f ms, window built %.1f ms, first frame %.1f ms\n",
                     argv[0], (mainAt - startedAt) / 1e6, (applicationAt - startedAt) / 1e6,
                     (builtAt - startedAt) / 1e6, (at - startedAt) / 1e6);
        QApplication::exit(0);
    });
    window.show();
    return application.exec();
}
