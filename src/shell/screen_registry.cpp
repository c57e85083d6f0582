/*
 * Keeps a single table that maps each upper-cased form name to the factory for its screen and the
 * widget last made with it. show() and showModal() go through load(), which hands back what find()
 * reports or makes a new widget and runs its load. The table holds widgets by QPointer, so a
 * deleted screen simply reads as not loaded.
 */
#include "shell/screen_registry.h"
#include "shell/screen_base.h"
#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace qm {
namespace {
struct Entry {
    ScreenFactory factory;
    QPointer<QWidget> instance;
};
QHash<QString, Entry>& table() {
    static QHash<QString, Entry> t;
    return t;
}
QString keyOf(const QString& name) { return name.toUpper(); }
} // namespace

void ScreenRegistry::add(const QString& formName, ScreenFactory factory) {
    // Registering a name again replaces the factory and leaves a loaded instance in place.
    table()[keyOf(formName)].factory = std::move(factory);
}

bool ScreenRegistry::has(const QString& formName) { return table().contains(keyOf(formName)); }

QStringList ScreenRegistry::formNames() {
    QStringList names = table().keys();
    names.sort();
    return names;
}

QWidget* ScreenRegistry::find(const QString& formName) {
    auto it = table().find(keyOf(formName));
    if (it == table().end())
        return nullptr;
    QWidget* w = it->instance.data();
    // An unloaded screen whose object still exists counts as absent, so load() makes a new one.
    if (auto* s = qobject_cast<QepScreen*>(w); s && s->isUnloaded())
        return nullptr;
    return w;
}

QWidget* ScreenRegistry::load(const QString& formName) {
    auto it = table().find(keyOf(formName));
    if (it == table().end() || !it->factory)
        return nullptr;
    if (QWidget* w = find(formName))
        return w;
    QWidget* w = it->factory();
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(formName);
    // Stored before runLoad(), so a load that looks up its own form name finds this widget instead
    // of making a second.
    it->instance = w;
    QPointer<QWidget> guard(w);
    if (auto* s = qobject_cast<QepScreen*>(w))
        s->runLoad();
    if (!guard)
        return nullptr;
    if (auto* s = qobject_cast<QepScreen*>(guard.data()); s && s->isUnloaded())
        return nullptr;
    return guard.data();
}

QWidget* ScreenRegistry::show(const QString& formName) {
    QWidget* w = load(formName);
    if (!w)
        return nullptr;
    QPointer<QWidget> guard(w);
    w->show();
    if (!guard)
        return nullptr;
    w->raise();
    w->activateWindow();
    return w;
}

void ScreenRegistry::showModal(const QString& formName) {
    QWidget* w = load(formName);
    if (!w)
        return;
    QPointer<QWidget> guard(w);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    QEventLoop loop;
    // The guard is tested first because closing may delete the widget.
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // A screen that was only hidden stays loaded, and a later show() must find it modeless.
    if (guard)
        guard->setWindowModality(Qt::NonModal);
}

void ScreenRegistry::unload(const QString& formName) {
    QWidget* w = find(formName);
    if (!w)
        return;
    if (auto* s = qobject_cast<QepScreen*>(w))
        s->closeFromCode();
    else
        w->close();
}

} // namespace qm
