#include "PortListShot.h"

#include "app/Unit1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The tooltip is a window of its own, found by the name Qt gives it.
QWidget *visibleToolTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace

int savePortListShot(const QString &output, const std::optional<SysfsPortSources> &sources)
{
    TForm1 form;
    if (sources)
        form.PortSelect->setPortSource([sources] { return listSysfsPorts(*sources); });
    form.show();

    QTimer::singleShot(300, [&] { form.PortSelect->showPopup(); });
    // Once the list is up and settled: opening it moves the focus, which would hide a tip at once.
    QTimer::singleShot(700, [&] {
        QAbstractItemView *list = form.PortSelect->view();
        const int adapter = form.PortSelect->findText(QStringLiteral("ttyUSB"), Qt::MatchStartsWith);
        if (adapter >= 0) {
            // Where the mouse would rest: the item lit, and the help event the pause brings.
            const QModelIndex index = list->model()->index(adapter, 0);
            list->setCurrentIndex(index);
            const QPoint at = list->visualRect(index).center();
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &help);
        }
    });
    QTimer::singleShot(900, [&] {
        QRect area = form.geometry();
        QRect shown = form.PortSelect->view()->window()->frameGeometry();
        shown |= QRect(form.ZavriB->mapToGlobal(QPoint()), form.ZavriB->size());
        if (const QWidget *tip = visibleToolTip())
            shown |= tip->frameGeometry();
        area.setRight(std::min(area.right(), shown.right() + 8));
        area.setBottom(std::min(area.bottom(), shown.bottom() + 4));
        const QPixmap picture = form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        if (!picture.save(output)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(output));
            QApplication::exit(1);
            return;
        }
        QApplication::exit(0);
    });
    return QApplication::exec();
}
