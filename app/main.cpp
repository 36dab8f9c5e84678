#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/FirstFrameProbe.h"
#include "app/Unit1.h"
#include "appcore/Language.h"
#include "appcore/Settings.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = answerOnTerminal(argc, argv))
        return *status;
    QApplication application(argc, argv);
    setUpApplication();
    // The language chosen last time, before any window or message has a text.
    applyLanguage(Settings().language());
    if (const std::optional<int> status = refuseUnknownArguments(QApplication::arguments()))
        return *status;

    TForm1 form;
    // Set, the program quits once its window's first frame is painted and says so on stderr, so
    // that a check of an installed copy sees it start and paint without anyone there to close it.
    std::unique_ptr<FirstFrameProbe> quitAfterFirstFrame;
    if (!qEnvironmentVariableIsEmpty("PRECHODOVKA_QUIT_AFTER_FIRST_FRAME")) {
        quitAfterFirstFrame = std::make_unique<FirstFrameProbe>(&form, [] {
            std::fputs("prechodovka: first frame painted, quitting as PRECHODOVKA_QUIT_AFTER_FIRST_FRAME asks\n",
                       stderr);
            QApplication::exit(0);
        });
    }
    form.show();
    return application.exec();
}
