#pragma once

#include "MeasurementExport.h"
#include "Unit1.h"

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
    const QList<QByteArray> lines = text.chopped(1).split('\n');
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

// The chart's two curves in a picture: motor A's pure red and motor B's lime, pixels of each.
inline ::testing::AssertionResult showsBothCurves(const QImage &picture)
{
    int red = 0;
    int lime = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y) & 0xffffff;
            red += pixel == 0xff0000 ? 1 : 0;
            lime += pixel == 0x00ff00 ? 1 : 0;
        }
    }
    if (red == 0 || lime == 0)
        return ::testing::AssertionFailure() << red << " red and " << lime << " lime pixels";
    return ::testing::AssertionSuccess();
}
