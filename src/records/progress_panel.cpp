/*
 * Lays out the launch panel for progress reports as two flow-chart columns, prerequisites on the
 * left and report options on the right, above a legend, a return button and a logo. Two local
 * tables drive the layout: each row yields a coloured box, a button and a note, and the button's
 * click handler carries the option code, screen name and caption. A click stores the code in the
 * shared program state and then asks for the screen; the panel closes only when that succeeds. The
 * return button takes its own path, which resets ReturnMenu before the menu is shown.
 */
#include "records/progress_panel.h"
#include "shell/dispatcher.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
const QColor kPanelReady(0, 192, 0);
const QColor kPanelFirst(224, 40, 40);
const QColor kPanelIfFile(240, 220, 0);

// One column of the flow chart: its boxes joined top to bottom by a line.
class ProgressPanelColumn : public QWidget {
public:
    using QWidget::QWidget;
    // Borrowed pointers in top-to-bottom order. Qt parentage owns the boxes; this list only tells
    // paintEvent which neighbours to join.
    QVector<QWidget*> boxes;

protected:
    // Box geometry is relative to this widget, so it can be used for drawing without conversion.
    // Starting at 1 means an empty or single-box column draws nothing; seven boxes give six lines.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(QColor(40, 40, 40), 2));
        for (int i = 1; i < boxes.size(); ++i) {
            const QRect a = boxes[i - 1]->geometry();
            const QRect b = boxes[i]->geometry();
            p.drawLine(a.center().x(), a.bottom(), b.center().x(), b.top());
        }
    }
};

// Adding the button to the frame's layout makes the frame its Qt parent, whatever parent it had
// before. The background fill must be on for the palette's Window colour to show.
QFrame* panelBox(QWidget* parent, const QColor& colour, QPushButton* button) {
    auto* box = new QFrame(parent);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, colour);
    box->setPalette(pal);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(6, 6, 6, 6);
    button->setMinimumWidth(220);
    l->addWidget(button);
    return box;
}

QWidget* legendLine(QWidget* parent, const QColor& colour, const QString& text) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* swatch = new QFrame(w);
    swatch->setFrameShape(QFrame::Box);
    swatch->setFixedSize(28, 16);
    swatch->setAutoFillBackground(true);
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, colour);
    swatch->setPalette(pal);
    l->addWidget(swatch);
    l->addWidget(new QLabel(text, w));
    l->addStretch();
    return w;
}
} // namespace

FRMSTPRO::FRMSTPRO(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMSTPRO"));
    setWindowTitle(QStringLiteral("Quillmere"));
    // The panel keeps no window position of its own.
    setRestoresPositionOnLoad(false);
    setKeepsPosition(false);

    // The button field is the address of the member to fill, so the tables can be written before
    // any button exists.
    struct Option {
        QPushButton** button;
        const char* name;
        const char* caption;
        const char* code;
        const char* form;
        QColor colour;
        const char* note;
    };
    const Option left[] = {
        {&CMDEEER, "CMDEEER", "Enter/Edit Student Roster", "EEER", "FRMEEER", kPanelFirst, "Must be done first "},
        {&CMDEEES, "CMDEEES", "Enter/Edit Student Data", "EEED", "FRMEEED", kPanelIfFile, ""},
        {&CMDEEEL, "CMDEEEL", "Enter/Edit Class Lists", "EEEL", "FRMEEEL", kPanelFirst, "Must be done first "},
        {&CMDEEEC, "CMDEEEC", "Enter/Edit Courses", "EEEC", "FRMEEEC", kPanelFirst, "Must be done first "},
        {&CMDEEEF, "CMDEEEF", "Enter/Edit Faculty", "EEEF", "FRMEEEF", kPanelIfFile, "Should be created"},
        {&CMDEEED, "CMDEEED", "Enter/Edit Districts", "EEED", "FRMQEPPA", kPanelIfFile, ""},
        {&CMDEEEP, "CMDEEEP", "Enter/Edit Parishes", "EEEP", "FRMQEPPA", kPanelIfFile, ""},
    };
    const Option right[] = {
        {&CMDSPEC, "CMDSPEC", "Enter/Edit Comments", "SPEC", "FRMSPEC1", kPanelIfFile, "Should be created"},
        {&CMDSPER, "CMDSPER", "Enter/Edit Reports", "SPER", "FRMSPER", kPanelReady, ""},
        {&CMDSPES, "CMDSPES", "Enter/Edit Single Student", "SPES", "FRMSPES", kPanelReady, ""},
        {&CMDSPPE, "CMDSPPE", "Print Entry Sheets", "SPPE", "FRMPRN1", kPanelReady, ""},
        {&CMDSPPC, "CMDSPPC", "Print Comments", "SPPC", "FRMPRN1", kPanelReady, ""},
        {&CMDSPPP, "CMDSPPP", "Print Progress Reports", "SPPP", "FRMPRN2", kPanelReady, ""},
    };

    auto* main = new QVBoxLayout(this);
    auto* areas = new QHBoxLayout;
    main->addLayout(areas, 1);
    auto buildArea = [&](const QString& heading, const Option* options, int count) {
        auto* column = new ProgressPanelColumn(this);
        auto* g = new QGridLayout(column);
        g->setVerticalSpacing(14);
        auto* head = new QLabel(heading, column);
        QFont bold = head->font();
        bold.setBold(true);
        head->setFont(bold);
        head->setAlignment(Qt::AlignCenter);
        g->addWidget(head, 0, 0, 1, 2);
        for (int i = 0; i < count; ++i) {
            const Option& o = options[i];
            auto* b = namedButton(column, QLatin1String(o.name), QLatin1String(o.caption));
            *o.button = b;
            QFrame* box = panelBox(column, o.colour, b);
            column->boxes << box;
            g->addWidget(box, 1 + i, 0);
            g->addWidget(new QLabel(QLatin1String(o.note), column), 1 + i, 1);
            const QString code = QLatin1String(o.code);
            const QString form = QLatin1String(o.form);
            const QString caption = QLatin1String(o.caption);
            // The strings are captured by copy because the option tables are local to the
            // constructor and are gone by the time a click arrives.
            connect(b, &QPushButton::clicked, this, [this, code, form, caption] { startOption(code, form, caption); });
        }
        // Spare height goes to the row below the last box: seven options use rows 1 to 7, so row 8
        // stretches and the boxes stay together.
        g->setRowStretch(1 + count, 1);
        areas->addWidget(column, 1);
    };
    buildArea(QStringLiteral("PREREQUISITE ITEMS FROM THE REPORT CARD MODULE"), left, int(std::size(left)));
    buildArea(QStringLiteral("STUDENT PROGRESS REPORTS"), right, int(std::size(right)));

    auto* bottom = new QHBoxLayout;
    auto* legend = new QVBoxLayout;
    legend->addWidget(legendLine(this, kPanelReady, QStringLiteral("READY")));
    legend->addWidget(legendLine(this, kPanelFirst, QStringLiteral("You must first create file.")));
    legend->addWidget(legendLine(this, kPanelIfFile, QStringLiteral("OK only if specific file created.")));
    bottom->addLayout(legend);
    bottom->addStretch();
    auto* ret = new QVBoxLayout;
    CMDRet = namedButton(this, QStringLiteral("CMDRet"), QStringLiteral("Return to Master Menu"));
    CMDRet->setMinimumWidth(220);
    ret->addWidget(CMDRet);
    auto* hint = new QLabel(QStringLiteral("Click Buttons to execute routine"), this);
    hint->setAlignment(Qt::AlignCenter);
    ret->addWidget(hint);
    bottom->addLayout(ret);
    bottom->addStretch();
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    installLogo(Image1);
    bottom->addWidget(Image1, 0, Qt::AlignBottom);
    main->addLayout(bottom);
    connect(CMDRet, &QPushButton::clicked, this, &FRMSTPRO::returnToMenu);
    resize(760, 520);
}

// The code is stored before the screen opens because options can share a screen: SPPE and SPPC
// both open FRMPRN1 and differ only in code and caption. When opening fails, the code stays set.
void FRMSTPRO::startOption(const QString& code, const QString& form, const QString& caption) {
    qep().OptionCode = code;
    // A screen that is not there (or closed during its load) leaves the panel where it is.
    if (showOptionScreen(form, caption))
        closeFromCode();
}

// ReturnMenu is cleared before ShowReturnMenu runs; left at 6, it would still stand for this panel
// rather than the master menu.
void FRMSTPRO::returnToMenu() {
    qep().ReturnMenu = 0;
    closeFromCode();
    ShowReturnMenu();
}

} // namespace qm
