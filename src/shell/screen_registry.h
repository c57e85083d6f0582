#pragma once
// Screens register here by form name; the dispatcher, the panels and the screens that open
// another screen all go through it, so no subsystem links another to open its screen.
// A form has at most one loaded instance: the screens find each other by name.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace qm {

using ScreenFactory = std::function<QWidget*()>;

class ScreenRegistry {
public:
    static void add(const QString& formName, ScreenFactory factory);
    static bool has(const QString& formName);
    static QStringList formNames();
    // The loaded instance, or null.
    static QWidget* find(const QString& formName);
    // Loads the form when it is not loaded (its load runs) and returns it; null when no
    // screen is registered or the load closed the screen again.
    static QWidget* load(const QString& formName);
    // Loads and shows modeless; returns the screen, or null as load() does.
    static QWidget* show(const QString& formName);
    // Loads and shows modal; returns when it is closed or hidden.
    static void showModal(const QString& formName);
    // Closes the loaded instance from code (close reason other than the user's).
    static void unload(const QString& formName);
};

} // namespace qm
