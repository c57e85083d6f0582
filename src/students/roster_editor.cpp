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
    // Created before the widgets below, so that the tab order runs through the cells first.
    const auto ownCell = [&](int i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtbk"));
        e->setProperty("index", i);
        e->setMaxLength(cellLength(i));
        e->setFixedWidth(charW * std::max(cellLength(i), 2) + 12);
        return e;
    };
    m_made.fill(nullptr, ReportCardRecord::kEditorCells);
    for (int i = 0; i < 3; ++i)
        m_made[i] = ownCell(i);
    m_board = new CellBoard(this);
    m_board->setObjectName(QStringLiteral("grid"));
    for (int i = 159; i < ReportCardRecord::kEditorCells; ++i)
        m_made[i] = ownCell(i);
    // The board's cells: the slots' boxes first, in the order of their index (the board's tab
    // order), then the course labels and the headings.
    for (int i = 0; i < ReportCardRecord::kEditorCells; ++i) {
        if (m_made[i]) {
            txtbk.append(m_made[i]);
            continue;
        }
        const int b = m_board->addCell(CellBoard::Kind::Box, QRect(), QStringLiteral("txtbk"));
        m_board->setCellMaxLength(b, cellLength(i));
        txtbk.append(m_board, b);
    }
    for (int i = 0; i < 24; ++i)
        lblcour.append(m_board, m_board->addCell(CellBoard::Kind::Label, QRect(), QStringLiteral("lblcour")));
    m_made[0]->setFixedWidth(charW * 30 + 12);
    m_made[0]->setToolTip(QStringLiteral("Name must be entered Last name, First name (Smith, John)."));
    m_made[1]->setToolTip(QStringLiteral("Homeroom"));
    nameBox->addWidget(m_made[0]);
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

    // The twelve course slots in two blocks of six, under their headings. Two lines each,
    // broken in the same place: narrow columns would run words of neighbouring headings together.
    for (const char* head : {" C #     Course                   Teacher", "1st Q\nGrs E/C", "2nd Q\nGrs E/C", "3rd Q\nGrs E/C",
                             "4th Q\nGrs E/C", "CL\nAve", "Sch\nExm", "Reg\nExm", "Final\nAve."}) {
        const int h = m_board->addCell(CellBoard::Kind::Label, QRect());
        m_board->setText(h, QLatin1String(head));
        if (m_heads.size() > 0)
            m_board->setCellAlignment(h, Qt::AlignCenter);
        m_heads.append(h);
    }
    for (int i = 0; i < 24; ++i)
        m_board->setCellFrameStyle(lblcour.boardIndex(i), QFrame::Panel | QFrame::Sunken);
    // Named, and its text changed at load: the one heading made a label from the start.
    Label13 = static_cast<QLabel*>(m_board->widget(m_heads[5]));
    Label13->setObjectName(QStringLiteral("Label13"));
    placeGrid();
    outer->addWidget(m_board);

    // The bottom row: number, homeroom, grade, absences and tardies.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(namedLabel(this, QStringLiteral("S#")));
    lblstn = namedLabel(this, QString(), "lblstn");
    lblstn->setMinimumWidth(charW * 4);
    lblstn->setFrameShape(QFrame::Panel);
    lblstn->setFrameShadow(QFrame::Sunken);
    bottom->addWidget(lblstn);
    bottom->addWidget(namedLabel(this, QStringLiteral("HR.")));
    bottom->addWidget(m_made[1]);
    bottom->addWidget(namedLabel(this, QStringLiteral("Grade")));
    bottom->addWidget(m_made[2]);
    lblgrade = namedLabel(this, QString(), "lblgrade");
    lblgrade->setMinimumWidth(charW * 13);
    bottom->addWidget(lblgrade);
    auto* counts = new QGridLayout;
    counts->addWidget(namedLabel(this, QStringLiteral("     Absence                     Tardy")), 0, 0, 1, 9);
    for (int q = 0; q < 4; ++q) {
        counts->addWidget(m_made[159 + q], 1, q);
        counts->addWidget(m_made[163 + q], 1, 5 + q);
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

    // Tab order: the cells in index order, the board's in its own order between them.
    setTabOrder(m_made[0], m_made[1]);
    setTabOrder(m_made[1], m_made[2]);
    setTabOrder(m_made[2], m_board);
    setTabOrder(m_board, m_made[159]);
    for (int i = 159; i + 1 < ReportCardRecord::kEditorCells; ++i)
        setTabOrder(m_made[i], m_made[i + 1]);

    // Every cell in the grid's colour, the board's drawn ones through the board's palette.
    QPalette cyan = m_board->palette();
    cyan.setColor(QPalette::Base, cell_colors::Cyan);
    m_board->setPalette(cyan);
    m_board->setMaker([this](int, QWidget* made) {
        if (auto* e = qobject_cast<QLineEdit*>(made)) {
            const int cell = int(txtbk.indexOf(e));
            e->setProperty("index", cell);
            setUpCell(cell, e);
        }
    });
    // The cell grid's rules (the focused cell white, overtyping, the typed-into mark, Insert)
    // take each cell as it becomes a box.
    m_grid = new CellGrid(this, QVector<QLineEdit*>(m_made.size()), cell_colors::Cyan, this);
    m_grid->setRecordButtonFlag(true);
    for (QLineEdit* e : std::as_const(m_made))
        if (e)
            setUpCell(int(m_made.indexOf(e)), e);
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

// The grid's columns as a grid layout would set them: each as wide as its widest box or
// heading, the course labels sharing what the heading over the slots leaves them.
void FRMEEER::placeGrid() {
    constexpr int kSpacing = 2;
    const QFont f = m_board->font();
    const int charW = QFontMetrics(f).horizontalAdvance(QLatin1Char('0'));
    const int boxH = m_board->boxSizeHint(f).height();
    const auto boxW = [&](int cell) { return charW * std::max(cellLength(cell), 2) + 12; };
    // Each heading's size as its label asks for it: one label measures them all.
    QVector<QSize> heads;
    {
        QLabel probe;
        probe.setStyle(m_board->style());
        probe.setFont(f);
        for (int h : std::as_const(m_heads)) {
            probe.setText(m_board->text(h));
            heads.append(probe.sizeHint());
        }
    }
    const auto headSize = [&](int h) { return heads[h]; };
    int headH = 0;
    for (const QSize& size : std::as_const(heads))
        headH = std::max(headH, size.height());
    QVector<int> w(15);
    w[0] = boxW(3);
    for (int j = 0; j < ReportCardRecord::kMarkFields; ++j)
        w[3 + j] = boxW(15 + j);
    for (int i = 0; i < 4; ++i) // the exam headings, a column each
        w[11 + i] = std::max(w[11 + i], headSize(5 + i).width());
    for (int q = 0; q < 4; ++q) // the quarters' headings over two columns
        w[4 + 2 * q] += std::max(0, headSize(1 + q).width() - (w[3 + 2 * q] + kSpacing + w[4 + 2 * q]));
    const int labels = std::max(headSize(0).width() - w[0] - 2 * kSpacing, charW * 27);
    w[1] = std::max((labels + 1) / 2, charW * 12);
    w[2] = std::max(labels - w[1], charW * 15);
    QVector<int> x(16);
    for (int c = 0; c < 15; ++c)
        x[c + 1] = x[c] + w[c] + kSpacing;
    const auto span = [&](int first, int count) { return x[first + count] - x[first] - kSpacing; };
    m_board->setCellRect(m_heads[0], QRect(0, 0, span(0, 3), headH));
    for (int q = 0; q < 4; ++q)
        m_board->setCellRect(m_heads[1 + q], QRect(x[3 + 2 * q], 0, span(3 + 2 * q, 2), headH));
    for (int i = 0; i < 4; ++i)
        m_board->setCellRect(m_heads[5 + i], QRect(x[11 + i], 0, w[11 + i], headH));
    for (int k = 1; k <= ReportCardRecord::kSlots; ++k) {
        // Two blocks of six, a small gap between them.
        const int y = headH + kSpacing + (k - 1) * (boxH + kSpacing) + (k > 6 ? 8 : 0);
        m_board->setCellRect(txtbk.boardIndex(2 + k), QRect(x[0], y, boxW(2 + k), boxH));
        m_board->setCellRect(lblcour.boardIndex(k - 1), QRect(x[1], y, w[1], boxH));
        m_board->setCellRect(lblcour.boardIndex(k + 11), QRect(x[2], y, w[2], boxH));
        for (int j = 0; j < ReportCardRecord::kMarkFields; ++j) {
            const int cell = 15 + 12 * (k - 1) + j;
            m_board->setCellRect(txtbk.boardIndex(cell), QRect(x[3 + j], y, boxW(cell), boxH));
        }
    }
}

QString FRMEEER::cellText(int cell) const {
    const int b = txtbk.boardIndex(cell);
    return b < 0 ? m_made[cell]->text() : m_board->text(b);
}

void FRMEEER::setCellText(int cell, const QString& text) {
    const int b = txtbk.boardIndex(cell);
    if (b < 0)
        m_made[cell]->setText(text);
    else
        m_board->setText(b, text);
}

void FRMEEER::setCellEnabled(int cell, bool enabled) {
    const int b = txtbk.boardIndex(cell);
    if (b < 0)
        m_made[cell]->setEnabled(enabled);
    else
        m_board->setCellEnabled(b, enabled);
}

void FRMEEER::setSlotLabel(int label, const QString& text) { m_board->setText(lblcour.boardIndex(label), text); }

// A cell as it becomes a box: the grid's click rule, this screen's keys, the course check.
void FRMEEER::setUpCell(int cell, QLineEdit* e) {
    m_made[cell] = e;
    m_grid->addCell(cell, e); // its filter first, so that this screen's runs before it
    e->installEventFilter(this);
    connect(e, &QLineEdit::textEdited, this, [this, cell] { m_editedCell = cell; });
    if (cell >= 3 && cell <= 14 && m_courseCheck)
        checkEntryOn(e, *m_courseCheck);
}

int FRMEEER::nst(int number) const { return cmbs->positionOf(number, m_count); }

void FRMEEER::load() {
    ProgramState& st = qep();
    m_newMode = false;
    frminpst->show();
    for (int i = 0; i < txtbk.size(); ++i)
        setCellEnabled(i, false);
    cmbt->setEnabled(false);
    SSCapply->setEnabled(false);
    sscsave->setEnabled(false);
    sscquit->setEnabled(false);
    SSCsn->setEnabled(false);
    sscnn->setEnabled(true);

    m_year = st.ReportCardYearCode;
    setWindowTitle(QStringLiteral("QEP - Student Roster '") + m_year);
    if (st.item(10).trimmed().toUpper() == u"MTE") {
        Label13->setText(QStringLiteral("Mid T Ex"));
        placeGrid(); // the heading is wider than its column
    }
    const QString level = st.item(41);
    for (int v = 0; v < 16; ++v)
        m_gradeNames << gradeName(v, level);
    m_made[2]->setToolTip(level == u"H" ? QStringLiteral("0=Faculty, 1=Freshman, 2=Sophomore, 3=Junior, 4=Senior, 5-8")
                                       : QStringLiteral("1-8, 9=Freshman, A=Sophmore, B=Junior, C=Senior, D=Kindergarten, E=Pre-K, F=Nursery"));
    lblgrade->setToolTip(m_made[2]->toolTip());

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
    m_courseCheck = EntryCheck::whole(0, courseCount, QStringLiteral("Course #"));
    for (int k = 1; k <= ReportCardRecord::kSlots; ++k)
        if (m_made[2 + k]) // the others take it as they are made
            checkEntryOn(m_made[2 + k], *m_courseCheck);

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
    m_made[0]->setText(cmbs->itemText(position));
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
    setSlotLabel(slot - 1, entry.left(12));
    setSlotLabel(slot + 11, entry.mid(14));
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
        setCellText(i, rec.text(ReportCardRecord::fieldOfEditorCell(i)));
    for (int k = 1; k <= ReportCardRecord::kSlots; ++k)
        showSlotLabels(k, toInt16(numericValue(m_buffer.courseNo(k))));
    for (int i = 0; i < txtbk.size(); ++i)
        setCellEnabled(i, true);
    resetTextColors();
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
    for (int i = 0; i < txtbk.size(); ++i) {
        setCellEnabled(i, true);
        setCellText(i, QString());
    }
    resetTextColors();
}

void FRMEEER::placeCourse() {
    const QString number = lblcono->text().trimmed();
    const int cur = m_grid->currentIndex();
    int target = -1;
    if (m_cellFocused && cur >= 4 && cur <= 14) {
        target = cur;
    } else {
        for (int c = 3; c <= 14; ++c)
            if (QString::compare(cellText(c), QStringLiteral("   "), Qt::CaseSensitive) <= 0) {
                target = c;
                break;
            }
    }
    if (target >= 0 && !number.isEmpty()) {
        setCellText(target, number);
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
    // A course number is checked whether or not its cell was ever made a box, the cells in
    // the order of their index as the check goes through them.
    for (int c = 3; c <= 14; ++c) {
        if (!m_made[c] && m_courseCheck && !entryProblem(cellText(c), *m_courseCheck).isEmpty())
            txtbk[c];
        if (m_made[c])
            m_made[c]->raise();
    }
    if (!checkEntriesOf(this))
        return;
    CountSave();
    setCellBackground(m_made.value(m_grid->currentIndex()), cell_colors::Cyan);
    const bool nameChanged = m_buffer.name().trimmed() != m_made[0]->text().trimmed();
    ReportCardRecord edited = m_buffer;
    for (int i = 0; i < txtbk.size(); ++i)
        edited.record().setText(ReportCardRecord::fieldOfEditorCell(i), cellText(i));
    int n = toInt16(numericValue(lblstn->text()));
    if (n < 1)
        return;
    const ReportCardRecord before = m_buffer;
    if (!writeStudent(n, edited, before, m_newMode))
        return; // the work stays on the screen; Save is still enabled
    lblstn->setText(QString::number(n));
    const QString name = m_made[0]->text().trimmed();
    if (m_newMode) {
        m_count = std::max(m_count + 1, n);
        lblmax->setText(QStringLiteral("max=") + QString::number(m_count));
        cmbs->addSorted(name, n);
    } else if (nameChanged) {
        cmbs->replaceSorted(name, n);
    }
    cmbs->setCurrentIndex(-1);
    quitStudent();
}

void FRMEEER::quitStudent() {
    frminpst->show();
    // The name box too: it shows a name again when one is chosen.
    leaveRecord(txtstnu, {m_made[0], lblgrade}, {sscquit, m_made[0], cmbt, SSCapply});
    setCellBackground(m_made.value(m_grid->currentIndex()), cell_colors::Cyan);
    for (int i = 1; i < txtbk.size(); ++i) {
        setCellText(i, QString());
        setCellEnabled(i, false);
    }
    for (int i = 0; i < lblcour.size(); ++i)
        setSlotLabel(i, QString());
    txtstnu->setFocus();
    txtstnu->setSelection(0, 3);
    sscsave->setEnabled(false);
    SSCsn->setEnabled(numericValue(txtstnu->text()) != 0);
}

void FRMEEER::moveNext(int cell) {
    const int next = cell >= ReportCardRecord::kEditorCells - 1 ? 0 : cell + 1;
    LeaveCell(this, m_made, cell_colors::Cyan, next, m_grid->currentIndex(), true);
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
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: break;
    default: return QepScreen::eventFilter(watched, event); // spares the search of the cells
    }
    auto* cellEdit = qobject_cast<QLineEdit*>(watched);
    const int cell = cellEdit ? int(m_made.indexOf(cellEdit)) : -1;
    if (cell < 0)
        return QepScreen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        m_cellFocused = true; // a click that gives the focus selects the text (the cell grid's rule)
        break;
    case QEvent::MouseButtonDblClick:
        if (cell == 0)
            ShowStudentPicture(m_made[0]->text());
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


void FRMEEER::resetTextColors() {
    for (QLineEdit* e : std::as_const(m_made))
        clearTypedMark(e); // a cell never made was never typed into
}


} // namespace qm
