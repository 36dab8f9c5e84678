#include "Unit1.h"

#include <QApplication>
#include <QEvent>

#include <cstdio>

namespace {

// Installed only when PRECHODOVKA_QUIT_AFTER_FIRST_FRAME is set: the program quits once its
// window's first frame is painted and says so on stderr, so that a check of an installed copy
// sees it start and paint without anyone there to close it.
class QuitAfterFirstFrame : public QObject {
public:
    explicit QuitAfterFirstFrame(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            qApp->removeEventFilter(this);
            // Queued: it runs when the paint pass, flush included, has returned to the event loop.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("prechodovka: first frame painted, quitting as "
                               "PRECHODOVKA_QUIT_AFTER_FIRST_FRAME asks\n",
                               stderr);
                    QApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("prechodovka"));
    QApplication::setApplicationDisplayName(QStringLiteral("Přechodovka"));
    // The installed menu entry's name, so that desktops match the window to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.prechodovka"));

    TForm1 form;
    if (!qEnvironmentVariableIsEmpty("PRECHODOVKA_QUIT_AFTER_FIRST_FRAME"))
        new QuitAfterFirstFrame(&form);
    form.show();
    return application.exec();
}
