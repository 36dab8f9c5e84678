#pragma once

#include "link/Measurement.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// The name of a measurement's file: "prechodovka-2026-12-15-061233-A100-B150.csv", its date and
// time (with or without the seconds), the set-points sent with its trigger (none for records no
// trigger asked for) and "-2", "-3" … after a clash of names. Built by the journal and the export,
// read back by the history.
struct MeasurementFileName {
    enum class Precision { Minutes, Seconds };

    QDate date;
    // Invalid, like the date, for a name whose date and time do not parse: such a file is undated.
    QTime time;
    std::optional<Setpoints> setpoints;
    // 1, or the suffix a clash of names gave it.
    int sequence = 1;

    bool dated() const { return date.isValid() && time.isValid(); }

    // The trigger's moment in local time, as names and captions give it.
    static QDateTime triggerTime(const Measurement::Trigger &trigger);
    // The name of `measurement`: its trigger's time and set-points, else `untriggeredTime`.
    static MeasurementFileName of(const Measurement &measurement, const QDateTime &untriggeredTime);

    // "prechodovka-DATE-TIME[-An-Bn][-sequence].suffix".
    QString toString(Precision precision, const QString &suffix = QStringLiteral("csv")) const;
    // A name built by toString() with either precision and the suffix "csv"; nothing for any
    // other. Set-points outside 0–255 are none; a date or time that is no real one leaves the
    // name undated. No QDateTime is made: a folder of thousands of names is read in milliseconds.
    static std::optional<MeasurementFileName> parse(const QString &fileName);

    bool operator==(const MeasurementFileName &) const = default;
};
