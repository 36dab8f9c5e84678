#include "appcore/PortTexts.h"

#include <QStringList>

QString PortTexts::description(const AvailablePort &port)
{
    QStringList parts;
    if (!port.description.empty())
        parts << QString::fromStdString(port.description);
    if (!port.serialNumber.empty())
        //: A USB adapter's serial number in the list of ports
        parts << tr("sériové číslo %1").arg(QString::fromStdString(port.serialNumber));
    if (port.sameAs) {
        switch (port.sameAs->kind) {
        case AvailablePort::OtherName::Kind::Com:
            //: An on-board serial port that the list also offers by its COM name
            parts << tr("týž port jako COM%1").arg(port.sameAs->number);
            break;
        }
    }
    return parts.join(QStringLiteral(", "));
}
