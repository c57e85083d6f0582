/*
 * Brings an alumni backup back, either over the year's files or as import files, and passes the
 * third radio choice on to the merge. load fills the controls from the program state, and
 * choiceRule with driveRule keep only those that suit the current choice visible. start builds
 * m_restore and enables Continue; continueWithDisk then copies a folder in one go or takes one
 * volume per press, m_restore holding what was gathered in between. Whether Continue is enabled
 * decides if a press does anything, so a path that expects another press must enable it again.
 */
#include "alumni/alumni_restore_screen.h"
#include "alumni/alumni_widgets.h"
#include "alumni/data/alumni_backup.h"
#include "alumni/data/alumni_import_file.h"
#include "alumni/data/alumni_merge.h"
#include "alumni/data/alumni_restore.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "shell/destination_picker.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace qm {

namespace {
const QString kRestoreTitle = QStringLiteral("QEP");
} // namespace

FRMLURB::FRMLURB(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMLURB"));
    auto* root = new QGridLayout(this);
    PicStart = new QFrame(this);
    PicStart->setObjectName(QStringLiteral("PicStart"));
    PicStart->setFrameShape(QFrame::StyledPanel);
    auto* s = new QGridLayout(PicStart);
    Label4 = namedLabel(PicStart, QStringLiteral("Do you want to:"), QStringLiteral("Label4"));
    s->addWidget(Label4, 0, 0, 1, 3);
    for (int i = 0; i < 3; ++i) {
        // Index 0 restores, 1 merges and 2 imports. The other methods test these positions, so
        // they must not be renumbered to match the order on screen.
        Option1[std::size_t(i)] = new QRadioButton(PicStart);
        Option1[std::size_t(i)]->setObjectName(QStringLiteral("Option1"));
        Option1[std::size_t(i)]->setProperty("index", i);
        // clicked, unlike toggled, is not emitted by setChecked, so checking button 0 below does
        // not run choiceRule while the picker and the merge controls are still null. load makes
        // the first call.
        connect(Option1[std::size_t(i)], &QRadioButton::clicked, this, [this] { choiceRule(); });
    }
    // Listed as the screen shows them: restore, import, then merge.
    s->addWidget(Option1[0], 1, 0, 1, 3);
    s->addWidget(Option1[2], 2, 0, 1, 3);
    s->addWidget(Option1[1], 3, 0, 1, 3);
    Option1[0]->setChecked(true);
    picker = new DestinationPicker(PicStart, AlumniBackup::defaultFolder());
    picker->Drive1->setObjectName(QStringLiteral("Drive"));
    LBL1 = namedLabel(PicStart, QStringLiteral("Backup from Drive"), QStringLiteral("LBL1"));
    Label3 = namedLabel(PicStart, QStringLiteral("Path where backup is located"), QStringLiteral("Label3"));
    LBLSTEPS = namedLabel(PicStart, QStringLiteral("Select the drive and path from which you wish  to copy your alumni file then press Start"),
                          QStringLiteral("LBLSTEPS"));
    LBLSTEPS->setWordWrap(true);
    s->addWidget(LBL1, 4, 0);
    s->addWidget(picker->Drive1, 4, 1, 1, 2);
    s->addWidget(Label3, 5, 0);
    s->addWidget(picker->txtpath, 5, 1);
    s->addWidget(picker->cmdBrowse, 5, 2);
    s->addWidget(LBLSTEPS, 6, 0, 1, 3);

    piccont = new QFrame(this);
    piccont->setObjectName(QStringLiteral("piccont"));
    piccont->setFrameShape(QFrame::StyledPanel);
    auto* c = new QGridLayout(piccont);
    Label1 = namedLabel(piccont, QStringLiteral("Place disk"), QStringLiteral("Label1"));
    txtdisno = new QLineEdit(QStringLiteral("1"), piccont);
    txtdisno->setObjectName(QStringLiteral("txtdisno"));
    txtdisno->setMaximumWidth(60);
    Lbldrive = namedLabel(piccont, QStringLiteral("in drive A: (or enter a new disk number to change)  then press Continue to proceed."),
                          QStringLiteral("Lbldrive"));
    Lbldrive->setWordWrap(true);
    SSCommand1 = namedButton(piccont, QStringLiteral("SSCommand1"), QStringLiteral("&Continue"));
    lblpath = namedLabel(piccont, QString(), QStringLiteral("lblpath"));
    lblpath->setWordWrap(true);
    c->addWidget(Label1, 0, 0);
    c->addWidget(txtdisno, 0, 1);
    c->addWidget(Lbldrive, 1, 0, 1, 3);
    c->addWidget(SSCommand1, 2, 0);
    c->addWidget(lblpath, 3, 0, 1, 3);
    piccont->hide();
    SSCommand1->setEnabled(false);

    Gauge1 = namedGauge(this, QStringLiteral("Gauge1"));
    Gauge1->hide();
    cmdmmst = namedButton(this, QStringLiteral("cmdmmst"), QStringLiteral("&Start"));
    CMDMMTER = namedButton(this, QStringLiteral("CMDMMTER"), QStringLiteral("&Quit"));
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    installLogo(Image1);
    // Has to run before the layout lines that follow: they place PicInd, ChkAutofix, TXTMERGE and
    // CmdKeep, which nothing above creates and which begin as null pointers.
    buildMerge();
    root->addWidget(PicStart, 0, 0, 1, 3);
    root->addWidget(PicInd, 1, 0, 1, 3);
    root->addWidget(ChkAutofix, 2, 0, 1, 3);
    root->addWidget(piccont, 3, 0, 1, 3);
    root->addWidget(Gauge1, 4, 0, 1, 3);
    root->setRowStretch(5, 1); // the panels keep to the top
    root->addWidget(cmdmmst, 6, 0);
    root->addWidget(CMDMMTER, 6, 1, Qt::AlignLeft);
    root->addWidget(Image1, 6, 2, Qt::AlignRight);
    root->addWidget(TXTMERGE, 0, 3, 6, 2);
    root->addWidget(CmdKeep[0], 6, 3);
    root->addWidget(CmdKeep[1], 6, 4);
    root->setColumnStretch(3, 1);
    root->setColumnStretch(4, 1);
    resize(1100, 520);

    connect(picker, &DestinationPicker::changed, this, [this] { driveRule(); });
    connect(cmdmmst, &QPushButton::clicked, this, [this] { start(); });
    connect(CMDMMTER, &QPushButton::clicked, this, [this] { quit(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { continueWithDisk(); });
}

FRMLURB::~FRMLURB() = default;

void FRMLURB::load() {
    ProgramState& s = qep();
    m_year = s.AlumniYearCode.str();
    if (s.OptionCode == u"LURB") {
        setWindowTitle(QStringLiteral("QEP - Alumni - Restore Backup / Merge, Import Routine'") + m_year);
        Option1[0]->setText(QStringLiteral("Restore backup as Alumni.L") + m_year);
        Option1[2]->setText(QStringLiteral("Import file to be merged with Alumni.L") + m_year);
        Option1[1]->setText(QStringLiteral("Merge imported file with Alumni.L") + m_year);
    }
    picker->fillVolumes();
    // The import is looked at, never made: without one the count is 0.
    const QString count = QString::number(AlumniImportFile::count(s.AlumniPath));
    Option1[1]->setEnabled(true);
    CmbAl->clear();
    CmbAl->addItem(QString());
    CmbAl->setEnabled(false);
    Lblmax->setText(count);
    TxtALEN->setText(count);
    choiceRule();
}

// Settles only the split between the merge controls and the backup source controls; which of the
// source controls apply is left to driveRule.
void FRMLURB::choiceRule() {
    const bool merging = Option1[1]->isChecked();
    PicInd->setVisible(merging);
    ChkAutofix->setVisible(merging);
    for (QWidget* w : std::initializer_list<QWidget*>{picker->Drive1, LBL1, LBLSTEPS, Label3, picker->txtpath, picker->cmdBrowse})
        w->setVisible(!merging);
    // The loop has just made all six source controls visible, including path controls that a
    // volume does not need, so driveRule must come after it to hide them again.
    if (!merging)
        driveRule();
}

// Chooses between a removable volume and a folder: a volume shows the disk number controls and
// hides the path, a folder does the reverse. The picker's changed signal leads here too, not only
// choiceRule.
void FRMLURB::driveRule() {
    // A change in the picker during the merge choice must not bring back the path controls that
    // choiceRule has hidden.
    if (Option1[1]->isChecked())
        return;
    const bool volume = picker->volumeChosen();
    Lbldrive->setText(QStringLiteral("in drive ") + picker->volumeName()
                      + QStringLiteral(" (or enter a new disk number to change) then press continue to proceed."));
    // These three sit in piccont, so while that panel is hidden the call only settles what will
    // show once start opens it.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, txtdisno, Lbldrive})
        w->setVisible(volume);
    Label3->setVisible(!volume);
    picker->txtpath->setVisible(!volume);
    picker->cmdBrowse->setVisible(!volume);
}

// Leads from the choice to the point where Continue can be pressed; no backup is copied here. For
// a merge it hands over to startMerge and leaves the restore panels alone.
void FRMLURB::start() {
    // The button is hidden once a restore has begun, so a repeated call stops here and cannot
    // replace m_restore halfway through a set.
    if (!cmdmmst->isVisible())
        return;
    if (Option1[1]->isChecked()) {
        startMerge();
        return;
    }
    const ProgramState& s = qep();
    const auto target = Option1[0]->isChecked() ? AlumniRestore::Target::Restore : AlumniRestore::Target::Import;
    m_restore = std::make_unique<AlumniRestore>(s.AlumniPath, m_year, target);
    piccont->show();
    PicStart->hide();
    cmdmmst->hide();
    Gauge1->show();
    // Any answer other than Yes, Cancel and No alike, returns before Continue is enabled, so
    // continueWithDisk refuses to copy over the file.
    if (m_restore->targetExists()) {
        const int answer = prompts().message(QDir::toNativeSeparators(m_restore->alumniTarget())
                                                 + QStringLiteral(" already exists.  Are you sure you want to overwrite it (YN)"),
                                             MsgButtons::YesNoCancel, MsgIcon::Question, kRestoreTitle, MsgCancel);
        if (answer != MsgYes)
            return;
    }
    SSCommand1->setEnabled(true);
    // Only volumes are gathered piece by piece and need a set to collect into; a folder is copied
    // by one fromFolder call.
    if (picker->volumeChosen()) {
        m_restore->beginSet();
        lblpath->setText(QStringLiteral("You will be using ") + picker->volumeRoot() + u'/' + QStringLiteral("ALUMNI.D"));
    } else {
        lblpath->setText(QStringLiteral("You will be using ") + QDir(picker->folder(s.StartFolder)).filePath(QStringLiteral("ALUMNI.BAK")));
    }
}

void FRMLURB::continueWithDisk() {
    if (!m_restore || !SSCommand1->isEnabled())
        return;
    // Disabled first so that a second press cannot enter while a prompt or the copying is under
    // way. After a finished restore it stays disabled; diskRestore enables it again when another
    // disk is to follow.
    SSCommand1->setEnabled(false);
    try {
        if (picker->volumeChosen())
            diskRestore();
        else
            folderRestore();
    } catch (const QepError& e) {
        // Nothing was replaced: the user may put things right and press Continue again.
        showErrorScreen(e);
        SSCommand1->setEnabled(true);
    }
}

void FRMLURB::folderRestore() {
    Gauge1->hide();
    m_restore->fromFolder(picker->folder(qep().StartFolder));
    lblpath->setText(QStringLiteral("Files copied."));
    prompts().message(QStringLiteral("Operation completed"), MsgButtons::Ok, MsgIcon::Information, kRestoreTitle);
}

// Handles one disk per press. m_restore keeps the disks added by earlier presses, and finishSet is
// reached only when the user has no more to add and none is reported missing.
void FRMLURB::diskRestore() {
    const QString root = picker->volumeRoot();
    // Keeps asking until the volume is ready or the user cancels. Cancelling enables Continue, so
    // the same disk can be tried later.
    while (!DestinationPicker::volumeReady(root)) {
        if (prompts().message(QStringLiteral("Drive ") + picker->volumeName() + QStringLiteral(" is not ready.\nCheck drive and press OK"),
                              MsgButtons::OkCancel, MsgIcon::Critical) != MsgOk) {
            SSCommand1->setEnabled(true);
            return;
        }
    }
    // Read before the question, because the question quotes the number, date and set size found on
    // the disk itself.
    const AlumniRestore::Disk disk = AlumniRestore::readDisk(root);
    const BackupDiskId& id = disk.id;
    const QString set = id.disksInSet == 1 ? QStringLiteral("is one disk") : QStringLiteral("are") + numberText(id.disksInSet) + QStringLiteral(" disks");
    if (prompts().message(QStringLiteral("Disk #") + numberText(id.diskNo) + QStringLiteral(" was created on ") + id.date
                              + QStringLiteral(".  There ") + set + QStringLiteral(" in this set.  Do you wish to continue?"),
                          MsgButtons::YesNo, MsgIcon::Question, kRestoreTitle)
        != MsgYes)
        return;
    m_restore->addDisk(disk);
    Gauge1->setValue(100);
    // Yes ends this press: the user changes the disk and presses Continue, which comes back to the
    // top of this method with the same m_restore.
    if (prompts().message(QStringLiteral("Do you wish to restore another disk?"), MsgButtons::YesNo, MsgIcon::Question, kRestoreTitle) == MsgYes) {
        SSCommand1->setEnabled(true);
        return;
    }
    // The set replaces the file whole, so a part of it would lose the records of the rest.
    if (const QList<int> missing = m_restore->missingDisks(); !missing.isEmpty()) {
        // With disks 2 and 4 missing the joined list is "2, 4", and the message begins "Disk 2, 4
        // of this set".
        QStringList numbers;
        for (int n : missing)
            numbers << QString::number(n);
        // arg is applied to the first piece alone, before the path is joined on, so a percent sign
        // and digit in a folder name cannot be taken for a placeholder.
        prompts().message(QStringLiteral("Disk %1 of this set has not been restored yet, and the set is restored only whole: ")
                                  .arg(numbers.join(QStringLiteral(", ")))
                              + QDir::toNativeSeparators(m_restore->alumniTarget())
                              + QStringLiteral(" has not been changed.\nPlace the disk and press Continue, or Quit to leave it as it is."),
                          MsgButtons::Ok, MsgIcon::Exclamation, kRestoreTitle);
        SSCommand1->setEnabled(true);
        return;
    }
    QString notes;
    if (prompts().message(QStringLiteral("Do you wish to restore the NOTES file?"), MsgButtons::YesNo, MsgIcon::Question, kRestoreTitle) == MsgYes) {
        prompts().message(QStringLiteral("Place last disk in drive."), MsgButtons::Ok, MsgIcon::Information, kRestoreTitle);
        notes = root;
    }
    // The set replaces the target only now that it is whole.
    m_restore->finishSet(notes);
    prompts().message(QStringLiteral("Operation completed"), MsgButtons::Ok, MsgIcon::Information, kRestoreTitle);
}

void FRMLURB::endWaitingMerge() {
    // Leaving while the merge waits ends it there: what was decided so far is saved.
    if (m_merge && m_merge->state() == AlumniMerge::State::Waiting) {
        m_merge->stop();
        saveMerge(false);
    }
}

void FRMLURB::quit() {
    endWaitingMerge();
    CloseFormToMenu(this);
}

// A close by the user is cancelled and sent through quit, so it ends in the menu just as the
// button does. Any other close saves a waiting merge here and then follows the base class.
void FRMLURB::queryUnload(bool& cancel, int reason) {
    if (reason == ReasonUser) {
        cancel = true;
        quit();
        return;
    }
    endWaitingMerge();
    QepScreen::queryUnload(cancel, reason);
}

} // namespace qm
