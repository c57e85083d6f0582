/*
 * Builds a fixed 700 by 470 panel whose three columns of boxes form a flow chart, with the task
 * buttons laid over the boxes. The constructor places the widgets once and ties the buttons to the
 * screens they open. chkcolor then sets the box colours and the enabled buttons from the year's
 * files, and paintEvent draws the connecting lines from the boxes' own geometry. The constructor
 * has to make the boxes and buttons first, because the other two use their pointers without
 * testing them.
 */
#include "attendance/attendance_panel.h"
#include "shell/globals.h"
#include "shell/panel_probe.h"
#include "shell/widget_helpers.h"
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace qm {

namespace {
QFrame* makeBox(QWidget* parent, const char* name, const QRect& r) {
    QFrame* f = makePanelArea(parent, QLatin1String(name));
    f->setGeometry(r);
    return f;
}

// Without a valid colour the label keeps its parent's background. With one, auto fill has to be
// on, since a plain label does not paint its own background.
QLabel* legend(QWidget* parent, const QString& text, const QRect& r, const QColor& back = {}) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignCenter);
    if (back.isValid()) {
        l->setAutoFillBackground(true);
        setAreaColour(l, back);
    }
    return l;
}
} // namespace

FRMATT::FRMATT(QWidget* parent) : SubMenuPanel(parent) {
    setObjectName(QStringLiteral("FRMATT"));
    setWindowTitle(QStringLiteral("Quillmere - ATTENDANCE"));
    setFixedSize(700, 470);

    // Column 1: the files to create first.
    Shape2 = makeBox(this, "Shape2", QRect(20, 80, 170, 92));
    Shape3 = makeBox(this, "Shape3", QRect(20, 190, 170, 50));
    Shape4 = makeBox(this, "Shape4", QRect(20, 258, 170, 50));
    // Column 2: the student data, and the box below it.
    Shape6 = makeBox(this, "Shape6", QRect(240, 80, 170, 50));
    Shape5 = makeBox(this, "Shape5", QRect(240, 190, 170, 50));
    // Column 3: the day-to-day work.
    Shape1 = makeBox(this, "Shape1", QRect(460, 80, 220, 228));

    auto button = [this](const char* name, const char* caption, const QRect& r) {
        QPushButton* b = namedButton(this, QLatin1String(name), QLatin1String(caption));
        b->setGeometry(r);
        return b;
    };
    // The buttons are siblings of the boxes, not children, so their positions are in panel
    // coordinates. They are made after the boxes because later siblings stack above earlier ones;
    // made first, they would lie hidden beneath.
    CMDATED = button("CMDATED", "Enter/Edit  Calendar", QRect(30, 88, 150, 34));
    CMDATPD = button("CMDATPD", "Print Calendar", QRect(30, 130, 150, 34));
    CMDEEEP = button("CMDEEEP", "Enter/Edit Parishes", QRect(30, 198, 150, 34));
    CMDEEED = button("CMDEEED", "Enter/Edit Districts", QRect(30, 266, 150, 34));
    CMDATES = button("CMDATES", "Enter/Edit Student Data", QRect(250, 88, 150, 34));
    CMDPRPD = button("CMDPRPD", "Print Student Data", QRect(250, 198, 150, 34));
    CMDATEA = button("CMDATEA", "Enter/Edit Daily Attendance", QRect(470, 90, 200, 44));
    CMDATPA = button("CMDATPA", "Print Daily Attendance", QRect(470, 142, 200, 34));
    CMDATPC = button("CMDATPC", "Print Cumulative Data", QRect(470, 184, 200, 34));
    CMDATPL = button("CMDATPL", "Print Letters + Lists", QRect(470, 226, 200, 34));
    CMDRet = button("CMDRet", "Return to Master Menu", QRect(490, 400, 190, 40));
    // These are the same six buttons that chkcolor's rules name, one under the calendar alone and
    // five under all four files. They start disabled so that none can be pressed before the files
    // have been looked for.
    for (QPushButton* b : {CMDATPD, CMDATEA, CMDATPA, CMDATPC, CMDATPL, CMDPRPD})
        b->setEnabled(false);

    legend(this, QStringLiteral("Must be done first "), QRect(20, 20, 170, 44), panel_colours::Cyan);
    legend(this, QStringLiteral("Should be created"), QRect(240, 20, 170, 44), panel_colours::Cyan);
    legend(this, QStringLiteral("Click Buttons to execute routine"), QRect(460, 20, 220, 44));
    legend(this, QStringLiteral("You must first create file."), QRect(20, 330, 190, 36), panel_colours::Red);
    legend(this, QStringLiteral("READY"), QRect(220, 330, 90, 36), panel_colours::Green);
    legend(this, QStringLiteral("You must create these files before you can perform the tasks in columns 2 and 3."),
           QRect(20, 380, 390, 50));
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    Image1->move(350, 320);
    installLogo(Image1);

    // One form can serve several buttons: FRMPRN1 opens for ATPD, ATPA and ATPC, and FRMQEPPA for
    // EEEP and EEED. The first argument is what tells those uses apart, so it must stay in step
    // with the form.
    connect(CMDATED, &QPushButton::clicked, this, [this] { openStep(QStringLiteral("ATED"), QStringLiteral("FRMATED"), QStringLiteral("Enter/Edit Calendar")); });
    connect(CMDATPD, &QPushButton::clicked, this, [this] { openStep(QStringLiteral("ATPD"), QStringLiteral("FRMPRN1"), QStringLiteral("Print Calendar")); });
    connect(CMDEEEP, &QPushButton::clicked, this, [this] { openStep(QStringLiteral("EEEP"), QStringLiteral("FRMQEPPA"), QStringLiteral("Enter/Edit Parishes")); });
    connect(CMDEEED, &QPushButton::clicked, this, [this] { openStep(QStringLiteral("EEED"), QStringLiteral("FRMQEPPA"), QStringLiteral("Enter/Edit Districts")); });
    connect(CMDATES, &QPushButton::clicked, this, [this] { openStep(QStringLiteral("EEED"), QStringLiteral("FRMEEED"), QStringLiteral("Enter/Edit Student Data")); });
    connect(CMDATEA, &QPushButton::clicked, this, [this] { openStep(QStringLiteral("ATEA"), QStringLiteral("FRMATEA"), QStringLiteral("Enter/Edit Daily Attendance")); });
    connect(CMDATPA, &QPushButton::clicked, this, [this] { openStep(QStringLiteral("ATPA"), QStringLiteral("FRMPRN1"), QStringLiteral("Print Daily Attendance")); });
    connect(CMDATPC, &QPushButton::clicked, this, [this] { openStep(QStringLiteral("ATPC"), QStringLiteral("FRMPRN1"), QStringLiteral("Print Cumulative Data")); });
    connect(CMDATPL, &QPushButton::clicked, this, [this] { openStep(QStringLiteral("ATPL"), QStringLiteral("FRMPRN3"), QStringLiteral("Print Letters + Lists")); });
    connect(CMDPRPD, &QPushButton::clicked, this, [this] { openStep(QStringLiteral("PRPD"), QStringLiteral("FRMPRN7"), QStringLiteral("Print Student Data")); });
    connect(CMDRet, &QPushButton::clicked, this, &FRMATT::returnToMenu);
}

QColor FRMATT::boxColour(const QFrame* box) { return areaColour(box); }

// Each path is the data path, a base name and the year code joined with nothing between, so
// DataPath has to bring its own trailing separator. The rules refer to files by the short names
// given in the first list; a name spelled differently there would not match. The call is written
// qm::chkcolor because the plain name would find this member instead of the free function.
void FRMATT::chkcolor() {
    const ProgramState& s = qep();
    auto file = [&s](const char* base) { return s.DataPath + QLatin1String(base) + s.CurrentYearCode.str(); };
    // The day-to-day work needs all four: its box says so only when its buttons work.
    qm::chkcolor({{file("DAYDATE.L"), QStringLiteral("calendar")},
                  {file("PARISHES.L"), QStringLiteral("parishes")},
                  {file("DISTRICT.L"), QStringLiteral("districts")},
                  {file("SDF.L"), QStringLiteral("students")}},
                 {{{QStringLiteral("calendar")}, {Shape2}, panel_colours::Green, {CMDATPD}},
                  {{QStringLiteral("parishes")}, {Shape3}},
                  {{QStringLiteral("districts")}, {Shape4}},
                  {{QStringLiteral("students")}, {Shape6}},
                  {{QStringLiteral("calendar"), QStringLiteral("parishes"), QStringLiteral("districts"), QStringLiteral("students")},
                   {Shape5, Shape1},
                   panel_colours::Green,
                   {CMDATEA, CMDATPA, CMDATPC, CMDATPL, CMDPRPD}}});
    update();
}

void FRMATT::paintEvent(QPaintEvent* event) {
    QepScreen::paintEvent(event);
    // The flow chart's lines: the first column feeds the second, the second the third.
    QPainter p(this);
    p.setPen(QPen(Qt::black, 2));
    // Boxes of unequal height have different centres, so some lines slope. Shape2 runs from y 80
    // to 171 with its centre at 125, Shape6 from 80 to 129 with its centre at 104, and the line
    // between them climbs from 125 to 104. Shape3 and Shape5 share a centre at 214, so theirs is
    // level.
    const QPoint a = Shape2->geometry().center(), b = Shape6->geometry().center(), c = Shape5->geometry().center();
    p.drawLine(Shape2->geometry().right(), a.y(), Shape6->geometry().left(), b.y());
    p.drawLine(Shape3->geometry().right(), Shape3->geometry().center().y(), Shape5->geometry().left(), c.y());
    p.drawLine(Shape4->geometry().right(), Shape4->geometry().center().y(), Shape5->geometry().left(), c.y());
    // Shape6 and Shape5 have the same left edge and width, which makes this line vertical, from y
    // 129 down to y 190.
    p.drawLine(b.x(), Shape6->geometry().bottom(), c.x(), Shape5->geometry().top());
    // Shape1 is as tall as the whole chart, so both lines into it keep the height of the box they
    // leave, 104 here and 214 for the next. Using Shape1's own centre would bend them together.
    p.drawLine(Shape6->geometry().right(), b.y(), Shape1->geometry().left(), b.y());
    p.drawLine(Shape5->geometry().right(), c.y(), Shape1->geometry().left(), c.y());
}

} // namespace qm
