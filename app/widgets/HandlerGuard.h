#pragma once

#include "widgets/ErrorBox.h"

#include <QCoreApplication>

#include <exception>
#include <utility>

// Qt calls every handler of ours through here. An exception that leaves a handler ends it
// and goes to the error box; none may unwind through Qt's own frames.
template <typename Handler>
void runGuarded(ErrorBox &errors, Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &error) {
        errors.show(QString::fromUtf8(error.what()));
    } catch (...) {
        //: An exception that carries no message of its own reached the error box
        errors.show(QCoreApplication::translate("HandlerGuard", "Neznámá chyba"));
    }
}
