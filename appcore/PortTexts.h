#pragma once

#include "serial/AvailablePorts.h"

#include <QCoreApplication>
#include <QString>

// What the port box's tooltip and `prechodovka-cli ports` say of a port, in the chosen language:
// its hardware, its serial number and its other name, e.g. "FT232R USB UART, FTDI, sériové číslo
// A50285BI" or "týž port jako COM1"; empty when nothing is known.
class PortTexts {
    Q_DECLARE_TR_FUNCTIONS(PortTexts)

public:
    static QString description(const AvailablePort &port);
};
