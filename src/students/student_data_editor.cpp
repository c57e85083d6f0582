#include "students/student_data_editor.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "platform/prompts.h"
#include "shell/widget_helpers.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/pictures.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "base/record_update.h"
#include "students/data/report_card_record.h"
#include "students/data/student_attendance.h"
#include "students/data/student_photo.h"
#include "students/roster_editor.h"
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
void setTextColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}


struct BoxDef {
    const char* caption;
    const char* tip;
};
constexpr BoxDef kBoxes[25] = {
    {"Student Name (Last, First)", "Last name, First Middle"},
    {" Primary Parent Name", "As you want it on envelops"},
    {" Address", nullptr},
    {"City", nullptr},
    {"State", nullptr},
    {"Zip Code", nullptr},
    {" Home Phone", nullptr},
    {"Work Phone", nullptr},
    {"District", "District code number (see pull down box)"},
    {"Religion", "RC-Roman Catholic, Lu-Lutheran, etc."},
    {"Parish", "Parish code number (see pull down box)"},
    {"Social Security #", "###-##-####"},
    {"Birth Date", "MM/DD/YY"},
    {"Secondary Parent Name", nullptr},
    {" Address", nullptr},
    {"City", nullptr},
    {"State", nullptr},
    {"Zip Code", nullptr},
    {" Home Phone", nullptr},
    {"Work Phone", nullptr},
    {" Emergency Contact", "Name of person to call in case of an emergency"},
    {"Emerg. Phone", "Em. Contact's telephone number"},
    {"Class", "Year of graduation"},
    {"Sex", nullptr},
    {" Siblings", nullptr},
};
} // namespace

FRMEEED::FRMEEED(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMEEED"));
    setClosePrompt(ClosePrompt::AskSaveExit);
    const QFontMetrics fm(font());
    const int charW = fm.horizontalAdvance(QLatin1Char('M'));

    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addStretch();
    head->addWidget(namedLabel(this, QStringLiteral("St. #")));
    lblstn = namedLabel(this, QString(), "lblstn");
    lblstn->setMinimumWidth(charW * 4);
    lblstn->setFrameShape(QFrame::Panel);
    lblstn->setFrameShadow(QFrame::Sunken);
    head->addWidget(lblstn);
    outer->addLayout(head);

    txtbk.resize(25);
    for (int i = 0; i < 25; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtbk"));
        e->setProperty("index", i);
        const int w = StudentDataRecord::width(StudentDataRecord::Field(i));
        e->setMaxLength(w);
        e->setFixedWidth(charW * std::min(std::max(w, 3), 26) * 3 / 4 + 14);
        if (kBoxes[i].tip)
            e->setToolTip(QLatin1String(kBoxes[i].tip));
        txtbk[i] = e;
    }
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(4);
    auto put = [&](int box, int row, int col, int span = 1) {
        form->addWidget(namedLabel(this, QLatin1String(kBoxes[box].caption)), row, col);
        form->addWidget(txtbk[box], row, col + 1, 1, span);
    };
    put(0, 0, 0, 3);
    put(1, 1, 0, 3);
    put(13, 1, 5, 3);
    put(2, 2, 0, 3);
    put(14, 2, 5, 3);
    put(3, 3, 0);
    put(4, 3, 2);
    put(15, 3, 5);
    put(16, 3, 7);
    put(5, 4, 0);
    put(17, 4, 5);
    put(6, 5, 0);
    put(7, 5, 2);
    put(18, 5, 5);
    put(19, 5, 7);
    put(8, 6, 0);
    lbldistrict = namedLabel(this, QString(), "lbldistrict");
    form->addWidget(lbldistrict, 6, 2, 1, 2);
    put(9, 6, 5);
    put(10, 6, 7);
    lblparish = namedLabel(this, QString(), "lblparish");
    form->addWidget(lblparish, 7, 7, 1, 2);
    put(11, 7, 0);
    put(12, 7, 2);
    put(20, 8, 0, 3);
    put(21, 8, 5);
    put(22, 9, 0);
    put(23, 9, 2);
    put(24, 10, 0, 3);
    form->addWidget(namedLabel(this, QStringLiteral("Enrollment Date")), 9, 5);
    MEBenrdt = new QLineEdit(this);
    MEBenrdt->setObjectName(QStringLiteral("MEBenrdt"));
    MEBenrdt->setToolTip(QStringLiteral("MM/DD/YY"));
    MEBenrdt->setInputMask(QStringLiteral("99/99/99;_"));
    MEBenrdt->setFixedWidth(charW * 8);
    form->addWidget(MEBenrdt, 9, 6);

    // District and parish lists, and the grade and homeroom of a student new to the roster.
    cmbd = new QComboBox(this);
    cmbd->setObjectName(QStringLiteral("cmbd"));
    cmbd->setPlaceholderText(QStringLiteral("Districts"));
    cmbd->setMinimumContentsLength(20);
    cmbp = new QComboBox(this);
    cmbp->setObjectName(QStringLiteral("cmbp"));
    cmbp->setPlaceholderText(QStringLiteral("Parishes"));
    cmbp->setMinimumContentsLength(20);
    lblcono = namedLabel(this, QString(), "lblcono");
    lblcono->setMinimumWidth(charW * 6);
    SSCapply = namedButton(this, "SSCapply", "&Apply");
    form->addWidget(cmbd, 11, 0, 1, 2);
    form->addWidget(cmbp, 11, 2, 1, 2);
    form->addWidget(lblcono, 11, 4);
    form->addWidget(SSCapply, 11, 5);
    txthr = new QLineEdit(this);
    txthr->setObjectName(QStringLiteral("txthr"));
    txthr->setMaxLength(3);
    txthr->setToolTip(QStringLiteral("homeroom"));
    txthr->setFixedWidth(charW * 3 + 14);
    txtgr = new QLineEdit(this);
    txtgr->setObjectName(QStringLiteral("txtgr"));
    txtgr->setMaxLength(1);
    txtgr->setFixedWidth(charW * 2 + 14);
    lblgrade = namedLabel(this, QString(), "lblgrade");
    m_gradeCaptions = {namedLabel(this, QStringLiteral("HR.")), namedLabel(this, QStringLiteral("Grade"))};
    form->addWidget(m_gradeCaptions[0], 10, 5);
    form->addWidget(txthr, 10, 6);
    form->addWidget(m_gradeCaptions[1], 10, 7);
    auto* gradeRow = new QHBoxLayout;
    gradeRow->addWidget(txtgr);
    gradeRow->addWidget(lblgrade);
    form->addLayout(gradeRow, 10, 8);
    outer->addLayout(form);

    // The attendance list and summary, and the picture box.
    auto* att = new QHBoxLayout;
    txtatt = new QPlainTextEdit(this);
    txtatt->setObjectName(QStringLiteral("txtatt"));
    txtatt->setReadOnly(true);
    txtatt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont terminal(QStringLiteral("Terminal"));
    terminal.setStyleHint(QFont::TypeWriter);
    terminal.setBold(false);
    txtatt->setFont(terminal);
    txtatt->setFixedHeight(fm.height() * 5);
    att->addWidget(txtatt, 1);
    auto* attSide = new QVBoxLayout;
    lblattsm = namedLabel(this, QString(), "lblattsm");
    CHKPix = new QCheckBox(QStringLiteral("Picture"), this);
    CHKPix->setObjectName(QStringLiteral("CHKPix"));
    CHKPix->setToolTip(QStringLiteral("Display Student Picture"));
    attSide->addWidget(lblattsm);
    attSide->addWidget(CHKPix);
    attSide->addStretch();
    att->addLayout(attSide);
    outer->addLayout(att);

    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(sspcontrol);
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    bar->addWidget(QEPPIX);
    sscsave = namedButton(sspcontrol, "sscsave", "&Save", "Saves changes and exits");
    sscquit = namedButton(sspcontrol, "sscquit", "&Quit", "Exits without changes");
    bar->addWidget(sscsave);
    bar->addWidget(sscquit);
    bar->addStretch();
    MhState4 = namedLabel(sspcontrol, InsertMode::label(InsertMode::instance().isOn()), "MhState4");
    MhState4->setFrameShape(QFrame::Panel);
    MhState4->setFrameShadow(QFrame::Sunken);
    connect(&InsertMode::instance(), &InsertMode::changed, MhState4, [this](bool on) { MhState4->setText(InsertMode::label(on)); });
    bar->addWidget(MhState4);
    outer->addWidget(sspcontrol);

    // The choosing frame lies over the middle of the screen while no student is open.
    frminpst = new QFrame(this);
    frminpst->setObjectName(QStringLiteral("frminpst"));
    frminpst->setFrameShape(QFrame::Panel);
    frminpst->setFrameShadow(QFrame::Raised);
    frminpst->setAutoFillBackground(true);
    auto* sel = new QGridLayout(frminpst);
    sel->addWidget(namedLabel(frminpst, QStringLiteral(" S #        Student Name"), "Label5"), 0, 0, 1, 3);
    txtstnu = new QLineEdit(frminpst);
    txtstnu->setObjectName(QStringLiteral("txtstnu"));
    txtstnu->setMaxLength(3);
    txtstnu->setToolTip(QStringLiteral("Student's ID numver"));
    txtstnu->setFixedWidth(charW * 4 + 10);
    Cmbs = new StudentPickList(frminpst);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Students"));
    Cmbs->setToolTip(QStringLiteral("Click down arrow for list"));
    Cmbs->setMinimumContentsLength(30);
    sel->addWidget(txtstnu, 1, 0);
    sel->addWidget(Cmbs, 1, 1, 1, 2);
    SSCsn = namedButton(frminpst, "SSCsn", "&Edit", "Edit student record");
    SSCNEXT = namedButton(frminpst, "SSCNEXT", "&Next", "Next student");
    SSCBACK = namedButton(frminpst, "SSCBACK", "&Back", "Previous student");
    sscnn = namedButton(frminpst, "sscnn", "&Add new student", "Creates a new student record");
    SSCExit = namedButton(frminpst, "SSCExit", "&Quit", "Return to main menu");
    auto* selButtons = new QHBoxLayout;
    for (QPushButton* b : {SSCBACK, SSCNEXT, SSCsn, sscnn, SSCExit})
        selButtons->addWidget(b);
    sel->addLayout(selButtons, 2, 0, 1, 3);
    lblmax = namedLabel(frminpst, QStringLiteral("max="), "lblmax");
    sel->addWidget(lblmax, 3, 0, 1, 3);
    frminpst->adjustSize();

    for (int i = 0; i + 1 < txtbk.size(); ++i)
        setTabOrder(txtbk[i], txtbk[i + 1]);
    m_grid = new CellGrid(this, txtbk, cell_colors::LightRed, this);
    for (QLineEdit* e : txtbk)
        e->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(txtstnu), static_cast<QWidget*>(MEBenrdt), static_cast<QWidget*>(txtgr),
                       static_cast<QWidget*>(txthr), static_cast<QWidget*>(sscquit)})
        w->installEventFilter(this);
    for (QLineEdit* e : {MEBenrdt, txtgr, txthr})
        setCellBackground(e, cell_colors::LightRed);

    connect(Cmbs, &StudentPickList::droppedDown, this, [this] { m_listOpened = true; });
    connect(Cmbs, qOverload<int>(&QComboBox::activated), this, [this](int i) { pick(i, false); });
    connect(SSCsn, &QPushButton::clicked, this, &FRMEEED::openStudent);
    connect(SSCNEXT, &QPushButton::clicked, this, [this] { step(1); });
    connect(SSCBACK, &QPushButton::clicked, this, [this] { step(-1); });
    connect(sscnn, &QPushButton::clicked, this, &FRMEEED::addStudent);
    connect(SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(sscsave, &QPushButton::clicked, this, &FRMEEED::save);
    connect(sscquit, &QPushButton::clicked, this, &FRMEEED::quitStudent);
    connect(cmbd, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        lblcono->setText(QStringLiteral("D - ") + numberText(cmbd->itemData(i).toInt()));
        SSCapply->setEnabled(true);
    });
    connect(cmbp, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        lblcono->setText(QStringLiteral("P - ") + numberText(cmbp->itemData(i).toInt()));
        SSCapply->setEnabled(true);
    });
    connect(SSCapply, &QPushButton::clicked, this, &FRMEEED::applyPick);
    connect(CHKPix, &QCheckBox::clicked, this, [this] {
        if (m_editing || !CHKPix->isChecked())
            showPhoto();
    });
    connect(MEBenrdt, &QLineEdit::textEdited, this, [this] {
        if (m_editing)
            sscsave->setEnabled(true);
    });
    resize(900, 620);
}

FRMEEED::~FRMEEED() = default;

void FRMEEED::resizeEvent(QResizeEvent* e) {
    QepScreen::resizeEvent(e);
    frminpst->adjustSize();
    frminpst->move((width() - frminpst->width()) / 2, height() / 2 - frminpst->height());
    frminpst->raise();
}

void FRMEEED::showGradeBoxes(bool on) {
    m_gradeBoxes = on;
    for (QWidget* w : {static_cast<QWidget*>(txtgr), static_cast<QWidget*>(txthr), static_cast<QWidget*>(lblgrade)})
        w->setVisible(on);
    for (QLabel* l : m_gradeCaptions)
        l->setVisible(on);
}

void FRMEEED::setRestColor(QLineEdit* box) { setCellBackground(box, cell_colors::LightRed); }

void FRMEEED::load() {
    ProgramState& st = qep();
    QFont plain = txtatt->font();
    plain.setBold(false);
    txtatt->setFont(plain);
    const QString code = st.OptionCode;
    m_year = code.startsWith(u"EE") ? st.ReportCardYearCode.str() : st.CurrentYearCode.str();
    setProperty("HelpContextID", code == u"ATES" ? 4500 : 9300);
    setWindowTitle(QStringLiteral("QEP - Student Data '") + m_year);
    const QString level = st.item(41);
    txtgr->setToolTip(level == u"E" ? QStringLiteral("0=Faculty D=K E=PreK F=Nursery 123456789 A=10 B=11 C=12")
                                    : QStringLiteral("0=Faculty 1=Fr 2=So 3=Jr 4=Sr 5678"));
    CHKPix->setChecked(st.item(82) == u"Y");
    // The choosing state.
    m_editing = false;
    for (QLineEdit* e : txtbk)
        e->setEnabled(false);
    MEBenrdt->setEnabled(false);
    cmbd->setEnabled(false);
    cmbp->setEnabled(false);
    SSCapply->setEnabled(false);
    sscsave->setEnabled(false);
    sscquit->setEnabled(false);
    SSCsn->setEnabled(false);
    showGradeBoxes(false);
    m_dayDates = QStringList();
    for (int k = 0; k < StudentDataRecord::kDayCount; ++k)
        m_dayDates << QString(5, u' ');

    const QString roster = ReportCardRecord::fileName(st.DataPath, m_year);
    st.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    m_rosterCount = 0;
    if (runStep(5, [&] {
            // Only read: a missing roster is warned about, never created by opening this screen.
            RecordFile f(openablePath(roster), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
            m_rosterCount = f.countAtMost(ReportCardRecord::kMaxRecords);
        }, StepPolicy{false, true}) == StepOutcome::Left)
        return;
    for (int v = 0; v < 16; ++v)
        m_gradeNames << studentDataGradeName(v, level);

    auto fillList = [&](QComboBox* list, const QString& base) {
        st.CurrentFileName = base + m_year;
        return runStep(7, [&] {
            const QStringList lines = CodeListFile::readLines(CodeListFile::fileName(st.DataPath, base, m_year));
            list->clear();
            list->addItem(QString(), 0);
            for (int k = 0; k < lines.size(); ++k)
                list->addItem(lines[k].trimmed().left(25), k + 1);
            list->setCurrentIndex(-1);
        }, StepPolicy{false, true});
    };
    if (fillList(cmbd, code_list_names::Districts) == StepOutcome::Left)
        return;
    st.CurrentFileName = QStringLiteral("DAYDATE.L") + m_year;
    if (runStep(8, [&] {
            const DayDateCalendar cal = DayDateCalendar::read(DayDateCalendar::fileName(st.DataPath, m_year));
            m_dayDates = cal.monthDays();
        }, StepPolicy{false, true}) == StepOutcome::Left)
        return;
    if (fillList(cmbp, code_list_names::Parishes) == StepOutcome::Left)
        return;

    st.CurrentFileName = QStringLiteral("SDF.L") + m_year;
    const QString sdf = StudentDataRecord::fileName(st.DataPath, m_year);
    // Opening creates nothing: a missing file is warned about and the first student's save
    // creates it.
    Cmbs->clear();
    Cmbs->addItem(QString(), 0);
    m_count = 0;
    sscnn->setEnabled(true);
    const StepOutcome opened = runStep(10, [&] {
        m_file.open(openablePath(sdf), StudentDataRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    }, StepPolicy{false, true});
    if (opened == StepOutcome::Left)
        return;
    if (opened == StepOutcome::Done && runStep(10, [&] {
            const int count = m_file.countAtMost(ReportCardRecord::kMaxRecords);
            QVector<std::pair<QString, int>> entries;
            entries.reserve(count);
            for (int k = 1; k <= count; ++k) {
                const StudentDataRecord r(m_file.read(k));
                entries.push_back({r.isFree() ? QStringLiteral("~") + numberText(k) + QStringLiteral(" blank") : r.studentName().trimmed(), k});
            }
            Cmbs->setSortedEntries(entries);
            m_count = count;
        }) != StepOutcome::Done) {
        m_file.close(); // a damaged file is not written to from here
        sscnn->setEnabled(false);
        Cmbs->setCurrentIndex(-1);
        return;
    }
    Cmbs->setCurrentIndex(-1);
    lblmax->setText(QStringLiteral("max=") + QString::number(m_count));
    txtstnu->setFocus();
}

void FRMEEED::unload() {
    m_file.close();
    HidePictureWindow();
}

QString FRMEEED::listName(QComboBox* list, int number) const {
    for (int i = 1; i < list->count(); ++i)
        if (list->itemData(i).toInt() == number && number > 0)
            return list->itemText(i);
    return {};
}

void FRMEEED::pick(int position, bool keepNumberBox) {
    if (position < 0)
        return;
    const int n = Cmbs->numberAt(position);
    lblstn->setText(numberText(n));
    if (m_listOpened && !keepNumberBox) {
        txtstnu->setText(QString::number(n));
        m_listOpened = false;
    }
    txtbk[0]->setText(Cmbs->itemText(position));
    for (int i = 1; i < txtbk.size(); ++i)
        txtbk[i]->clear();
    txtatt->clear();
    lblattsm->clear();
    lbldistrict->clear();
    lblparish->clear();
    SSCsn->setEnabled(true);
    m_current = n;
}

void FRMEEED::numberTyped() {
    m_listOpened = false;
    if (m_file.isOpen())
        m_count = m_file.count();
    if (numericValue(txtstnu->text()) > m_count) {
        QApplication::beep();
        txtstnu->clear();
        showGradeBoxes(false);
    }
    lblstn->setText(txtstnu->text());
    const int value = toInt16(numericValue(txtstnu->text()));
    const int pos = Cmbs->positionOf(value);
    Cmbs->setCurrentIndex(pos);
    pick(pos, true);
    m_current = value;
    SSCsn->setEnabled(true);
}

void FRMEEED::step(int delta) {
    if (m_file.isOpen())
        m_count = m_file.count();
    int n = m_current + delta;
    if (delta > 0 && m_current >= m_count)
        n = 1;
    if (delta < 0 && m_current <= 1)
        n = m_count;
    m_current = n;
    lblstn->setText(numberText(n));
    txtstnu->setText(QString::number(n));
    openStudent();
}

void FRMEEED::openStudent() {
    const int n = toInt16(numericValue(lblstn->text()));
    m_current = n;
    if (m_file.isOpen())
        m_count = m_file.count();
    if (n >= 1 && n <= m_count) {
        try {
            m_data.setRaw(m_file.read(n));
        } catch (QepError& e) {
            showErrorScreen(e.atStep(2));
            return;
        }
        m_editing = true;
        m_addedOpen = false;
        frminpst->hide();
        sscquit->setEnabled(true);
        cmbd->setEnabled(true);
        cmbp->setEnabled(true);
        MEBenrdt->setEnabled(true);
        for (int i = 0; i < txtbk.size(); ++i)
            txtbk[i]->setText(m_data.text(StudentDataRecord::Field(i)));
        const QString shown = enrollmentToShown(m_data.text(StudentDataRecord::EnrollmentDate));
        MEBenrdt->setText(shown);
        showPhoto();
        showAttendance();
        lbldistrict->setText(QStringLiteral(" ") + listName(cmbd, toInt16(numericValue(txtbk[8]->text()))));
        lblparish->setText(QStringLiteral(" ") + listName(cmbp, toInt16(numericValue(txtbk[10]->text()))));
        for (QLineEdit* e : txtbk)
            e->setEnabled(true);
        m_grid->resetTextColors();
        setTextColor(lbldistrict, Qt::black);
        setTextColor(lblparish, Qt::black);
        showGradeBoxes(false);
        m_nameToCarry = false;
    }
    sscquit->setEnabled(true);
    sscquit->setFocus();
}

void FRMEEED::addStudent() {
    ProgramState& st = qep();
    const int n = m_file.isOpen() ? m_file.count() + 1 : 1;
    m_count = n;
    lblstn->setText(numberText(n));
    m_added = true;
    m_addedOpen = true;
    m_editing = true;
    frminpst->hide();
    sscquit->setEnabled(true);
    cmbd->setEnabled(true);
    cmbp->setEnabled(true);
    MEBenrdt->setEnabled(true);
    MEBenrdt->clear();
    for (QLineEdit* e : txtbk) {
        e->setEnabled(true);
        e->clear();
    }
    m_grid->resetTextColors();
    txtatt->clear();
    lblattsm->clear();
    lbldistrict->clear();
    lblparish->clear();
    setTextColor(lbldistrict, Qt::black);
    setTextColor(lblparish, Qt::black);
    // A new record starts blank, with the name the roster already gives this number.
    m_data.clear();
    int rosterNow = 0;
    st.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    runStep(3, [&] {
        const QString roster = openablePath(ReportCardRecord::fileName(st.DataPath, m_year));
        if (!QFileInfo(roster).isFile())
            return; // no roster yet: no name to carry over
        RecordFile f(roster, ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
        rosterNow = ReportCardRecord::recordCount(f);
        const ReportCardRecord r(n <= rosterNow ? f.read(n) : QByteArray());
        m_data.setText(StudentDataRecord::StudentName, n <= rosterNow ? r.name() : QString());
    });
    txtbk[0]->setText(m_data.studentName());
    m_data.setDayString(QString(StudentDataRecord::kDayCount, u' '));
    showGradeBoxes(rosterNow < n);
    txtgr->clear();
    txthr->clear();
    lblgrade->clear();
    m_nameToCarry = false;
    sscquit->setFocus();
}

bool FRMEEED::writeData(int& n, const StudentDataRecord& edited, bool added) {
    qep().CurrentFileName = QStringLiteral("SDF.L") + m_year;
    QByteArray written;
    const StepOutcome o = runStep(4, [&] {
        if (!m_file.isOpen()) // the year's first student: the save creates the file
            m_file.open(openablePath(StudentDataRecord::fileName(qep().DataPath, m_year)), StudentDataRecord::kLength);
        for (;;) {
            bool taken = false;
            written = updateRecordLocked(m_file, n, [&](QByteArray& rec) {
                if (added && StudentDataRecord(rec).isFree()) {
                    rec = edited.raw(); // a new record: all of it
                    return true;
                }
                if (added && m_gradeBoxes) {
                    // Another machine gave this number to a student of its own meanwhile.
                    taken = true;
                    return false;
                }
                // Only what this screen changed goes over what is on disk now; above all the
                // day string, which daily attendance fills while the student is open, stays.
                applyChangedFields(StudentDataRecord::layout(), m_data.raw(), edited.raw(), rec);
                return true;
            });
            if (!taken)
                break;
            n = std::max(m_file.count(), n) + 1;
        }
    });
    if (o != StepOutcome::Done)
        return false;
    m_data.setRaw(written);
    return true;
}

bool FRMEEED::carryNameToRoster(int n, const QString& name) {
    ProgramState& st = qep();
    st.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    return runStep(5, [&] {
        RecordFile f(resolveFileName(ReportCardRecord::fileName(st.DataPath, m_year)), ReportCardRecord::kLength);
        updateRecordLocked(f, n, [&](QByteArray& raw) {
            ReportCardRecord r(raw);
            r.setName(name);
            if (m_gradeBoxes) {
                r.setHomeroom(txthr->text());
                r.setGradeCode(txtgr->text());
            }
            raw = r.raw();
            return true;
        });
    }) == StepOutcome::Done;
}

void FRMEEED::save() {
    if (!m_editing)
        return;
    CountSave();
    setRestColor(txtbk.value(m_grid->currentIndex()));
    // A name whose carrying into the roster failed last time is carried again.
    const bool nameChanged = m_nameToCarry || txtbk[0]->text().trimmed() != m_data.studentName().trimmed();
    StudentDataRecord edited = m_data;
    for (int i = 0; i < txtbk.size(); ++i)
        edited.setText(StudentDataRecord::Field(i), txtbk[i]->text());
    edited.setText(StudentDataRecord::EnrollmentDate, enrollmentToStored(QString(MEBenrdt->text()).remove(u'/').trimmed()));
    int n = toInt16(numericValue(lblstn->text()));
    if (n < 1)
        return;
    if (!writeData(n, edited, m_addedOpen))
        return; // the work stays on the screen
    lblstn->setText(numberText(n));
    if (nameChanged) {
        const QString name = m_data.studentName();
        m_nameToCarry = true;
        if (!carryNameToRoster(n, name))
            return; // the student stays open; the next Save carries the name
        m_nameToCarry = false;
        if (!m_gradeBoxes) {
            const int pos = Cmbs->positionOf(n);
            if (pos > 0)
                Cmbs->removeItem(pos);
        }
        Cmbs->addSorted(name.trimmed(), n);
        Cmbs->setCurrentIndex(-1);
    }
    if (m_added) {
        m_count = std::max(m_count, m_file.count());
        lblmax->setText(QStringLiteral("max=") + QString::number(m_count));
    }
    quitStudent();
}

void FRMEEED::quitStudent() {
    m_editing = false;
    frminpst->show();
    frminpst->raise();
    sscsave->setEnabled(false);
    setRestColor(txtbk.value(m_grid->currentIndex()));
    for (QLineEdit* e : txtbk)
        e->setEnabled(false);
    MEBenrdt->clear();
    MEBenrdt->setEnabled(false);
    sscquit->setEnabled(false);
    cmbd->setEnabled(false);
    cmbp->setEnabled(false);
    showGradeBoxes(false);
    txtstnu->setFocus();
    txtstnu->setSelection(0, 3);
    SSCsn->setEnabled(numericValue(txtstnu->text()) != 0);
    HidePictureWindow();
}

void FRMEEED::applyPick() {
    const QString t = lblcono->text();
    const int number = toInt16(numericValue(t.mid(4)));
    if (t.startsWith(u'D')) {
        lbldistrict->setText(listName(cmbd, number));
        setTextColor(lbldistrict, cell_colors::TypedText);
        txtbk[8]->setText(QString::number(number));
        setTextColor(txtbk[8], cell_colors::TypedText);
    } else if (t.startsWith(u'P')) {
        lblparish->setText(listName(cmbp, number));
        setTextColor(lblparish, cell_colors::TypedText);
        txtbk[10]->setText(QString::number(number));
        setTextColor(txtbk[10], cell_colors::TypedText);
    } else {
        return;
    }
    if (m_editing)
        sscsave->setEnabled(true);
}

void FRMEEED::showAttendance() {
    const StudentAttendanceView v = studentAttendance(m_data.dayString(), m_dayDates);
    txtatt->setPlainText(v.list);
    lblattsm->setText(v.summary());
}

void FRMEEED::showPhoto() {
    if (!CHKPix->isChecked()) {
        HidePictureWindow();
        return;
    }
    const QString base = studentPhotoBaseName(m_data.text(StudentDataRecord::Class), m_data.studentName());
    // The picture window's own display, so what it shows cannot drift from the name lookup's.
    ShowPictureFile(studentPhotoFile(qep().DataPath, base, pictureFileType()), txtbk[0]->text());
}

void FRMEEED::moveNext(int box) {
    const int next = box >= txtbk.size() - 1 ? 0 : box + 1;
    txtbk[next]->setFocus(Qt::TabFocusReason);
}

void FRMEEED::dateBoxLeft() {
    if (m_inDateCheck)
        return;
    const QString shown = MEBenrdt->displayText();
    const QString digits = QString(MEBenrdt->text()).remove(u'/').trimmed();
    setRestColor(MEBenrdt);
    if (digits.isEmpty())
        return;
    if (digits.size() == 6 && isValidShortDate(shown))
        return;
    m_inDateCheck = true;
    MEBenrdt->clear();
    prompts().message(QStringLiteral("CAUTION: The date you enter must be in the form MM/DD/YY."), MsgButtons::Ok,
                      MsgIcon::Exclamation, QStringLiteral("QEP"));
    MEBenrdt->setFocus();
    m_inDateCheck = false;
}

bool FRMEEED::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == txtstnu) {
        if (type == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                pressButton(SSCsn);
                return true;
            }
        } else if (type == QEvent::KeyRelease) {
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                numberTyped();
        } else if (type == QEvent::MouseButtonDblClick) {
            pressButton(SSCsn);
            return true;
        }
        return QepScreen::eventFilter(watched, event);
    }
    if (watched == sscquit) {
        if (type == QEvent::FocusOut && m_editing)
            sscsave->setEnabled(true);
        return QepScreen::eventFilter(watched, event);
    }
    if (watched == MEBenrdt) {
        if (type == QEvent::FocusIn) {
            setCellBackground(MEBenrdt, cell_colors::Focused);
            QMetaObject::invokeMethod(MEBenrdt, [this] { MEBenrdt->selectAll(); }, Qt::QueuedConnection);
        } else if (type == QEvent::FocusOut) {
            dateBoxLeft();
        }
        return QepScreen::eventFilter(watched, event);
    }
    if (watched == txtgr || watched == txthr) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (type == QEvent::FocusIn) {
            setCellBackground(box, cell_colors::Focused);
            box->selectAll();
        } else if (type == QEvent::FocusOut) {
            setRestColor(box);
        } else if (type == QEvent::KeyRelease && box == txtgr) {
            txtgr->setText(txtgr->text().toUpper());
            lblgrade->setText(m_gradeNames.value(gradeValueOf(txtgr->text())));
        }
        return QepScreen::eventFilter(watched, event);
    }
    auto* cellEdit = qobject_cast<QLineEdit*>(watched);
    const int box = cellEdit ? int(txtbk.indexOf(cellEdit)) : -1;
    if (box < 0)
        return QepScreen::eventFilter(watched, event);
    switch (type) {
    case QEvent::FocusOut:
        if (box == 4 || box == 16 || box == 23)
            cellEdit->setText(cellEdit->text().toUpper());
        setRestColor(cellEdit);
        break;
    case QEvent::MouseButtonDblClick:
        if (box == 0)
            ShowStudentPicture(txtbk[0]->text());
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            moveNext(box);
        else if (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down)
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->isAutoRepeat())
            break;
        if (box == 8)
            lbldistrict->setText(QStringLiteral(" ") + listName(cmbd, toInt16(numericValue(cellEdit->text()))));
        else if (box == 10)
            lblparish->setText(QStringLiteral(" ") + listName(cmbp, toInt16(numericValue(cellEdit->text()))));
        if (ke->key() != Qt::Key_Shift && cellEdit->hasFocus() && caretOf(cellEdit) >= cellEdit->maxLength()) {
            QApplication::beep();
            moveNext(box);
        }
        break;
    }
    default: break;
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
