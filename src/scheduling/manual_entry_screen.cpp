/*
 * Shows one student's requests, placements and weekly grid, and lets the user change and save
 * them. load() fills the course, section and student lists from the files and lays out the week;
 * ShowStudentSchedule then reads one record into m_buffer and m_asRead and fills the boxes. In
 * manual entry a request is chosen first and a section second, and ScheduleRequestByHand writes
 * that placement at once, while names, course numbers and typed grid letters wait for
 * SaveStudentSchedule. The save builds its record from m_asRead, so a placement written by hand
 * has to be copied into it.
 */
#include "scheduling/manual_entry_screen.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "scheduling/data/manual_placement.h"
#include "scheduling/data/section_edits.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/student_list.h"
#include "base/record_update.h"
#include "shell/checked_entry.h"
#include "shell/readable_colours.h"
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace qm {

namespace {

const QString kCyan = QStringLiteral("#00ffff");
const QString kRed = QStringLiteral("#ff0000");
const QString kGrey = QStringLiteral("#808080");

// While the screen settles, its layouts ask a wrapped label's height for the same few widths
// again and again, and the label lays its whole text out anew for each question.
class WrappedLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The remembered heights belong to one text: when the text differs from the one they were
    // measured for, they are dropped first. After that the base class is asked once for a width,
    // and later questions about it are answered from the hash.
    int heightForWidth(int width) const override {
        if (m_for != text()) {
            m_heights.clear();
            m_for = text();
        }
        auto it = m_heights.constFind(width);
        if (it == m_heights.cend())
            it = m_heights.insert(width, QLabel::heightForWidth(width));
        return *it;
    }

protected:
    // A new font, style or contents margin changes the height while the text stays the same, which
    // the comparison in heightForWidth cannot notice, so the heights are dropped here.
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange || e->type() == QEvent::ContentsRectChange)
            m_heights.clear();
        QLabel::changeEvent(e);
    }

private:
    // Mutable because heightForWidth is const in QLabel; both members are a cache and do not
    // change what the label shows.
    mutable QString m_for;
    mutable QHash<int, int> m_heights;
};

// A request's letter: a plain label's size and look, without the label's cost, twenty times over.
class RowLetter : public QWidget {
public:
    RowLetter(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    // Measured on the first question and kept; a default QSize is invalid, which stands for "not
    // measured yet". The 2000 by 2000 rectangle is just room for the text, whose own bounds are
    // what comes back.
    QSize sizeHint() const override {
        if (!m_hint.isValid())
            m_hint = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, m_text).size();
        return m_hint;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Drawn through the style with the widget's own palette and enabled state, and with the
    // alignment turned round in a right-to-left layout, as a label would do it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int flags = int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter));
        style()->drawItemText(&p, rect(), flags, palette(), isEnabled(), m_text, QPalette::WindowText);
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
            // Dropping the remembered size is not enough by itself: updateGeometry makes the
            // layout ask for sizeHint again, which then measures with the new font.
            m_hint = QSize();
            updateGeometry();
        }
        QWidget::changeEvent(e);
    }

private:
    QString m_text;
    mutable QSize m_hint;
};

// Hands back the pointer with its own type, so that a widget can be created, named and stored in
// one expression.
template <class W>
W* manualNamed(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QString manualFile(const QString& base, const QString& year) {
    return resolveFileName(DataFileName(qep().DataPath, base, year));
}

} // namespace

// Gives a real widget for a slot. A slot of the week has a cell number in m_onBoard, and the board
// supplies that cell's widget; a slot outside the week holds -1 there and gets a hidden line edit,
// made on the first request and kept in m_cells. Code that just wants the text should use text()
// and setText(), which on the board need no widget.
QLineEdit* ScheduleCells::operator[](std::size_t i) const {
    if (const int k = m_onBoard.at(i); k >= 0)
        return static_cast<QLineEdit*>(m_board->widget(k));
    // A reference to the stored pointer, so that the new edit is remembered and the next call
    // returns the same one.
    QLineEdit*& c = m_cells.at(i);
    if (!c) {
        c = manualNamed(new QLineEdit(m_owner), QStringLiteral("TXTDP"));
        c->setProperty("index", int(i));
        c->setMaxLength(1);
        c->setFixedSize(24, 22);
        c->setAlignment(Qt::AlignCenter);
        // Off the grid: no slot of the week.
        c->hide();
    }
    return c;
}

// Asks without making anything; operator[] would create the widget that is being asked about.
bool ScheduleCells::isMade(std::size_t i) const {
    const int k = m_onBoard.at(i);
    return k >= 0 ? m_board->madeWidget(k) != nullptr : m_cells.at(i) != nullptr;
}

QString ScheduleCells::text(std::size_t i) const {
    const int k = m_onBoard.at(i);
    return k >= 0 ? m_board->text(k) : (*this)[i]->text();
}

void ScheduleCells::setText(std::size_t i, const QString& text) {
    if (const int k = m_onBoard.at(i); k >= 0)
        m_board->setText(k, text);
    else
        (*this)[i]->setText(text);
}

// Both branches start from the palette the cell already has and replace two roles, so its other
// colours stay as they were.
void ScheduleCells::setColours(std::size_t i, const QColor& base, const QColor& text) {
    const int k = m_onBoard.at(i);
    if (k < 0) {
        QLineEdit* c = (*this)[i];
        QPalette p = c->palette();
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::Text, text);
        c->setPalette(p);
        return;
    }
    QPalette p = m_board->cellPalette(k);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    m_board->setCellPalette(k, p);
}

FRMSTMA::FRMSTMA(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMSTMA"));
    // One entry more than the courses, so that the course number is the index; entry 0 stays empty
    // and stands for no course.
    m_courses.resize(CourseRecord::kMaxCourses + 1);
    buildScreen();
}

// Builds what needs neither the files nor the week's shape; load() adds the rest. The controls'
// handlers are connected at the end, when the widgets they use exist and the settings made during
// building can no longer set them off.
void FRMSTMA::buildScreen() {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    // The chooser.
    auto* frame1 = manualNamed(new QFrame(this), QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::StyledPanel);
    auto* f1 = new QGridLayout(frame1);
    QLabel* logo = makeLogo(frame1);
    installLogo(logo);
    f1->addWidget(logo, 0, 0, 3, 1);
    TXTstnu = manualNamed(new QLineEdit(frame1), QStringLiteral("TXTstnu"));
    TXTstnu->setMaxLength(3);
    TXTstnu->setFixedWidth(50);
    CMBS = manualNamed(new QComboBox(frame1), QStringLiteral("CMBS"));
    CMBS->setMinimumWidth(220);
    // As wide as a name field, not as the longest of a school's names: measuring them all was
    // most of the screen's opening.
    CMBS->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblstn = manualNamed(new QLabel(frame1), QStringLiteral("lblstn"));
    lblstn->setMinimumWidth(30);
    SSCBack = manualNamed(new QPushButton(tr("&Back"), frame1), QStringLiteral("SSCBack"));
    SSCNext = manualNamed(new QPushButton(tr("&Next"), frame1), QStringLiteral("SSCNext"));
    SSCSN = manualNamed(new QPushButton(tr("&Edit"), frame1), QStringLiteral("SSCSN"));
    sscnn = manualNamed(new QPushButton(tr("Ne&w student"), frame1), QStringLiteral("sscnn"));
    sscsave = manualNamed(new QPushButton(tr("&Save"), frame1), QStringLiteral("sscsave"));
    sscquit = manualNamed(new QPushButton(tr("E&xit"), frame1), QStringLiteral("sscquit"));
    LBLMS = manualNamed(new QLabel(frame1), QStringLiteral("LBLMS"));
    f1->addWidget(new QLabel(tr("Student #"), frame1), 0, 1);
    f1->addWidget(TXTstnu, 0, 2);
    f1->addWidget(CMBS, 0, 3, 1, 3);
    f1->addWidget(lblstn, 0, 6);
    f1->addWidget(LBLMS, 0, 7);
    f1->addWidget(SSCBack, 1, 1);
    f1->addWidget(SSCNext, 1, 2);
    f1->addWidget(SSCSN, 1, 3);
    f1->addWidget(sscnn, 1, 4);
    f1->addWidget(sscsave, 1, 5);
    f1->addWidget(sscquit, 1, 6);
    TXTStudent = manualNamed(new QLineEdit(frame1), QStringLiteral("TXTStudent"));
    TXTStudent->setMaxLength(30);
    // A long name stops at the box's end, and the cut is said when the box is left.
    checkEntryOn(TXTStudent, EntryCheck::text(30, QStringLiteral("Student name")));
    TXTGRADE = manualNamed(new QLineEdit(frame1), QStringLiteral("TXTGRADE"));
    TXTGRADE->setMaxLength(1);
    TXTGRADE->setFixedWidth(30);
    LBLGRADE = manualNamed(new QLabel(frame1), QStringLiteral("LBLGRADE"));
    TXTHR = manualNamed(new QLineEdit(frame1), QStringLiteral("TXTHR"));
    TXTHR->setMaxLength(3);
    TXTHR->setFixedWidth(50);
    auto* who = new QHBoxLayout;
    who->addWidget(new QLabel(tr("Name"), frame1));
    who->addWidget(TXTStudent, 1);
    who->addWidget(new QLabel(tr("Grade"), frame1));
    who->addWidget(TXTGRADE);
    who->addWidget(LBLGRADE);
    who->addWidget(new QLabel(tr("Hr"), frame1));
    who->addWidget(TXTHR);
    f1->addLayout(who, 2, 1, 1, 7);
    top->addWidget(frame1, 1);

    // The look-ups.
    auto* look = new QGridLayout;
    TXTCNN = manualNamed(new QLineEdit(this), QStringLiteral("TXTCNN"));
    TXTCNN->setFixedWidth(50);
    CMBC = manualNamed(new QComboBox(this), QStringLiteral("CMBC"));
    LbLMC = manualNamed(new QLabel(this), QStringLiteral("LbLMC"));
    txtsecn = manualNamed(new QLineEdit(this), QStringLiteral("txtsecn"));
    txtsecn->setFixedWidth(50);
    CMBT = manualNamed(new QComboBox(this), QStringLiteral("CMBT"));
    lblmax = manualNamed(new QLabel(this), QStringLiteral("lblmax"));
    look->addWidget(TXTCNN, 0, 0);
    look->addWidget(CMBC, 0, 1);
    look->addWidget(LbLMC, 0, 2);
    look->addWidget(txtsecn, 1, 0);
    look->addWidget(CMBT, 1, 1);
    look->addWidget(lblmax, 1, 2);
    top->addLayout(look);

    // The requests: five columns of four, each a course box and a section box.
    auto* req = new QGridLayout;
    req->setHorizontalSpacing(4);
    req->addWidget(new QLabel(tr("Courses  Requested  "), this), 0, 0, 1, 10);
    // A row's parts are drawn by the row's board; a part becomes a widget where the user goes.
    int rowHeight = -1; // a line edit's height, as the boxes had in a row
    // The four are views of the same twenty boards and differ in the cell they address. The part
    // constants must therefore match the order of the addCell calls below.
    txtcn.m_boards = LBLCn.m_boards = TxtSN.m_boards = LbLSN.m_boards = &m_requestRows;
    txtcn.m_cell = CourseBox;
    LBLCn.m_cell = CourseName;
    TxtSN.m_cell = SectionBox;
    LbLSN.m_cell = SectionName;
    for (int col = 0; col < 5; ++col) {
        for (int row = 0; row < 4; ++row) {
            // Requests run down the columns: column 1, row 2, both counted from 0, give 1 * 4 + 2
            // + 1 = 7, which is the letter G (64 + 7 = 71).
            const int k = col * 4 + row + 1;
            auto* letter = new RowLetter(QString(QChar(64 + k)), this);
            auto* board = new CellBoard(this);
            board->setObjectName(QStringLiteral("requestRow"));
            board->setProperty("request", k);
            m_requestRows[std::size_t(k)] = board;
            if (rowHeight < 0)
                rowHeight = board->boxSizeHint(board->font()).height();
            // The parts as a row of fixed widths two pixels apart lays them out.
            board->addCell(CellBoard::Kind::Box, QRect(0, 0, 40, rowHeight), QStringLiteral("txtcn"));
            board->addCell(CellBoard::Kind::Label, QRect(42, 0, 48, rowHeight), QStringLiteral("LBLCn"));
            board->addCell(CellBoard::Kind::Box, QRect(92, 0, 40, rowHeight), QStringLiteral("TxtSN"));
            board->addCell(CellBoard::Kind::Label, QRect(134, 0, 80, rowHeight), QStringLiteral("LbLSN"));
            board->setCellMaxLength(CourseBox, 3);
            board->setCellFilled(CourseName, true);
            board->setCellFilled(SectionName, true);
            // Called when a drawn part becomes a widget. What the screen remembers about the part
            // has to be handed over here, and from then on the widget's own signals report its
            // changes. The event filter lets a press inside the box choose the request, since the
            // board no longer sees a press on it.
            board->setMaker([this, k](int part, QWidget* made) {
                made->setProperty("index", k);
                made->setProperty("request", k);
                made->installEventFilter(this);
                if (part == CourseBox) {
                    auto* box = static_cast<QLineEdit*>(made);
                    // The lock may have been set while the box was merely drawn, when there was no
                    // widget to make read-only, so it is taken from m_requestLocked.
                    box->setReadOnly(m_requestLocked[std::size_t(k)]);
                    connect(box, &QLineEdit::textChanged, this, [this, k] { requestChanged(k); });
                } else if (part == SectionBox) {
                    auto* box = static_cast<QLineEdit*>(made);
                    // The section number changes through Schedule and Deschedule, which also write
                    // the files, and not by typing.
                    box->setReadOnly(true);
                    connect(box, &QLineEdit::textChanged, this, [this, k] { sectionBoxChanged(k); });
                }
            });
            // A click anywhere on the request's row chooses it, as the hint says.
            letter->setProperty("request", k);
            letter->installEventFilter(this);
            board->installEventFilter(this);
            auto* cell = new QHBoxLayout;
            cell->setSpacing(2);
            cell->addWidget(letter);
            cell->addWidget(board);
            req->addLayout(cell, row + 1, col);
        }
    }
    root->addLayout(req);

    auto* middle = new QHBoxLayout;
    root->addLayout(middle, 1);
    // The grid: days are rows, periods columns.
    auto* gridBox = new QVBoxLayout;
    lblper = manualNamed(new QLabel(this), QStringLiteral("lblper"));
    lblper->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    gridBox->addWidget(lblper);
    // The week's cells, its day letters and period numbers: one board, laid out at load when
    // the week's shape is known.
    TXTDP.m_owner = this;
    TXTDP.m_board = new CellBoard(this);
    TXTDP.m_board->setObjectName(QStringLiteral("gridBoard"));
    // -1 means that the slot has no cell. It holds for all slots until load() lays out the week,
    // so until then a slot is served by a hidden edit.
    TXTDP.m_onBoard.fill(-1);
    TXTDP.m_board->setMaker([this](int k, QWidget* made) {
        // m_slotOf is indexed by cell number and holds -1 for day letters and period numbers,
        // which need none of the settings below.
        if (TXTDP.m_slotOf[std::size_t(k)] < 0)
            return;
        auto* c = static_cast<QLineEdit*>(made);
        c->setProperty("index", TXTDP.m_slotOf[std::size_t(k)]);
        c->setFixedSize(24, 22);
        // In manual entry the letters follow from placements, so the cells cannot be typed in; on
        // the adjustments screen typing in them is the way to change the grid.
        c->setReadOnly(m_manualEntry);
    });
    gridBox->addWidget(TXTDP.m_board);
    Label11 = manualNamed(new WrappedLabel(placement_mark::legend(), this), QStringLiteral("Label11"));
    Label11->setWordWrap(true);
    Label11->setMaximumWidth(640);
    Label9 = manualNamed(new QLabel(tr("NOT SCHEDULED"), this), QStringLiteral("Label9"));
    gridBox->addWidget(Label11);
    gridBox->addWidget(Label9);
    gridBox->addStretch();
    middle->addLayout(gridBox, 1);

    // Manual entry: the section panel and the target panel.
    auto* side = new QVBoxLayout;
    PicME = manualNamed(new QFrame(this), QStringLiteral("PicME"));
    PicME->setFrameShape(QFrame::StyledPanel);
    auto* me = new QVBoxLayout(PicME);
    CMBCS = manualNamed(new QComboBox(PicME), QStringLiteral("CMBCS"));
    SSCSCHED = manualNamed(new QPushButton(tr("Schedule"), PicME), QStringLiteral("SSCSCHED"));
    SSCSCHED->setEnabled(false);
    LBLCour = manualNamed(new WrappedLabel(tr("First, click the course you wish to use, then select the section."), PicME),
                          QStringLiteral("LBLCour"));
    LBLCour->setWordWrap(true);
    LBLCour->setMinimumWidth(200);
    me->addWidget(CMBCS);
    me->addWidget(SSCSCHED);
    me->addWidget(LBLCour);
    side->addWidget(PicME);
    PICSLME = manualNamed(new QFrame(this), QStringLiteral("PICSLME"));
    PICSLME->setFrameShape(QFrame::StyledPanel);
    auto* sl = new QGridLayout(PICSLME);
    const QStringList kinds{tr("&All"), tr("incomplete"), tr("problem")};
    for (int i = 0; i < 3; ++i) {
        Opttype[std::size_t(i)] = manualNamed(new QRadioButton(kinds[i], PICSLME), QStringLiteral("Opttype"));
        Opttype[std::size_t(i)]->setProperty("index", i);
        sl->addWidget(Opttype[std::size_t(i)], 0, i);
    }
    // With the first kind the panel's Back and Next go to the neighbouring number; the other two
    // make FindTargetSchedule search with isTarget.
    Opttype[0]->setChecked(true);
    // Keys of their own: the student frame's Back, Edit and Next are on view beside them.
    SSC2bk = manualNamed(new QPushButton(tr("Bac&k"), PICSLME), QStringLiteral("SSC2bk"));
    SSC2ed = manualNamed(new QPushButton(tr("Ed&it"), PICSLME), QStringLiteral("SSC2ed"));
    SSC2NE = manualNamed(new QPushButton(tr("Nex&t"), PICSLME), QStringLiteral("SSC2NE"));
    sl->addWidget(SSC2bk, 1, 0);
    sl->addWidget(SSC2ed, 1, 1);
    sl->addWidget(SSC2NE, 1, 2);
    side->addWidget(PICSLME);
    TXTSTUDS = manualNamed(new QPlainTextEdit(this), QStringLiteral("TXTSTUDS"));
    TXTSTUDS->setReadOnly(true);
    TXTSTUDS->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 8));
    TXTSTUDS->hide();
    side->addWidget(TXTSTUDS, 1);
    side->addStretch();
    middle->addLayout(side);
    // What comes and goes while the user works (the section's details, its roster, the list of
    // requests not placed) has its room from the start, and the panel beside the grid one
    // width: choosing a request or a section neither grows the window nor moves the grid. (The
    // list under the grid, kept in place when hidden, also keeps the grid's column as wide as
    // the window gives it, so the column is never centred in a wider room.)
    const int panelWidth = std::max({PICSLME->sizeHint().width(), PicME->sizeHint().width(), LBLCour->minimumWidth()});
    for (QWidget* w : {static_cast<QWidget*>(PicME), static_cast<QWidget*>(PICSLME), static_cast<QWidget*>(TXTSTUDS)})
        w->setFixedWidth(panelWidth);
    // Four lines are what showSectionInfo writes at most: the heading or the ID, then the
    // scheduled, preferred and maximum numbers.
    LBLCour->setFixedHeight(LBLCour->fontMetrics().lineSpacing() * 4 + 2 * LBLCour->margin());
    LBLCour->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ignored takes the text's preferred height out of the layout's sums, so a long roster scrolls
    // instead of pushing the window taller; the minimum below still keeps four lines in view.
    TXTSTUDS->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    TXTSTUDS->setMinimumHeight(TXTSTUDS->fontMetrics().lineSpacing() * 4 + 2 * TXTSTUDS->frameWidth());
    for (QWidget* w : {static_cast<QWidget*>(TXTSTUDS), static_cast<QWidget*>(Label9)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }

    // textChanged also fires when code sets a different text. stepStudent and FindTargetSchedule
    // rely on that: they set the number box, numberTyped carries the number into lblstn, and
    // ShowStudentSchedule reads it from there.
    connect(TXTstnu, &QLineEdit::textChanged, this, [this] { numberTyped(); });
    connect(CMBS, &QComboBox::activated, this, [this](int i) { nameChosen(i); });
    connect(SSCBack, &QPushButton::clicked, this, [this] { stepStudent(-1); });
    connect(SSCNext, &QPushButton::clicked, this, [this] { stepStudent(1); });
    connect(SSCSN, &QPushButton::clicked, this, [this] { ShowStudentSchedule(); });
    connect(SSC2ed, &QPushButton::clicked, this, [this] { ShowStudentSchedule(); });
    connect(SSC2bk, &QPushButton::clicked, this, [this] { FindTargetSchedule(false); });
    connect(SSC2NE, &QPushButton::clicked, this, [this] { FindTargetSchedule(true); });
    connect(CMBCS, &QComboBox::activated, this, [this](int i) { ChooseSection(i); });
    connect(SSCSCHED, &QPushButton::clicked, this, [this] { ScheduleRequestByHand(); });
    connect(sscsave, &QPushButton::clicked, this, [this] { SaveStudentSchedule(); });
    connect(sscnn, &QPushButton::clicked, this, [this] { newStudent(); });
    connect(sscquit, &QPushButton::clicked, this, [this] { exitScreen(); });
    connect(TXTGRADE, &QLineEdit::textChanged, this, [this] { LBLGRADE->setText(gradeName(TXTGRADE->text())); });
    // The heading is entry 0 and the courses were collected in record order, so the typed number
    // is itself the list index; a number beyond the list leaves the choice alone.
    connect(TXTCNN, &QLineEdit::textChanged, this, [this] {
        const int n = toInt16(numericValue(TXTCNN->text()));
        if (n >= 0 && n < CMBC->count())
            CMBC->setCurrentIndex(n);
    });
    // activated comes from the user's choice and not from setCurrentIndex, so the handler above
    // does not lead back here and the two boxes cannot chase each other.
    connect(CMBC, &QComboBox::activated, this, [this](int i) { TXTCNN->setText(QString::number(i)); });
    connect(txtsecn, &QLineEdit::textChanged, this, [this] {
        const int n = toInt16(numericValue(txtsecn->text()));
        if (n >= 0 && n < CMBT->count())
            CMBT->setCurrentIndex(n);
    });
    connect(CMBT, &QComboBox::activated, this, [this](int i) { txtsecn->setText(QString::number(i)); });
}

// An empty grade or one that does not start with a digit counts as 0, "Faculty". Which name a
// digit gets depends on the list load() chose: "1" is "First" in one and "Freshman" in the other.
// A number beyond the list gives an empty name.
QString FRMSTMA::gradeName(const QString& grade) const {
    const QString g = grade.trimmed();
    const int n = g.isEmpty() || !g[0].isDigit() ? 0 : leadingNumber(g);
    return m_gradeNames.value(n);
}

// Needs to run once, after the screen is built: cells are appended to the board and to m_slotOf
// without clearing either. The year and the mode are set first because the file names use the
// year, and the cells' maker uses the mode.
void FRMSTMA::load() {
    ProgramState& s = qep();
    m_manualEntry = s.OptionCode.str() == u"SLME";
    m_year = s.SchedulingYearCode.str();
    m_shape = ScheduleShape::fromItems(s.item(22), s.item(23));
    setWindowTitle((m_manualEntry ? QStringLiteral("QEP - Manual Entry'") : QStringLiteral("QEP - Manual Adjustments'")) + m_year);
    PicME->setVisible(m_manualEntry);
    PICSLME->setVisible(m_manualEntry);
    if (s.item(41).trimmed().startsWith(u'E'))
        m_gradeNames = {QStringLiteral("Faculty"), QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                        QStringLiteral("Fourth"), QStringLiteral("Fifth"), QStringLiteral("Sixth"), QStringLiteral("Seventh"),
                        QStringLiteral("Eighth"), QStringLiteral("Freshman"), QStringLiteral("Sophomore"), QStringLiteral("Junior"),
                        QStringLiteral("Senior"), QStringLiteral("Kindergarden"), QStringLiteral("Pre-K"), QStringLiteral("Nursery")};
    else
        m_gradeNames = {QStringLiteral("Faculty"), QStringLiteral("Freshman"), QStringLiteral("Sophomore"), QStringLiteral("Junior"),
                        QStringLiteral("Senior"), QStringLiteral("Fifth"), QStringLiteral("Sixth"), QStringLiteral("Seventh"),
                        QStringLiteral("Eighth"), {}, {}, {}, {}, {}, {}, {}};
    try {
        loadFiles();
    } catch (const QepError& e) {
        // The screen cannot work without its files: it says why and closes; the menu comes back.
        s.CurrentFileName = e.fileName();
        showErrorScreen(e);
        // A timer of zero waits until control is back in the event loop, so the form is not closed
        // from inside its own load(). The return leaves the week without cells, which is why
        // nothing below may be needed for closing.
        QTimer::singleShot(0, this, [this] { CloseFormToMenu(this); });
        return;
    }
    // The grid of the week: days are rows, periods columns, spaced as a grid layout spaces them.
    const int days = std::min(m_shape.days(), ScheduleShape::kMaxDays);
    const int periods = std::min(m_shape.periods(), ScheduleShape::kMaxPeriods);
    // Holds (period, day) for a slot index. Both count from 1, so the null point (0, 0) is free to
    // mean that the week does not use the slot, and the loop that adds the boxes skips it.
    std::array<QPoint, 120> at{};
    for (int d = 1; d <= days; ++d)
        for (int p = 1; p <= periods; ++p) {
            const int slot = m_shape.slot(d, p).number;
            if (slot >= 1 && slot <= 120)
                at[std::size_t(slot - 1)] = QPoint(p, d);
        }
    CellBoard* board = TXTDP.m_board;
    const QFont font = board->font();
    const QFontMetrics fm(font);
    const QString dayHead = tr("DAY");
    const int labelHeight = board->labelSizeHint(font, dayHead).height();
    // A plain label's width: its text's, as the label measures it.
    const auto labelWidth = [&](const QString& t) { return fm.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, t).width(); };
    int dayWidth = labelWidth(dayHead);
    for (int d = 0; d < days; ++d)
        dayWidth = std::max(dayWidth, labelWidth(QString(QChar(u'A' + d))));
    constexpr int kCellWidth = 24;
    constexpr int kCellHeight = 22;
    constexpr int kSpacing = 1;
    const int rowHeight = std::max(kCellHeight, labelHeight);
    // Column 0 holds the day letters. With a day width of 30, period 1 starts at 30 + 1 = 31 and
    // period 3 at 31 + 2 * 25 = 81.
    const auto column = [&](int p) { return p == 0 ? 0 : dayWidth + kSpacing + (p - 1) * (kCellWidth + kSpacing); };
    // Row 0 holds the period numbers. With a label height of 16 and rows of 22, day 1 starts at 17
    // and day 2 at 17 + 23 = 40.
    const auto row = [&](int d) { return d == 0 ? 0 : labelHeight + kSpacing + (d - 1) * (rowHeight + kSpacing); };
    const auto label = [&](const QRect& r, const QString& name, const QString& text) {
        const int k = board->addCell(CellBoard::Kind::Label, r, name);
        board->setText(k, text);
        // One entry for one cell: m_slotOf must grow with each addCell on this board, here and in
        // the loop of boxes, or the maker would give a widget the wrong slot.
        TXTDP.m_slotOf.push_back(-1);
        return k;
    };
    label(QRect(0, 0, dayWidth, labelHeight), {}, dayHead);
    for (int p = 1; p <= periods; ++p) {
        const int k = label(QRect(column(p), 0, kCellWidth, labelHeight), QStringLiteral("periodNumber"), QString::number(p));
        board->setCellAlignment(k, Qt::AlignCenter);
    }
    // Letters are made for the largest week, not just for this one, so that lblday has an entry
    // for each possible day; those beyond the week get an empty rectangle and stay hidden.
    for (int d = 0; d < ScheduleShape::kMaxDays; ++d) {
        const bool shown = d < days;
        const int k = label(shown ? QRect(0, row(d + 1), dayWidth, rowHeight) : QRect(), QStringLiteral("lblday"), QString(QChar(u'A' + d)));
        board->setCellShown(k, shown);
        lblday.append(board, k);
    }
    // The boxes in slot order: the board's order is their tab order.
    QPalette cyan = board->palette();
    cyan.setColor(QPalette::Base, QColor(kCyan));
    cyan.setColor(QPalette::Text, QColor(Qt::black));
    for (std::size_t i = 0; i < at.size(); ++i) {
        if (at[i].isNull())
            continue;
        const int k = board->addCell(CellBoard::Kind::Box, QRect(column(at[i].x()), row(at[i].y()), kCellWidth, kCellHeight),
                                     QStringLiteral("TXTDP"));
        board->setCellMaxLength(k, 1);
        board->setCellAlignment(k, Qt::AlignCenter);
        board->setCellPalette(k, cyan);
        TXTDP.m_slotOf.push_back(int(i));
        // The two tables are each other's inverse: m_slotOf leads from cell to slot and m_onBoard
        // from slot to cell. From here on ScheduleCells serves this slot from the board instead of
        // from a hidden edit.
        TXTDP.m_onBoard[i] = k;
    }
    lblper->setText(QStringLiteral("PERIOD"));
    // No student is chosen yet. numberTyped and nameChosen turn the Edit buttons on, and
    // ShowStudentSchedule and newStudent turn Save on.
    SSCSN->setEnabled(false);
    SSC2ed->setEnabled(false);
    sscsave->setEnabled(false);
    SSCBack->setEnabled(false);
    SSC2bk->setEnabled(false);
    colourRows();
    clearStudent();
}

// Opens the three files before it touches the first list, so a failed opening leaves the lists as
// they were; the error goes up to load(). Record numbers double as indices into the tables filled
// here, so the order of reading matters.
void FRMSTMA::loadFiles() {
    // A missing file is reported, not made empty.
    RecordFile courses(manualFile(QStringLiteral("QEPCL.L"), m_year), CourseRecord::kLength, RecordFile::Mode::ReadOnly);
    RecordFile sections(manualFile(QStringLiteral("MASTERC.L"), m_year), SectionRecord::kLength, RecordFile::Mode::ReadOnly);
    RecordFile schedules(manualFile(QStringLiteral("SCHEDULE.L"), m_year), StudentSchedule::kLength, RecordFile::Mode::ReadOnly);
    CMBC->clear();
    CMBC->addItem(QStringLiteral("Courses"));
    m_courseCount = courses.count();
    QVector<std::pair<QString, int>> entries;
    entries.reserve(m_courseCount);
    courses.readEach(m_courseCount, [&](int c, const QByteArray& raw) {
        const CourseRecord r(raw);
        // The table ends at kMaxCourses, so a record beyond it is not stored there; it still
        // enters the list and counts in m_courseCount.
        if (c <= CourseRecord::kMaxCourses)
            m_courses[c] = {r.firstSection(), r.sectionCount(), r.code()};
        entries.append({r.code(), c});
    });
    appendListEntries(CMBC, entries);
    LbLMC->setText(QStringLiteral("max=") + QString::number(m_courseCount));
    CMBT->clear();
    CMBT->addItem(QStringLiteral("Sections"));
    // The empty first name makes the SectionId the index of the names appended below, and gives
    // section 0 an empty name.
    m_sectionNames = {QString()};
    entries.clear();
    const int sectionCount = sections.count();
    entries.reserve(sectionCount);
    sections.readEach(sectionCount, [&](int id, const QByteArray& raw) {
        const SectionRecord s(raw);
        const QString name = shownField(s.courseCode()) + u's' + shownField(s.sectionNumberText());
        m_sectionNames << name;
        entries.append({name, id});
    });
    appendListEntries(CMBT, entries);
    lblmax->setText(QStringLiteral("max=") + QString::number(sectionCount));
    CMBS->clear();
    CMBS->addItem(QStringLiteral("Students"));
    m_studentCount = schedules.count();
    m_loadedCount = m_studentCount;
    // A typed number becomes a record number: checked where it is typed.
    checkEntryOn(TXTstnu, EntryCheck::whole(1, std::max(1, m_studentCount), QStringLiteral("Student number")));
    leaveUnchecked(sscquit);
    QVector<std::pair<QString, int>> names;
    names.reserve(m_studentCount);
    schedules.readEach(m_studentCount,
                       [&](int n, const QByteArray& raw) { names.append({shownField(StudentSchedule(raw).name()), n}); });
    // Sorted by name, the list index no longer tells the student's number; the number travels with
    // the entry, and numberTyped searches for it. The stable sort leaves students of the same name
    // in the order of their numbers.
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    appendListEntries(CMBS, names);
    LBLMS->setText(QStringLiteral("max=") + QString::number(m_studentCount));
}

QString FRMSTMA::sectionName(int id) const { return m_sectionNames.value(id); }

// Opens the file anew for one record, so the counts and the roster are those stored now, not those
// from when the screen was loaded. An id below 1 or past the last record gives a default record
// instead of a read, so callers may pass 0 for no section.
SectionRecord FRMSTMA::readSection(int id) const {
    RecordFile f(manualFile(QStringLiteral("MASTERC.L"), m_year), SectionRecord::kLength, RecordFile::Mode::ReadOnly);
    return id >= 1 && id <= f.count() ? SectionRecord(f.read(id)) : SectionRecord();
}

// Back needs a student below the number and Next one above it: with 300 students, 1 leaves just
// Next on, and 300 just Back.
void FRMSTMA::enableSteps(int number) {
    SSCBack->setEnabled(number > 1);
    SSC2bk->setEnabled(number > 1);
    SSCNext->setEnabled(number < m_studentCount);
    SSC2NE->setEnabled(number < m_studentCount);
}

void FRMSTMA::numberTyped() {
    int n = toInt16(numericValue(TXTstnu->text()));
    if (n > m_studentCount) {
        n = 1;
        // The blocker keeps the correction from calling this method again from within itself; the
        // rest goes on with n = 1, as if 1 had been typed.
        const QSignalBlocker block(TXTstnu);
        TXTstnu->setText(QStringLiteral("1"));
    }
    // Text that gives no number above 0 is copied as it stands; ShowStudentSchedule then finds no
    // valid number in the label and does nothing.
    lblstn->setText(n > 0 ? QString::number(n) : TXTstnu->text());
    enableSteps(n);
    for (int i = 1; i < CMBS->count(); ++i)
        if (CMBS->itemData(i).toInt() == n) {
            CMBS->setCurrentIndex(i);
            // Setting the index from code does not emit activated, so the name's handler is called
            // directly.
            nameChosen(i);
            break;
        }
    SSCSN->setEnabled(n > 0);
    SSC2ed->setEnabled(n > 0);
}

// Takes over the number and the name without reading the record; that waits for
// ShowStudentSchedule. Entry 0 is the heading, and a cleared choice gives -1.
void FRMSTMA::nameChosen(int index) {
    if (index <= 0)
        return;
    lblstn->setText(QString::number(CMBS->itemData(index).toInt()));
    TXTStudent->setText(CMBS->itemText(index));
    SSCSN->setEnabled(true);
    SSC2ed->setEnabled(true);
}

void FRMSTMA::stepStudent(int delta) {
    // With 300 students, 300 + 1 stays at 300 and 1 - 1 at 1. The inner max keeps the upper bound
    // from falling below the lower one when the file is empty, which clamp does not allow.
    const int n = std::clamp(toInt16(numericValue(TXTstnu->text())) + delta, 1, std::max(1, m_studentCount));
    TXTstnu->setText(QString::number(n));
    ShowStudentSchedule();
}

void FRMSTMA::ShowStudentSchedule() {
    const int n = toInt16(numericValue(lblstn->text()));
    if (n < 1 || n > m_studentCount)
        return;
    // While a student is open the frame's Back, Edit and Next are off; a save or a new number in
    // the box sets them again.
    SSCSN->setEnabled(false);
    SSCBack->setEnabled(false);
    SSCNext->setEnabled(false);
    sscsave->setEnabled(true);
    m_current = n;
    m_isNew = false;
    RecordFile f(manualFile(QStringLiteral("SCHEDULE.L"), m_year), StudentSchedule::kLength, RecordFile::Mode::ReadOnly);
    m_buffer = StudentSchedule(f.read(n));
    // Two copies with different duties: m_buffer is the record on view, which ChooseRequest
    // consults for placements, and m_asRead is the starting state that the save takes as its base
    // and hands on beside the edited record.
    m_asRead = m_buffer;
    TXTStudent->setEnabled(true);
    TXTGRADE->setEnabled(true);
    TXTHR->setEnabled(true);
    // Another student: the request and section chosen for the last one no longer apply.
    clearChoice();
    showRecord(m_buffer);
}

// Fills the boxes from a record without changing it. Setting the course boxes runs requestChanged,
// which supplies the course names and colours, so those are not set here.
void FRMSTMA::showRecord(const StudentSchedule& s) {
    TXTStudent->setText(shownField(s.name()));
    TXTHR->setText(s.homeroom());
    TXTGRADE->setText(s.grade().trimmed());
    LBLGRADE->setText(gradeName(s.grade()));
    for (int k = 1; k <= StudentSchedule::kRequests; ++k) {
        const int id = s.assignedSection(k);
        const int course = s.requestedCourse(k);
        {
            // The section goes in before the course because requestChanged reads this box to
            // choose between black for an open request and blue for a placed one. It goes in
            // quietly because sectionBoxChanged would write the section's name without its mark;
            // the next statement writes it with the mark.
            setRequestTextQuietly(k, SectionBox, id != 0 ? QString::number(id) : QString());
        }
        setRequestText(k, SectionName, id != 0 ? QString(s.placementMark(k)) + u'-' + sectionName(id) : QString());
        setRequestText(k, CourseBox, course != 0 ? QString::number(course) : QString());
    }
    const QString g = s.scheduleGrid();
    // Cells exist for 120 slots at most, so a larger week is cut there; a grid text shorter than
    // the week is shown as blanks from its end on.
    for (int i = 0; i < std::min(m_shape.slotCount(), 120); ++i)
        TXTDP.setText(std::size_t(i), QString(i < g.size() ? g[i] : QChar(u' ')));
    showUnscheduled(s);
}

// Open means a course with section 0. An assignment of "   n" has section 0 too, so a request that
// could not be scheduled is named like one not tried yet. Requests 2 and 5 open give "NOT
// SCHEDULED: B, E".
void FRMSTMA::showUnscheduled(const StudentSchedule& s) {
    // The status under the grid names what is left, and is gone when every request is placed.
    QStringList open;
    for (int k = 1; k <= StudentSchedule::kRequests; ++k)
        if (s.requestedCourse(k) != 0 && s.assignedSection(k) == 0)
            open << QString(QChar(64 + k));
    Label9->setText(tr("NOT SCHEDULED: ") + open.join(QStringLiteral(", ")));
    Label9->setVisible(!open.isEmpty());
}

// Follows a change of the course box, whether it comes from the box's own signal or from
// setRequestText. It sets the course's name and the colour of the number, and leaves the section
// alone.
void FRMSTMA::requestChanged(int k) {
    const int c = toInt16(numericValue(requestText(k, CourseBox)));
    if (c == 0) {
        setRequestText(k, CourseName, {});
        setRequestColour(k, CourseBox, QPalette::Text, Qt::blue);
        return;
    }
    // The list index is the course number, as the heading takes entry 0. A number past the last
    // course clears the name, so no other course's name stays beside it.
    setRequestText(k, CourseName, c >= 1 && c <= m_courseCount && c < CMBC->count() ? CMBC->itemText(c) : QString());
    const bool open = toInt16(numericValue(requestText(k, SectionBox))) == 0;
    setRequestColour(k, CourseBox, QPalette::Text, open ? Qt::black : Qt::blue);
}

// Writes the name with a blank where the placement mark stands, since the number alone does not
// tell the mark. Callers that know the mark set the box quietly and write the name themselves.
// Section 0 leaves the name as it is, so whoever empties the box clears the name too.
void FRMSTMA::sectionBoxChanged(int k) {
    const int id = toInt16(numericValue(requestText(k, SectionBox)));
    if (id > 0)
        setRequestText(k, SectionName, QStringLiteral(" -") + sectionName(id));
}

// Without a meeting grid the whole week gets one colour. With one, the slots where the section
// meets get meetColour, and black cells get white letters so that they can be read. Meeting slots
// count from 1 and cells from 0, hence i + 1.
void FRMSTMA::colourCells(const QString& colour, const MeetingGrid* meets, const QString& meetColour) {
    for (int i = 0; i < std::min(m_shape.slotCount(), 120); ++i) {
        const bool hit = meets && meets->meets(i + 1);
        TXTDP.setColours(std::size_t(i), QColor(hit ? meetColour : colour), hit && meetColour == u"black" ? Qt::white : Qt::black);
    }
}

// Colours the course name, the section name and the section box. The course box is left out
// because its text colour shows the state of the request, and is set by requestChanged and
// ScheduleRequestByHand.
void FRMSTMA::colourRows() {
    // Each part has two looks, its row chosen or not: made once, shared by the twenty rows.
    const QPalette plain = m_requestRows[1]->palette();
    const auto look = [&](QPalette::ColorRole back, const QColor& colour, QPalette::ColorRole fore, const QColor& text) {
        QPalette p = plain;
        p.setColor(back, colour);
        // NoRole stands for keeping the text colour of the plain palette; the section box uses it,
        // as just its background changes.
        if (fore != QPalette::NoRole)
            p.setColor(fore, text);
        return p;
    };
    const std::array<QPalette, 2> name{look(QPalette::Window, QColor(kCyan), QPalette::WindowText, Qt::black),
                                       look(QPalette::Window, QColor(kRed), QPalette::WindowText, Qt::black)};
    // The section names are white: their grey and red are darkened as far as white needs to read.
    const QColor white(Qt::white);
    const std::array<QPalette, 2> section{look(QPalette::Window, readableOn(QColor(kGrey), white), QPalette::WindowText, white),
                                          look(QPalette::Window, readableOn(QColor(kRed), white), QPalette::WindowText, white)};
    const std::array<QPalette, 2> number{look(QPalette::Base, Qt::white, QPalette::NoRole, {}),
                                         look(QPalette::Base, QColor(kRed), QPalette::NoRole, {})};
    for (int k = 1; k <= StudentSchedule::kRequests; ++k) {
        CellBoard* row = m_requestRows[std::size_t(k)];
        // The index into the pairs above: 1 for the chosen row, 0 for the others. A request of 0
        // matches no row, so clearing the choice takes the red off.
        const std::size_t chosen = k == m_request ? 1 : 0;
        row->setCellPalette(CourseName, name[chosen]);
        row->setCellPalette(SectionName, section[chosen]);
        row->setCellPalette(SectionBox, number[chosen]);
    }
}

// Goes back to the state in which no request and no section are chosen. The zeros make
// ScheduleRequestByHand return at once, and m_request has to be 0 before colourRows is called,
// since that reads it to find the chosen row.
void FRMSTMA::clearChoice() {
    m_request = 0;
    m_section = 0;
    m_firstSection = 0;
    CMBCS->clear();
    SSCSCHED->setText(tr("Schedule"));
    SSCSCHED->setEnabled(false);
    LBLCour->setText(tr("First, click the course you wish to use, then select the section."));
    TXTSTUDS->hide();
    for (int k = 1; k <= StudentSchedule::kRequests; ++k)
        setRequestLocked(k, false);
    colourRows();
    colourCells(kCyan);
}

void FRMSTMA::clearStudent() {
    for (int k = 1; k <= StudentSchedule::kRequests; ++k) {
        setRequestText(k, CourseBox, {});
        // Emptying a course box that held a number already turns it blue through requestChanged,
        // but a box that was empty before reports no change, so the colour is set here for both.
        setRequestColour(k, CourseBox, QPalette::Text, Qt::blue);
        setRequestText(k, CourseName, {});
        setRequestText(k, SectionBox, {});
        setRequestText(k, SectionName, {});
    }
    // The grade's name after its box: emptying the box names grade 0 ("Faculty"). The boxes
    // take no key until a student is shown.
    leaveRecord(nullptr, {TXTStudent, TXTGRADE, LBLGRADE, TXTHR}, {TXTStudent, TXTGRADE, TXTHR});
    // Slots outside the week are skipped unless their edit exists, because setText would create a
    // hidden edit just to empty it.
    for (std::size_t i = 0; i < 120; ++i)
        if (TXTDP.m_onBoard[i] >= 0 || TXTDP.isMade(i))
            TXTDP.setText(i, {});
    Label9->hide();
}

// Serves manual entry, where a press on a row chooses its request. The letter, the board and the
// boxes made from it carry the number in their "request" property; for other objects it reads as 0
// and nothing is chosen. The event is handed on in either case, so a box still gets the press that
// puts the cursor in it.
bool FRMSTMA::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && m_manualEntry) {
        const int k = watched->property("request").toInt();
        // On a row's board only its labels and gaps are the board's: a press on a box goes on
        // to the box, which chooses the request itself.
        auto* row = qobject_cast<CellBoard*>(watched);
        bool onBox = false;
        if (row && k > 0) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            for (int part : {CourseBox, SectionBox})
                onBox = onBox || row->cellRect(part).contains(at);
        }
        if (k > 0 && !onBox)
            ChooseRequest(k);
    }
    return QepScreen::eventFilter(watched, event);
}

// The ID comes from m_section and the rest from the record passed in, so m_section has to be set
// to the same section before the call.
void FRMSTMA::showSectionInfo(const SectionRecord& s, bool withHeading) {
    QString info;
    if (withHeading)
        info = s.courseCode() + s.flag() + QStringLiteral("-c") + s.field(SectionRecord::CourseNumber) + QStringLiteral(" ID = ")
               + QString::number(m_section);
    else
        info = QStringLiteral("ID = ") + QString::number(m_section);
    info += QStringLiteral("\n# Scheduled = ") + shownField(s.field(SectionRecord::Scheduled))
            + QStringLiteral("\nPreferred # = ") + shownField(s.field(SectionRecord::PreferredSize))
            + QStringLiteral("\nMaximum # = ") + shownField(s.field(SectionRecord::MaximumSize));
    LBLCour->setText(info);
}

// First half of placing by hand: marks the row, lists the sections the request can take, and sets
// the button to the one action that fits. An unplaced request waits for ChooseSection; a placed
// one shows its section and offers to give it up. A row without a course is marked and nothing
// more.
void FRMSTMA::ChooseRequest(int k) {
    if (!m_manualEntry || k < 1 || k > StudentSchedule::kRequests)
        return;
    TXTSTUDS->hide();
    m_request = k;
    colourRows();
    const int c = toInt16(numericValue(requestText(k, CourseBox)));
    if (c == 0)
        return;
    const CourseSectionTable::Entry e = m_courses.value(c);
    m_firstSection = e.first;
    const SectionRecord first = readSection(e.first);
    // The first section names the course it belongs to. When that number is in range, the list is
    // built from that course's sections; otherwise, as with a course that has no section to read,
    // from the requested course itself.
    const int n = first.courseNumber() > 0 && first.courseNumber() <= CourseRecord::kMaxCourses ? first.courseNumber() : c;
    const CourseSectionTable::Entry own = m_courses.value(n);
    CMBCS->clear();
    CMBCS->addItem(QStringLiteral("Sections"));
    // The sections of a course have consecutive ids: a first section of 41 and a count of 3 list
    // 41, 42 and 43. A first section of 0 ends the loop at once. The id is kept with the entry, as
    // ChooseSection needs it and the text does not hold it.
    for (int id = own.first; id <= own.first + own.count - 1 && own.first > 0; ++id) {
        const SectionRecord s = readSection(id);
        CMBCS->addItem(s.courseCode() + u's' + s.sectionNumberText(), id);
    }
    CMBCS->setCurrentIndex(0);
    // The first three characters are the section and the fourth is the mark, so "   n" counts as
    // not placed here, while "  5e" is placed in section 5.
    if (m_buffer.assignment(k).left(3).trimmed().isEmpty()) {
        LBLCour->setText(QStringLiteral("\n   Selection section."));
        SSCSCHED->setText(tr("Schedule"));
        SSCSCHED->setEnabled(false);
        CMBCS->setEnabled(true);
        setRequestLocked(k, false);
        colourCells(kCyan);
        return;
    }
    m_section = toInt16(numericValue(requestText(k, SectionBox)));
    m_sectionBuffer = readSection(m_section);
    // The list position of the section, with the heading as entry 0: first section 41 and section
    // 43 give 43 - 41 + 1 = 3. A result outside the list leaves the heading chosen.
    const int entry = m_section - m_firstSection + 1;
    if (entry >= 0 && entry < CMBCS->count())
        CMBCS->setCurrentIndex(entry);
    showSectionInfo(m_sectionBuffer, true);
    SSCSCHED->setText(tr("Deschedule"));
    SSCSCHED->setEnabled(true);
    // The placement belongs to the course in the box, so neither the course nor the section can be
    // changed until the request is descheduled.
    setRequestLocked(k, true);
    CMBCS->setEnabled(false);
    const MeetingGrid meets = m_sectionBuffer.meetingGrid();
    colourCells(kCyan, &meets, QStringLiteral("black"));
}

// Second half of placing by hand: reads the section afresh, shows its meetings in red over the
// week so that clashes can be seen before placing, and lists who is in it. Nothing is written
// here.
void FRMSTMA::ChooseSection(int listIndex) {
    if (listIndex <= 0) {
        colourCells(kCyan);
        SSCSCHED->setEnabled(false);
    } else {
        m_section = CMBCS->itemData(listIndex).toInt();
        m_sectionBuffer = readSection(m_section);
        const MeetingGrid meets = m_sectionBuffer.meetingGrid();
        colourCells(kCyan, &meets, kRed);
        // A section can be looked at without a student or a request, but placing it needs both.
        SSCSCHED->setEnabled(m_current > 0 && m_request > 0);
    }
    showSectionInfo(m_sectionBuffer, false);
    QString roster = QStringLiteral("Scheduled: ") + m_sectionBuffer.field(SectionRecord::Roster);
    const QString overflow = m_sectionBuffer.field(SectionRecord::RosterOverflow);
    // The overflow is added when its first star stands at index 2 or later, that is with two
    // characters or more before it; a text with no star, or with one at the very start, is left
    // out.
    if (overflow.indexOf(u'*') >= 2)
        roster += overflow;
    TXTSTUDS->setPlainText(roster);
    TXTSTUDS->show();
}

// Places or removes the chosen request in the files at once, without waiting for Save. The file
// work and its questions are in PlaceRequestByHand and RemoveRequestByHand; this method collects
// what they need, and afterwards brings both copies of the record, the boxes and the button into
// line with the result.
void FRMSTMA::ScheduleRequestByHand() {
    // Nothing to act on before a student is opened and a request and section are chosen.
    if (m_current < 1 || m_request < 1 || m_section < 1 || m_isNew)
        return;
    TXTSTUDS->hide();
    const int k = m_request;
    ByHandRequest r;
    r.dataPath = qep().DataPath;
    r.year = m_year;
    r.shape = m_shape;
    r.student = m_current;
    r.request = k;
    r.sectionId = m_section;
    r.courseSectionCount = m_courses.value(m_sectionBuffer.courseNumber()).count;
    ByHandQuestions ask;
    ask.message = [](const QString& t) { prompts().message(t, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP")); };
    ask.input = [](const QString& t) { return prompts().input(t, QStringLiteral("QEP"), QStringLiteral(" ")); };
    // The button's caption holds the state, so code that changes whether the chosen request is
    // placed has to set the caption too, as ChooseRequest, clearChoice and the end of this method
    // do. Both sides go through tr(), so the comparison holds in a translation as well.
    const bool placing = SSCSCHED->text() == tr("Schedule");
    ByHandResult res;
    try {
        if (placing) {
            // The course comes from the box and not from m_buffer, so a number typed but not saved
            // yet is the one passed on.
            r.requestText = requestText(k, CourseBox);
            res = PlaceRequestByHand(r, ask);
        } else {
            res = RemoveRequestByHand(r, ask);
        }
    } catch (const QepError& e) {
        showErrorScreen(e);
        return;
    }
    // Without a write the boxes, the button and both copies of the record still agree with one
    // another, so they are left untouched.
    if (!res.written)
        return;
    // What the file now holds is what this screen read; typed changes stay in the boxes.
    m_buffer = res.student;
    // SaveStudentSchedule starts from m_asRead. Without these copies a later save would start from
    // the placements, the request and the grid as they were before this one.
    for (int q = 1; q <= StudentSchedule::kRequests; ++q)
        m_asRead.setAssignment(q, res.student.assignment(q));
    m_asRead.setRequest(k, res.student.request(k));
    m_asRead.setScheduleGrid(res.student.scheduleGrid());
    m_sectionBuffer = res.section;
    showUnscheduled(res.student);
    const QString g = res.student.scheduleGrid();
    const MeetingGrid meets = res.section.meetingGrid();
    // Just the slots where this section meets are refreshed; a slot left free empties its cell
    // instead of showing a blank.
    for (int i = 0; i < std::min(m_shape.slotCount(), 120); ++i)
        if (meets.meets(i + 1))
            TXTDP.setText(std::size_t(i), QString(g[i]) == u" " ? QString() : QString(g[i]));
    if (placing) {
        // Quietly, because the next statement writes the section's name with the mark, which
        // sectionBoxChanged would not know.
        setRequestTextQuietly(k, SectionBox, numberText(m_section).right(3));
        setRequestText(k, SectionName, QString(res.student.placementMark(k)) + u'-' + sectionName(m_section));
        // Red tells a request placed by hand on this screen from the blue that requestChanged
        // gives to one already placed.
        setRequestColour(k, CourseBox, QPalette::Text, Qt::red);
        SSCSCHED->setText(tr("Deschedule"));
        CMBCS->setEnabled(false);
        colourCells(kCyan, &meets, kRed);
        showSectionInfo(m_sectionBuffer, true);
    } else {
        setRequestTextQuietly(k, SectionBox, QStringLiteral("   "));
        setRequestText(k, SectionName, QStringLiteral("n"));
        setRequestColour(k, CourseBox, QPalette::Text, Qt::black);
        SSCSCHED->setText(tr("Schedule"));
        CMBCS->setEnabled(true);
        // Once the placement is gone, the course number may be changed again, as ChooseRequest
        // allows for an unplaced request.
        setRequestLocked(k, false);
        colourCells(kCyan);
    }
}

// Decides whether a student is worth stopping at. A course without a section is enough for both
// searching kinds; the "problem" kind also looks at the marks and at the flags of the sections.
// Empty requests do not count, so a student without requests is no target.
bool FRMSTMA::isTarget(const StudentSchedule& s) const {
    const bool problem = Opttype[2]->isChecked();
    for (int k = 1; k <= StudentSchedule::kRequests; ++k) {
        if (s.requestedCourse(k) == 0)
            continue;
        const int id = s.assignedSection(k);
        if (id == 0)
            return true;
        if (!problem)
            continue;
        const QChar mark = s.placementMark(k);
        if (mark == u' ' || mark == u'n' || mark == u'c')
            return true;
        // The section is looked up last because readSection opens the file for it; a mark that
        // already decides saves that work.
        const QChar flag = readSection(id).flag();
        if (flag == u'_' || flag == u'o' || flag == u'r' || flag == u'n')
            return true;
    }
    return false;
}

// Moves to another student from the panel beside the grid. With the first kind the target is
// simply the neighbour; with the others the file is searched in the chosen direction, and when
// nothing is found a message is shown and the student on view stays.
void FRMSTMA::FindTargetSchedule(bool next) {
    if (next)
        SSC2bk->setEnabled(true);
    const int b = toInt16(numericValue(TXTstnu->text()));
    int target = next ? b + 1 : b - 1;
    if (!Opttype[0]->isChecked()) {
        RecordFile f(manualFile(QStringLiteral("SCHEDULE.L"), m_year), StudentSchedule::kLength, RecordFile::Mode::ReadOnly);
        // The search starts at the neighbour; Next past the end starts again at 1.
        int start = next ? b + 1 : b - 1;
        // With 300 students, Next from 300 would start at 301 and starts at 1 instead. The search
        // runs once up to the last student and does not wrap round a second time.
        if (next && start > m_studentCount)
            start = 1;
        // Back from student 1 would start at 0, so student 1 is looked at again.
        if (!next && start < 1)
            start = 1;
        // 0 means nothing found yet; it also ends both loops as soon as a target is set, as no
        // student has that number.
        target = 0;
        if (next) {
            for (int n = start; n <= m_studentCount && target == 0; ++n)
                if (isTarget(StudentSchedule(f.read(n))))
                    target = n;
        } else {
            for (int n = start; n >= 1 && target == 0; --n)
                if (isTarget(StudentSchedule(f.read(n))))
                    target = n;
        }
        if (target == 0) {
            if (next) {
                prompts().message(QStringLiteral("No target schedules found from ") + numberText(start) + QStringLiteral(" to ")
                                      + numberText(m_studentCount),
                                  MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
            } else {
                prompts().message(QStringLiteral("No target schedules found from 1 to") + numberText(start), MsgButtons::Ok,
                                  MsgIcon::Information, QStringLiteral("QEP"));
                SSC2bk->setEnabled(false);
            }
            return;
        }
    }
    // Without a search, Back from student 1 gives 0 and is held at 1. A search that ends at
    // student 1 comes here too, since no student lies before that one.
    if (!next && target < 2) {
        target = 1;
        SSC2bk->setEnabled(false);
    }
    if (next && target > m_studentCount)
        target = m_studentCount;
    TXTstnu->setText(QString::number(target));
    ShowStudentSchedule();
}

// Saves what was typed, in two steps: the name, grade, homeroom and requests through
// saveStudentRequests, then the grid letters typed into cells in an update of their own. When both
// have succeeded the screen is emptied for the next student.
void FRMSTMA::SaveStudentSchedule() {
    if (m_current < 1)
        return;
    StudentSchedule edited = m_asRead;
    edited.setName(trimBlanks(TXTStudent->text()));
    edited.setGrade(trimBlanks(TXTGRADE->text()));
    edited.setHomeroom(TXTHR->text());
    for (int k = 1; k <= StudentSchedule::kRequests; ++k) {
        edited.setRequest(k, requestText(k, CourseBox));
        // A record that still has a section while the box shows none is given a blank assignment,
        // so that the file follows the screen.
        if (toInt16(numericValue(requestText(k, SectionBox))) == 0 && edited.assignedSection(k) != 0)
            edited.setAssignment(k, Assignment());
    }
    // Checked before anything is written and before Save is turned off, so the user can correct
    // the number and save again with the other changes still in the boxes.
    const QList<int> twice = repeatedRequests(edited);
    if (!twice.isEmpty()) {
        prompts().message(QStringLiteral("Course ") + QString::number(twice.first())
                              + QStringLiteral(" is requested more than once.  Change one of the requests before saving."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    // The grid letters typed into cells; an emptied cell keeps the stored letter.
    QString grid = m_asRead.scheduleGrid();
    // Collects the indices of the cells whose letter differs from the record as read, so that the
    // grid update further down touches those slots and no others.
    QList<int> typed;
    for (int i = 0; i < std::min(m_shape.slotCount(), 120); ++i) {
        const QString t = TXTDP.text(std::size_t(i));
        if (!t.isEmpty() && t[0] != grid[i]) {
            grid[i] = storedCapital(t[0]);
            typed << i;
        }
    }
    edited.setScheduleGrid(grid);
    CountSave();
    TXTSTUDS->hide();
    sscsave->setEnabled(false);
    // Begins as the number on view; the save then reports the number it used, which the grid
    // update and the student list need.
    int saved = m_current;
    try {
        const RequestSaveResult r = saveStudentRequests(qep().DataPath, m_year, m_current, m_asRead, edited, m_isNew);
        saved = r.student;
        if (!typed.isEmpty() && !m_isNew) {
            RecordFile f(manualFile(QStringLiteral("SCHEDULE.L"), m_year), StudentSchedule::kLength);
            // Starts from the record that the update hands over, not from m_asRead, so slots the
            // user did not type in keep what that record holds, including what the save just
            // before put there.
            updateRecordLocked(f, saved, [&](QByteArray& raw) {
                StudentSchedule s(raw);
                QString g = s.scheduleGrid();
                for (const int i : typed)
                    g[i] = grid[i];
                s.setScheduleGrid(g);
                raw = s.raw();
                return true;
            });
        }
    } catch (const QepError& e) {
        showErrorScreen(e);
        // After an error the boxes still hold the user's changes, so Save is turned on again for
        // another attempt.
        sscsave->setEnabled(true);
        return;
    }
    if (m_isNew) {
        // The new student joins the list under the number it was saved to.
        m_studentCount = std::max(m_studentCount, saved);
        // Skips the heading and walks to the first name that does not sort below the new one,
        // which keeps the list in order; a new student comes before others of the same name. The
        // saved number goes along as the entry's data.
        int at = 1;
        while (at < CMBS->count() && CMBS->itemText(at) < edited.name().trimmed())
            ++at;
        CMBS->insertItem(at, edited.name().trimmed(), saved);
        LBLMS->setText(QStringLiteral("max=") + QString::number(m_studentCount));
        m_isNew = false;
        m_current = saved;
        lblstn->setText(QString::number(saved));
    }
    const int n = toInt16(numericValue(lblstn->text()));
    enableSteps(n);
    SSCSN->setEnabled(toInt16(numericValue(TXTstnu->text())) > 0);
    SSC2ed->setEnabled(true);
    clearChoice();
    clearStudent();
    for (int i = 0; i < std::min(m_shape.slotCount(), 120); ++i)
        TXTDP.setColours(std::size_t(i), QColor(kCyan), Qt::black);
}

// Prepares an empty record without writing anything. The number after the last student is
// provisional until the save reports the one it used, and m_isNew keeps ScheduleRequestByHand from
// acting until then.
void FRMSTMA::newStudent() {
    m_isNew = true;
    lblstn->setText(QString::number(m_studentCount + 1));
    m_current = m_studentCount + 1;
    m_asRead = StudentSchedule::newStudent();
    m_buffer = m_asRead;
    clearChoice();
    TXTStudent->setEnabled(true);
    TXTGRADE->setEnabled(true);
    TXTHR->setEnabled(true);
    TXTStudent->clear();
    TXTGRADE->clear();
    for (int k = 1; k <= StudentSchedule::kRequests; ++k)
        setRequestText(k, SectionBox, {});
    sscsave->setEnabled(true);
}

QString FRMSTMA::requestText(int k, RequestPart part) const { return m_requestRows[std::size_t(k)]->text(part); }

// Sets a part's text and makes sure its handler runs once when the text changed. A made box emits
// textChanged by itself, and labels have no handler.
void FRMSTMA::setRequestText(int k, RequestPart part, const QString& text) {
    CellBoard* row = m_requestRows[std::size_t(k)];
    if (row->madeWidget(part) || row->cellKind(part) == CellBoard::Kind::Label) {
        row->setText(part, text); // a made box says it changed itself
        return;
    }
    // A box that is still drawn has no signal, so the change is found by comparing the board's
    // text before and after, and the handler is called here. Writing "12" over "12" calls nothing,
    // just as textChanged would stay silent.
    const QString before = row->text(part);
    row->setText(part, text);
    if (row->text(part) == before)
        return;
    if (part == CourseBox)
        requestChanged(k);
    else if (part == SectionBox)
        sectionBoxChanged(k);
}

// For callers that set the dependent labels themselves. The blocker accepts a null pointer, so a
// part that has no widget yet needs no case of its own.
void FRMSTMA::setRequestTextQuietly(int k, RequestPart part, const QString& text) {
    CellBoard* row = m_requestRows[std::size_t(k)];
    const QSignalBlocker block(row->madeWidget(part));
    row->setText(part, text);
}

// Changes one role and keeps the others, so a new text colour does not undo the background the
// part already has.
void FRMSTMA::setRequestColour(int k, RequestPart part, QPalette::ColorRole role, const QColor& colour) {
    CellBoard* row = m_requestRows[std::size_t(k)];
    QPalette p = row->cellPalette(part);
    p.setColor(role, colour);
    row->setCellPalette(part, p);
}

// The flag is stored even when the box has no widget yet; the row's maker reads it when the widget
// is made.
void FRMSTMA::setRequestLocked(int k, bool locked) {
    m_requestLocked[std::size_t(k)] = locked;
    if (QWidget* box = m_requestRows[std::size_t(k)]->madeWidget(CourseBox))
        static_cast<QLineEdit*>(box)->setReadOnly(locked);
}

void FRMSTMA::exitScreen() { CloseFormToMenu(this); }

// When the user closes the window, that close is cancelled and exitScreen is called instead, so
// the window's own button and Exit both lead back to the menu. A close for another reason goes
// through.
void FRMSTMA::queryUnload(bool& cancel, int reason) {
    if (reason == ReasonUser) {
        cancel = true;
        exitScreen();
    }
}

} // namespace qm
