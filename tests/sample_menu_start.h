#pragma once
// A screen started as a new user starts it: the sample school in the sandbox, the main menu
// loaded over it, the option with the given code ticked on its tab and Start pressed.
#include "sample_school_copy.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/menu_fixture.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

namespace qm::test {

// The screen shown, or null when the option is missing or hidden or nothing opened.
inline QWidget* startFromSampleMenu(const QString& startFolder, const QString& code) {
    copySampleSchool(startFolder);
    qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
    setFoldersFromItems();
    // The documents' options stand on two tabs (the alumni tab shows them only to an office
    // restricted to alumni); the documents tab's own row is the last.
    const MenuOption* row = nullptr;
    for (const MenuOption& o : menuOptions())
        if (code == QLatin1String(o.code) && o.form)
            row = &o;
    FRMQEP* m = row ? loadMenu() : nullptr;
    if (!m)
        return nullptr;
    m->selectTab(row->tab, row->subTab);
    QRadioButton* option = m->option(QLatin1String(row->array), row->index);
    if (!option || !option->isVisible())
        return nullptr;
    option->click();
    m->cmdmmst->click();
    QApplication::processEvents();
    QWidget* screen = ScreenRegistry::find(QLatin1String(row->form));
    return screen && screen->isVisible() ? screen : nullptr;
}

} // namespace qm::test
