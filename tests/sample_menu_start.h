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

// The row of the option table the menu shows for a code: the documents' options stand on two
// tabs (the alumni tab shows them only to an office restricted to alumni); the documents
// tab's own row is the last.
inline const MenuOption* shownMenuRow(const QString& code) {
    const MenuOption* row = nullptr;
    for (const MenuOption& o : menuOptions())
        if (code == QLatin1String(o.code))
            row = &o;
    return row;
}

// The row's option ticked on its tab and Start pressed: the screen shown, or null when the
// option is hidden or nothing opened.
inline QWidget* startMenuOption(FRMQEP& menu, const MenuOption& row) {
    menu.selectTab(row.tab, row.subTab);
    QRadioButton* option = menu.option(QLatin1String(row.array), row.index);
    if (!option || !option->isVisible())
        return nullptr;
    option->click();
    menu.cmdmmst->click();
    QApplication::processEvents();
    QWidget* screen = row.form ? ScreenRegistry::find(QLatin1String(row.form)) : nullptr;
    return screen && screen->isVisible() ? screen : nullptr;
}

// The screen shown, or null when the option is missing or hidden or nothing opened.
inline QWidget* startFromSampleMenu(const QString& startFolder, const QString& code) {
    copySampleSchool(startFolder);
    qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
    setFoldersFromItems();
    const MenuOption* row = shownMenuRow(code);
    FRMQEP* m = row && row->form ? loadMenu() : nullptr;
    return m ? startMenuOption(*m, *row) : nullptr;
}

} // namespace qm::test
