#pragma once
// A print screen opened as the menu opens it (the option code first, then the form through the
// registry), and closed with the output windows it left open.
#include "output/output_internal.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include <QCoreApplication>
#include <QEvent>

namespace qm::test {

template <class Screen>
Screen* openPrintScreen(const QString& form, const QString& code) {
    qep().OptionCode = code;
    return qobject_cast<Screen*>(ScreenRegistry::load(form));
}

inline void closePrintScreen(const QString& form) {
    ScreenRegistry::unload(form);
    discardScreenWindow();
    discardPageView();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace qm::test
