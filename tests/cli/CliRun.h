#pragma once

// What the command line tests hand the program and read back from it.

#include "SimulatedController.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <string>

// The simulator's terminal, as a port argument.
inline QString path(const SimulatedController &controller)
{
    return QString::fromStdString(controller.path());
}

// The program's --json output; an empty object when it is not JSON.
inline QJsonObject parsed(const std::string &json)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

// A file's bytes; "(none)" where it cannot be read.
inline QByteArray contents(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(none)");
}

// The lines that follow every usage error on standard error.
inline const std::string Usage = "Použití: prechodovka-cli ports [--json [SOUBOR]]\n"
                                 "         prechodovka-cli measure PORT --a N --b N [volby]\n"
                                 "         prechodovka-cli analyze SOUBOR.csv [volby]\n"
                                 "         prechodovka-cli tune SOUBOR.csv [volby]\n"
                                 "         prechodovka-cli sweep PORT --levels L,L,… [volby]\n"
                                 "Volby vypíše: prechodovka-cli --help\n";

// Writes a file of the test's own; false when it cannot.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A sample table whose motor A runs into 255 (clipped) and whose B is a ramp still rising at the
// end (unsettled): the identification's notes.
inline QByteArray clippedAndUnsettledTable()
{
    QByteArray table = "sample,motor_a,motor_b\n";
    for (int i = 0; i < 100; ++i)
        table += QByteArray::number(i) + ',' + QByteArray::number(std::min(255, 30 * i)) + ','
               + QByteArray::number(2 * i) + '\n';
    return table;
}
