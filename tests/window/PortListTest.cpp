#include "appcore/Language.h"
#include "serial/SysfsPortList.h"
#include "SysfsTree.h"
#include "widgets/PortComboBox.h"
#include "WindowFixture.h"

#include <QAbstractItemView>
#include <QTest>

namespace {

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Opens the list as the operator does from the keyboard, and closes it again.
void openAndCloseList(QComboBox *box)
{
    QTest::keyClick(box, Qt::Key_F4);
    ASSERT_TRUE(box->view()->isVisible());
    box->hidePopup();
}

class PortListTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        tree.addVirtual("tty0");
        tree.addUart("ttyS0");
        tree.addUart("ttyS1");
        tree.addUsbSerial("ttyUSB0", {"1-2", "FT232R USB UART", "FTDI", "A50285BI"});
        form->PortSelect->setPortSource([this] {
            return listSysfsPorts(
                {tree.sysfs(), tree.dev(), [](const auto &node) { return node.filename() == "ttyS0"; }});
        });
    }

    SysfsTree tree;
};

TEST_F(PortListTest, OpeningTheListAppendsThePortsPresentAndKeepsTheTypedText)
{
    const QStringList designed{"COM1", "COM2", "COM3", "COM4"};
    EXPECT_EQ(itemsOf(form->PortSelect), designed);
    EXPECT_EQ(form->PortSelect->currentIndex(), 0);

    form->PortSelect->setEditText(QStringLiteral("ttyU"));
    openAndCloseList(form->PortSelect);
    EXPECT_EQ(itemsOf(form->PortSelect), designed + QStringList({"ttyS0", "ttyUSB0"}));
    EXPECT_EQ(form->PortSelect->itemData(5, Qt::ToolTipRole).toString(),
              QStringLiteral("FT232R USB UART, FTDI, sériové číslo A50285BI"));
    EXPECT_EQ(form->PortSelect->itemData(4, Qt::ToolTipRole).toString(), QStringLiteral("týž port jako COM1"));
    EXPECT_EQ(form->PortSelect->currentText(), QStringLiteral("ttyU"));

    // The tooltips speak the window's language.
    applyLanguage(Language::English);
    openAndCloseList(form->PortSelect);
    const QString english[] = {form->PortSelect->itemData(4, Qt::ToolTipRole).toString(),
                               form->PortSelect->itemData(5, Qt::ToolTipRole).toString()};
    applyLanguage(Language::Czech);
    EXPECT_EQ(english[0], QStringLiteral("the same port as COM1"));
    EXPECT_EQ(english[1], QStringLiteral("FT232R USB UART, FTDI, serial number A50285BI"));

    // An adapter plugged in and another pulled while the list was closed.
    tree.addAcm("ttyACM0", {"1-3", "Arduino Uno", "Arduino (www.arduino.cc)", ""});
    tree.unplug("ttyUSB0");
    openAndCloseList(form->PortSelect);
    EXPECT_EQ(itemsOf(form->PortSelect), designed + QStringList({"ttyACM0", "ttyS0"}));
    EXPECT_EQ(form->PortSelect->itemData(4, Qt::ToolTipRole).toString(),
              QStringLiteral("Arduino Uno, Arduino (www.arduino.cc)"));
    EXPECT_EQ(form->PortSelect->currentText(), QStringLiteral("ttyU"));
}

TEST_F(PortListTest, AChosenPortStaysChosenWhileTheListChangesAround)
{
    openAndCloseList(form->PortSelect);
    form->PortSelect->setCurrentIndex(form->PortSelect->findText(QStringLiteral("ttyUSB0")));

    // Its place moves down when another port comes before it; the choice follows.
    tree.addAcm("ttyACM0", {"1-3", "Arduino Uno", "", ""});
    QTest::keyClick(form->PortSelect, Qt::Key_F4);
    EXPECT_EQ(form->PortSelect->currentText(), QStringLiteral("ttyUSB0"));
    EXPECT_EQ(form->PortSelect->currentIndex(), 6);
    EXPECT_EQ(form->PortSelect->view()->currentIndex().row(), 6);
    form->PortSelect->hidePopup();

    // Pulled: the name stays in the field, as typed text, for the operator to see what is gone.
    tree.unplug("ttyUSB0");
    openAndCloseList(form->PortSelect);
    EXPECT_EQ(form->PortSelect->findText(QStringLiteral("ttyUSB0")), -1);
    EXPECT_EQ(form->PortSelect->currentText(), QStringLiteral("ttyUSB0"));
}

TEST_F(WindowTest, PortListNeverNamesAPortTwice)
{
    // A system that lists the designed names itself, in its own case.
    form->PortSelect->setPortSource([] {
        return std::vector<AvailablePort>{
            {"com2", "", "", {}}, {"COM5", "USB serial port", "", {}}, {"COM5", "", "", {}}};
    });
    openAndCloseList(form->PortSelect);
    EXPECT_EQ(itemsOf(form->PortSelect), (QStringList{"COM1", "COM2", "COM3", "COM4", "COM5"}));
    EXPECT_EQ(form->PortSelect->itemData(4, Qt::ToolTipRole).toString(), QStringLiteral("USB serial port"));
}

} // namespace
