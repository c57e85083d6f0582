/*
 * Lays out the billing chart in fixed design units and scales it to the window. The constructor
 * builds the boxes, the line overlay, the step buttons and the legend in that order, handing each
 * to place(), which remembers its design rectangle and sets the scaled geometry. A resize runs the
 * remembered rectangles through place() again and passes the new factors to the overlay, which
 * draws its flow lines from the buttons' current positions. A click on a step button goes to
 * openStep() with an option code and a form name, while chkcolor() ties boxes and buttons to the
 * files of the earlier steps.
 */
#include "billing/billing_panel.h"
#include "billing/data/billing_files.h"
#include "billing/data/student_account.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/panel_probe.h"
#include "shell/widget_helpers.h"
#include "students/data/student_data_record.h"
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

namespace qm {

namespace {
// Design units: the rectangles passed to place() and the overlay's own coordinates are measured in
// this 1160 by 640 area.
constexpr int kPanelWidth = 1160;
constexpr int kPanelHeight = 640;

// The flow lines between the step buttons and the legend's two samples, drawn over the boxes.
class PanelLines : public QWidget {
public:
    struct Line {
        // A destroyed widget turns its pointer null, and paintEvent() then leaves the line out.
        QPointer<QWidget> from, to;
        bool thick;
    };
    // The overlay covers the whole design area, so without this attribute it would take the mouse
    // from whatever is stacked beneath it.
    explicit PanelLines(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    QVector<Line> lines;
    QVector<QPair<QRectF, bool>> samples; // design rectangles of the legend's line samples
    QVector<qreal> dashDotColumns;        // design x of the grey column lines
    QRectF arrow;                         // design rectangle of the dotted arrow
    // Copies of the panel's scale factors, refreshed by FRMBILL::resizeEvent(). If they lag
    // behind, the samples and column lines drift away from the scaled labels and boxes.
    qreal sx = 1, sy = 1;

protected:
    // Two kinds of coordinates meet here: flow lines use live widget geometry, which is already
    // scaled, while column lines, samples and arrow are design values and have to be multiplied by
    // sx and sy.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen grey(QColor(128, 128, 128), 2, Qt::DashDotLine);
        p.setPen(grey);
        for (qreal x : dashDotColumns)
            p.drawLine(QPointF(x * sx, 12 * sy), QPointF(x * sx, 470 * sy));
        for (const Line& l : lines) {
            if (!l.from || !l.to)
                continue;
            // Sibling geometry needs no mapping because the overlay starts at the canvas's own
            // corner. Sideways gaps are tried first: at design size CMDBLEC ends at x 229 and
            // CMDBLEI starts at 380, so the line joins (229, 59) to (380, 185). CMDBLEI and
            // CMDBLEP overlap in x, so theirs runs straight down from y 205 to 396.
            const QRect a = l.from->geometry(), b = l.to->geometry();
            QPointF pa = a.center(), pb = b.center();
            // From the edge of one button to the edge of the other.
            if (b.left() > a.right())
                pa.setX(a.right()), pb.setX(b.left());
            else if (b.right() < a.left())
                pa.setX(a.left()), pb.setX(b.right());
            else if (b.top() > a.bottom())
                pa.setY(a.bottom()), pb.setY(b.top());
            else
                pa.setY(a.top()), pb.setY(b.bottom());
            p.setPen(QPen(Qt::black, l.thick ? 5 : 1.5));
            p.drawLine(pa, pb);
        }
        // A sample is a line through the middle of its rectangle, in the same two widths as the
        // flow lines, so the two places have to change together.
        for (const auto& s : samples) {
            p.setPen(QPen(Qt::black, s.second ? 5 : 1.5));
            const QRectF r(s.first.x() * sx, s.first.y() * sy, s.first.width() * sx, s.first.height() * sy);
            p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        }
        // A null rectangle, the default, draws no arrow. The head is two strokes from the
        // right-hand tip, each 10 units back and 6 up or down.
        if (!arrow.isNull()) {
            const QRectF r(arrow.x() * sx, arrow.y() * sy, arrow.width() * sx, arrow.height() * sy);
            p.setPen(QPen(Qt::black, 2, Qt::DotLine));
            p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(QPointF(r.right(), r.center().y()), QPointF(r.right() - 10 * sx, r.center().y() - 6 * sy));
            p.drawLine(QPointF(r.right(), r.center().y()), QPointF(r.right() - 10 * sx, r.center().y() + 6 * sy));
        }
    }
};

} // namespace

FRMBILL::FRMBILL(QWidget* parent) : SubMenuPanel(parent) {
    setObjectName(QStringLiteral("FRMBILL"));
    setWindowTitle(QStringLiteral("Quillmere - BILLING"));
    // The panel never restores a position, and saving one under the option code then running
    // would hand its size to the screen of that code.
    setRestoresPositionOnLoad(false);
    setKeepsPosition(false);
    // Sized before anything is placed, because place() scales by the current width and height; at
    // the design size both factors are 1.
    resize(kPanelWidth, kPanelHeight);

    m_canvas = this;
    // Ten entries let a box be indexed by its own number, 1 to 9. The lambda below assigns
    // Shape[n] directly, so the vector must have its size first.
    Shape.resize(10);
    auto shape = [this](int n, QRect at, const QColor& fill) {
        Shape[n] = makePanelArea(m_canvas, QStringLiteral("Shape%1").arg(n), fill);
        place(Shape[n], at);
    };
    // The chart: set-up (two half-columns), data entry and printouts; rows from the top.
    shape(1, {10, 14, 810, 86}, panel_colours::Red);
    shape(2, {10, 112, 160, 150}, panel_colours::Red);
    shape(4, {180, 112, 170, 150}, panel_colours::Red);
    shape(7, {370, 112, 450, 150}, panel_colours::Red);
    shape(3, {10, 274, 160, 186}, panel_colours::Red);
    // Boxes 8 and 6 appear in none of the rules in chkcolor(), so the yellow given here is their
    // standing colour.
    shape(8, {180, 274, 170, 86}, panel_colours::Yellow);
    shape(5, {370, 274, 450, 86}, panel_colours::Red);
    shape(9, {180, 372, 640, 88}, panel_colours::Red);
    shape(6, {840, 112, 150, 250}, panel_colours::Yellow);

    // Created after the boxes and before the buttons: later siblings stack higher in Qt, so the
    // lines cross the boxes but stay under the buttons.
    auto* lines = new PanelLines(m_canvas);
    m_lines = lines;
    lines->setObjectName(QStringLiteral("flowLines"));
    // The first line runs in the gap between the boxes ending at x 350 and those starting at 370;
    // the second crosses the wide boxes between the data entry buttons, which end at 590, and the
    // printouts, which start at 615.
    lines->dashDotColumns = {360, 600};
    lines->arrow = QRectF(10, 470, 810, 16);
    place(lines, {0, 0, kPanelWidth, kPanelHeight});

    auto* utilities = namedLabel(m_canvas, QStringLiteral("UTILITIES"), QStringLiteral("Label1"));
    utilities->setAlignment(Qt::AlignCenter);
    utilities->setStyleSheet(QStringLiteral("font-weight: bold;"));
    place(utilities, {845, 120, 140, 24});

    // Set-up column.
    CMDBLEC = stepButton("CMDBLEC", QStringLiteral("Enter/Edit Billing Codes"), QStringLiteral("BLEC"), QStringLiteral("FRMBLEC"),
                         {30, 40, 200, 40});
    CMDEEEP = stepButton("CMDEEEP", QStringLiteral("Enter/Edit Parishes"), QStringLiteral("EEEP"), QStringLiteral("FRMQEPPA"),
                         {18, 166, 144, 40});
    CMDATES = stepButton("CMDATES", QStringLiteral("Enter/Edit Student Data"), QStringLiteral("EEED"), QStringLiteral("FRMEEED"),
                         {188, 166, 154, 40});
    // Shares the option code EEED with CMDATES; only the form name, FRMQEPPA here and FRMEEED
    // there, tells the two steps apart.
    CMDEEED = stepButton("CMDEEED", QStringLiteral("Enter/Edit Districts"), QStringLiteral("EEED"), QStringLiteral("FRMQEPPA"),
                         {18, 346, 144, 40});
    CMDBLEM = stepButton("CMDBLEM", QStringLiteral("Enter/Edit Memo for Bill"), QStringLiteral("BLEM"), QStringLiteral("FRMBLEM"),
                         {188, 296, 154, 40});
    // Data entry column.
    CMDBLEI = stepButton("CMDBLEI", QStringLiteral("Enter/Edit Student's Account"), QStringLiteral("BLEI"),
                         QStringLiteral("FRMBLEP"), {380, 166, 210, 40}, true);
    // Opens the same form as CMDBLEI, so here it is the option code, BLEP against BLEI, that
    // differs.
    CMDBLEP = stepButton("CMDBLEP", QStringLiteral("Enter/Edit Payments"), QStringLiteral("BLEP"), QStringLiteral("FRMBLEP"),
                         {380, 396, 210, 40}, true);
    // Printouts column.
    CMDBLPC = stepButton("CMDBLPC", QStringLiteral("Print Payment Codes"), QStringLiteral("BLPC"), QStringLiteral("FRMPRN1"),
                         {615, 40, 195, 40});
    CMDBLPL = stepButton("CMDBLPL", QStringLiteral("Print Labels"), QStringLiteral("BLPL"), QStringLiteral("FRMPRN3"),
                         {615, 118, 195, 38});
    CMDBLPM = stepButton("CMDBLPM", QStringLiteral("Print Master List"), QStringLiteral("BLPM"), QStringLiteral("FRMPRN3"),
                         {615, 166, 195, 38});
    CMDBLPS = stepButton("CMDBLPS", QStringLiteral("Print Statistics"), QStringLiteral("BLPS"), QStringLiteral("FRMPRN3"),
                         {615, 214, 195, 38});
    CMDBLPB = stepButton("CMDBLPB", QStringLiteral("Print Bills"), QStringLiteral("BLPB"), QStringLiteral("FRMPRN3"),
                         {615, 296, 195, 40}, true);
    CMDBLPD = stepButton("CMDBLPD", QStringLiteral("Print Daily Payments"), QStringLiteral("BLPD"), QStringLiteral("FRMPRN3"),
                         {615, 396, 195, 40});
    // Utilities.
    CMDBLBB = stepButton("CMDBLBB", QStringLiteral("Backup Billing Data"), QStringLiteral("BLBB"), QStringLiteral("FRMBLBB"),
                         {850, 170, 130, 50});
    CMDBLZA = stepButton("CMDBLZA", QStringLiteral("Zero Accounts"), QStringLiteral("BLZA"), QStringLiteral("FRMBLZA"),
                         {850, 250, 130, 50});

    // These eight are the buttons named in the rules of chkcolor(); they start disabled, and the
    // other steps are open from the beginning.
    for (QPushButton* b : {CMDBLPC, CMDBLEI, CMDBLEP, CMDBLPD, CMDBLPB, CMDBLPL, CMDBLPM, CMDBLPS})
        b->setEnabled(false);

    // Filled in only after the stepButton() calls, since the entries copy the button pointers. The
    // lines are drawing only: what opens a button is decided in chkcolor(), where for instance the
    // memo's line to CMDBLPB has no counterpart. A changed prerequisite has to be edited in both
    // places.
    lines->lines = {{CMDBLEC, CMDBLEI, true},  {CMDEEEP, CMDATES, true},  {CMDEEED, CMDATES, true},
                    {CMDBLEM, CMDBLPB, true},  {CMDBLEC, CMDBLPC, false}, {CMDATES, CMDBLEI, false},
                    {CMDBLEI, CMDBLPL, false}, {CMDBLEI, CMDBLPM, false}, {CMDBLEI, CMDBLPS, false},
                    {CMDBLEI, CMDBLPB, false}, {CMDBLEI, CMDBLEP, false}, {CMDBLEP, CMDBLPD, false}};

    // The legend.
    auto legend = [this](const char* name, const QString& text, const QColor& bg, QRect at) {
        auto* l = namedLabel(m_canvas, text, QLatin1String(name));
        // A plain label does not paint its palette's Window colour unless told to fill its
        // background.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, bg);
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        l->setWordWrap(true);
        l->setMargin(3);
        place(l, at);
    };
    legend("lblShould", QStringLiteral("Should be created"), panel_colours::Cyan, {1005, 16, 145, 28});
    legend("lblMust", QStringLiteral("Must be done first "), panel_colours::Cyan, {1005, 76, 145, 28});
    legend("lblRed", QStringLiteral("You must first create file."), panel_colours::Red, {1005, 140, 145, 44});
    legend("lblYellow", QStringLiteral("OK only if specific file created."), panel_colours::Yellow, {1005, 196, 145, 44});
    legend("lblGreen", QStringLiteral("READY"), panel_colours::Green, {1005, 252, 145, 28});
    // The samples are painted, not widgets, so they are positioned here by hand in the gaps below
    // lblShould (ending at y 44) and lblMust (ending at 104).
    lines->samples = {{QRectF(1015, 46, 125, 20), true}, {QRectF(1015, 106, 125, 20), false}};

    auto* note = namedLabel(m_canvas,
                            QStringLiteral("As you create files, areas will turn green and you will be allowed to run items to the left."),
                            QStringLiteral("Label2"));
    note->setWordWrap(true);
    place(note, {10, 500, 620, 40});
    auto* click = namedLabel(m_canvas, QStringLiteral("Click Buttons to execute routine"), QStringLiteral("Label3"));
    click->setStyleSheet(QStringLiteral("font-weight: bold;"));
    place(click, {10, 548, 400, 24});

    CMDRet = namedButton(m_canvas, QStringLiteral("CMDRet"), QStringLiteral("Return to Master Menu"));
    place(CMDRet, {680, 520, 220, 50});
    connect(CMDRet, &QPushButton::clicked, this, &FRMBILL::returnToMenu);

    Image1 = makeLogo(m_canvas, QStringLiteral("Image1"));
    installLogo(Image1);
    // The logo's present size becomes its design size, from which later resizes scale it.
    place(Image1, {940, 510, Image1->width(), Image1->height()});

    // A work area narrower than the chart (a laptop's, scaled up): the chart scrolls, and the
    // legend, which no key reaches, stands under the utilities, where the keys that bring the
    // utilities into view bring it too; the way back and the logo move left to make room.
    if (roomOnScreen(this).width() < kPanelWidth) {
        // The labels keep within the utilities box's width (848 to 982 inside 840 to 990) and
        // start at y 368, below its bottom edge at 362.
        const struct {
            const char* name;
            QRect at;
        } narrow[] = {{"lblShould", {848, 368, 134, 28}}, {"lblMust", {848, 414, 134, 28}}, {"lblRed", {848, 460, 134, 52}},
                      {"lblYellow", {848, 516, 134, 52}}, {"lblGreen", {848, 572, 134, 28}}};
        // The lookup relies on the object names given in legend(). Placing a label again replaces
        // its stored design rectangle, so later resizes keep the narrow arrangement.
        for (const auto& n : narrow)
            if (auto* l = findChild<QLabel*>(QLatin1String(n.name)))
                place(l, n.at);
        lines->samples = {{QRectF(858, 398, 114, 12), true}, {QRectF(858, 444, 114, 12), false}};
        // At x 430 the button clears Label3, which ends at 410, and at y 560 it clears Label2,
        // which ends at 540.
        place(CMDRet, {430, 560, 200, 40});
        place(Image1, {650, 540, Image1->width(), Image1->height()});
    }
}

// Makes one step of the chart: a named button, placed in design units, whose click opens the given
// form under the given option code.
QPushButton* FRMBILL::stepButton(const char* name, const QString& caption, const QString& code, const QString& form, QRect at,
                                 bool bold) {
    auto* b = namedButton(m_canvas, QLatin1String(name), caption);
    if (bold) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    place(b, at);
    // The strings are captured by value because the parameters refer to the constructor's
    // temporaries, which are gone long before a click.
    connect(b, &QPushButton::clicked, this, [this, code, form, caption] { openStep(code, form, caption); });
    return b;
}

// The chart grows with the window, and never shrinks below its design: in a smaller window it
// scrolls, its buttons' texts whole.
qreal FRMBILL::scaleX() const { return std::max<qreal>(1, qreal(width()) / kPanelWidth); }
// The axes scale separately: a window of 1160 by 960 gives 1 across and 1.5 down.
qreal FRMBILL::scaleY() const { return std::max<qreal>(1, qreal(height()) / kPanelHeight); }

// Takes design units, not pixels. In a window 1740 wide the factor is 1.5, so a design x of 380
// becomes 570 and a width of 210 becomes 315.
void FRMBILL::place(QWidget* w, QRect design) {
    m_design.insert(w, design);
    const qreal sx = scaleX(), sy = scaleY();
    w->setGeometry(qRound(design.x() * sx), qRound(design.y() * sy), qRound(design.width() * sx), qRound(design.height() * sy));
}

// Works from the stored design rectangles rather than the current geometry, so rounding does not
// build up over repeated resizes.
void FRMBILL::resizeEvent(QResizeEvent* e) {
    QepScreen::resizeEvent(e);
    // The chart keeps its proportions at any window size.
    for (auto it = m_design.constBegin(); it != m_design.constEnd(); ++it)
        place(it.key(), it.value());
    // Null until the constructor has made the overlay. The cast holds because only a PanelLines is
    // ever stored in m_lines.
    if (auto* lines = static_cast<PanelLines*>(m_lines)) {
        lines->sx = scaleX();
        lines->sy = scaleY();
        lines->update();
    }
}

// value() gives a null pointer for a number outside the vector instead of reading past its end.
QColor FRMBILL::shapeColor(int n) const { return areaColour(Shape.value(n)); }

// Hands the shared qm::chkcolor() two lists: files with a tag each, and rules naming the tags
// needed, the boxes, their colour and the buttons. The codes file alone serves box 1 and CMDBLPC;
// all four set-up files serve box 7 and CMDBLEI; the accounts file on top of them serves boxes 9
// and 5 with the payment and remaining print buttons. The qualified name is needed because this
// member hides the free function.
void FRMBILL::chkcolor() {
    const ProgramState& s = qep();
    const QString yy = s.CurrentYearCode;
    // The tags link the file list to the rules, so both take them from this one list; its order
    // matters because four[0] to four[3] are used by position.
    const QStringList four{QStringLiteral("codes"), QStringLiteral("parishes"), QStringLiteral("districts"),
                           QStringLiteral("students")};
    // The accounts live in the bills folder, where the accounts screen keeps them.
    qm::chkcolor({{s.BillsPath + billing_files::TuitionCodes + yy, four[0]},
                  {s.DataPath + QStringLiteral("PARISHES.L") + yy, four[1]},
                  {s.DataPath + QStringLiteral("DISTRICT.L") + yy, four[2]},
                  {StudentDataRecord::fileName(s.DataPath, yy), four[3]},
                  {StudentAccount::fileName(s.BillsPath, yy), QStringLiteral("accounts")}},
                 {{{four[0]}, {Shape[1]}, panel_colours::Green, {CMDBLPC}},
                  {{four[1]}, {Shape[2]}},
                  {{four[2]}, {Shape[3]}},
                  {{four[3]}, {Shape[4]}},
                  {four, {Shape[7]}, panel_colours::Green, {CMDBLEI}},
                  {four + QStringList{QStringLiteral("accounts")}, {Shape[9]}, panel_colours::Yellow, {CMDBLEP, CMDBLPD}},
                  {four + QStringList{QStringLiteral("accounts")},
                   {Shape[5]},
                   panel_colours::Green,
                   {CMDBLPB, CMDBLPL, CMDBLPM, CMDBLPS}}});
}

} // namespace qm
