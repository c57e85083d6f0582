/*
 * Lays out the books menu as a chart of coloured areas, joining lines and buttons at fixed
 * coordinates, and opens a screen for each step button. The constructor builds it from back to
 * front, since a child widget created later lies over the earlier ones. The printing buttons start
 * disabled, and chkcolor ties them and the areas to the data files on which they depend. The lines
 * are drawn by a see-through child that calls back into drawChart, which takes most of its end
 * points from the buttons, so a moved button takes its line along.
 */
#include "books/books_panel.h"
#include "base/file_names.h"
#include "shell/globals.h"
#include "shell/panel_probe.h"
#include "shell/widget_helpers.h"
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <functional>

namespace qm {

namespace {
// The three columns: the lists, the student files, the printouts.
constexpr int kWidth = 960, kLeft = 24, kMiddle = 350, kRight = 676, kButtonWidth = 260, kButtonHeight = 34;
// The rows are 58 apart. With its margin of 7 above and below, a row's area is 48 high, which
// leaves a gap of 10 before the next one.
constexpr int kRowTop[3] = {64, 122, 180}; // lockers, book list, districts
constexpr int kLowerTop = 252, kLowerStep = 58;

QRect buttonAt(int column, int top) { return {column, top, kButtonWidth, kButtonHeight}; }
// Places count from 0. The first button has its top at 252 + 14 = 266 and the third at 266 + 2 *
// 58 = 382.
QRect lowerAt(int column, int place) { return buttonAt(column, kLowerTop + 14 + place * kLowerStep); }
// The area around one button.
QRect around(const QRect& b) { return b.adjusted(-8, -7, 8, 7); }

// The chart's lines, over the areas and under the buttons.
class ChartLines : public QWidget {
public:
    explicit ChartLines(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), m_paint(std::move(paint)) {
        // It covers the whole panel, so without this it would take the mouse events meant for what
        // lies under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        // The painter is valid only during this event, so the function must not keep the
        // reference.
        m_paint(p);
    }

private:
    std::function<void(QPainter&)> m_paint;
};
} // namespace

FRMBOOK::FRMBOOK(QWidget* parent) : SubMenuPanel(parent) {
    setObjectName(QStringLiteral("FRMBOOK"));
    setWindowTitle(QStringLiteral("Quillmere - BOOKS"));
    // Saved under a key of its own: under the option code a button has just set, its size
    // would become that screen's.
    setRestoresPositionOnLoad(false);
    setPositionKey(QStringLiteral("FRMBOOK"));
    // Everything below is placed by coordinates and no layout moves it, so the size must not
    // change.
    setFixedSize(kWidth, 580);

    // Thirteen entries let areas 1 to 12 be indexed by their own number; entry 0 stays unused.
    Shape.resize(13);
    auto area = [this](int n, const QRect& r) {
        Shape[n] = makePanelArea(this, QStringLiteral("Shape%1").arg(n));
        Shape[n]->setGeometry(r);
    };
    // The lower part first, so the areas of its steps lie over it.
    area(12, QRect(10, kLowerTop, kWidth - 20, 3 * kLowerStep + 16));
    // Row 0 gives area 1, with its top at 57, and so on to area 3. These strips run the full
    // width, behind the entry button and the printing button alike.
    for (int row = 0; row < 3; ++row)
        area(row + 1, QRect(10, kRowTop[row] - 7, kWidth - 20, kButtonHeight + 14));
    area(4, around(lowerAt(kLeft, 0)));
    area(8, around(lowerAt(kLeft, 1)));
    area(5, around(lowerAt(kMiddle, 0)));
    area(7, around(lowerAt(kMiddle, 1)));
    area(6, around(lowerAt(kMiddle, 2)));
    area(9, around(lowerAt(kRight, 0)));
    area(10, around(lowerAt(kRight, 1)));
    area(11, around(lowerAt(kRight, 2)));

    // The button pointers that drawChart reads are not set yet at this point. That does no harm,
    // because the function is only stored here and runs at the first paint, after the constructor
    // has ended.
    auto* lines = new ChartLines(this, [this](QPainter& p) { drawChart(p); });
    // The panel already has its fixed size, so one geometry covers it for good.
    lines->setGeometry(rect());

    // The buttons come after the lines so that they lie on top of them. The option code and the
    // form name given here are what a click passes on.
    CMDBKEL = stepButton("CMDBKEL", QStringLiteral("Enter/Edit Lockers"), QStringLiteral("BKEL"), QStringLiteral("FRMBKEL"),
                         buttonAt(kLeft, kRowTop[0]));
    CMDBKEB = stepButton("CMDBKEB", QStringLiteral("Enter/Edit Book List"), QStringLiteral("BKEB"), QStringLiteral("FRMBKEB"),
                         buttonAt(kLeft, kRowTop[1]));
    CMDBKED = stepButton("CMDBKED", QStringLiteral("Enter/Edit Districts"), QStringLiteral("EEED"), QStringLiteral("FRMQEPPA"),
                         buttonAt(kLeft, kRowTop[2]));
    CMDSCEC = stepButton("CMDSCEC", QStringLiteral("Enter/Edit Schedule Course list"), QStringLiteral("SCEC"),
                         QStringLiteral("FRMSCCOU"), lowerAt(kLeft, 0));
    CMDEEEC = stepButton("CMDEEEC", QStringLiteral("Enter/Edit Report Card Courses"), QStringLiteral("EEEC"),
                         QStringLiteral("FRMEEEC"), lowerAt(kLeft, 1));
    CMDSCAR = stepButton("CMDSCAR", QStringLiteral("(Schedules) Add Student Requests"), QStringLiteral("SCAR"),
                         QStringLiteral("FRMSCAR"), lowerAt(kMiddle, 0));
    CMDEEED = stepButton("CMDEEED", QStringLiteral("Enter/Edit Student Data"), QStringLiteral("EEED"), QStringLiteral("FRMEEED"),
                         lowerAt(kMiddle, 1));
    CMDEEER = stepButton("CMDEEER", QStringLiteral("Enter/Edit Student Names (Report Card)"), QStringLiteral("EEER"),
                         QStringLiteral("FRMEEER"), lowerAt(kMiddle, 2));
    CMDBKPL = stepButton("CMDBKPL", QStringLiteral("Print Lockers"), QStringLiteral("BKPL"), QStringLiteral("FRMPRN1"),
                         buttonAt(kRight, kRowTop[0]));
    CMDBKPB = stepButton("CMDBKPB", QStringLiteral("Print Book List"), QStringLiteral("BKPB"), QStringLiteral("FRMPRN1"),
                         buttonAt(kRight, kRowTop[1]));
    CMDBKPD = stepButton("CMDBKPD", QStringLiteral("Print Districts"), QStringLiteral("BKPD"), QStringLiteral("FRMPRN1"),
                         buttonAt(kRight, kRowTop[2]));
    CMDBKPN = stepButton("CMDBKPN", QStringLiteral("Print Student Names"), QStringLiteral("BKPN"), QStringLiteral("FRMPRN2"),
                         lowerAt(kRight, 0));
    // The doubled ampersand shows as a single one; alone it would mark the next character as a
    // shortcut.
    CMDPS = stepButton("CMDPS", QStringLiteral("Print Schedules && Book Requests"), QStringLiteral("BKPS"),
                       QStringLiteral("FRMPRN4"), lowerAt(kRight, 1));
    CMDBKPTPT = stepButton("CMDBKPTPT", QStringLiteral("Print District Book Summaries"), QStringLiteral("BKPT"),
                           QStringLiteral("FRMPRN4"), lowerAt(kRight, 2));
    // Only the printing buttons are held back, as they need files that exist. The entry buttons
    // stay usable from the start, since they lead to the screens where data is entered.
    for (QPushButton* b : {CMDBKPL, CMDBKPB, CMDBKPD, CMDBKPN, CMDPS, CMDBKPTPT})
        b->setEnabled(false);

    auto label = [this](const char* name, const QString& text, const QRect& r) {
        QLabel* l = namedLabel(this, text, QLatin1String(name));
        l->setWordWrap(true);
        l->setGeometry(r);
        return l;
    };
    QLabel* click = label("Label8", QStringLiteral("Click Buttons to execute routine"), QRect(kRight, 14, kButtonWidth, 34));
    click->setAlignment(Qt::AlignCenter);
    click->setStyleSheet(QStringLiteral("font-weight: bold;"));
    label("Label1", QStringLiteral("You can use schedules or report cards"), QRect(kMiddle, 14, kButtonWidth + 40, 34));
    label("Label2", QStringLiteral("As you create files, areas will turn green and you will be allowed to run items to the left."),
          QRect(10, 454, 560, 40));
    CMDRet = namedButton(this, QStringLiteral("CMDRet"), QStringLiteral("Return to Master Menu"));
    CMDRet->setGeometry(kRight, 510, kButtonWidth, 44);
    connect(CMDRet, &QPushButton::clicked, this, &FRMBOOK::returnToMenu);
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    installLogo(Image1);
    Image1->move(24, 500);
}

// The lambda copies the code, form and caption, because the parameters it was given are gone by
// the time of a click. The panel is its context object, so the connection ends with the panel.
QPushButton* FRMBOOK::stepButton(const char* name, const QString& caption, const QString& code, const QString& form, QRect at) {
    QPushButton* b = namedButton(this, QLatin1String(name), caption);
    b->setGeometry(at);
    connect(b, &QPushButton::clicked, this, [this, code, form, caption] { openStep(code, form, caption); });
    return b;
}

// Builds two tables for the shared check: files with a label each, and rules that name labels,
// areas and, for some, a colour and the buttons concerned. The labels are the only link between
// the two, so each is spelled once, in a variable used on both sides.
void FRMBOOK::chkcolor() {
    const ProgramState& s = qep();
    // The scheduling files go by the scheduling year and the others by the current one; the
    // student data is looked for under both.
    const QString yy = s.CurrentYearCode, sy = s.SchedulingYearCode;
    auto file = [&s](const char* base, const QString& year) { return DataFileName(s.DataPath, QLatin1String(base), year); };
    const QString lockers = QStringLiteral("lockers"), books = QStringLiteral("books"), districts = QStringLiteral("districts"),
                  courses = QStringLiteral("scheduler courses"), schedules = QStringLiteral("schedules"),
                  studentData = QStringLiteral("student data"), roster = QStringLiteral("roster"),
                  cardCourses = QStringLiteral("report card courses");
    // The student data of either year will do.
    qm::chkcolor({{file("LOCKERS.L", yy), lockers},
                  {file("BOOK.L", yy), books},
                  {file("DISTRICT.L", yy), districts},
                  {file("QEPCL.L", sy), courses},
                  {file("SCHEDULE.L", sy), schedules},
                  {file("SDF.L", sy), studentData},
                  {file("SDF.L", yy), studentData},
                  {file("STUDENT.L", yy), roster},
                  {file("COURSE.L", yy), cardCourses}},
                 {{{lockers}, {Shape[1]}, panel_colours::Green, {CMDBKPL}},
                  {{books}, {Shape[2]}, panel_colours::Green, {CMDBKPB}},
                  {{districts}, {Shape[3]}, panel_colours::Green, {CMDBKPD}},
                  {{courses}, {Shape[4]}},
                  {{schedules}, {Shape[5], Shape[9]}, panel_colours::Green, {CMDBKPN}},
                  {{studentData}, {Shape[7]}},
                  {{roster}, {Shape[6], Shape[9]}, panel_colours::Green, {CMDPS}},
                  {{cardCourses}, {Shape[8]}},
                  {{books, studentData}, {Shape[10]}, panel_colours::Green, {CMDPS}},
                  {{books, districts, studentData}, {Shape[11], Shape[12]}, panel_colours::Green, {CMDBKPTPT}}});
    // Queues a repaint for the next pass of the event loop; nothing is painted during the call.
    update();
}

void FRMBOOK::drawChart(QPainter& p) const {
    // Each list's entry button joined to its printout.
    for (const auto& [from, to] : {std::pair{CMDBKEL, CMDBKPL}, std::pair{CMDBKEB, CMDBKPB}, std::pair{CMDBKED, CMDBKPD}}) {
        // Both buttons of a pair stand in the same row, so one height serves both ends. For the
        // lockers the line runs from 283 to 676 across the middle column, which has no button in
        // the upper rows.
        const int y = from->geometry().center().y();
        p.drawLine(from->geometry().right(), y, to->geometry().left(), y);
    }
    // The left column set apart, the three rows set apart from the lower part.
    const int x = (kLeft + kButtonWidth + kMiddle) / 2;
    // Here x is (24 + 260 + 350) / 2 = 317, halfway between the left buttons and the middle ones,
    // and the line is as tall as area 12.
    p.drawLine(x, kLowerTop, x, kLowerTop + 3 * kLowerStep + 16);
    // Two pixels above the lower area, and as wide as the areas.
    p.drawLine(10, kLowerTop - 2, kWidth - 10, kLowerTop - 2);
    // The arrow along the bottom to the way back.
    const int y = CMDRet->geometry().center().y();
    // The tip stops 6 short of the button, at 670. The two strokes of the head go back 12 from
    // there, to 658, and 7 up and down.
    const int end = CMDRet->geometry().left() - 6;
    p.drawLine(140, y, end, y);
    p.drawLine(end, y, end - 12, y - 7);
    p.drawLine(end, y, end - 12, y + 7);
}

} // namespace qm
