#include "students/roster_editor.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "shell/widget_helpers.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/pictures.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "base/record_update.h"
#include "shell/pick_list.h"
#include "shell/student_list.h"
#include "students/student_data_editor.h"
#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qm {

namespace {
// The cell's width in the record: every cell takes exactly what its field holds, so a typed
// count or code is never cut without the user seeing it.
int cellLength(int cell) {
    return ReportCardRecord::layout().field(ReportCardRecord::fieldOfEditorCell(cell)).width;
}

} // namespace

FRMEEER::FRMEEER(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMEEER"));
    setClosePrompt(ClosePrompt::AskSaveExit);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics fm(font());
    const int charW = fm.horizontalAdvance(QLatin1Char('0'));

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    // The name and the course list.
    auto* nameBox = new QVBoxLayout;
    nameBox->addWidget(namedLabel(this, QStringLiteral("  Student (Last, First)")));
    txtbk.resize(ReportCardRecord::kEditorCells);
    for (int i = 0; i < ReportCardRecord::kEditorCells; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtbk"));
        e->setProperty("index", i);
        e->setMaxLength(cellLength(i));
        e->setFixedWidth(charW * std::max(cellLength(i), 2) + 12);
        txtbk[i] = e;
    }
    txtbk[0]->setFixedWidth(charW * 30 + 12);
    txtbk[0]->setToolTip(QStringLiteral("Name must be entered Last name, First name (Smith, John)."));
    txtbk[1]->setToolTip(QStringLiteral("Homeroom"));
    nameBox->addWidget(txtbk[0]);
    auto* courseRow = new QHBoxLayout;
    cmbt = new QComboBox(this);
    cmbt->setObjectName(QStringLiteral("cmbt"));
    cmbt->setPlaceholderText(QStringLiteral("Courses"));
    cmbt->setMinimumContentsLength(30);
    lblcono = namedLabel(this, QString(), "lblcono");
    lblcono->setMinimumWidth(charW * 4);
    SSCapply = namedButton(this, "SSCapply", "&Apply");
    courseRow->addWidget(cmbt);
    courseRow->addWidget(lblcono);
    courseRow->addWidget(SSCapply);
    courseRow->addStretch();
    nameBox->addLayout(courseRow);
    top->addLayout(nameBox);
    top->addStretch();

    // The selection panel.
    frminpst = new QFrame(this);
    frminpst->setObjectName(QStringLiteral("frminpst"));
    frminpst->setFrameShape(QFrame::Panel);
    frminpst->setFrameShadow(QFrame::Raised);
    QSizePolicy keep = frminpst->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    frminpst->setSizePolicy(keep);
    auto* sel = new QGridLayout(frminpst);
    sel->addWidget(namedLabel(frminpst, QStringLiteral(" S #        Student Name")), 0, 0, 1, 3);
    txtstnu = new QLineEdit(frminpst);
    txtstnu->setObjectName(QStringLiteral("txtstnu"));
    txtstnu->setMaxLength(3);
    checkEntryOn(txtstnu, EntryCheck::whole(0, 999)); // letters refused as typed
    txtstnu->setFixedWidth(charW * 4 + 12);
    cmbs = new StudentPickList(frminpst);
    cmbs->setObjectName(QStringLiteral("cmbs"));
    cmbs->setPlaceholderText(QStringLiteral("Students"));
    cmbs->setMinimumContentsLength(30);
    // As wide as a name field, not as the longest of a school's names: measuring them all was
    // most of the screen's opening.
    cmbs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sel->addWidget(txtstnu, 1, 0);
    sel->addWidget(cmbs, 1, 1, 1, 2);
    SSCBack = namedButton(frminpst, "SSCBack", "&Back");
    SSCNext = namedButton(frminpst, "SSCNext", "&Next");
    SSCsn = namedButton(frminpst, "SSCsn", "&Edit");
    sscnn = namedButton(frminpst, "sscnn", "&Add new student");
    SSCExit = namedButton(frminpst, "SSCExit", "&Quit");
    auto* selButtons = new QHBoxLayout;
    for (QPushButton* b : {SSCBack, SSCNext, SSCsn, sscnn, SSCExit})
        selButtons->addWidget(b);
    sel->addLayout(selButtons, 2, 0, 1, 3);
    lblmax = namedLabel(frminpst, QStringLiteral("max="), "lblmax");
    sel->addWidget(lblmax, 3, 0, 1, 3);
    top->addWidget(frminpst);

    // The twelve course slots in two blocks of six.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    grid->addWidget(namedLabel(this, QStringLiteral(" C #     Course                   Teacher")), 0, 0, 1, 3);
    // Two lines each, broken in the same place: narrow columns would run words of neighbouring
    // headings together.
    const char* const heads[] = {"1st Q\nGrs E/C", "2nd Q\nGrs E/C", "3rd Q\nGrs E/C", "4th Q\nGrs E/C"};
    for (int q = 0; q < 4; ++q) {
        auto* h = namedLabel(this, QLatin1String(heads[q]));
        h->setAlignment(Qt::AlignCenter);
        grid->addWidget(h, 0, 3 + 2 * q, 1, 2);
    }
    Label13 = namedLabel(this, QStringLiteral("CL\nAve"), "Label13");
    QVector<QLabel*> examHeads{Label13, namedLabel(this, QStringLiteral("Sch\nExm")), namedLabel(this, QStringLiteral("Reg\nExm")),
                               namedLabel(this, QStringLiteral("Final\nAve."))};
    for (int i = 0; i < examHeads.size(); ++i) {
        examHeads[i]->setAlignment(Qt::AlignCenter);
        grid->addWidget(examHeads[i], 0, 11 + i);
    }
    lblcour.resize(24);
    for (int i = 0; i < 24; ++i) {
        lblcour[i] = namedLabel(this, QString(), "lblcour");
        lblcour[i]->setProperty("index", i);
        lblcour[i]->setMinimumWidth(charW * (i < 12 ? 12 : 15));
        lblcour[i]->setFrameShape(QFrame::Panel);
        lblcour[i]->setFrameShadow(QFrame::Sunken);
    }
    for (int k = 1; k <= ReportCardRecord::kSlots; ++k) {
        const int row = k + (k > 6 ? 1 : 0);
        grid->addWidget(txtbk[2 + k], row, 0);
        grid->addWidget(lblcour[k - 1], row, 1);
        grid->addWidget(lblcour[k + 11], row, 2);
        for (int j = 0; j < ReportCardRecord::kMarkFields; ++j)
            grid->addWidget(txtbk[15 + 12 * (k - 1) + j], row, 3 + j);
    }
    grid->setRowMinimumHeight(7, 8);
    grid->setColumnStretch(15, 1);
    outer->addLayout(grid);

    // The bottom row: number, homeroom, grade, absences and tardies.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(namedLabel(this, QStringLiteral("S#")));
    lblstn = namedLabel(this, QString(), "lblstn");
    lblstn->setMinimumWidth(charW * 4);
    lblstn->setFrameShape(QFrame::Panel);
    lblstn->setFrameShadow(QFrame::Sunken);
    bottom->addWidget(lblstn);
    bottom->addWidget(namedLabel(this, QStringLiteral("HR.")));
    bottom->addWidget(txtbk[1]);
    bottom->addWidget(namedLabel(this, QStringLiteral("Grade")));
    bottom->addWidget(txtbk[2]);
    lblgrade = namedLabel(this, QString(), "lblgrade");
    lblgrade->setMinimumWidth(charW * 13);
    bottom->addWidget(lblgrade);
    auto* counts = new QGridLayout;
    counts->addWidget(namedLabel(this, QStringLiteral("     Absence                     Tardy")), 0, 0, 1, 9);
    for (int q = 0; q < 4; ++q) {
        counts->addWidget(txtbk[159 + q], 1, q);
        counts->addWidget(txtbk[163 + q], 1, 5 + q);
    }
    counts->setColumnMinimumWidth(4, 20);
    bottom->addLayout(counts);
    bottom->addStretch();
    outer->addLayout(bottom);

    // The control panel.
    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(sspcontrol);
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    bar->addWidget(QEPPIX);
    sscsave = namedButton(sspcontrol, "sscsave", "&Save");
    sscquit = namedButton(sspcontrol, "sscquit", "&Quit");
    bar->addWidget(sscsave);
    bar->addWidget(sscquit);
    bar->addStretch();
    MhState4 = namedLabel(sspcontrol, InsertMode::label(InsertMode::instance().isOn()), "MhState4");
    MhState4->setFrameShape(QFrame::Panel);
    MhState4->setFrameShadow(QFrame::Sunken);
    connect(&InsertMode::instance(), &InsertMode::changed, MhState4, [this](bool on) { MhState4->setText(InsertMode::label(on)); });
    bar->addWidget(MhState4);
    outer->addWidget(sspcontrol);

    // Tab order: the cells in index order.
    for (int i = 0; i + 1 < txtbk.size(); ++i)
        setTabOrder(txtbk[i], txtbk[i + 1]);

    m_grid = new CellGrid(this, txtbk, cell_colors::Cyan, this);
    m_grid->setRecordButtonFlag(true);
    for (QLineEdit* e : txtbk) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, e] { m_editedCell = int(txtbk.indexOf(e)); });
    }
    txtstnu->installEventFilter(this);
    lblgrade->installEventFilter(this);
    lblgrade->setMouseTracking(true);

    connect(cmbs, &StudentPickList::droppedDown, this, [this] { m_follow = true; });
    connect(cmbs, qOverload<int>(&QComboBox::activated), this, &FRMEEER::pick);
    connect(SSCBack, &QPushButton::clicked, this, [this] { step(-1); });
    connect(SSCNext, &QPushButton::clicked, this, [this] { step(1); });
    connect(SSCsn, &QPushButton::clicked, this, &FRMEEER::openStudent);
    connect(sscnn, &QPushButton::clicked, this, &FRMEEER::newStudent);
    connect(cmbt, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        lblcono->setText(QString::number(cmbt->itemData(i).toInt()));
        SSCapply->setEnabled(true);
    });
    connect(SSCapply, &QPushButton::clicked, this, &FRMEEER::placeCourse);
    connect(sscsave, &QPushButton::clicked, this, &FRMEEER::save);
    connect(sscquit, &QPushButton::clicked, this, &FRMEEER::quitStudent);
    connect(SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
}

FRMEEER::~FRMEEER() = default;

int FRMEEER::nst(int number) const { return cmbs->positionOf(number, m_count); }

void FRMEEER::load() {
    ProgramState& st = qep();
    m_newMode = false;
    frminpst->show();
    for (QLineEdit* e : txtbk)
        e->setEnabled(false);
    cmbt->setEnabled(false);
    SSCapply->setEnabled(false);
    sscsave->setEnabled(false);
    sscquit->setEnabled(false);
    SSCsn->setEnabled(false);
    sscnn->setEnabled(true);

    m_year = st.ReportCardYearCode;
    setWindowTitle(QStringLiteral("QEP - Student Roster '") + m_year);
    if (st.item(10).trimmed().toUpper() == u"MTE")
        Label13->setText(QStringLiteral("Mid T Ex"));
    const QString level = st.item(41);
    for (int v = 0; v < 16; ++v)
        m_gradeNames << gradeName(v, level);
    txtbk[2]->setToolTip(level == u"H" ? QStringLiteral("0=Faculty, 1=Freshman, 2=Sophomore, 3=Junior, 4=Senior, 5-8")
                                       : QStringLiteral("1-8, 9=Freshman, A=Sophmore, B=Junior, C=Senior, D=Kindergarten, E=Pre-K, F=Nursery"));
    lblgrade->setToolTip(txtbk[2]->toolTip());

    // The course list: entry n is course n.
    st.CurrentFileName = QStringLiteral("COURSE.L");
    QVector<CourseLine> courses;
    const StepOutcome c = runStep(4, [&] { courses = CourseList::read(CourseList::fileName(st.DataPath, m_year)); },
                                  StepPolicy{false, true});
    if (c == StepOutcome::Left)
        return;
    if (c == StepOutcome::Done) {
        cmbt->addItem(QString(), 0);
        int n = 0;
        for (const CourseLine& cl : courses)
            cmbt->addItem(cl.subject + QStringLiteral(" - ") + cl.teacher.trimmed(), ++n);
    }
    cmbt->setCurrentIndex(-1);
    // A course cell names a course of this list (0 for none).
    const int courseCount = c == StepOutcome::Done ? int(courses.size()) : 999;
    for (int k = 1; k <= ReportCardRecord::kSlots; ++k)
        checkEntryOn(txtbk[2 + k], EntryCheck::whole(0, courseCount, QStringLiteral("Course #")));

    // The roster, held open while the screen is up. Opening it creates nothing: a missing
    // roster is warned about and the list stays empty until the first student's save.
    st.CurrentFileName = QStringLiteral("STUDENT.L");
    const QString roster = ReportCardRecord::fileName(st.DataPath, m_year);
    cmbs->addItem(QString(), 0);
    m_count = 0;
    const StepOutcome o = runStep(5, [&] {
        m_file.open(openablePath(roster), ReportCardRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    }, StepPolicy{false, true});
    if (o == StepOutcome::Left)
        return;
    if (o == StepOutcome::Done) {
        const StepOutcome r = runStep(6, [&] {
            m_count = 0;
            const int count = m_file.countAtMost(ReportCardRecord::kMaxRecords);
            QVector<std::pair<QString, int>> entries;
            entries.reserve(count);
            m_file.readEach(count, [&](int n, const QByteArray& raw) {
                ReportCardRecord rec(raw);
                const QString name = rec.name();
                entries.push_back({nameIsFree(name) ? freeRecordListText(n) : name.trimmed(), n});
                if (n == count)
                    m_buffer = rec; // the record read last
            });
            sortByNameCaseBlind(entries);
            const QSignalBlocker quiet(cmbs);
            appendListEntries(cmbs, entries); // after the empty entry, the only one there
            m_count = count;
        });
        if (r != StepOutcome::Done) {
            m_file.close(); // a damaged roster is not written to from here
            sscnn->setEnabled(false);
            cmbs->setCurrentIndex(-1);
            return;
        }
    }
    cmbs->setCurrentIndex(-1);
    lblmax->setText(QStringLiteral("max=") + QString::number(cmbs->count() - 1));
    txtstnu->setFocus();
}

void FRMEEER::unload() { m_file.close(); }

void FRMEEER::pick(int position) {
    if (position < 0)
        return;
    const int n = cmbs->numberAt(position);
    lblstn->setText(QString::number(n));
    txtbk[0]->setText(cmbs->itemText(position));
    SSCsn->setEnabled(true);
    if (m_follow) {
        txtstnu->setText(QString::number(n));
        m_follow = false;
    }
    m_current = n;
}

void FRMEEER::numberTyped() {
    m_follow = false;
    refuseNumberPastEnd(txtstnu, m_count, QStringLiteral("Student number"));
    lblstn->setText(txtstnu->text());
    const int value = toInt16(numericValue(txtstnu->text()));
    const int pos = nst(value);
    cmbs->setCurrentIndex(pos);
    pick(pos);
    m_current = value;
    SSCsn->setEnabled(true);
}

void FRMEEER::step(int delta) {
    int n = m_current + delta;
    if (n < 1)
        n = m_count;
    else if (n > m_count)
        n = 1;
    m_current = n;
    lblstn->setText(QString::number(n));
    txtstnu->setText(QString::number(n));
    openStudent();
}

void FRMEEER::showSlotLabels(int slot, int course) {
    const QString entry = course >= 1 && course < cmbt->count() ? cmbt->itemText(course) : QString();
    lblcour[slot - 1]->setText(entry.left(12));
    lblcour[slot + 11]->setText(entry.mid(14));
}

void FRMEEER::openStudent() {
    m_cellFocused = false;
    m_newMode = false;
    const int n = toInt16(numericValue(lblstn->text()));
    m_current = n;
    if (n < 1 || n > cmbs->count() - 1) {
        QApplication::beep();
        return;
    }
    try {
        m_buffer.setRaw(m_file.read(n));
    } catch (const QepError& e) {
        QepError err = e;
        showErrorScreen(err.atStep(3));
        return;
    }
    frminpst->hide();
    sscquit->setEnabled(true);
    cmbt->setEnabled(true);
    lblgrade->setText(m_gradeNames.value(m_buffer.gradeValue()));
    const FixedRecord& rec = m_buffer.record();
    for (int i = 0; i < txtbk.size(); ++i)
        txtbk[i]->setText(rec.text(ReportCardRecord::fieldOfEditorCell(i)));
    for (int k = 1; k <= ReportCardRecord::kSlots; ++k)
        showSlotLabels(k, toInt16(numericValue(m_buffer.courseNo(k))));
    for (QLineEdit* e : txtbk)
        e->setEnabled(true);
    m_grid->resetTextColors();
}

void FRMEEER::newStudent() {
    m_cellFocused = false;
    m_newMode = true;
    lblstn->setText(QString::number(m_count + 1));
    frminpst->hide();
    sscquit->setEnabled(true);
    cmbt->setEnabled(true);
    // A new student starts from blanks: nothing of the record read before is carried over.
    m_buffer.clear();
    for (QLineEdit* e : txtbk) {
        e->setEnabled(true);
        e->clear();
    }
    m_grid->resetTextColors();
}

void FRMEEER::placeCourse() {
    const QString number = lblcono->text().trimmed();
    const int cur = m_grid->currentIndex();
    int target = -1;
    if (m_cellFocused && cur >= 4 && cur <= 14) {
        target = cur;
    } else {
        for (int c = 3; c <= 14; ++c)
            if (QString::compare(txtbk[c]->text(), QStringLiteral("   "), Qt::CaseSensitive) <= 0) {
                target = c;
                break;
            }
    }
    if (target >= 0 && !number.isEmpty()) {
        txtbk[target]->setText(number);
        showSlotLabels(target - 2, toInt16(numericValue(number)));
    }
    sscsave->setEnabled(true);
}

bool FRMEEER::writeStudent(int& n, const ReportCardRecord& edited, const ReportCardRecord& before, bool isNew) {
    qep().CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    QByteArray written;
    const StepOutcome o = runStep(4, [&] {
        if (!m_file.isOpen()) // the first student of a year that had no roster: the save creates it
            m_file.open(openablePath(ReportCardRecord::fileName(qep().DataPath, m_year)), ReportCardRecord::kLength);
        if (!isNew) {
            // Only what this screen changed goes over what is on disk now, so marks another
            // machine saved since the student was opened stay.
            written = updateRecordLocked(m_file, n, [&](QByteArray& rec) {
                applyChangedFields(ReportCardRecord::layout(), before.raw(), edited.raw(), rec);
                return true;
            });
            return;
        }
        // A new student takes a free number: when another machine has given this one to a
        // student since, the next one after the file's end is taken.
        for (;;) {
            bool taken = false;
            written = updateRecordLocked(m_file, n, [&](QByteArray& rec) {
                if (!ReportCardRecord(rec).isFree()) {
                    taken = true;
                    return false;
                }
                rec = edited.raw();
                return true;
            });
            if (!taken)
                break;
            n = std::max(ReportCardRecord::recordCount(m_file), n) + 1;
        }
    });
    if (o != StepOutcome::Done)
        return false;
    m_buffer.setRaw(written);
    return true;
}

void FRMEEER::save() {
    if (!checkEntriesOf(this))
        return;
    CountSave();
    setCellBackground(txtbk.value(m_grid->currentIndex()), cell_colors::Cyan);
    const bool nameChanged = m_buffer.name().trimmed() != txtbk[0]->text().trimmed();
    ReportCardRecord edited = m_buffer;
    for (int i = 0; i < txtbk.size(); ++i)
        edited.record().setText(ReportCardRecord::fieldOfEditorCell(i), txtbk[i]->text());
    int n = toInt16(numericValue(lblstn->text()));
    if (n < 1)
        return;
    const ReportCardRecord before = m_buffer;
    if (!writeStudent(n, edited, before, m_newMode))
        return; // the work stays on the screen; Save is still enabled
    lblstn->setText(QString::number(n));
    const QString name = txtbk[0]->text().trimmed();
    if (m_newMode) {
        m_count = std::max(m_count + 1, n);
        lblmax->setText(QStringLiteral("max=") + QString::number(m_count));
        cmbs->addSorted(name, n);
    } else if (nameChanged) {
        const int pos = cmbs->positionOf(n);
        if (pos > 0)
            cmbs->removeItem(pos);
        cmbs->addSorted(name, n);
    }
    cmbs->setCurrentIndex(-1);
    quitStudent();
}

void FRMEEER::quitStudent() {
    frminpst->show();
    sscquit->setEnabled(false);
    setCellBackground(txtbk.value(m_grid->currentIndex()), cell_colors::Cyan);
    for (int i = 1; i < txtbk.size(); ++i) {
        txtbk[i]->clear();
        txtbk[i]->setEnabled(false);
    }
    txtbk[0]->setEnabled(false);
    cmbt->setEnabled(false);
    SSCapply->setEnabled(false);
    lblgrade->clear();
    for (QLabel* l : lblcour)
        l->clear();
    txtstnu->setFocus();
    txtstnu->setSelection(0, 3);
    sscsave->setEnabled(false);
    SSCsn->setEnabled(numericValue(txtstnu->text()) != 0);
}

void FRMEEER::moveNext(int cell) {
    const int next = cell >= ReportCardRecord::kEditorCells - 1 ? 0 : cell + 1;
    LeaveCell(this, txtbk, cell_colors::Cyan, next, m_grid->currentIndex(), true);
    txtbk[next]->setFocus(Qt::TabFocusReason);
}

bool FRMEEER::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtstnu) {
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                pressButton(SSCsn);
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                numberTyped();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            pressButton(SSCsn);
            return true;
        }
        return QepScreen::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: break;
    default: return QepScreen::eventFilter(watched, event); // spares the search of the cells
    }
    auto* cellEdit = qobject_cast<QLineEdit*>(watched);
    const int cell = cellEdit ? int(txtbk.indexOf(cellEdit)) : -1;
    if (cell < 0)
        return QepScreen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        m_cellFocused = true; // a click that gives the focus selects the text (the cell grid's rule)
        break;
    case QEvent::MouseButtonDblClick:
        if (cell == 0)
            ShowStudentPicture(txtbk[0]->text());
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        m_editedCell = -1;
        if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            moveNext(cell); // the key still reaches the cell, which swallows it
        else if (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down)
            return true; // the cells form one row for these keys
        break;
    }
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->isAutoRepeat())
            break;
        if (cell >= 3 && cell <= 14)
            showSlotLabels(cell - 2, toInt16(numericValue(cellEdit->text())));
        else if (cell == 2)
            lblgrade->setText(m_gradeNames.value(gradeValueOf(cellEdit->text())));
        if (!cellEdit->hasFocus() || caretOf(cellEdit) < cellEdit->maxLength())
            break;
        // A full cell: the code cells move on after the character that filled them; a key that
        // typed nothing there (a full cell refuses it, or it only moved the caret) stays put,
        // and the name never runs on into the homeroom.
        const bool filledNow = m_editedCell == cell;
        const bool typed = !ke->text().isEmpty() && ke->text().at(0).isPrint();
        if (filledNow && cell != 0) {
            QApplication::beep();
            moveNext(cell);
        } else if (typed && !filledNow) {
            QApplication::beep();
        }
        m_editedCell = -1;
        break;
    }
    default: break;
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
