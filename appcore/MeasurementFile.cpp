#include "appcore/MeasurementFile.h"

#include "appcore/RegularFile.h"
#include "appcore/SamplePeriod.h"
#include "link/SweepTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString MeasurementFile::problem(SampleTableError kind)
{
    switch (kind) {
    case SampleTableError::TooLarge:
        return tr("soubor je větší než 1 MiB");
    case SampleTableError::NotText:
        return tr("není to text v UTF-8 (binární soubor?)");
    case SampleTableError::NoHeader:
        return tr("chybí záhlaví sample,motor_a,motor_b");
    case SampleTableError::FieldCount:
        return tr("řádek má méně než tři pole");
    case SampleTableError::BeyondHeader:
        return tr("řádek má hodnotu ve sloupci, který záhlaví nemá");
    case SampleTableError::NotWholeNumber:
        return tr("pole není celé číslo");
    case SampleTableError::ValueOutOfRange:
        return tr("hodnota mimo 0–255");
    case SampleTableError::IndexOutOfOrder:
        return tr("čísla vzorků nejdou po sobě od 0");
    case SampleTableError::TooFewRows:
        return tr("méně než 2 řádky dat");
    case SampleTableError::TooManyRows:
        return tr("více než 100 řádků dat");
    case SampleTableError::BadProperty:
        //: a line "# key=value" above the table, e.g. "# to_a=300" or "# to_a" without "# to_b"
        return tr("údaj „# klíč=hodnota“ je neplatný, zdvojený nebo bez své dvojice");
    case SampleTableError::SeveralMeasurements:
        //: a sweep's file: several measurements one after another
        return tr("soubor obsahuje několik měření za sebou (pracovní rozsah); čte je prechodovka-cli analyze");
    }
    return {};
}

namespace {

// The file's bytes, one past the limit so that a file too large is told without reading all of
// it; or why it cannot be read.
struct Bytes {
    QByteArray bytes;
    QString why;
};

Bytes readBytes(const QString &path)
{
    QFile file(path);
    QString why;
    switch (openRegularFile(file, why)) {
    case RegularFileOpen::Opened:
        break;
    case RegularFileOpen::NotRegular: {
        //: the file is a FIFO, a device or a folder
        const QString notRegular = MeasurementFile::tr("není to obyčejný soubor");
        return {{}, notRegular};
    }
    case RegularFileOpen::Failed:
        return {{}, why};
    }
    QByteArray bytes = file.read(static_cast<qint64>(SampleTableMaxBytes) + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    return {bytes, {}};
}

std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

QString MeasurementFile::tableProblem(const QString &shown, const SampleTableProblem &wrong, QString *reasonOut)
{
    //: %1 the line number, %2 what is wrong
    const QString reason = wrong.line == 0 ? problem(wrong.kind)
                                           : tr("řádek %1: %2").arg(QString::number(wrong.line), problem(wrong.kind));
    if (reasonOut)
        *reasonOut = reason;
    //: %1 the file, %2 the line and what is wrong
    return tr("Soubor %1 není tabulka měření: %2").arg(shown, reason);
}

std::optional<QString> MeasurementFile::periodProblem(const QString &shown, const Measurement &measurement,
                                                      QString *reasonOut)
{
    // The same bounds as the window's field: every time shown stays one a person can read.
    const auto ms = measurement.samplePeriodMs();
    if (!ms || SamplePeriod::acceptable(*ms))
        return std::nullopt;
    //: "period_ms" is the key in the file, not translated
    const QString reason = tr("perioda vzorkování period_ms mimo rozsah (nejvýše hodina)");
    if (reasonOut)
        *reasonOut = reason;
    return tr("Soubor %1 není tabulka měření: %2").arg(shown, reason);
}

std::optional<QString> MeasurementFile::stepsProblem(const QString &shown, const std::vector<Measurement> &steps,
                                                     QString *reasonOut)
{
    for (const Measurement &step : steps) {
        if (auto error = periodProblem(shown, step, reasonOut))
            return error;
    }
    return std::nullopt;
}

MeasurementFile::Read MeasurementFile::read(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const Bytes read = readBytes(path);
    if (!read.why.isEmpty())
        return Read{std::nullopt,
                    {},
                    tr("Soubor %1 nelze otevřít: %2").arg(shown, read.why),
                    tr("nelze otevřít: %1").arg(read.why)};
    const std::string name = QFileInfo(path).fileName().toStdString();
    auto result = readSampleTable(view(read.bytes), name);
    QString reason;
    if (auto *measurement = std::get_if<Measurement>(&result)) {
        if (const auto error = periodProblem(shown, *measurement, &reason))
            return {std::nullopt, {}, *error, reason};
        return {std::move(*measurement), {}, {}, {}};
    }
    const auto &wrong = std::get<SampleTableProblem>(result);
    if (wrong.kind != SampleTableError::SeveralMeasurements)
        return {std::nullopt, {}, tableProblem(shown, wrong, &reason), reason};
    // Several measurements one after another: a sweep's file, read whole, so that what is wrong
    // further down is told by its own line.
    auto sweep = readSweepTable(view(read.bytes), name);
    if (const auto *damaged = std::get_if<SampleTableProblem>(&sweep))
        return {std::nullopt, {}, tableProblem(shown, *damaged, &reason), reason};
    auto &steps = std::get<std::vector<Measurement>>(sweep);
    if (const auto error = stepsProblem(shown, steps, &reason))
        return {std::nullopt, {}, *error, reason};
    Measurement last = steps.back();
    return {std::move(last), std::move(steps), {}, {}};
}

MeasurementFile::Steps MeasurementFile::readSteps(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const Bytes read = readBytes(path);
    if (!read.why.isEmpty())
        return {{}, tr("Soubor %1 nelze otevřít: %2").arg(shown, read.why)};
    auto result = readSweepTable(view(read.bytes), QFileInfo(path).fileName().toStdString());
    if (const auto *wrong = std::get_if<SampleTableProblem>(&result))
        return {{}, tableProblem(shown, *wrong, nullptr)};
    auto &steps = std::get<std::vector<Measurement>>(result);
    if (const auto error = stepsProblem(shown, steps, nullptr))
        return {{}, *error};
    return {std::move(steps), {}};
}
