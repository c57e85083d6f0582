/*
 * Packs and sorts the files of one of two years, chosen by radio button. load() labels the buttons
 * from the program's year items, and PackAndSortAll() confirms the choice, stores the year in the
 * shared ProgramState and calls packAndSortYear() with hooks for progress and retry. The result
 * decides the way out: success goes on to the FRMEEEL screen, while other stops return to the menu
 * through stopToMenu(). Because the progress hook processes events, m_running holds off Quit and
 * the close box until the call returns.
 */
#include "utilities/pack_and_sort_screen.h"
#include "base/qep_error.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "utilities/data/pack_and_sort.h"
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
const char* const kWarning =
    "This routine will pack and sort your data.  It is irreversible.  Please backup your QEP files before you begin.  Once "
    "started, the program must be allowed to complete its work.  If you are currently using the scheduler, you must rebuild "
    "your schedule once this routine has completed its work.";

// The tool tip empties over the button panel.
class PanelTip : public QObject {
public:
    using QObject::QObject;
    // Only watches: the base class returns false, so the panel still receives the event.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove)
            clearToolTipLabel();
        return QObject::eventFilter(o, e);
    }
};
} // namespace

FRMUTPS::FRMUTPS(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMUTPS"));
    setWindowTitle(QStringLiteral("Quillmere"));
    auto* v = new QVBoxLayout(this);
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    auto* inner = new QVBoxLayout(Shape1);
    Label2 = namedLabel(Shape1, QStringLiteral("Select year"), QStringLiteral("Label2"));
    inner->addWidget(Label2);
    auto* years = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(Shape1);
        b->setObjectName(QStringLiteral("OPTYR%1").arg(i));
        OPTYR << b;
        years->addWidget(b);
    }
    years->addStretch();
    // Radio buttons with the same parent exclude each other, so one year is chosen from the start
    // and PackAndSortAll() needs to test only the first button.
    OPTYR[0]->setChecked(true);
    inner->addLayout(years);
    v->addWidget(Shape1);
    Label1 = namedLabel(this, QLatin1String(kWarning), QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    v->addWidget(Label1);
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    // The progress hook hands its value directly to setValue(), which ignores numbers outside the
    // range, so the maximum must match the last step that the packing reports.
    Gauge1->setRange(0, 14);
    Gauge1->setValue(0);
    v->addWidget(Gauge1);
    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::StyledPanel);
    // Without tracking, a widget gets mouse moves only while a button is held down, and the filter
    // would miss plain movement over the panel.
    sspcontrol->setMouseTracking(true);
    // The panel is the filter's parent and deletes it with itself.
    sspcontrol->installEventFilter(new PanelTip(sspcontrol));
    auto* buttons = new QHBoxLayout(sspcontrol);
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Begin"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    buttons->addWidget(sscsave);
    buttons->addWidget(sscquit);
    buttons->addStretch();
    buttons->addWidget(QEPPIX);
    v->addWidget(sspcontrol);
    connect(sscsave, &QPushButton::clicked, this, &FRMUTPS::PackAndSortAll);
    connect(sscquit, &QPushButton::clicked, this, [this] {
        if (!m_running)
            CloseFormToMenu(this);
    });
    resize(560, 300);
}

// The order must match PackAndSortAll(), which maps button 0 to item 3 and button 1 to item 4.
// Otherwise the caption would name a different year from the one packed.
void FRMUTPS::load() {
    const ProgramState& s = qep();
    setWindowTitle(QStringLiteral("QEP - Pack and Sort'") + s.ReportCardYearCode.str());
    OPTYR[0]->setText(QString::number(packYearCaption(s.item(3))));
    OPTYR[1]->setText(QString::number(packYearCaption(s.item(4))));
}

// An empty message goes to the menu without a box, for a caller that has already told the user.
void FRMUTPS::stopToMenu(const QString& message) {
    if (!message.isEmpty())
        prompts().message(message, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
    CloseFormToMenu(this);
}

void FRMUTPS::PackAndSortAll() {
    if (m_running || !sscsave->isEnabled())
        return;
    const int year = OPTYR[0]->isChecked() ? 0 : 1;
    // Irreversible: asked a second time, No the default.
    if (prompts().message(QStringLiteral("Pack and sort the files of %1 now?  Free student records are dropped and every "
                                         "student gets a new number.")
                              .arg(OPTYR[year]->text()),
                          MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP"), 1) != MsgYes)
        return;
    CountSave();
    // Disabled before the work starts, because the progress hook lets clicks through. They are not
    // enabled again, as every outcome leaves this screen.
    sscquit->setEnabled(false);
    sscsave->setEnabled(false);
    ProgramState& s = qep();
    // The year goes into the shared state as well as to the packing call, so it remains the
    // program's current year afterwards. For code 25 the current file name becomes STUDENT.L25.
    s.CurrentYearCode = s.item(year == 0 ? 3 : 4);
    const QString yy = s.CurrentYearCode.str();
    s.CurrentFileName = QStringLiteral("STUDENT.L") + yy;
    m_running = true;
    PackAndSortHooks hooks;
    hooks.progress = [this](int gauge) {
        Gauge1->setValue(gauge);
        QApplication::processEvents();
    };
    hooks.retry = [](const QepError& e) { return showErrorScreen(e) == VerdictRetry; };
    const PackAndSortResult r = packAndSortYear(s.DataPath, s.BillsPath, yy, hooks);
    // Must be cleared before the switch: queryUnload() cancels a close while it is set, and each
    // outcome ends by closing the screen.
    m_running = false;
    using Stop = PackAndSortResult::Stop;
    // Only a complete run leaves the switch by break; the other cases return, so the course
    // listings are not started after a stop.
    switch (r.stop) {
    case Stop::None:
        break;
    case Stop::NoRoster:
        return stopToMenu(QStringLiteral("The main Student file does not exist.  You must have a student roster to run this routine"));
    case Stop::StudentDataDiffers:
        return stopToMenu(QStringLiteral("Your STUDENT DATA file must first match your roster.  Run 'Report Card-Edit-Student "
                                         "Data' to add missing students."));
    case Stop::AccountsDiffer:
        return stopToMenu(QStringLiteral("Your STUDENT BILL file must first match your roster.  Run Finance-Edit Individual to add "
                                         "missing students."));
    case Stop::RosterTooLong:
        return stopToMenu(QStringLiteral("The roster holds %1 records; pack and sort handles at most 1000 records and keeps at "
                                         "most 999 students.  Nothing was changed.")
                              .arg(r.rosterCount));
    case Stop::DatabaseTooLong:
        prompts().message(QStringLiteral("ERROR in SDF") + r.databaseLetter, MsgButtons::Ok);
        // The message naming the database letter has just been shown, so the empty text avoids a
        // second box.
        return stopToMenu({});
    case Stop::Failed:
        return stopToMenu(r.failure);
    }
    prompts().message(QStringLiteral("Course listings will now be created!"), MsgButtons::Ok, MsgIcon::Information,
                      QStringLiteral("QEP"));
    ScreenRegistry::show(QStringLiteral("FRMEEEL"));
    // Closes without CloseFormToMenu(), since the user goes on to the screen just shown and not to
    // the menu.
    closeFromCode();
}

// A close refused during the run is not remembered, because PackAndSortAll() closes the screen
// itself when it ends.
void FRMUTPS::queryUnload(bool& cancel, int reason) {
    clearToolTipLabel();
    if (m_running) {
        cancel = true; // the run must be allowed to finish
        return;
    }
    // The close box acts as Quit.
    if (reason == ReasonUser)
        CloseFormToMenu(this);
}

} // namespace qm
