/*
 * Lets the user choose kinds of files and a destination, has TotalBackupRun copy them, and reports
 * how the run ended. Choosing a preset or a destination sets the tick boxes; Begin checks that
 * something is ticked, and runBackup gathers the settings and starts the run. The run talks back
 * through Host, which reads the boxes, shows progress and asks the questions. Host also lets
 * window events through during the run, so Quit or the close box can arrive in the middle of it.
 * They then only set flags, which stop the run at its next pause, and runBackup closes the screen
 * once the run has returned.
 */
#include "utilities/total_backup_screen.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "shell/destination_picker.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/tool_tips.h"
#include "shell/widget_helpers.h"
#include "shell/readable_colours.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace qm {

namespace {
// The position is the category number. The tips, the boxes in CHKNO, the ticks of a preset and the
// numbers the run passes to Host::ticked use the same order, so an entry cannot be moved in one
// place alone.
const char* const kCategoryCaptions[kBackupCategories] = {
    "Alumni ( ALUM*.* )",         "Attendance ( \\ABS## )",     "Billing Payments (\\BILLS## )",
    "Document ( \\DOCS )",        "Current Year ( *.L## )",     "Next Year ( *.L## )",
    "Permanent Record ( \\S## )", "Program ( *.EXE )",          "Class Lists ( *.G## )",
    "Other ( *. )"};

// In the order of kCategoryCaptions; the constructor takes both with the same index.
const char* const kCategoryTips[kBackupCategories] = {
    "These are your alumni files.  They are very important.  You should back them up using the backup utility in the "
    "backup module.",
    "These are your attendance files.  Should be backed up often.\"",
    "These are your tuition billing files.  They are very important.  You should back them up using the backup "
    "utility in the finance module.",
    "These are your user created documents, distribution lists and distribution rules.  They should be backed up "
    "occasionally.",
    "These are you current school year data files.  They are the heart of your data. It is very important that you "
    "have a recent, accurate copy made.",
    "These are next year's data files.  They only exist if you are using the scheduling module or have begun working "
    "on next year data.",
    "These are your permanent record data files.  They only exist if you are using the permanent record module.",
    "These are the program and icon files used by QEP.  As long as you have a copy of the last update, you do not "
    "need to copy them.",
    "These are the class list files.  They can be recreated at any time by running option EL in the report card edit "
    "module.  There is no need to back them up.",
    "These are files that may be in your QEP folder but do not have extensions.  Probably no need to copy them."};

// Used only when files were copied and no ticked box came up empty; nothingFoundText words the
// other completed runs.
const char* const kDone = "Your QEP Files have been backed-up";

// The end of a run that copied every file it found, but found none of some ticked boxes: a
// box with nothing to copy leaves nothing behind, so the backup is whole, unless nothing at all
// was copied.
QString nothingFoundText(const TotalBackupResult& r) {
    // Joins the captions as a sentence would: A alone, A and B, or A, B and C. The last one is
    // taken off first so that \"and\" can stand before it.
    QStringList boxes;
    for (int c : r.nothingFound)
        boxes << QLatin1String(kCategoryCaptions[c]);
    const QString last = boxes.isEmpty() ? QString() : boxes.takeLast();
    const QString which = boxes.isEmpty() ? last : boxes.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    // With no empty boxes to name, only the bare statement is left, without a dangling \"for\".
    const QString none = which.isEmpty() ? QStringLiteral("no files were found") : QStringLiteral("no files were found for ") + which;
    // The promise about the count matches runBackup, which restarts it only when at least one file
    // was copied.
    if (r.copied.isEmpty())
        return QStringLiteral("Nothing was backed up: ") + none + QStringLiteral(".  The count of saves since the last backup is kept.");
    return QStringLiteral("The files found have been backed up, but ") + none + u'.';
}
} // namespace

// A negative count gives an empty text, which load takes as a sign to leave the label as it is. 1
// reads \"1 time\" and 3 reads \"3 times\".
QString saveCountCaption(int count) {
    if (count < 0)
        return {};
    if (count == 0)
        return QStringLiteral("You have not saved data since your last backup.");
    return QStringLiteral("You have saved data %1 %2 since your last backup.")
        .arg(numberText(count), count == 1 ? QStringLiteral("time") : QStringLiteral("times"));
}

// The run's questions answered by the screen's controls and message boxes.
class FRMUTBK::Host : public TotalBackupHost {
public:
    explicit Host(FRMUTBK* s) : m_s(s) {}
    // The box is read at the moment the run asks, not when it began. If the screen is gone, the
    // answer is no.
    bool ticked(int category) override { return m_s && m_s->CHKNO[size_t(category)]->isChecked(); }
    void progress(const QString& source, const QString& destination) override {
        if (m_s)
            m_s->lblfiles->setText(QDir::toNativeSeparators(source) + QStringLiteral(" >>> ") + QDir::toNativeSeparators(destination));
    }
    void gauge(int value) override {
        if (m_s)
            m_s->Gauge1->setValue(value);
    }
    // Lists the file at once, while the run goes on. runBackup later checks the list so as not to
    // enter it again.
    void inUse(const QString& source) override {
        if (m_s)
            m_s->listNotCopied(source);
    }
    bool askNewMedia(const QString& driveText) override {
        // A volume is named as the list shows it: a path keeps its letter case.
        return prompts().message(QStringLiteral("The Disk filled.  Please put a formatted disk in drive (") + driveText
                                     + QStringLiteral(") and press OK."),
                                 MsgButtons::OkCancel, MsgIcon::Information, QStringLiteral("QEP"))
               == MsgOk;
    }
    bool askNotReady(const QString& driveText) override {
        return prompts().message(QStringLiteral("Drive ") + driveText + QStringLiteral(" is not ready.  Check drive and press OK"),
                                 MsgButtons::OkCancel, MsgIcon::Critical, QString())
               == MsgOk;
    }
    void generalError(int number, int stage, const QString& description) override {
        prompts().message(QStringLiteral("Error=") + numberText(number) + QStringLiteral(" Line=") + numberText(stage)
                              + QStringLiteral("\r\n") + description,
                          MsgButtons::OkCancel, MsgIcon::Critical, QString());
    }
    // The run's pause: paints, clicks and close requests are handled here. The screen and m_quit
    // are tested after the events, not before, because those events may have deleted the screen or
    // asked it to quit. False tells the run to stop.
    bool events() override {
        QApplication::processEvents();
        return m_s && !m_s->m_quit;
    }

private:
    // Becomes null by itself if the screen is deleted while the run is still going, which is why
    // the methods that touch the screen test it first.
    QPointer<FRMUTBK> m_s;
};

FRMUTBK::FRMUTBK(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMUTBK"));
    setWindowTitle(QStringLiteral("Quillmere"));
    auto* g = new QGridLayout(this);

    FRAcheck = new QGroupBox(QStringLiteral("Copy checked types"), this);
    FRAcheck->setObjectName(QStringLiteral("FRAcheck"));
    auto* cg = new QGridLayout(FRAcheck);
    // The boxes stand in two columns of five: category 7 goes to row 2, column 1. They are
    // appended in category order, so CHKNO can be indexed by category.
    for (int i = 0; i < kBackupCategories; ++i) {
        auto* b = new QCheckBox(QLatin1String(kCategoryCaptions[i]), FRAcheck);
        b->setObjectName(QStringLiteral("CHKNO_%1").arg(i));
        attachToolTip(b, QLatin1String(kCategoryTips[i]));
        CHKNO.push_back(b);
        cg->addWidget(b, i % 5, i / 5);
    }
    FRACount = new QFrame(this);
    FRACount->setObjectName(QStringLiteral("FRACount"));
    FRACount->setFrameShape(QFrame::Box);
    // The card shares its grid cell with the boxes, so it needs a filled background to cover them.
    FRACount->setAutoFillBackground(true);
    auto* fl = new QVBoxLayout(FRACount);
    LBLCount = namedLabel(FRACount, QStringLiteral("BACKUP NOW"), QStringLiteral("LBLCount"));
    LBLCount->setStyleSheet(readableTextStyle(LBLCount, Qt::red) + QStringLiteral(" font-weight: bold; font-size: 14pt;"));
    LBLCount->setWordWrap(true);
    LBLCount->setAlignment(Qt::AlignCenter);
    attachToolTip(LBLCount, QStringLiteral("You should make a safety copy/backup of your data any time you have done so much "
                                           "entry that if you lost it, you would not like to have to reenter it."));
    fl->addWidget(LBLCount);

    Label1 = namedLabel(this, QStringLiteral("Type of backup:"), QStringLiteral("Label1"));
    auto* group = new QButtonGroup(this);
    // The order is that of BackupPreset: applyPreset turns the button's index straight into a
    // preset, and runBackup reads the buttons back the same way.
    const char* const types[] = {"&All", "&Recommended", "&Custom"};
    const char* const typeTips[] = {
        "This will duplicate ALL of your QEP files in your QEP file folder.  This should be done 1-2 times a year.  At "
        "the end of the school year, it would be a good idea to make an archival copy for long term storage.",
        "These are your most important files.", "Use this option to selectively pick the file types you wish to copy."};
    auto* types_ = new QHBoxLayout;
    types_->addWidget(Label1);
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QLatin1String(types[i]), this);
        r->setObjectName(QStringLiteral("OPTtype_%1").arg(i));
        attachToolTip(r, QLatin1String(typeTips[i]));
        group->addButton(r, i);
        OPTtype.push_back(r);
        types_->addWidget(r);
        // Only a click by the user gets here; the setChecked in applyPreset does not send clicked,
        // so the two do not call each other in a circle.
        connect(r, &QRadioButton::clicked, this, [this, i] { applyPreset(i); });
    }
    types_->addStretch();

    LBL1 = namedLabel(this, QStringLiteral("Backup to Drive:"), QStringLiteral("LBL1"));
    attachToolTip(LBL1, QStringLiteral("Although it is easier to backup to your harddrive, it is safer to backup to floppy.  "
                                       "If you use the floppy method, you will need several formated disks.  Once made, "
                                       "store them away from your computer.  Preferrably at another location."));
    m_picker = new DestinationPicker(this, QDir::homePath() + QStringLiteral("/QEPCOPY"));
    // These point to the picker's own widgets, so that the layout below can place them and
    // driveChange can hide the path controls.
    Drive1 = m_picker->Drive1;
    txtpath = m_picker->txtpath;
    cmdBrowse = m_picker->cmdBrowse;
    Label3 = namedLabel(this, QStringLiteral("Destination path"), QStringLiteral("Label3"));
    attachToolTip(Label3, QStringLiteral("This is the name of the folder where the copy of your files will be stored."));
    LBLSTEPS = namedLabel(this,
                          QStringLiteral("Select the drive and path to which you wish to copy the files you select then press Begin."),
                          QStringLiteral("LBLSTEPS"));
    LBLSTEPS->setWordWrap(true);
    Label2 = namedLabel(this, QStringLiteral("Place disk in drive then press Continue to proceed."), QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: white; background: #800000; padding: 4px;"));
    Label2->setWordWrap(true);
    Label2->hide();
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->hide();
    lblfiles = namedLabel(this, QString(), QStringLiteral("lblfiles"));
    lblfiles->setWordWrap(true);
    lblfiles->hide();
    lbldone = namedLabel(this, QLatin1String(kDone), QStringLiteral("lbldone"));
    lbldone->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lbldone->setWordWrap(true);
    lbldone->hide();
    PICSKIPPED = new QPlainTextEdit(this);
    PICSKIPPED->setObjectName(QStringLiteral("PICSKIPPED"));
    PICSKIPPED->setReadOnly(true);
    PICSKIPPED->setStyleSheet(QStringLiteral("background: #ffff80;"));
    PICSKIPPED->hide();
    sscsave = namedButton(this, QStringLiteral("sscsave"), QStringLiteral("&Begin"));
    sscquit = namedButton(this, QStringLiteral("sscquit"), QStringLiteral("&Quit"),
                          QStringLiteral("Clicking here will return you to the Master Menu."));
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    installLogo(Image1);

    g->addWidget(FRAcheck, 0, 0, 1, 3);
    // Goes into the same cells as FRAcheck. load raises it to the front, and the first press of
    // Begin takes it away.
    g->addWidget(FRACount, 0, 0, 1, 3);
    g->addLayout(types_, 1, 0, 1, 3);
    g->addWidget(LBL1, 2, 0);
    g->addWidget(Drive1, 2, 1, 1, 2);
    g->addWidget(Label3, 3, 0);
    g->addWidget(txtpath, 3, 1);
    g->addWidget(cmdBrowse, 3, 2);
    g->addWidget(LBLSTEPS, 4, 0, 1, 3);
    g->addWidget(Label2, 5, 0, 1, 3);
    g->addWidget(Gauge1, 6, 0, 1, 3);
    g->addWidget(lblfiles, 7, 0, 1, 3);
    g->addWidget(lbldone, 8, 0, 1, 3);
    g->addWidget(PICSKIPPED, 9, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sscsave);
    buttons->addWidget(sscquit);
    buttons->addStretch();
    buttons->addWidget(Image1);
    g->addLayout(buttons, 10, 0, 1, 3);
    g->setColumnStretch(1, 1);
    resize(640, 460);

    // A change of destination also resets the ticks, since driveChange applies a preset of its
    // own.
    connect(m_picker, &DestinationPicker::changed, this, [this] { driveChange(); });
    connect(sscsave, &QPushButton::clicked, this, &FRMUTBK::Begin);
    connect(sscquit, &QPushButton::clicked, this, &FRMUTBK::QuitScreen);
}

void FRMUTBK::addVolume(const QString& name, const QString& root) { m_picker->addVolume(name, root); }

// Prepares the screen for use. The volumes are filled first because driveChange asks the picker
// whether one is chosen.
void FRMUTBK::load() {
    ProgramState& s = qep();
    m_picker->fillVolumes();
    int count = -1;
    {
        // A stored text that is not a whole number counts as 0. A negative number passes through,
        // and the label then keeps the wording it was built with.
        bool ok = false;
        const int n = storedSaveCount().trimmed().toInt(&ok);
        count = ok ? n : 0;
    }
    if (const QString caption = saveCountCaption(count); !caption.isEmpty())
        LBLCount->setText(caption);
    // Taken once here and handed to the run later, so the run uses the year named in the window
    // title.
    BackupYearCode = s.CurrentYearCode;
    applyPreset(1);
    setWindowTitle(QStringLiteral("QEP - Total Backup '") + BackupYearCode);
    FRAcheck->setEnabled(false);
    // Has the last word on the preset and the ticks: Recommended for a folder, Custom with empty
    // boxes for a volume.
    driveChange();
    // Must come to the front, or the boxes in the same grid cells could cover the card.
    FRACount->raise();
}

// Checks the button, lets presetTicks work out the new ticks from the present ones, and writes
// them back to the boxes. The index has to be 0, 1 or 2, as it is used directly on the buttons and
// the colours.
void FRMUTBK::applyPreset(int index) {
    OPTtype[size_t(index)]->setChecked(true);
    BackupTicks t{};
    for (int i = 0; i < kBackupCategories; ++i)
        t[i] = CHKNO[size_t(i)]->isChecked();
    const ProgramState& s = qep();
    // -1 means the size was not looked up. Only the Recommended preset looks at the alumni file,
    // so All and Custom pass -1 on.
    qint64 alumniSize = -1;
    if (index == 1) {
        qep().CurrentFileName = QStringLiteral("Alumni.L") + s.IdItems[9];
        alumniSize = alumniFileSizeFor(s.AlumniPath, s.IdItems[9]);
    }
    t = presetTicks(BackupPreset(index), t, alumniSize);
    for (int i = 0; i < kBackupCategories; ++i)
        CHKNO[size_t(i)]->setChecked(t[i]);
    // By preset: grey for All, red for Recommended, green for Custom.
    static const char* const colours[] = {"rgb(128,128,128)", "rgb(255,0,0)", "rgb(0,192,0)"};
    FRAcheck->setStyleSheet(QStringLiteral("QGroupBox#FRAcheck, QGroupBox#FRAcheck QCheckBox { color: %1; }")
                                .arg(QLatin1String(colours[index])));
    // The ticks can be changed by hand only under Custom; the other two presets fix them.
    FRAcheck->setEnabled(index == 2);
}

// Fits the screen to the kind of destination. A volume is written to at its root, so the path
// controls disappear; a folder brings them back together with the Recommended ticks.
void FRMUTBK::driveChange() {
    if (m_picker->volumeChosen()) {
        LBLSTEPS->hide();
        Label2->setText(QStringLiteral("Place disk in drive ") + m_picker->volumeName() + QStringLiteral(" then press Begin to proceed."));
        Label2->show();
        Label3->hide();
        txtpath->hide();
        cmdBrowse->hide();
        // The preset comes first because it rewrites the ticks and opens the boxes to the user.
        // The loop then clears them, and Begin refuses to start until something is ticked.
        applyPreset(2);
        for (QCheckBox* b : CHKNO)
            b->setChecked(false);
    } else {
        applyPreset(1);
        LBLSTEPS->show();
        Label2->hide();
        Label3->show();
        txtpath->show();
        cmdBrowse->show();
    }
}

// Adds one path to the list of files left out, under a heading for files in use or, when gone is
// set, for files that vanished during the run.
void FRMUTBK::listNotCopied(const QString& source, bool gone) {
    // Each heading has its own flag, and the reference picks the right one, so a heading is
    // written once, before its first file.
    bool& shown = gone ? m_goneCautionShown : m_cautionShown;
    if (!shown) {
        shown = true;
        PICSKIPPED->show();
        // Sets the second heading apart from the files listed under the first.
        if (!PICSKIPPED->toPlainText().isEmpty())
            PICSKIPPED->appendPlainText(QString());
        if (gone) {
            PICSKIPPED->appendPlainText(QStringLiteral("CAUTION: The following file(s) were removed or renamed while"));
            PICSKIPPED->appendPlainText(QStringLiteral("         the backup ran and thus were not backed up."));
        } else {
            PICSKIPPED->appendPlainText(QStringLiteral("CAUTION: The following file(s) are in use by someone"));
            PICSKIPPED->appendPlainText(QStringLiteral("         and thus cannot be backed up at this time."));
        }
        PICSKIPPED->appendPlainText(QString());
    }
    PICSKIPPED->appendPlainText(QDir::toNativeSeparators(source));
}

// The first press only uncovers the tick boxes; the backup starts with a later one. A call during
// a run is ignored, since the run lets events through and must not be started inside itself.
void FRMUTBK::Begin() {
    if (m_running)
        return;
    if (FRACount->isVisible()) {
        FRACount->hide();
        return;
    }
    // With no box ticked there would be nothing to copy, so the user is told before any control
    // changes.
    if (std::none_of(CHKNO.cbegin(), CHKNO.cend(), [](const QCheckBox* b) { return b->isChecked(); })) {
        prompts().message(QStringLiteral("Nothing is chosen to back up: tick the kinds of files to copy, or choose All or "
                                         "Recommended."),
                          MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
        return;
    }
    runBackup();
}

// Starts the run and stays here until it returns, then shows the outcome and, if asked meanwhile,
// leaves the screen.
void FRMUTBK::runBackup() {
    const ProgramState& s = qep();
    Label2->hide();
    // Stays off after the run as well. Only a run that never started turns it on again, so one
    // screen does not make two backups.
    sscsave->setEnabled(false);
    LBLSTEPS->hide();
    Gauge1->setValue(0);
    Gauge1->show();
    sscquit->setEnabled(true);
    lblfiles->show();

    TotalBackupSetup setup;
    setup.dataPath = s.DataPath;
    setup.billsPath = s.BillsPath;
    setup.alumniPath = s.AlumniPath;
    setup.schoolYear1 = s.IdItems[3];
    setup.schoolYear2 = s.IdItems[4];
    setup.alumniYearCode = s.AlumniYearCode;
    setup.backupYearCode = BackupYearCode;
    setup.schoolCode = s.IdItems[2];
    setup.preset = OPTtype[0]->isChecked() ? BackupPreset::All : OPTtype[1]->isChecked() ? BackupPreset::Recommended : BackupPreset::Custom;
    setup.removableVolume = m_picker->volumeChosen();
    // The text is for messages and the destination for copying: a volume is named as the list
    // shows it but written to at its root, while a folder gives the same path for both.
    setup.driveText = m_picker->volumeChosen() ? m_picker->volumeName() : QDir::toNativeSeparators(m_picker->folder(s.StartFolder));
    setup.destination = setup.removableVolume ? m_picker->volumeRoot() : m_picker->folder(s.StartFolder);

    Host host(this);
    TotalBackupRun run(setup, host);
    // A copy step set on the screen takes the place of the run's own.
    if (m_copy)
        run.setCopyStep(m_copy);
    // Only a volume is checked for readiness. The lambda keeps its own copy of the root, so it
    // does not depend on setup staying unchanged.
    if (setup.removableVolume)
        run.setReadyCheck([root = setup.destination] { return DestinationPicker::volumeReady(root); });
    // The run handles window events, and one of them may delete the screen. This pointer then
    // turns null, and the return below avoids touching any member.
    QPointer<FRMUTBK> self(this);
    m_running = true;
    const TotalBackupResult r = run.run();
    if (!self)
        return;
    // Cleared before the outcome is handled, because queryUnload refuses to close the screen as
    // long as it is set.
    m_running = false;
    m_outcome = r.outcome;
    switch (r.outcome) {
    case BackupOutcome::NotStarted:
        // Nothing happened: the screen is as it was before Begin, for another destination.
        Gauge1->hide();
        lblfiles->hide();
        // Both hints were hidden at the start or by driveChange; the one that fits the destination
        // comes back, as driveChange would choose it.
        LBLSTEPS->setVisible(!m_picker->volumeChosen());
        Label2->setVisible(m_picker->volumeChosen());
        sscsave->setEnabled(true);
        prompts().message(QStringLiteral("The backup could not start: ") + r.failure, MsgButtons::Ok, MsgIcon::Exclamation,
                          QStringLiteral("QEP"));
        break;
    case BackupOutcome::Completed:
        lblfiles->hide();
        // Every file found was copied: the count of saves starts again. A run that copied
        // nothing at all has backed nothing up, and one that left a file behind (an incomplete,
        // aborted or stopped run) is not whole: both keep it.
        if (!r.copied.isEmpty())
            restartSaveCount();
        // Three endings: every ticked box had files and the plain message stands; some had none
        // and are named; or nothing was copied at all, which is shown in red.
        if (r.copied.isEmpty() || !r.nothingFound.isEmpty()) {
            lbldone->setText(nothingFoundText(r));
            if (r.copied.isEmpty())
                lbldone->setStyleSheet(QStringLiteral("font-weight: bold; color: #a00000;"));
        } else {
            lbldone->setText(QLatin1String(kDone));
        }
        lbldone->show();
        break;
    case BackupOutcome::Incomplete:
        lblfiles->hide();
        // Files in use were already listed through Host::inUse while the run went on. The rest are
        // added here, under the heading for vanished files when r.gone names them.
        for (const QString& f : r.notCopied)
            if (!PICSKIPPED->toPlainText().contains(QDir::toNativeSeparators(f)))
                listNotCopied(f, r.gone.contains(f));
        // One file reads \"1 file was not copied\", three read \"3 files were not copied\".
        lbldone->setText(QStringLiteral("The backup is not complete: %1 not copied (listed below).")
                             .arg(r.notCopied.size() == 1 ? QStringLiteral("1 file was") : QStringLiteral("%1 files were").arg(r.notCopied.size())));
        lbldone->setStyleSheet(QStringLiteral("font-weight: bold; color: #a00000;"));
        lbldone->show();
        break;
    case BackupOutcome::Aborted:
        lbldone->setText(QStringLiteral("Operation Aborted"));
        lbldone->show();
        lblfiles->hide();
        break;
    // Closes the screen here and returns, so that the m_quit check after the switch does not close
    // it a second time.
    case BackupOutcome::Left:
        qep().BackupDone = -1;
        CloseFormToMenu(this);
        return;
    // Shows no message of its own; where the user asked to leave, the check below closes the
    // screen.
    case BackupOutcome::Stopped:
        break;
    }
    // Carries out a leave that was asked for during the run, whichever outcome came first. The
    // Quit button sets m_leave as well, the close box does not, so BackupDone is set here only for
    // the button.
    if (m_quit) {
        if (m_leave)
            qep().BackupDone = -1;
        CloseFormToMenu(this);
    }
}

// With no run going, it leaves at once. During a run it only sets the flags: Host::events sees
// m_quit and stops the run, and runBackup does the closing.
void FRMUTBK::QuitScreen() {
    if (m_running) {
        // The run stops at its next pause and the screen leaves.
        m_quit = m_leave = true;
        return;
    }
    qep().BackupDone = -1;
    CloseFormToMenu(this);
}

// A close during a run is refused and remembered in m_quit, because the run still works with this
// screen's widgets; runBackup closes it afterwards. With no run going, a close by the user leads
// back to the menu.
void FRMUTBK::queryUnload(bool& cancel, int reason) {
    clearToolTipLabel();
    if (m_running) {
        cancel = true;
        m_quit = true;
        return;
    }
    if (reason == ReasonUser)
        CloseFormToMenu(this);
}

} // namespace qm
