/*
 * Builds the caption and button panel of the set-up screens and interprets the keys typed into
 * their grid cells. A key press is first offered to pagedGridKey for movement, then typedCharacter
 * turns it into a code that prepareOvertype and replaceComma act on. prepareOvertype merely
 * arranges the selection, so the key must still reach the line edit afterwards to change the text.
 */
#include "scheduling/scheduler_screen_parts.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_base.h"
#include "shell/tool_tips.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace qm {

QString schedulerCaption(const QString& title) {
    return QStringLiteral("QEP - ") + title + u'\'' + qep().SchedulingYearCode.str();
}

QFrame* makeControlPanel(QepScreen* screen) {
    auto* panel = new QFrame(screen);
    panel->setObjectName(QStringLiteral("sspcontrol"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    QLabel* logo = makeLogo(panel);
    screen->installLogo(logo);
    attachToolTip(logo, logoTip());
    attachToolTip(panel, QString()); // the panel clears the tip
    row->addWidget(logo);
    return panel;
}

int typedCharacter(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return 13;
    if (e->key() == Qt::Key_Backspace)
        return 8;
    const QString t = e->text();
    // Tab, for one, arrives as character 9 and counts as typing nothing.
    if (t.isEmpty() || t.at(0).unicode() < 32)
        return 0;
    return t.at(0).unicode();
}

void prepareOvertype(QLineEdit* cell, int code) {
    if (!cell || code == 13)
        return;
    // A cell is selected whole when it gains the focus, so the selection is dropped here;
    // otherwise an inserted character or a Backspace would wipe the whole text. The start is read
    // before deselect(), which forgets it.
    if (InsertMode::instance().isOn() || code == 8) {
        if (cell->hasSelectedText()) {
            const int start = cell->selectionStart();
            cell->deselect();
            cell->setCursorPosition(start);
        }
        return;
    }
    // An existing selection stays and is replaced as a whole. At the end of the text there is
    // nothing to select and the key appends.
    if (!cell->hasSelectedText()) {
        const int pos = cell->cursorPosition();
        if (pos < cell->text().size())
            cell->setSelection(pos, 1);
    }
}

namespace {
class FieldHighlighter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && event->type() == QEvent::FocusIn)
            HighlightActiveField(box);
        else if (box && event->type() == QEvent::FocusOut)
            RestoreFieldColor(box);
        return false;
    }
};
} // namespace

void highlightWhenFocused(QLineEdit* box) {
    // One filter serves every box and lives as long as the application object that owns it.
    static FieldHighlighter* highlighter = new FieldHighlighter(qApp);
    box->installEventFilter(highlighter);
}

bool replaceComma(QLineEdit* cell, int code) {
    if (code != u',')
        return false;
    // A read-only cell stays unchanged, but the comma is still reported as handled.
    if (cell && !cell->isReadOnly())
        cell->insert(QStringLiteral("\\"));
    return true;
}

} // namespace qm

namespace qm {

void SchedulerCell::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (afterFocusIn)
        afterFocusIn(e->reason());
}

bool pagedGridKey(const PagedCells& grid, int cell, const QKeyEvent* e) {
    // Tested before the modifiers, so Insert toggles the mode even with Ctrl or Alt held.
    if (e->key() == Qt::Key_Insert) {
        InsertMode::instance().toggle();
        return true;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return pagedCellKey(grid, cell, e->key());
}

} // namespace qm
