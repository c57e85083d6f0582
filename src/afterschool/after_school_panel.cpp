/*
 * Draws the after-school options as coloured areas with buttons on top, and colours the areas by
 * which data files of the current year exist. The constructor lays everything out at a fixed size.
 * On opening, load() centres the panel, hides the main menu, sets the year codes and calls
 * chkcolor(). The option buttons share one path: openOption() records the option code in the
 * program state, shows the target screen and closes the panel once that screen is visible. The
 * flag m_leaving separates a close started by this code from the user's close box, so that the
 * main menu is brought back just when it is wanted.
 */
#include "afterschool/after_school_panel.h"
#include "afterschool/data/after_school_account.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "billing/data/billing_files.h"
#include "codelists/data/code_list_file.h"
#include "shell/dispatcher.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/panel_probe.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace qm {

namespace {
using panel_colours::Cyan;
using panel_colours::Green;
using panel_colours::Red;
using panel_colours::Yellow;

// An invalid back colour leaves the label without a fill of its own, which the plain notes use.
// With a valid one the text is set to black as well, so that it stays readable on the light fills
// whatever the desktop palette is. The label is returned so that the caller can still set its
// alignment or style.
QLabel* legendLabel(QWidget* parent, const char* name, const QString& text, const QColor& back, QRect at) {
    auto* l = namedLabel(parent, text, QLatin1String(name));
    l->setWordWrap(true);
    l->setMargin(3);
    l->setGeometry(at);
    if (back.isValid()) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
    }
    return l;
}
} // namespace

FRMASP::FRMASP(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMASP"));
    setWindowTitle(QStringLiteral("QEP - After School Program"));
    // The panel never restores a position, and saving one under the option code then running
    // would hand its size to the screen of that code.
    setRestoresPositionOnLoad(false);
    setKeepsPosition(false);
    setFixedSize(1010, 590);

    Shape.resize(13);
    // An invalid fill switches off the background painting, and shapeColor() later reads that same
    // switch to report that an area has no colour. The number n is both the index in Shape and
    // part of the object name, so the vector must already have been resized to hold it.
    auto shape = [this](int n, QRect at, const QColor& fill) {
        QFrame* f = makePanelArea(this, QStringLiteral("Shape%1").arg(n), fill);
        // Area 3 is only a frame around the utilities.
        f->setAutoFillBackground(fill.isValid());
        f->setGeometry(at);
        Shape[n] = f;
    };
    // Outer areas first, so the areas inside them lie on top.
    shape(1, {10, 10, 600, 60}, Red);
    shape(2, {10, 80, 600, 60}, Red);
    shape(4, {10, 150, 170, 60}, Red);
    shape(5, {10, 220, 170, 60}, Red);
    shape(12, {10, 290, 170, 60}, Red);
    shape(9, {190, 150, 190, 200}, Red);
    // Area 6 lies within area 9: it spans x 195 to 375 and y 280 to 340, inside 190 to 380 and 150
    // to 350. Qt puts later siblings on top, so creating 6 before 9 would hide it. The buttons are
    // created after the areas for the same reason, and so stay visible and clickable.
    shape(6, {195, 280, 180, 60}, Yellow);
    shape(11, {390, 150, 220, 200}, Red);
    shape(10, {395, 155, 210, 100}, Red);
    shape(8, {190, 360, 420, 210}, Red);
    shape(7, {195, 510, 410, 55}, Red);
    shape(3, {630, 150, 170, 210}, QColor());

    // The two codes after the caption are the option code and the screen to open. Several options
    // share a screen, such as FRMPRN3 for labels, master list and statistics, so the option code
    // is what tells them apart. The rectangles are in panel coordinates and must be kept within
    // their areas by hand, because the buttons are children of the panel and not of the area
    // frames.
    CMDASEC = optionButton("CMDASEC", QStringLiteral("Enter/Edit Calendar"), QStringLiteral("ASEC"), QStringLiteral("FRMATED"),
                           {30, 20, 200, 40});
    CMDASPD = optionButton("CMDASPD", QStringLiteral("Print Calendar"), QStringLiteral("ASPD"), QStringLiteral("FRMPRN1"),
                           {390, 20, 200, 40});
    CMDASEO = optionButton("CMDASEO", QStringLiteral("Enter/Edit Billing Codes"), QStringLiteral("ASEO"), QStringLiteral("FRMBLEC"),
                           {30, 90, 200, 40});
    CMDASPC = optionButton("CMDASPC", QStringLiteral("Print Payment Codes"), QStringLiteral("ASPC"), QStringLiteral("FRMPRN1"),
                           {390, 90, 200, 40});
    CMDASED = optionButton("CMDASED", QStringLiteral("Enter/Edit Districts"), QStringLiteral("EEED"), QStringLiteral("FRMQEPPA"),
                           {20, 230, 150, 40});
    CMDASEP = optionButton("CMDASEP", QStringLiteral("Enter/Edit Parishes"), QStringLiteral("EEEP"), QStringLiteral("FRMQEPPA"),
                           {20, 300, 150, 40});
    CMDASES = optionButton("CMDASES", QStringLiteral("Enter/Edit Student Data"), QStringLiteral("ASES"), QStringLiteral("FRMASED"),
                           {200, 165, 170, 40});
    CMDASEM = optionButton("CMDASEM", QStringLiteral("Enter/Edit Memo"), QStringLiteral("ASEM"), QStringLiteral("FRMBLEM"),
                           {205, 290, 160, 40});
    CMDASEA = optionButton("CMDASEA", QStringLiteral("Enter/Edit Attendance Data"), QStringLiteral("ASEA"),
                           QStringLiteral("FRMASEA"), {405, 160, 190, 40});
    CMDASPA = optionButton("CMDASPA", QStringLiteral("Print Attendance Data"), QStringLiteral("ASPA"), QStringLiteral("FRMPRN1"),
                           {405, 205, 190, 40});
    CMDASPS = optionButton("CMDASPS", QStringLiteral("Print Student Data"), QStringLiteral("ASPD"), QStringLiteral("FRMPRN7"),
                           {405, 295, 190, 40});
    CMDASEB = {optionButton("CMDASEB", QStringLiteral("Enter/Edit Student's Account"), QStringLiteral("ASEB"),
                            QStringLiteral("FRMASEB"), {196, 370, 204, 40})};
    // Starting from the button's own font changes the weight and keeps its family and size.
    QFont bold = CMDASEB[0]->font();
    bold.setBold(true);
    CMDASEB[0]->setFont(bold);
    CMDASPE = optionButton("CMDASPE", QStringLiteral("Print Entry Form"), QStringLiteral("ASPE"), QStringLiteral("FRMPRN10"),
                           {196, 415, 204, 40});
    CMDASPB = optionButton("CMDASPB", QStringLiteral("Print Bills"), QStringLiteral("ASPB"), QStringLiteral("FRMPRN10"),
                           {196, 460, 204, 40});
    CMDASPL = optionButton("CMDASPL", QStringLiteral("Print Labels"), QStringLiteral("ASPL"), QStringLiteral("FRMPRN3"),
                           {406, 370, 198, 40});
    CMDASPM = optionButton("CMDASPM", QStringLiteral("Print Master List"), QStringLiteral("ASPM"), QStringLiteral("FRMPRN3"),
                           {406, 415, 198, 40});
    CMDASPT = optionButton("CMDASPT", QStringLiteral("Print Statistics"), QStringLiteral("ASPT"), QStringLiteral("FRMPRN3"),
                           {406, 460, 198, 40});
    CMDASEY = optionButton("CMDASEY", QStringLiteral("Enter/Edit Payments"), QStringLiteral("ASEP"), QStringLiteral("FRMASEB"),
                           {205, 518, 190, 40});
    CMDASPP = optionButton("CMDASPP", QStringLiteral("Print Daily Payments"), QStringLiteral("ASPP"), QStringLiteral("FRMPRN3"),
                           {405, 518, 190, 40});
    legendLabel(this, "Label1", QStringLiteral("UTILITIES"), Yellow, {640, 160, 150, 26})->setAlignment(Qt::AlignCenter);
    CMDASBB = optionButton("CMDASBB", QStringLiteral("Backup Data"), QStringLiteral("ASBB"), QStringLiteral("FRMBLBB"),
                           {645, 200, 140, 50});
    // The doubled ampersand shows as one; a single one would be taken by Qt as the marker of a
    // shortcut key.
    CMDASCF = optionButton("CMDASCF", QStringLiteral("Clean File (Pack && Sort)"), QStringLiteral("ASCF"),
                           QStringLiteral("FRMASCF"), {645, 270, 140, 60});

    legendLabel(this, "lblShould", QStringLiteral("Should be created"), Cyan, {820, 10, 180, 28});
    legendLabel(this, "lblMust", QStringLiteral("Must be done first "), Cyan, {820, 46, 180, 28});
    legendLabel(this, "lblRed", QStringLiteral("You must first create file."), Red, {820, 90, 180, 40});
    legendLabel(this, "lblYellow", QStringLiteral("OK only if specific file created."), Yellow, {820, 140, 180, 40});
    legendLabel(this, "lblGreen", QStringLiteral("READY"), Green, {820, 190, 180, 28});
    legendLabel(this, "lblUtilities", QStringLiteral("UTILITIES"), Yellow, {820, 228, 180, 28});
    legendLabel(this, "Label3", QStringLiteral("Click Buttons to execute routine"), QColor(), {630, 380, 370, 24})
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    legendLabel(this, "Label2",
                QStringLiteral("As you create files, areas will turn green and you will be allowed to run items to the left."),
                QColor(), {630, 410, 370, 48});

    CMDRet = namedButton(this, QStringLiteral("CMDRet"), QStringLiteral("Return to Master Menu"));
    CMDRet->setGeometry(660, 500, 220, 50);
    connect(CMDRet, &QPushButton::clicked, this, &FRMASP::returnToMenu);
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    installLogo(Image1);
    Image1->move(920, 500);

    // A work area narrower than the panel (a laptop's, scaled up): the legend stands in two
    // columns above the utilities and the notes narrow, so the panel never scrolls sideways and
    // no part of the legend, which no key can reach, is cut off.
    if (roomOnScreen(this).width() < width()) {
        // The two legend columns run from x 625 to 735 and from 740 to 850, which is exactly the
        // narrowed width. The lowest legend box ends at y 144, just above the utilities frame that
        // starts at 150. The return button ends at x 785 and the logo moves to 792, so the two do
        // not touch. A change to one of these boxes has to respect the same gaps.
        const struct {
            const char* name;
            QRect at;
        } narrow[] = {{"lblShould", {625, 10, 110, 40}},  {"lblMust", {625, 55, 110, 40}},    {"lblRed", {625, 100, 110, 44}},
                      {"lblYellow", {740, 10, 110, 44}},  {"lblGreen", {740, 59, 110, 36}},   {"lblUtilities", {740, 100, 110, 36}},
                      {"Label3", {625, 380, 225, 24}},    {"Label2", {625, 405, 225, 66}},    {"CMDRet", {625, 500, 160, 50}}};
        // The widgets are found by object name among the panel's direct children, and a name that
        // matches nothing is passed over silently. Renaming a label above therefore needs the same
        // change in this table, or the label keeps its wide position beyond the new right edge.
        for (const auto& n : narrow)
            if (auto* w = findChild<QWidget*>(QLatin1String(n.name), Qt::FindDirectChildrenOnly))
                w->setGeometry(n.at);
        Image1->move(792, 500);
        setFixedSize(850, height());
    }
}

// The click handler captures the code, form and caption by value, because the arguments are
// temporaries of the constructor and are gone long before a click. With the panel as the context
// object, Qt drops the connection when the panel is destroyed.
QPushButton* FRMASP::optionButton(const char* name, const QString& caption, const QString& code, const QString& form, QRect at) {
    auto* b = namedButton(this, QLatin1String(name), caption);
    b->setGeometry(at);
    connect(b, &QPushButton::clicked, this, [this, code, form, caption] { openOption(code, form, caption); });
    return b;
}

// Gives an invalid colour for an area that does not exist, such as 0 or a number past the end, and
// for one without a fill, such as area 3. Shape.value() supplies the null pointer for numbers out
// of range, so no bounds check is needed here.
QColor FRMASP::shapeColor(int n) const {
    const QFrame* f = Shape.value(n);
    return f && f->autoFillBackground() ? areaColour(f) : QColor();
}

// The order matters. The menu's screen is read first, with the panel's own screen as the fallback
// when there is no menu, and the menu is hidden after the placing. The year codes are set before
// chkcolor(), which builds its file names from CurrentYearCode.
void FRMASP::load() {
    QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP"));
    // The panel keeps no position of its own: it opens whole, in the middle of the menu's
    // screen, rather than where a window manager would drop it.
    if (QScreen* s = menu ? menu->screen() : screen()) {
        const QRect area = s->availableGeometry();
        // Half of the outer frame's size is subtracted from the middle of the available area, so
        // that the window is centred together with its title bar and borders.
        const QSize outer = outerFrame(this).size();
        keepFrameOnScreen(this);
        placeFrameAt(this, area.center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
    if (menu)
        menu->hide();
    setModuleYearCodesFromMenu();
    chkcolor();
}

// Hands the shared colouring routine two tables: the files to look for, each under a short key,
// and the areas that depend on a key. The keys must match between the tables. The calendar,
// parishes, districts and roster come from DataPath, the codes and accounts from BillsPath. Areas
// 3 and 6 are in no rule and so keep the look the constructor gave them.
void FRMASP::chkcolor() {
    const ProgramState& s = qep();
    const QString yy = s.CurrentYearCode;
    const auto area = [this](std::initializer_list<int> ns) {
        QList<QWidget*> out;
        for (int n : ns)
            out << Shape[n];
        return out;
    };
    // The qm:: prefix is needed, since the member of the same name would otherwise hide the free
    // function. A rule that ends in Yellow replaces the usual ready colour: the roster file
    // governs area 9 in the usual colour, but area 10 in yellow.
    qm::chkcolor({{DayDateCalendar::afterSchoolFileName(s.DataPath, yy), QStringLiteral("calendar")},
                  {CodeListFile::fileName(s.DataPath, code_list_names::Parishes, yy), QStringLiteral("parishes")},
                  {CodeListFile::fileName(s.DataPath, code_list_names::Districts, yy), QStringLiteral("districts")},
                  {s.BillsPath + billing_files::AfterSchoolCodes + yy, QStringLiteral("codes")},
                  {AfterSchoolStudent::fileName(s.DataPath, yy), QStringLiteral("roster")},
                  {AfterSchoolAccount::fileName(s.BillsPath, yy), QStringLiteral("accounts")}},
                 {{{QStringLiteral("calendar")}, area({1})},
                  {{QStringLiteral("parishes")}, area({12})},
                  {{QStringLiteral("districts")}, area({5})},
                  {{QStringLiteral("codes")}, area({2, 4, 11})},
                  {{QStringLiteral("roster")}, area({9})},
                  {{QStringLiteral("roster")}, area({10}), Yellow},
                  {{QStringLiteral("accounts")}, area({8})},
                  {{QStringLiteral("accounts")}, area({7}), Yellow}});
}

// The option code is stored before the screen is shown, so it is already in place while that
// screen loads. If the screen does not open, the code stays set to the option that was tried. The
// guarded pointer is there because the panel itself could be destroyed while the other screen is
// being opened; it is tested before a member is touched.
void FRMASP::openOption(const QString& code, const QString& form, const QString& caption) {
    qep().OptionCode = code;
    QPointer<FRMASP> self(this);
    QWidget* shown = showOptionScreen(form, caption);
    // A screen that did not open (not built yet, or closed during its load) leaves the panel up.
    if (self && shown && shown->isVisible()) {
        // Set before closing, so that queryUnload() does not bring up the main menu over the
        // screen just opened.
        m_leaving = true;
        closeFromCode();
    }
}

// ReturnMenu is cleared before ShowReturnMenu() is called, as in queryUnload(). The flag goes up
// before the close, otherwise the menu could be asked for twice: once during the close and once
// here.
void FRMASP::returnToMenu() {
    qep().ReturnMenu = 0;
    m_leaving = true;
    closeFromCode();
    ShowReturnMenu();
}

// The close is not refused here, so cancel is left untouched. When the close comes from
// openOption() or returnToMenu(), m_leaving is already set and the menu is left to them.
void FRMASP::queryUnload(bool& cancel, int reason) {
    Q_UNUSED(cancel);
    // The close box is the way back to the main menu.
    if (reason == ReasonUser && !m_leaving) {
        qep().ReturnMenu = 0;
        ShowReturnMenu();
    }
}

} // namespace qm
