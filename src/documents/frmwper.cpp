/*
 * Edits a distribution rule as a grid of conditions, one to a row, with item, relation, target and
 * join side by side. Edit reads a rule file and showRule spreads it over the cells; gridRule
 * collects the cells again, and Save, Insert and Delete all work from what it returns, so the
 * cells themselves hold the rule while it is edited. setEditing swaps the picker and the grid.
 * eventFilter handles the keys of the cells and keeps currentCell, from which Insert and Delete
 * take their row. m_name and m_opened describe the file as it was opened, for the use of Save.
 */
#include "documents/frmwper.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include "documents/data/docs_save.h"
#include "documents/data/document_lines.h"
#include "documents/documents_screens.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/checked_entry.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// The most characters a cell takes, by column: item, relation, target, join.
constexpr int kWidths[4] = {RuleCondition::kItemWidth, 1, RuleCondition::kTargetWidth, 1};
}

FRMWPER::FRMWPER(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMWPER"));
    setClosePrompt(ClosePrompt::AskSaveExit);
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left);

    frminpst = new QFrame(this);
    frminpst->setObjectName(QStringLiteral("frminpst"));
    {
        auto* l = new QVBoxLayout(frminpst);
        Label5 = new QLabel(tr("Enter rule name or Select from list"), frminpst);
        Label5->setObjectName(QStringLiteral("Label5"));
        txtFLNA = new QLineEdit(frminpst);
        txtFLNA->setObjectName(QStringLiteral("txtFLNA"));
        File1 = new QListWidget(frminpst);
        File1->setObjectName(QStringLiteral("File1"));
        Label3 = new QLabel(frminpst);
        Label3->setObjectName(QStringLiteral("Label3"));
        auto* buttons = new QHBoxLayout;
        SSCsn = new QPushButton(tr("&Edit"), frminpst);
        SSCsn->setObjectName(QStringLiteral("SSCsn"));
        SSCExit = new QPushButton(tr("&Quit"), frminpst);
        SSCExit->setObjectName(QStringLiteral("SSCExit"));
        buttons->addWidget(SSCsn);
        buttons->addWidget(SSCExit);
        for (QWidget* w : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(txtFLNA), static_cast<QWidget*>(File1),
                           static_cast<QWidget*>(Label3)})
            l->addWidget(w);
        l->addLayout(buttons);
        connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            txtFLNA->setText(item->text().toUpper());
            Label3->setText(QStringLiteral("Your selection: ") + item->text().toUpper());
        });
        // The first click has already filled the name box through itemClicked, so Edit finds the
        // name there.
        connect(File1, &QListWidget::itemDoubleClicked, this, [this] { Edit(); });
        connect(SSCsn, &QPushButton::clicked, this, &FRMWPER::Edit);
        connect(SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    }
    left->addWidget(frminpst);

    editFace = new QFrame(this);
    editFace->setObjectName(QStringLiteral("editFace"));
    {
        auto* g = new QGridLayout(editFace);
        // One head over each column, so the heads stay over their cells at any font.
        const QString headTexts[4] = {tr(" Item"), tr("Rel."), tr("Target"), tr("Join")};
        for (int c = 0; c < 4; ++c) {
            auto* head = new QLabel(headTexts[c], editFace);
            if (c == 0)
                head->setObjectName(QStringLiteral("Label4"));
            g->addWidget(head, 0, c);
        }
        // The cells run row by row: i / 4 is the condition and i % 4 the column, so cell 14 is the
        // target of row 3, counted from 0. showRule and gridRule reach them as 4 * r to 4 * r + 3,
        // so 32 cells hold 8 conditions, and kEditorConditions must not go beyond that.
        for (int i = 0; i < 32; ++i) {
            auto* cell = new QLineEdit(editFace);
            cell->setObjectName(QStringLiteral("txtbk"));
            cell->setProperty("index", i);
            cell->setMaxLength(kWidths[i % 4]);
            cell->setMaximumWidth(i % 4 == 2 ? 330 : 52);
            cell->installEventFilter(this);
            lightSaveOnEdit(this, cell, false);
            // Installed after the grid's own filter, so it sees each key first.
            if (i % 4 == 1)
                checkEntryOn(cell, EntryCheck::whole(0, 9, tr("Relation")));
            else if (i % 4 == 3)
                checkEntryOn(cell, EntryCheck::code({QStringLiteral("A"), QStringLiteral("O"), QStringLiteral("L")},
                                                    tr("A (And), O (Or) or L (Last)"), tr("Join"))
                                       .oneCharacterCodes());
            setCellBackground(cell, cell_colors::Cyan);
            txtbk << cell;
            // The heads take grid row 0, so the first condition sits in row 1.
            g->addWidget(cell, 1 + i / 4, i % 4);
        }
        auto* rel = new QLabel(tr("Relations: 0 equal to, 1 less than, 2 greater than, 3 less than or equal to,\n"
                                  "4 greater than or equal to, 5 not equal to, 6 is part of, 7 contains,\n"
                                  "8 is not part of, 9 does not contain"),
                               editFace);
        rel->setObjectName(QStringLiteral("Label1"));
        auto* joins = new QLabel(tr("Joined: And,           Or, Last          (AOL)"), editFace);
        joins->setObjectName(QStringLiteral("Label2"));
        g->addWidget(rel, 9, 0, 1, 4);
        g->addWidget(joins, 10, 0, 1, 4);
        auto* buttons = new QHBoxLayout;
        sscsave = new QPushButton(tr("&Save"), editFace);
        sscquit = new QPushButton(tr("&Quit"), editFace);
        sscinsert = new QPushButton(tr("&Insert"), editFace);
        sscdelete = new QPushButton(tr("&Delete"), editFace);
        const char* names[4] = {"sscsave", "sscquit", "sscinsert", "sscdelete"};
        int k = 0;
        // All four start off: setEditing turns on Quit, focus in a cell turns on Delete and
        // Insert, and a change turns on Save.
        for (QPushButton* b : {sscsave, sscquit, sscinsert, sscdelete}) {
            b->setObjectName(QLatin1String(names[k++]));
            b->setEnabled(false);
            buttons->addWidget(b);
        }
        QEPPIX = makeLogo(editFace);
        installLogo(QEPPIX);
        buttons->addWidget(QEPPIX);
        g->addLayout(buttons, 11, 0, 1, 4);
        connect(sscsave, &QPushButton::clicked, this, &FRMWPER::Save);
        connect(sscquit, &QPushButton::clicked, this, &FRMWPER::Quit);
        connect(sscinsert, &QPushButton::clicked, this, &FRMWPER::Insert);
        connect(sscdelete, &QPushButton::clicked, this, &FRMWPER::Delete);
    }
    editFace->hide();
    left->addWidget(editFace);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("Variable Definitions and Controls"), this));
    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setFont(QFont(QStringLiteral("Terminal"), 9));
    Text2->setMinimumWidth(480);
    right->addWidget(Text2);
    outer->addLayout(right);
}

FRMWPER::~FRMWPER() = default;

void FRMWPER::fillList() {
    File1->clear();
    for (const QString& name : docs_names::files(qep().DataPath, {QStringLiteral("RUL")}))
        File1->addItem(name);
}

void FRMWPER::load() {
    ProgramState& s = qep();
    if (s.OptionCode == u"WPER")
        setWindowTitle(QStringLiteral("QEP - Distribution Rule '") + s.DocumentsYearCode.str());
    // Made before the list is filled, so that the folder exists for the listing and for a first
    // save.
    QDir().mkpath(resolveFileName(docs_names::folder(s.DataPath)));
    fillList();
    bool found = false;
    showCodesSheet(Text2, &found);
    if (!found)
        prompts().message(QStringLiteral("Please run Print Codes and select Print to file"), MsgButtons::Ok, MsgIcon::None,
                          QStringLiteral("QEP"));
}

// Insert and Delete go off in both directions, because they need a current cell; the focus
// handling in eventFilter turns them on again.
void FRMWPER::setEditing(bool on) {
    frminpst->setVisible(!on);
    editFace->setVisible(on);
    sscquit->setEnabled(on);
    sscsave->setEnabled(false);
    sscinsert->setEnabled(false);
    sscdelete->setEnabled(false);
}

// Rows beyond the rule's last condition are filled with blanks, which wipes what an earlier rule
// left there; conditions beyond the last row are not shown. Relation and join are cut to their
// first character to fit their cells.
void FRMWPER::showRule(const DistributionRule& rule) {
    for (int r = 0; r < DistributionRule::kEditorConditions; ++r) {
        const RuleCondition c = r < rule.conditions.size() ? rule.conditions[r] : RuleCondition{};
        txtbk[4 * r]->setText(c.Item.trimmed());
        txtbk[4 * r + 1]->setText(c.relationText.left(1));
        txtbk[4 * r + 2]->setText(c.Target.trimmed());
        txtbk[4 * r + 3]->setText(c.Join.left(1));
    }
}

// Gives one condition for every row, blank rows included, and Insert and Delete rely on that
// count. The cell text is taken as it stands, without trimming.
DistributionRule FRMWPER::gridRule() const {
    DistributionRule rule;
    for (int r = 0; r < DistributionRule::kEditorConditions; ++r) {
        RuleCondition c;
        c.Item = txtbk[4 * r]->text();
        c.relationText = txtbk[4 * r + 1]->text();
        c.Target = txtbk[4 * r + 2]->text();
        c.Join = txtbk[4 * r + 3]->text();
        rule.conditions << c;
    }
    return rule;
}

void FRMWPER::Edit() {
    ProgramState& s = qep();
    // The name is put in capitals before the ending is looked for, so "grades.rul" stays one name
    // and "grades" becomes "GRADES.RUL". An empty box means WORKING.RUL.
    QString typed = txtFLNA->text().trimmed().toUpper();
    if (typed.isEmpty())
        typed = QStringLiteral("WORKING");
    if (!typed.contains(QStringLiteral(".RUL")))
        typed += QStringLiteral(".RUL");
    const QString name = docs_names::fileName(typed, QStringLiteral(".RUL"));
    if (name.isEmpty()) {
        prompts().message(QStringLiteral("A rule is kept in the documents folder: enter a name without a folder."), MsgButtons::Ok,
                          MsgIcon::None, QStringLiteral("QEP"));
        return;
    }
    // This is the bare file name; docs_names::path adds the folder when the file is read or
    // written.
    s.CurrentFileName = name;
    DistributionRule rule;
    const QString path = docs_names::path(s.DataPath, name);
    // When storedBytes gives nothing, the rule stays empty and the grid opens blank, ready for a
    // new rule under this name. If the step does not finish, the picker stays in view and m_name
    // is not changed.
    if (runStep(1, [&] {
            m_opened = storedBytes(path);
            if (m_opened)
                rule = DistributionRule::readForEditor(readDocumentText(path));
        }) != StepOutcome::Done)
        return;
    m_name = name;
    showRule(rule);
    setWindowTitle(QStringLiteral("QEP - Distribution Rule '") + s.DocumentsYearCode.str() + QStringLiteral(" -- using file ") + name);
    // Comes after showRule, so Save is off once the grid is filled, and before setFocus, whose
    // focus event turns Insert and Delete on; the other way round they would be switched off
    // again.
    setEditing(true);
    currentCell = 0;
    txtbk[0]->setFocus();
}

// The cells are checked before the save is counted or a name is asked for, so a rule with a
// refused entry gets no further than this.
void FRMWPER::Save() {
    if (!checkEntriesOf(this))
        return;
    CountSave();
    ProgramState& s = qep();
    QString name = m_name;
    const QString answer = prompts()
                               .input(QStringLiteral("Current file name is, \n") + name
                                          + QStringLiteral("\nEnter new file name or press\nEnter to select current name."),
                                      QString())
                               .trimmed();
    // An empty answer keeps the name the rule was opened under.
    if (!answer.isEmpty()) {
        name = docs_names::fileName(answer, QStringLiteral(".RUL"));
        if (name.isEmpty()) {
            prompts().message(QStringLiteral("A rule is kept in the documents folder: enter a name without a folder."), MsgButtons::Ok,
                              MsgIcon::None, QStringLiteral("QEP"));
            return;
        }
    }
    const QByteArray bytes = storedTextBytes(gridRule().editorLines());
    bool saved = false;
    const QString path = docs_names::path(s.DataPath, name);
    // The bytes from opening are passed on only for an unchanged name; for another name they would
    // belong to the wrong file. When the step does not finish or the save reports false, the grid
    // stays open with its entries, so the user can try again.
    if (runStep(2, [&] {
            saved = saveDocsFile(path, name, bytes, name == m_name ? m_opened : std::nullopt, [](const QString& q) {
                return prompts().message(q, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP")) == MsgYes;
            });
        }) != StepOutcome::Done
        || !saved)
        return;
    Quit();
}

// Closes the grid without asking; Save comes here once the file is written. The cells keep their
// text while hidden, and the next Edit that succeeds fills them anew.
void FRMWPER::Quit() {
    setEditing(false);
    txtFLNA->clear();
    Label3->clear();
    fillList();
    // The name and the stored bytes describe one opened file, so they are cleared together.
    m_name.clear();
    m_opened.reset();
    setWindowTitle(QStringLiteral("QEP - Distribution Rule '") + qep().DocumentsYearCode.str());
}

// Puts a blank condition at the cursor's row and moves the rest down. From cell 9 the row is 9 / 4
// = 2: old row 2 becomes row 3, and the resize cuts off what was in the last row, to fit the grid
// again. On the last row there is nothing below to move, so it does nothing.
void FRMWPER::Insert() {
    const int row = currentCell / 4;
    if (row >= DistributionRule::kEditorConditions - 1)
        return;
    DistributionRule rule = gridRule();
    rule.conditions.insert(row, RuleCondition{});
    rule.conditions.resize(DistributionRule::kEditorConditions);
    showRule(rule);
    // Clicking the button may have taken the focus, so it goes back to the cell the user was in.
    txtbk[currentCell]->setFocus();
    sscsave->setEnabled(true);
}

// Removes the cursor's row and moves the lower ones up; the blank condition added at the end keeps
// the count, so showRule clears the last row. From cell 6 it is row 1 that goes.
void FRMWPER::Delete() {
    const int row = currentCell / 4;
    DistributionRule rule = gridRule();
    rule.conditions.remove(row);
    rule.conditions << RuleCondition{};
    showRule(rule);
    txtbk[currentCell]->setFocus();
    // Rows moved by code do not pass the key handling below, so Save is turned on here.
    sscsave->setEnabled(true);
}

void FRMWPER::queryUnload(bool& cancel, int reason) { AskSaveOnCloseExit(this, cancel, reason); }

bool FRMWPER::eventFilter(QObject* watched, QEvent* event) {
    auto* cell = qobject_cast<QLineEdit*>(watched);
    const int index = cell ? int(txtbk.indexOf(cell)) : -1;
    if (index < 0)
        return QepScreen::eventFilter(watched, event);
    // currentCell changes when another cell gets the focus and not when the cell loses it, so it
    // still names the right row after a click on Insert or Delete. The false at the end lets the
    // cell handle its own focus as well.
    if (event->type() == QEvent::FocusIn) {
        if (currentCell != index)
            setCellBackground(txtbk[currentCell], cell_colors::Cyan);
        currentCell = index;
        setCellBackground(cell, cell_colors::Magenta);
        sscdelete->setEnabled(true);
        // The same limit as in Insert: off on the last row.
        sscinsert->setEnabled(index / 4 < DistributionRule::kEditorConditions - 1);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter goes to the next cell, Down and Up to the same column one row away. From cell 3 Enter
    // leads to 4, the first cell of the next row; from cell 2 Up gives -2, so the focus stays. The
    // key is used up either way.
    const int move = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? 1
                     : key->key() == Qt::Key_Down                                 ? 4
                     : key->key() == Qt::Key_Up                                   ? -4
                                                                                  : 0;
    if (move != 0) {
        const int to = index + move;
        if (to >= 0 && to < txtbk.size())
            txtbk[to]->setFocus();
        return true;
    }
    // The state belongs to one shared object, not to the cell, so it holds for all the cells of
    // the grid.
    if (key->key() == Qt::Key_Insert) {
        InsertMode::instance().toggle();
        return true;
    }
    QString text = key->text();
    // The paste keys and the access keys put in no letter of their own.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Keys without a printable character, such as the arrows, are left to the line edit. Backspace
    // and Delete go there too, but they change the text, so they light Save first. The test for
    // empty text must come before text[0] is read.
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || text[0] < u' ') {
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            sscsave->setEnabled(true);
        return false;
    }
    sscsave->setEnabled(true);
    QChar c = text[0];
    // A typed comma goes into the cell as "\". Pasting with the keyboard has returned further up
    // and does not pass here.
    if (c == u',')
        c = u'\\';
    // Relations and joins were refused above, by the cells' entry checks.
    const int column = index % 4;
    if (column == 0 || column == 3)
        c = storedCapital(c);
    // Cells overtype unless the Insert key state is on.
    if (!InsertMode::instance().isOn() && !cell->hasSelectedText() && cell->cursorPosition() < cell->text().size())
        cell->setSelection(cell->cursorPosition(), 1);
    // Replaces the character selected just above: with the cursor at 1 in "ABC", typing X selects
    // B and gives "AXC". At the end of the text nothing is selected, and the character is added as
    // far as the cell's length allows.
    cell->insert(QString(c));
    // The character is already in the cell; passing the key on would have the line edit type it a
    // second time.
    return true;
}

} // namespace qm
