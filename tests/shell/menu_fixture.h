#pragma once
// What the main-menu tests share: stand-in screens that record being shown, a menu loaded
// on a small school, and a way to close everything a test left open.
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/register_screens.h"
#include "shell/screen_base.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "test_support.h"
#include <QApplication>
#include <QButtonGroup>
#include <QFont>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>
#include <memory>

namespace qm::test {

// One showing of a stand-in screen.
struct ShownScreen {
    QString form;
    QString optionCode;
    bool menuVisibleDuringLoad = false;
};

inline QList<ShownScreen>& shownScreens() {
    static QList<ShownScreen> list;
    return list;
}

// What a stand-in does in its load (besides recording), by form name.
inline QHash<QString, std::function<void(QepScreen*)>>& fakeLoads() {
    static QHash<QString, std::function<void(QepScreen*)>> h;
    return h;
}

inline bool menuVisible() {
    QWidget* m = ScreenRegistry::find(QStringLiteral("FRMQEP"));
    return m && m->isVisible();
}

// A screen of another subsystem: records its showing and leaves through CloseFormToMenu
// when the program closes it, as the real screens' Exit does.
class FakeScreen : public QepScreen {
public:
    explicit FakeScreen(const QString& form) {
        setObjectName(form);
        setWindowTitle(form);
        resize(200, 100);
    }

protected:
    void load() override {
        shownScreens().append({objectName(), qep().OptionCode.str(), menuVisible()});
        if (auto f = fakeLoads().value(objectName()))
            f(this);
    }
    void queryUnload(bool&, int) override { CloseFormToMenu(this); }
};

inline void registerFake(const QString& form) {
    ScreenRegistry::add(form, [form] { return new FakeScreen(form); });
}

inline FRMQEP* menu() { return qobject_cast<FRMQEP*>(ScreenRegistry::find(QStringLiteral("FRMQEP"))); }

// A small school's items: years 26 and 27 as the base years, folders the start folder.
inline void setSchoolItems() {
    auto& it = qep().IdItems;
    for (QString& s : it)
        s.clear();
    it[1] = QStringLiteral("Larchmont Test Academy");
    it[3] = QStringLiteral("26");
    it[4] = QStringLiteral("27");
    it[9] = QStringLiteral("26");
    it[46] = QStringLiteral("26");
    it[47] = QStringLiteral("27");
    it[59] = QStringLiteral("4");
    it[74] = QStringLiteral("0");
    it[76] = QStringLiteral("RSDpbt");
}

// The stored line-drawing font names map to an installed fixed-pitch font, as in the program.
inline void mapLineDrawFonts() {
    for (const char* name : {"MS LineDraw", "Terminal"})
        QFont::insertSubstitutions(QString::fromLatin1(name), {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
}

// The menu loaded and shown, every tab's controls made (the program makes those of the tabs
// not on view just after the first paint).
inline FRMQEP* loadMenu() {
    auto* m = qobject_cast<FRMQEP*>(ScreenRegistry::show(QStringLiteral("FRMQEP")));
    if (m)
        m->ensureAllPagesBuilt();
    return m;
}

// Closes every window a test left open, without the menu's Terminate.
inline void closeAllScreens() {
    // A question asked while the windows go (the menu coming back by itself and checking its
    // folders) is answered here, not left waiting for a user once the test's prompts have gone.
    ScriptedPrompts quiet;
    for (int round = 0; round < 3; ++round) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* s = qobject_cast<QepScreen*>(w)) {
                if (s->objectName() != u"FRMQEP")
                    s->closeFromCode();
            }
        }
    }
    // What the screens' going brings back settles before the menu itself goes.
    QCoreApplication::processEvents();
    if (FRMQEP* m = menu())
        m->closeFromCode();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shownScreens().clear();
    fakeLoads().clear();
}

// Closes the screens a row left open and brings the menu back as it was, keeping the menu.
inline void closeScreensKeepMenu() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<QepScreen*>(w); s && s->isVisible() && s->objectName() != u"FRMQEP")
            s->closeFromCode();
    QCoreApplication::processEvents();
    if (FRMQEP* m = menu())
        m->showNormal();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shownScreens().clear();
    fakeLoads().clear();
}

// One menu for all the rows of a data-driven test whose rows do not depend on the load:
// loading a menu per row would make the test slow for nothing.
class RowMenu {
public:
    FRMQEP* get(const char* function) {
        if (m_function != function)
            release();
        if (!m_sandbox) {
            m_function = function;
            m_sandbox = std::make_unique<Sandbox>();
            setSchoolItems();
            loadMenu();
        }
        return menu();
    }
    Sandbox& sandbox() { return *m_sandbox; }
    // Called from init(): a test of another function starts from nothing.
    void releaseUnlessIn(const char* function) {
        if (m_function != function)
            release();
    }
    bool sharedIn(const char* function) const { return m_sandbox && m_function == function; }
    void release() {
        if (!m_sandbox)
            return;
        closeAllScreens();
        m_sandbox.reset();
        m_function.clear();
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
    QByteArray m_function;
};

// Ticks no option of the radio's group (the layout always ticks one; only a test can clear it).
inline void untickGroupOf(QRadioButton* rb) {
    QButtonGroup* g = rb->group();
    if (QAbstractButton* checked = g->checkedButton()) {
        g->setExclusive(false);
        checked->setChecked(false);
        g->setExclusive(true);
    }
}

// An executable script that leaves a marker file beside itself when it runs.
inline void writeMarkerProgram(const QString& path, const QString& marker) {
    QFile f(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (f.open(QIODevice::WriteOnly)) {
        f.write("#!/bin/sh\necho ran > \"$(dirname \"$0\")/" + marker.toUtf8() + "\"\n");
        f.close();
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace qm::test
