/*
 * Lets the user set the days and periods of the schedule week and the sound choice, which live in
 * items 22, 23 and 57 of the program state. Loading copies the items into the controls; saving
 * checks the typed shape, puts it into the state and then writes the ID file. If the write does
 * not complete, the old items are put back, so state and file keep the same shape.
 */
#include "scheduling/schedule_configuration_screen.h"
#include "platform/prompts.h"
#include "scheduling/data/schedule_shape.h"
#include "scheduling/scheduler_screen_parts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/id_file.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Accepts one to four digits after trimming, so signs and decimal points are refused and the
// conversion cannot overflow. " 12 " gives 12 and "007" gives 7, while "0" passes the digit test
// and fails at the end.
bool wholeAboveZero(const QString& t, int& value) {
    const QString v = t.trimmed();
    if (v.isEmpty() || v.size() > 4)
        return false;
    for (const QChar c : v)
        if (!c.isDigit())
            return false;
    value = v.toInt();
    return value > 0;
}
} // namespace

FRMSCSC::FRMSCSC(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMSCSC"));
    // Has the base screen ask about saving or quitting when the form is closed.
    setClosePrompt(ClosePrompt::AskSaveQuit);

    txtdays = new QLineEdit(this);
    txtdays->setObjectName(QStringLiteral("txtdays"));
    txtperiods = new QLineEdit(this);
    txtperiods->setObjectName(QStringLiteral("txtperiods"));
    for (QLineEdit* e : {txtdays, txtperiods}) {
        e->setFixedWidth(48);
        highlightWhenFocused(e);
    }
    auto* form = new QFormLayout;
    form->addRow(namedLabel(this, QStringLiteral("Number of Days in Schedule"), QStringLiteral("Label1")), txtdays);
    form->addRow(namedLabel(this, QStringLiteral("Number of Periods in Day"), QStringLiteral("Label2")), txtperiods);

    Option1 = new QRadioButton(QStringLiteral("&Sound"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("&No sound"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    // One of the two buttons is on from the start; load() then sets the stored choice.
    Option2->setChecked(true);
    auto* sound = new QHBoxLayout;
    sound->addWidget(Option1);
    sound->addWidget(Option2);
    sound->addStretch();

    lblwarn = namedLabel(this,
                         QStringLiteral("CAUTION: Once you enter the days and periods that sections meet, changing the days and/or "
                                        "periods below may create strange effects in your schedule.  If you do make changes, reedit "
                                        "your section meetings and reload the schedules."),
                         QStringLiteral("lblwarn"));
    lblwarn->setWordWrap(true);
    lblwarn->setStyleSheet(QStringLiteral("color: #a00000;"));

    sspcontrol = makeControlPanel(this);
    // The cast relies on makeControlPanel giving the panel a horizontal box layout; with another
    // layout type it would be invalid.
    auto* bar = static_cast<QHBoxLayout*>(sspcontrol->layout());
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    bar->addWidget(sscsave);
    bar->addWidget(sscquit);
    bar->addStretch();

    auto* main = new QVBoxLayout(this);
    main->addWidget(lblwarn);
    main->addLayout(form);
    main->addLayout(sound);
    main->addWidget(sspcontrol);

    connect(sscsave, &QPushButton::clicked, this, &FRMSCSC::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMSCSC::Quit);
    resize(460, 260);
}

// Both texts must be whole numbers above zero before a shape is built from them. The shape is then
// judged as a pair, since days and periods that are each within limits can still give too many
// periods in all.
bool FRMSCSC::acceptable(const QString& days, const QString& periods) {
    int d = 0, p = 0;
    return wholeAboveZero(days, d) && wholeAboveZero(periods, p) && ScheduleShape(d, p).isValid();
}

void FRMSCSC::load() {
    const ProgramState& g = qep();
    setWindowTitle(schedulerCaption(QStringLiteral("Set Schedule Configuration ")));
    // A longer value the file already holds is shown whole; typing stays within the limits.
    txtdays->setMaxLength(std::max<int>(1, int(g.item(22).size())));
    // The limits have to be set before the texts, because a line edit cuts its text to the maximum
    // length. A stored period value of three characters raises that limit to 3; a shorter one
    // leaves it at 2.
    txtperiods->setMaxLength(std::max<int>(2, int(g.item(23).size())));
    txtdays->setText(g.item(22));
    txtperiods->setText(g.item(23));
    (g.item(57) == u"Y" ? Option1 : Option2)->setChecked(true);
}

void FRMSCSC::Save() {
    // A refused shape changes nothing: the check comes before the save is counted and before any
    // item is set.
    if (!acceptable(txtdays->text(), txtperiods->text())) {
        prompts().message(QStringLiteral("The week of the schedule needs whole numbers: from 1 to %1 days of 1 to %2 periods each, "
                                         "and at most %3 periods in all.")
                              .arg(ScheduleShape::kMaxDays)
                              .arg(ScheduleShape::kMaxPeriods)
                              .arg(ScheduleShape::kMaxSlots),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        txtdays->setFocus();
        return;
    }
    CountSave();
    ProgramState& g = qep();
    // The old values are taken before the first change, as they are what a failed write has to
    // restore.
    const QString old22 = g.item(22), old23 = g.item(23), old57 = g.item(57);
    g.setItem(22, txtdays->text());
    g.setItem(23, txtperiods->text());
    // Loading tests only for "Y", so any other stored value selects the no-sound button.
    g.setItem(57, Option1->isChecked() ? QStringLiteral("Y") : QStringLiteral("F"));
    g.CurrentFileName = QStringLiteral("QEP.DAT");
    // The write function takes no arguments, so the new items must already be in the program state
    // when it runs. Every outcome other than Done counts as a failure here.
    if (runStep(1, [] { writeProgramIdFile(); }) != StepOutcome::Done) {
        // The file still holds the old shape; so must the program.
        g.setItem(22, old22);
        // All three items go back together, but the boxes keep what was typed and the screen stays
        // open, so the user can try again.
        g.setItem(23, old23);
        g.setItem(57, old57);
        return;
    }
    // Reached only after a completed write.
    Quit();
}

void FRMSCSC::Quit() { CloseFormToMenu(this); }

} // namespace qm
