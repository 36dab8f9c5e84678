#pragma once

#include "serial/AvailablePorts.h"

#include <QComboBox>

#include <functional>
#include <vector>

// The "COM port:" box: the items it was given, then the serial ports present on the machine,
// looked up each time the list opens so that an adapter plugged in meanwhile is offered.
class PortComboBox : public QComboBox {
    Q_OBJECT
public:
    using PortSource = std::function<std::vector<AvailablePort>()>;

    explicit PortComboBox(QWidget *parent = nullptr);

    // Where the ports come from; the machine's own by default.
    void setPortSource(PortSource source);

    void showPopup() override;

private:
    void refreshPorts();

    PortSource m_source;
    // How many items at the end were appended from the source, and are replaced on each look-up.
    int m_appended = 0;
};
