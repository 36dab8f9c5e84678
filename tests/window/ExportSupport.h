#pragma once

#include "app/Unit1.h"
#include "chart/Chart.h"
#include "export/MeasurementExport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Stands in for the file dialog: keeps what it was offered and answers with `answer` (empty:
// the operator cancelled) and the filter that holds `chosenFilter`, by default the first one
// offered, which the dialog selects at first. `whileOpen` runs before it answers, as the event
// loop of a dialog does while the operator looks at it.
struct FileDialogStandIn {
    QString answer;
    QString chosenFilter;
    std::function<void()> whileOpen;
    QStringList proposed;
    QList<QStringList> filters;

    MeasurementExport::FileNameAsker asker()
    {
        return [this](const QString &, const QString &proposedPath, const QStringList &offered) {
            proposed << proposedPath;
            filters << offered;
            if (whileOpen)
                whileOpen();
            QString filter = offered.value(0);
            for (const QString &candidate : offered)
                if (!chosenFilter.isEmpty() && candidate.contains(chosenFilter))
                    filter = candidate;
            return FileChoice{answer, filter};
        };
    }
};

// Answers every message box that comes up modally with `button`, from inside the box's own
// event loop, for as long as it lives; keeps their texts.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton button)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == m_answered || !box->button(button))
                return;
            m_answered = box;
            texts << box->text();
            box->button(button)->click();
        });
        m_timer.start();
    }

    QStringList texts;

private:
    QTimer m_timer;
    QPointer<QMessageBox> m_answered;
};

using SamplePairs = std::vector<std::pair<int, int>>;

// The window's chart loaded with `pairs`, asked for by `trigger`, as the window does when a
// measurement completes.
inline void drawMeasurement(TForm1 &form, const SamplePairs &pairs, const std::optional<Measurement::Trigger> &trigger)
{
    SampleStore store;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        store.SamplesA[i] = pairs[i].first;
        store.SamplesB[i] = pairs[i].second;
    }
    store.SampleCount = static_cast<int>(pairs.size());
    form.showMeasurement(Measurement(store, trigger, "COM1"));
}

// The exported table read back: its header, '\n' line ends, and one line per pair in order.
inline ::testing::AssertionResult tableHolds(const QByteArray &text, char separator, const SamplePairs &pairs)
{
    const std::string s = text.toStdString();
    if (s.find('\r') != std::string::npos)
        return ::testing::AssertionFailure() << "carriage return in the table";
    if (s.empty() || s.back() != '\n')
        return ::testing::AssertionFailure() << "the last line does not end in \\n";
    QList<QByteArray> lines = text.chopped(1).split('\n');
    // The measurement's lines "# key=value" above the table are the file format's tests' to judge.
    lines.removeIf([](const QByteArray &line) { return line.startsWith('#'); });
    if (lines.isEmpty())
        return ::testing::AssertionFailure() << "no table";
    const QByteArray header = QByteArray("sample") + separator + "motor_a" + separator + "motor_b";
    if (lines.first() != header)
        return ::testing::AssertionFailure() << "header " << lines.first().toStdString();
    if (static_cast<std::size_t>(lines.size() - 1) != pairs.size())
        return ::testing::AssertionFailure() << lines.size() - 1 << " rows, not " << pairs.size();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const QByteArray expected = QByteArray::number(static_cast<int>(i)) + separator
                                  + QByteArray::number(pairs[i].first) + separator
                                  + QByteArray::number(pairs[i].second);
        const QByteArray &line = lines[static_cast<qsizetype>(i + 1)];
        if (line != expected)
            return ::testing::AssertionFailure()
                << "row " << i << " is \"" << line.toStdString() << "\", not \"" << expected.toStdString() << '"';
    }
    return ::testing::AssertionSuccess();
}

// Where the pixels of a colour lie in a picture: how many, and the leftmost column.
struct ColourPixels {
    int count = 0;
    int left = -1;
};

// `picture` in QImage::Format_RGB32.
inline ColourPixels pixelsOf(const QImage &picture, QRgb colour, const QRect &area)
{
    ColourPixels found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((line[x] & 0xffffff) == colour) {
                ++found.count;
                found.left = found.left < 0 ? x : std::min(found.left, x);
            }
        }
    }
    return found;
}

// An exported picture's chart (its first `chartHeight` rows) with both curves in it, and under
// it a caption that names the curves with a line in each one's colour, motor A's first, in dark
// text.
inline ::testing::AssertionResult chartAndCaption(const QImage &exported, int chartHeight)
{
    const QImage picture = exported.convertToFormat(QImage::Format_RGB32);
    if (picture.height() <= chartHeight)
        return ::testing::AssertionFailure() << "no room for a caption: " << picture.height() << " rows";
    const QRect chartArea(0, 0, picture.width(), chartHeight);
    const ColourPixels red = pixelsOf(picture, 0xff0000, chartArea);
    const ColourPixels lime = pixelsOf(picture, 0x00ff00, chartArea);
    if (red.count == 0 || lime.count == 0)
        return ::testing::AssertionFailure() << red.count << " red and " << lime.count << " lime pixels in the chart";

    const QRect caption(0, chartHeight, picture.width(), picture.height() - chartHeight);
    const ColourPixels redKey = pixelsOf(picture, 0xff0000, caption);
    const ColourPixels limeKey = pixelsOf(picture, 0x00ff00, caption);
    if (redKey.count < 10 || limeKey.count < 10 || redKey.left >= limeKey.left)
        return ::testing::AssertionFailure() << "caption: " << redKey.count << " red pixels from column " << redKey.left
                                             << ", " << limeKey.count << " lime from " << limeKey.left;
    int dark = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = caption.left(); x <= caption.right(); ++x)
            dark += qGray(line[x]) < 64 ? 1 : 0;
    }
    if (dark < 100)
        return ::testing::AssertionFailure() << "caption: " << dark << " dark pixels, too few for its text";
    return ::testing::AssertionSuccess();
}

// The exported picture of the window's chart: the chart exactly as the window draws it, at its
// size, and the caption under it.
inline ::testing::AssertionResult isChartWithCaption(const QImage &exported, Chart &chart)
{
    const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (exported.width() != shown.width())
        return ::testing::AssertionFailure() << exported.width() << " pixels wide for a chart of " << shown.width();
    if (exported.convertToFormat(QImage::Format_RGB32).copy(shown.rect()) != shown)
        return ::testing::AssertionFailure() << "the chart in the picture is not the one in the window";
    return chartAndCaption(exported, shown.height());
}
