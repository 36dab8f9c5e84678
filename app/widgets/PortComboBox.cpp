#include "widgets/PortComboBox.h"

#include "appcore/PortTexts.h"

PortComboBox::PortComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_source(availablePorts)
{
}

void PortComboBox::setPortSource(PortSource source)
{
    m_source = std::move(source);
}

void PortComboBox::showPopup()
{
    refreshPorts();
    QComboBox::showPopup();
}

void PortComboBox::refreshPorts()
{
    const QString typed = currentText();
    const std::vector<AvailablePort> ports = m_source ? m_source() : std::vector<AvailablePort>{};

    const int given = count() - m_appended;
    while (count() > given)
        removeItem(count() - 1);
    for (const AvailablePort &port : ports) {
        const QString name = QString::fromStdString(port.name);
        // Never the same name twice, whatever case the given items use.
        if (findText(name, Qt::MatchFixedString) >= 0)
            continue;
        addItem(name);
        if (const QString description = PortTexts::description(port); !description.isEmpty())
            setItemData(count() - 1, description, Qt::ToolTipRole);
    }
    m_appended = count() - given;

    // Removing the current item put another's text in the field: the operator's text stays,
    // and the list highlights it where it is one of the items.
    if (const int match = findText(typed); match >= 0)
        setCurrentIndex(match);
    else
        setEditText(typed);
}
