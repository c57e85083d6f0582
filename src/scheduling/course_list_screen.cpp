/*
 * Edits the course list, or only the number of sections of each course, in one paged grid. load
 * picks the mode from the option code and, where data already exists, shows a panel asking what to
 * do with it; ContinueEC or LoadSectionCounts then leads to the records being read into m_table.
 * From there pageDraw copies a page of the table into the cells and pageStore copies it back, with
 * s as the number of items before the page. A step that changes s or the table has to store first
 * and draw afterwards. Save writes through SectionSetSave.
 */
#include "scheduling/course_list_screen.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "codelists/data/code_list_file.h"
#include "platform/prompts.h"
#include "scheduling/data/section_set_save.h"
#include "scheduling/scheduler_screen_parts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
const QColor kCourseCellColor = cell_colors::Cyan;
const QColor kCourseFocusColor = cell_colors::Magenta;
const QColor kCourseClickColor = cell_colors::Focused;
// Column numbers count the grid's cells from 0; the matching entry in headers is one higher
// because of the leading "Ref #".
constexpr int kSecColumn = 5;
constexpr int kStartColumn = 6;

QString courseFile(const QString& year) { return resolveFileName(CourseRecord::fileName(qep().DataPath, year)); }

void okMessage(const QString& text) { prompts().message(text, MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP")); }
} // namespace

// Builds the widgets once for both modes. Cells are kept row by row in txtbk, so the cell in row r
// and column c has index r * itpr + c, and dividing an index by itpr gives the row back with the
// column as remainder. Nothing can be edited yet: load still has to run.
FRMSCCOU::FRMSCCOU(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMSCCOU"));
    setClosePrompt(ClosePrompt::AskSave);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    const QStringList heads{QStringLiteral("Ref #"), QStringLiteral("Code"), QStringLiteral("Subject"), QStringLiteral("Credits"),
                            QStringLiteral("Gradeable"), QStringLiteral("Books (#/#/#)"), QStringLiteral("#Sec"), QStringLiteral("Sta#")};
    for (int i = 0; i < heads.size(); ++i) {
        QLabel* h = namedLabel(this, heads[i], QStringLiteral("lblhead%1").arg(i));
        headers << h;
        grid->addWidget(h, 0, i);
    }
    const QFontMetrics fm(font());
    // Widths on the screen, in characters; how much a cell accepts is set separately by
    // kColumnWidths, so a long text may scroll inside its cell.
    const int shownWidths[itpr] = {4, 12, 5, 3, 30, 3, 3};
    for (int r = 0; r < itemsperpg; ++r) {
        QLabel* l = namedLabel(this, QString::number(r + 1), QStringLiteral("lblbk"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblbk << l;
        grid->addWidget(l, r + 1, 0);
        for (int c = 0; c < itpr; ++c) {
            auto* cell = new SchedulerCell(this);
            cell->setObjectName(QStringLiteral("txtbk"));
            cell->setProperty("index", r * itpr + c);
            cell->setMaxLength(CourseListTable::kColumnWidths[c]);
            cell->setFixedWidth(fm.horizontalAdvance(QLatin1Char('W')) * shownWidths[c] + 12);
            // Locked until pageDraw opens the columns that the mode allows.
            cell->setReadOnly(true);
            setCellBackground(cell, kCourseCellColor);
            cell->installEventFilter(this);
            lightSaveOnEdit(this, cell, false);
            const int index = r * itpr + c;
            cell->afterFocusIn = [this, index](Qt::FocusReason reason) { cellFocused(index, reason); };
            txtbk << cell;
            commasBecomeBackslashes(cell); // as a typed one does
            selectWholeOnClick(cell);
            grid->addWidget(cell, r + 1, c + 1);
        }
    }
    grid->setColumnStretch(itpr + 1, 1);

    sspcontrol = makeControlPanel(this);
    auto* bar = static_cast<QHBoxLayout*>(sspcontrol->layout());
    sscfirst = namedButton(sspcontrol, QStringLiteral("sscfirst"), QStringLiteral("&First"));
    ssclast = namedButton(sspcontrol, QStringLiteral("ssclast"), QStringLiteral("&Last"));
    sscback = namedButton(sspcontrol, QStringLiteral("sscback"), QStringLiteral("&Back"));
    sscnext = namedButton(sspcontrol, QStringLiteral("sscnext"), QStringLiteral("&Next"));
    sscinsert = namedButton(sspcontrol, QStringLiteral("sscinsert"), QStringLiteral("&Insert"));
    sscdelete = namedButton(sspcontrol, QStringLiteral("sscdelete"), QStringLiteral("&Delete"));
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    for (QPushButton* b : {sscfirst, ssclast, sscback, sscnext, sscinsert, sscdelete, sscsave, sscquit})
        bar->addWidget(b);
    bar->addStretch();
    MhState4 = makeInsertModeIndicator(sspcontrol);
    MhState4->setObjectName(QStringLiteral("MhState4"));
    bar->addWidget(MhState4);
    // Quit is the one button left usable until a list is loaded.
    for (QPushButton* b : {sscfirst, ssclast, sscback, sscnext, sscinsert, sscdelete, sscsave})
        b->setEnabled(false);
    // Watched so that reaching this button with Tab turns the page; see eventFilter.
    sscnext->installEventFilter(this);

    PicEdKil = new QFrame(this);
    PicEdKil->setObjectName(QStringLiteral("PicEdKil"));
    PicEdKil->setFrameShape(QFrame::Box);
    auto* pe = new QVBoxLayout(PicEdKil);
    QLabel* q = namedLabel(PicEdKil,
                           QStringLiteral("The course list already exists. Do you want to Edit the existing list or destroy it "
                                          "and create a new list?"),
                           QStringLiteral("lblEdKil"));
    q->setWordWrap(true);
    pe->addWidget(q);
    optuse << new QRadioButton(QStringLiteral("&Edit list"), PicEdKil) << new QRadioButton(QStringLiteral("&New list"), PicEdKil);
    for (int i = 0; i < 2; ++i) {
        optuse[i]->setObjectName(QStringLiteral("optuse_%1").arg(i));
        pe->addWidget(optuse[i]);
    }
    optuse[0]->setChecked(true);
    CMDContEC = namedButton(PicEdKil, QStringLiteral("CMDContEC"), QStringLiteral("Continue"));
    pe->addWidget(CMDContEC, 0, Qt::AlignRight);
    PicEdKil->hide();

    picdesupd = new QFrame(this);
    picdesupd->setObjectName(QStringLiteral("picdesupd"));
    picdesupd->setFrameShape(QFrame::Box);
    auto* pd = new QVBoxLayout(picdesupd);
    QLabel* info = namedLabel(picdesupd,
                              QStringLiteral(" A set of sections already exists.  Updating will keep section definitions. However, "
                                             "you can create a new set by destroying the existing set.  Destroying the current set "
                                             "will eliminate all days, periods, etc. and you will have to completely rebuild your "
                                             "schedule."),
                              QStringLiteral("lbldesupd"));
    info->setWordWrap(true);
    pd->addWidget(info);
    QLabel* question = namedLabel(picdesupd, QStringLiteral("If you make any changes should I destroy the current set or update it?"),
                                  QStringLiteral("lblquestion"));
    question->setWordWrap(true);
    pd->addWidget(question);
    auto* pdButtons = new QHBoxLayout;
    cmdupd = namedButton(picdesupd, QStringLiteral("cmdupd"), QStringLiteral("&Update"));
    cmsdes = namedButton(picdesupd, QStringLiteral("cmsdes"), QStringLiteral("&Destroy"));
    cmdcan = namedButton(picdesupd, QStringLiteral("cmdcan"), QStringLiteral("&Cancel"));
    for (QPushButton* b : {cmdupd, cmsdes, cmdcan})
        pdButtons->addWidget(b);
    pd->addLayout(pdButtons);
    picdesupd->hide();

    auto* panels = new QHBoxLayout;
    panels->addWidget(PicEdKil);
    panels->addWidget(picdesupd);
    panels->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(panels);
    main->addLayout(grid);
    main->addStretch(1);
    main->addWidget(sspcontrol);

    connect(sscfirst, &QPushButton::clicked, this, &FRMSCCOU::First);
    connect(ssclast, &QPushButton::clicked, this, &FRMSCCOU::Last);
    connect(sscback, &QPushButton::clicked, this, &FRMSCCOU::Back);
    connect(sscnext, &QPushButton::clicked, this, &FRMSCCOU::Next);
    connect(sscinsert, &QPushButton::clicked, this, &FRMSCCOU::Insert);
    connect(sscdelete, &QPushButton::clicked, this, &FRMSCCOU::Delete);
    connect(sscsave, &QPushButton::clicked, this, &FRMSCCOU::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMSCCOU::Quit);
    connect(CMDContEC, &QPushButton::clicked, this, &FRMSCCOU::ContinueEC);
    // The mode is set before loading and kept until Save, which passes its first letter to
    // saveSections.
    connect(cmdupd, &QPushButton::clicked, this, [this] {
        SetMode = QStringLiteral("U");
        LoadSectionCounts();
    });
    connect(cmsdes, &QPushButton::clicked, this, [this] {
        SetMode = QStringLiteral("D");
        LoadSectionCounts();
    });
    connect(cmdcan, &QPushButton::clicked, this, [this] {
        open_files::closeAll();
        QApplication::processEvents();
        Quit();
    });
    applyTabOrder();
}

// The chain runs from Quit through the course columns row by row, then the buttons, then down the
// #Sec column, and ends at the first cell. One chain serves both modes because Qt passes over
// hidden and disabled widgets when Tab is pressed.
void FRMSCCOU::applyTabOrder() {
    QVector<QWidget*> order{sscquit};
    for (int c = 1; c <= 4; ++c)
        order << txtbk[c];
    for (int r = 1; r < itemsperpg; ++r)
        for (int c = 0; c <= 4; ++c)
            order << txtbk[r * itpr + c];
    for (QWidget* b : {sscfirst, ssclast, sscnext, sscback, sscdelete, sscinsert, sscsave})
        order << b;
    for (int r = 0; r < itemsperpg; ++r)
        order << txtbk[r * itpr + kSecColumn];
    order << txtbk[0];
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (int r = 0; r < itemsperpg; ++r)
        txtbk[r * itpr + kStartColumn]->setFocusPolicy(Qt::ClickFocus);
}

void FRMSCCOU::load() {
    const ProgramState& g = qep();
    s = 0;
    m_sections = g.OptionCode != u"SCEC";
    LastYearCode = CourseListTable::lastYearCode(g.item(3), g.item(4), g.SchedulingYearCode);
    for (int r = 0; r < itemsperpg; ++r) {
        txtbk[r * itpr + kSecColumn]->setVisible(m_sections);
        txtbk[r * itpr + kStartColumn]->setVisible(false);
    }
    headers[kSecColumn + 1]->setVisible(m_sections);
    headers[kStartColumn + 1]->setVisible(false);
    // Only what is typed is checked: a course read from last year's list shows as it was.
    for (int r = 0; r < itemsperpg; ++r) {
        for (int c : {0, 1, 4})
            checkEntryOn(txtbk[r * itpr + c], EntryCheck::text(CourseListTable::kColumnWidths[c], headers[c + 1]->text()));
        checkEntryOn(txtbk[r * itpr + 2], EntryCheck::decimal(-99.99, 99.99, 2, QStringLiteral("Credits")).whenTyped());
        checkEntryOn(txtbk[r * itpr + 3],
                     EntryCheck::code({QStringLiteral("Y"), QStringLiteral("N")}, QStringLiteral("Y (on report cards) or N"),
                                      QStringLiteral("Gradeable"))
                         .whenTyped());
        checkEntryOn(txtbk[r * itpr + kSecColumn], EntryCheck::whole(0, 999, QStringLiteral("#Sec")).whenTyped());
    }
    // Quit must work even when an entry is wrong, so it is left out of the checks.
    leaveUnchecked(sscquit);
    if (!m_sections) {
        // enafirst and enalast bound the editable columns; pageDraw locks the cells outside them
        // and cellKey uses them to place the cursor.
        enafirst = 0;
        enalast = 4;
        setWindowTitle(schedulerCaption(QStringLiteral("Courses ")));
        if (fileExists(CourseRecord::fileName(g.DataPath, g.SchedulingYearCode))) {
            PicEdKil->show();
            CMDContEC->setFocus();
        } else {
            // With no list to keep, the New choice is marked in code, since ContinueEC reads it
            // from the button.
            optuse[1]->setChecked(true);
            ContinueEC();
        }
        return;
    }
    enafirst = enalast = kSecColumn;
    setWindowTitle(schedulerCaption(QStringLiteral("Add Sections ")));
    // An existing set needs both files. If either is missing there is nothing to update, so mode D
    // is taken without asking.
    if (!fileExists(SlotRecord::fileName(g.DataPath, g.SchedulingYearCode))
        || !fileExists(SectionRecord::fileName(g.DataPath, g.SchedulingYearCode))) {
        SetMode = QStringLiteral("D");
        LoadSectionCounts();
    } else {
        picdesupd->show();
        cmdupd->setFocus();
    }
}

bool FRMSCCOU::isLocked(int cell) const { return txtbk.value(cell) && txtbk[cell]->isReadOnly(); }

void FRMSCCOU::ContinueEC() {
    PicEdKil->hide();
    if (optuse[1]->isChecked() && !startNewList())
        return;
    listLoad();
}

// Builds the records of a new list and writes them at once, so quitting later without saving
// leaves the new list in place of the old. It returns false only when the question is cancelled,
// before the file is touched.
bool FRMSCCOU::startNewList() {
    const ProgramState& g = qep();
    const int answer = prompts().message(QStringLiteral("Do you want to use last year's courses as a starting point"),
                                         MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("QEP"));
    if (answer == MsgCancel) {
        open_files::closeAll();
        return false; // the existing list stays; only Quit acts
    }
    QList<QByteArray> records;
    if (answer == MsgYes) {
        const QString last = courseFile(LastYearCode);
        const QString lastCodes = resolveFileName(CourseList::fileName(g.DataPath, LastYearCode));
        // Last year's course file is used only if it is longer than one record; otherwise the
        // plain code list is converted line by line. A course file that cannot be read leaves
        // records empty, and the code list is not tried then.
        if (QFileInfo(last).size() > CourseRecord::kLength) {
            try {
                records = readAllRecords(last, CourseRecord::kLength);
            } catch (const QepError&) {
            }
        } else if (QFileInfo::exists(lastCodes)) {
            try {
                for (const QString& line : readTextLines(lastCodes)) {
                    const CourseLine c = CourseLine::fromFields(splitInputFields(line));
                    records << CourseListTable::fromCourseLine(c.subject, c.credits, c.books).raw();
                }
            } catch (const QepError&) {
                // what was read stays
            }
        }
    }
    // A new list does not start empty: with nothing taken over, it gets the attendance course as
    // item 1.
    if (records.isEmpty())
        records << CourseListTable::attendanceCourse().raw();
    qep().CurrentFileName = QStringLiteral("QEPCL.L");
    runStep(1, [&] { writeRecordsAtomically(courseFile(g.SchedulingYearCode), records, CourseRecord::kLength); });
    return true;
}

void FRMSCCOU::listLoad() {
    QList<QByteArray> records;
    qep().CurrentFileName = QStringLiteral("QEPCL.L");
    if (runStep(2, [&] { records = readAllRecords(courseFile(qep().SchedulingYearCode), CourseRecord::kLength); })
        != StepOutcome::Done)
        return;
    m_table.load(records);
    // Set before pageDraw, which keeps every cell locked while m_loaded is false.
    m_loaded = true;
    s = 0;
    pageDraw();
    for (QPushButton* b : {sscfirst, ssclast, sscnext, sscsave})
        b->setEnabled(true);
    // With seven cells to a row, 7 is the first cell of the second row. It is the first code that
    // can be edited, as the code of item 1 is locked.
    curitem = 7;
    focusCell(7);
}

// Loads the courses for entering section counts, after SetMode has been chosen. A failed read or
// an empty list ends the screen, since there is nothing to count sections for. Save is not enabled
// here, unlike in listLoad; typing in a cell does that.
void FRMSCCOU::LoadSectionCounts() {
    const ProgramState& g = qep();
    QList<QByteArray> records;
    qep().CurrentFileName = QStringLiteral("QEPCL.L");
    if (runStep(1, [&] { records = readAllRecords(courseFile(g.SchedulingYearCode), CourseRecord::kLength); })
        != StepOutcome::Done) {
        Quit();
        return;
    }
    QList<CourseRecord> courses;
    for (const QByteArray& r : records)
        courses << CourseRecord(r);
    NextSectionId = SectionSetSave::nextSectionIdOf(courses);
    if (records.isEmpty()) {
        prompts().message(QStringLiteral("You must first run routine EC"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
        open_files::closeAll();
        Quit();
        return;
    }
    m_table.load(records);
    m_loaded = true;
    s = 0;
    pageDraw();
    for (QPushButton* b : {sscfirst, ssclast, sscnext})
        b->setEnabled(true);
    picdesupd->hide();
    QApplication::processEvents();
    curitem = kSecColumn;
    focusCell(kSecColumn);
}

// Has to run while s still names the page shown; after s has changed, the cells would overwrite
// another page's items. Before loading it does nothing, so blank cells do not reach the table.
void FRMSCCOU::pageStore() {
    if (!m_loaded)
        return;
    for (int r = 0; r < itemsperpg; ++r) {
        QStringList texts;
        for (int c = 0; c < itpr; ++c)
            texts << txtbk[r * itpr + c]->text();
        m_table.storeCells(s + r + 1, texts);
    }
}

// Refreshes every cell, so anything typed but not stored is lost. It also renews the locks, the
// row numbers and the Back and Next buttons, which all depend on s.
void FRMSCCOU::pageDraw() {
    for (int r = 0; r < itemsperpg; ++r) {
        const QStringList texts = m_table.cellTexts(s + r + 1);
        for (int c = 0; c < itpr; ++c) {
            QLineEdit* cell = txtbk[r * itpr + c];
            cell->setReadOnly(!m_loaded || c < enafirst || c > enalast);
            cell->setText(texts.value(c));
            // cellFocused selects from the caret to the end, so a caret at 0 gets the whole text
            // selected.
            cell->setCursorPosition(0);
        }
        lblbk[r]->setText(QString::number(s + r + 1));
    }
    // Item 1 is partly fixed: its code and subject in the course list, its count when sections are
    // edited.
    if (s == 0) {
        if (m_sections) {
            txtbk[kSecColumn]->setReadOnly(true);
        } else {
            txtbk[0]->setReadOnly(true);
            txtbk[1]->setReadOnly(true);
        }
    }
    // Next goes off once the page reaches the end of the table: if there were 100 items in pages
    // of 20, s = 80 would be the last page.
    sscnext->setEnabled(m_loaded && s < numberitems - itemsperpg);
    sscback->setEnabled(m_loaded && s > 0);
}

void FRMSCCOU::colorCell(int cell, const QColor& c) { setCellBackground(txtbk.value(cell), c); }

void FRMSCCOU::focusCell(int cell) {
    if (QLineEdit* e = txtbk.value(cell))
        e->setFocus(Qt::OtherFocusReason);
}

void FRMSCCOU::cellFocused(int cell, Qt::FocusReason reason) {
    // The old cell is repainted before the new one, which leaves the right colour when both are
    // the same cell.
    colorCell(curitem, kCourseCellColor);
    curitem = cell;
    QLineEdit* e = txtbk[cell];
    // The window coming back (after a message box) keeps the selection a refusal made.
    if (reason != Qt::ActiveWindowFocusReason) {
        const int caret = e->cursorPosition();
        e->setSelection(caret, int(e->text().size()) - caret);
    }
    colorCell(cell, kCourseFocusColor);
    if (m_loaded) {
        sscdelete->setEnabled(true);
        // Insert is off on the last item, where no item follows that could be moved down.
        sscinsert->setEnabled(s + cell / itpr + 1 < numberitems);
    }
    // Back in the grid, the next Tab onto the Next button may turn the page again.
    m_pageOnFocus = true;
}

int FRMSCCOU::firstEditableOfRow(int row) const { return row * itpr + enafirst; }

// curitem still names the old cell here; it changes in cellFocused once the focus arrives, which
// also replaces the click colour.
void FRMSCCOU::moveToCell(int cell) {
    colorCell(curitem, kCourseCellColor);
    colorCell(cell, kCourseClickColor);
    focusCell(cell);
}

void FRMSCCOU::First() {
    if (!checkEntriesOf(this))
        return;
    pageStore();
    s = 0;
    pageDraw();
    colorCell(curitem, kCourseCellColor);
    curitem = firstEditableOfRow(0);
    focusCell(curitem);
    // These two lines follow focusCell because cellFocused enables both buttons; the other way
    // round they would stay lit on item 1.
    sscinsert->setEnabled(false);
    sscdelete->setEnabled(false);
}

void FRMSCCOU::Last() {
    if (!checkEntriesOf(this))
        return;
    pageStore();
    const int n = m_table.lastUsed();
    // Item 32 in pages of 15 gives s = 30, and the row below comes out as 31 % 15 = 1, the second
    // one on that page.
    s = itemsperpg * ((n - 1) / itemsperpg);
    pageDraw();
    colorCell(curitem, kCourseCellColor);
    curitem = firstEditableOfRow((n - 1) % itemsperpg);
    focusCell(curitem);
}

void FRMSCCOU::Back() {
    if (!checkEntriesOf(this))
        return;
    pageStore();
    s = std::max(0, s - itemsperpg);
    pageDraw();
    focusCell(curitem);
}

// s is not checked against the end here. pageDraw disables the button on the last page, so cellKey
// and eventFilter test isEnabled before they call this.
void FRMSCCOU::Next() {
    if (!checkEntriesOf(this))
        return;
    pageStore();
    s += itemsperpg;
    pageDraw();
    focusCell(curitem);
}

// Works on the row of the current cell. The page is stored first because insertAt moves items in
// the table, not cells; without the redraw the next pageStore would write the unmoved cells back
// over them.
void FRMSCCOU::Insert() {
    if (!m_loaded || !checkEntriesOf(this))
        return;
    pageStore();
    const int a = s + curitem / itpr + 1;
    // Inserting moves items down, so a used last item would fall off the end.
    if (m_table.isUsed(numberitems)) {
        prompts().message(QStringLiteral("CAUTION - you cannot insert since\n your file is filled."), MsgButtons::Ok,
                          MsgIcon::Critical, QStringLiteral("QEP - Edit"));
        return;
    }
    if (prompts().message(QStringLiteral("CAUTION - continuing will change\n your codes."), MsgButtons::OkCancel,
                          MsgIcon::Exclamation, QStringLiteral("QEP - Edit"), 1)
        != MsgOk)
        return;
    m_table.insertAt(a);
    pageDraw();
    focusCell(curitem);
    sscsave->setEnabled(true);
}

void FRMSCCOU::Delete() {
    if (!m_loaded || !checkEntriesOf(this))
        return;
    pageStore();
    const int a = s + curitem / itpr + 1;
    if (prompts().message(QStringLiteral("CAUTION - continuing will change\n your codes."), MsgButtons::OkCancel,
                          MsgIcon::Exclamation, QStringLiteral("QEP - Edit"), 1)
        != MsgOk)
        return;
    m_table.deleteAt(a);
    pageDraw();
    focusCell(curitem);
    sscsave->setEnabled(true);
}

// Brings the page into the table, then lets SectionSetSave write it, as a course list or as
// sections. The questions are handed over as functions, so that class can ask them through this
// screen's prompts.
void FRMSCCOU::Save() {
    if (!m_loaded || !checkEntriesOf(this))
        return;
    CountSave();
    pageStore();
    const ProgramState& g = qep();
    SetSaveQuestions questions;
    questions.message = okMessage;
    questions.untitledMessage = [](const QString& t) { prompts().message(t); };
    questions.keepSection = [](const QString& def) { return prompts().input(QStringLiteral("Keep section"), QStringLiteral("QEP"), def); };
    questions.yesNo = [](const QString& t) {
        return prompts().message(t, MsgButtons::YesNo, MsgIcon::None, QStringLiteral("QEP")) == MsgYes;
    };
    SectionSetSave save(g.DataPath, g.SchedulingYearCode, questions, ScheduleShape::fromItems(g.item(22), g.item(23)));
    SectionSetSave::Outcome outcome = SectionSetSave::Outcome::Saved;
    open_files::closeAll();
    qep().CurrentFileName = QStringLiteral("QEPCL.L");
    runStep(5, [&] {
        // An empty SetMode counts as U, the mode that keeps the existing sections.
        outcome = m_sections ? save.saveSections(m_table, SetMode.isEmpty() ? QChar(u'U') : SetMode.at(0))
                             : save.saveCourseList(m_table);
    });
    if (outcome == SectionSetSave::Outcome::TooMany)
        return; // the counts can be lowered and saved again
    Quit();
}

void FRMSCCOU::Quit() {
    for (QLineEdit* c : txtbk)
        c->clear();
    CloseFormToMenu(this);
}

// Returns true when the key is used up. Grid movement keys are tried first, then Enter, then
// characters; what is left goes on to the cell's own handling.
bool FRMSCCOU::cellKey(int cell, QKeyEvent* e) {
    if (pagedGridKey(pagedCellsOf(this, itemsperpg, itpr, &FRMSCCOU::moveToCell), cell, e))
        return true;
    const int row = cell / itpr, col = cell % itpr;
    const int code = typedCharacter(e);
    if (code == 0)
        return false;
    if (m_loaded)
        sscsave->setEnabled(true);
    if (code == 13) {
        // Enter goes to the next editable column, then to the next row, then to the next page. In
        // list mode cell 11 leads to cell 14; in section mode, with its single column, cell 12
        // leads to 19. At the very end the key is swallowed without a move.
        if (col < enalast) {
            moveToCell(cell + 1);
        } else if (row < itemsperpg - 1) {
            moveToCell(firstEditableOfRow(row + 1));
        } else if (sscnext->isEnabled()) {
            Next();
            moveToCell(firstEditableOfRow(0));
        }
        return true;
    }
    QLineEdit* target = txtbk[cell];
    prepareOvertype(target, code);
    if (replaceComma(target, code))
        return true;
    return false;
}

bool FRMSCCOU::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sscnext) {
        // A click turns the page through clicked, so the flag is cleared; cellFocused sets it
        // again.
        if (event->type() == QEvent::MouseButtonPress) {
            m_pageOnFocus = false;
        } else if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::MouseFocusReason) {
                m_pageOnFocus = false;
            } else if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
                // Tabbing onto the button turns the page and sends the focus back into the grid.
                if (m_pageOnFocus && sscnext->isEnabled())
                    Next();
                // Only columns 0 to 5 are tried, as Sta# stays hidden. On the first page of the
                // course list this gives cell 2, on later pages cell 0, and on later pages with
                // sections cell 5.
                for (int c = 0; c < 6; ++c) {
                    if (txtbk[c]->isVisible() && !txtbk[c]->isReadOnly()) {
                        focusCell(c);
                        break;
                    }
                }
            }
        }
        return QepScreen::eventFilter(watched, event);
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const int cell = edit ? int(txtbk.indexOf(edit)) : -1;
    if (cell < 0)
        return QepScreen::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        colorCell(curitem, kCourseCellColor);
        colorCell(cell, kCourseClickColor);
    } else if (event->type() == QEvent::KeyPress) {
        // A key that cellKey has used up is stopped here, so the cell does not insert it as well.
        if (cellKey(cell, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
