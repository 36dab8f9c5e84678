#pragma once

// What the command line tests hand the program and read back from it.

#include "SimulatedController.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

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
