#pragma once

#include "link/Measurement.h"
#include "link/SampleTableReader.h"

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <vector>

// A measurement read back from a CSV file, or the one sentence that says why it cannot be.
class MeasurementFile {
    Q_DECLARE_TR_FUNCTIONS(MeasurementFile)

public:
    struct Read {
        // A sweep's file: its last step, the one the window's chart shows.
        std::optional<Measurement> measurement;
        // A sweep's file (link/SweepTable): every step in file order, the last one `measurement`;
        // empty for a file of one measurement.
        std::vector<Measurement> sweep;
        // Names the file, the line and what is wrong; empty when read.
        QString error;
        // The same without the file: "řádek 3: hodnota mimo 0–255", "nelze otevřít: …".
        QString reason;
    };

    // The measurement's source is the file's name; its trigger and sample period are what the
    // file's lines "# key=value" give (none in a file without them), a period only within the
    // window's bounds. Only a regular file (or a link to one) is read; a FIFO or a device is
    // refused without waiting on it. A damaged sweep names the line and what is wrong with it.
    static Read read(const QString &path);

    // A sweep's file (link/SweepTable): every step, in file order; a plain measurement's file
    // gives one. Read as `read` reads one.
    struct Steps {
        std::vector<Measurement> steps;
        QString error;
    };
    static Steps readSteps(const QString &path);
    // What is wrong, in words: "hodnota mimo 0–255".
    static QString problem(SampleTableError kind);

private:
    // The sentence naming the file and what is wrong; the reason alone into `reasonOut`.
    static QString tableProblem(const QString &shown, const SampleTableProblem &wrong, QString *reasonOut);
    // Every step's period checked, as each measurement's is.
    static std::optional<QString> stepsProblem(const QString &shown, const std::vector<Measurement> &steps,
                                               QString *reasonOut);
    static std::optional<QString> periodProblem(const QString &shown, const Measurement &measurement,
                                                QString *reasonOut);
};
