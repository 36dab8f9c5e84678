#include "appcore/MeasurementFile.h"

#include "appcore/RegularFile.h"
#include "appcore/SamplePeriod.h"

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
    }
    return {};
}

MeasurementFile::Read MeasurementFile::read(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto cannotOpen = [&shown](const QString &why) {
        return Read{std::nullopt, tr("Soubor %1 nelze otevřít: %2").arg(shown, why), tr("nelze otevřít: %1").arg(why)};
    };
    QFile file(path);
    QString why;
    switch (openRegularFile(file, why)) {
    case RegularFileOpen::Opened:
        break;
    case RegularFileOpen::NotRegular:
        //: the file is a FIFO, a device or a folder
        return cannotOpen(tr("není to obyčejný soubor"));
    case RegularFileOpen::Failed:
        return cannotOpen(why);
    }
    // One byte past the limit tells a file that is too large without reading all of it.
    const QByteArray bytes = file.read(static_cast<qint64>(SampleTableMaxBytes) + 1);
    if (file.error() != QFileDevice::NoError)
        return cannotOpen(file.errorString());
    auto result = readSampleTable(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                  QFileInfo(path).fileName().toStdString());
    if (auto *measurement = std::get_if<Measurement>(&result)) {
        // The same bounds as the window's field: every time shown stays one a person can read.
        if (const auto ms = measurement->samplePeriodMs(); ms && !SamplePeriod::acceptable(*ms)) {
            //: "period_ms" is the key in the file, not translated
            const QString reason = tr("perioda vzorkování period_ms mimo rozsah (nejvýše hodina)");
            return {std::nullopt, tr("Soubor %1 není tabulka měření: %2").arg(shown, reason), reason};
        }
        return {std::move(*measurement), {}, {}};
    }
    const SampleTableProblem wrong = std::get<SampleTableProblem>(result);
    //: %1 the line number, %2 what is wrong
    const QString reason = wrong.line == 0 ? problem(wrong.kind)
                                           : tr("řádek %1: %2").arg(QString::number(wrong.line), problem(wrong.kind));
    //: %1 the file, %2 the line and what is wrong
    return {std::nullopt, tr("Soubor %1 není tabulka měření: %2").arg(shown, reason), reason};
}
