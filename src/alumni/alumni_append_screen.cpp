/*
 * Leads the user through adding records of a chosen alumni file to the current one. Choosing a
 * folder lists its candidate files, choosing a file fixes m_chosen, begin reads its count and
 * lines, and transfer looks for duplicates, asks about them and appends. Buttons and the range
 * frame are shown only as their step is reached, because the range means nothing before Cmbs holds
 * the records. Record numbers double as line indexes of Cmbs throughout, for the labels, the
 * picked range and the list of duplicates.
 */
#include "alumni/alumni_append_screen.h"
#include "alumni/data/alumni_append.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/destination_picker.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "shell/readable_colours.h"
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace qm {

FRMLUAF::FRMLUAF(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMLUAF"));
    setWindowTitle(QStringLiteral("Quillmere - Alumni"));
    // This screen keeps no window position.
    setRestoresPositionOnLoad(false);
    setKeepsPosition(false);
    auto* g = new QGridLayout(this);
    Label1 = namedLabel(this, QStringLiteral("This routine will add an alumni file to your existing alumni file.  It is designed for those schools that keep the school files and alumni files on different computers.  When you do a move year on for the school, create an alumni list.  Copy the file ALUMNI.L## to a disk.  Put the disk in your alumni computer and run this routine to add the names to your alumni file."),
                        QStringLiteral("Label1"));
    LBLALUMF = namedLabel(this, QStringLiteral("This is your current Alumni file."), QStringLiteral("LBLALUMF"));
    picker = new DestinationPicker(this, QDir::homePath());
    picker->txtpath->setObjectName(QStringLiteral("Dir1"));
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setMaximumHeight(90);
    LBLTarget = namedLabel(this, QString(), QStringLiteral("LBLTarget"));
    CMDBegin = namedButton(this, QStringLiteral("CMDBegin"), QStringLiteral("Step 4: Press this Button to complete the transfer"));
    LBLwarn = namedLabel(this, QStringLiteral("CAUTION: BEFORE YOU PROCEED PLEASE VERIFY YOUR SELECTION. THIS ROUTINE IS IRREVERSIBLE"),
                         QStringLiteral("LBLwarn"));
    LBLwarn->setStyleSheet(readableTextStyle(LBLwarn, Qt::red));
    for (QLabel* l : {Label1, LBLALUMF, LBLTarget, LBLwarn})
        l->setWordWrap(true);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f = new QGridLayout(Frame1);
    // The position is the option's code: 0 Start, 1 End, 2 All. rangeOption and the Cmbs handler
    // rely on it, so the order must not change.
    const char* const caps[] = {"Start", "End", "All"};
    for (int k = 0; k < 3; ++k) {
        optsren[std::size_t(k)] = new QRadioButton(QLatin1String(caps[k]), Frame1);
        optsren[std::size_t(k)]->setObjectName(QStringLiteral("optsren"));
        f->addWidget(optsren[std::size_t(k)], 0, k);
        connect(optsren[std::size_t(k)], &QRadioButton::clicked, this, [this, k] { rangeOption(k); });
    }
    // setChecked emits no clicked, so rangeOption does not run here; the boxes and Cmbs are
    // therefore disabled one by one to match All.
    optsren[2]->setChecked(true);
    const char* const ends[] = {"starting #", "ending #"};
    for (int i = 0; i < 2; ++i) {
        txtsren[std::size_t(i)] = new QLineEdit(Frame1);
        txtsren[std::size_t(i)]->setObjectName(QStringLiteral("txtsren"));
        txtsren[std::size_t(i)]->setEnabled(false);
        txtsren[std::size_t(i)]->setMaximumWidth(70);
        // Zero is allowed because rangeOption writes it for an empty file. The upper bound is the
        // general record limit, as the chosen file's count is not known until begin.
        checkEntryOn(txtsren[std::size_t(i)], EntryCheck::whole(0, AlumnusRecord::kMaxRecords, QLatin1String(ends[i])));
        f->addWidget(namedLabel(Frame1, QLatin1String(ends[i]), i == 0 ? QStringLiteral("lblsrn") : QStringLiteral("lblenn")), i + 1, 0);
        f->addWidget(txtsren[std::size_t(i)], i + 1, 1);
        // textChanged also fires for setText, so figures that are typed, picked in Cmbs or filled
        // in by All refresh the labels the same way.
        connect(txtsren[std::size_t(i)], &QLineEdit::textChanged, this, [this] { rangeChanged(); });
    }
    lblsr = namedLabel(Frame1, QStringLiteral("starting student"), QStringLiteral("lblsr"));
    lblen = namedLabel(Frame1, QStringLiteral("ending student"), QStringLiteral("lblen"));
    f->addWidget(lblsr, 1, 2);
    f->addWidget(lblen, 2, 2);
    Cmbs = new QComboBox(Frame1);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setEnabled(false);
    f->addWidget(Cmbs, 3, 0, 1, 3);
    lblmax = namedLabel(Frame1, QStringLiteral("max=999"), QStringLiteral("lblmax"));
    f->addWidget(lblmax, 4, 0);
    LBLRange = namedLabel(Frame1, QString(), QStringLiteral("LBLRange"));
    LBLRange->setWordWrap(true);
    f->addWidget(LBLRange, 5, 0, 1, 3);
    Frame1->hide();
    connect(Cmbs, &QComboBox::activated, this, [this](int line) {
        const QString n = QString::number(line);
        if (!optsren[1]->isChecked())
            txtsren[0]->setText(n);
        if (!optsren[0]->isChecked())
            txtsren[1]->setText(n);
    });

    CMDCont = namedButton(this, QStringLiteral("CMDCont"), QStringLiteral("Step 5: Continue with transfer."));
    CMDEXIT = namedButton(this, QStringLiteral("CMDEXIT"), QStringLiteral("QUIT"));
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    installLogo(Image1);
    // These wait for their step: fileChosen shows CMDBegin and the warning, begin shows CMDCont.
    CMDBegin->hide();
    LBLwarn->hide();
    CMDCont->hide();

    g->addWidget(Label1, 0, 0, 1, 3);
    g->addWidget(LBLALUMF, 1, 0, 1, 3);
    g->addWidget(namedLabel(this, QStringLiteral("Step 1: Select the drive where your new file is."), QStringLiteral("Label2")), 2, 0);
    g->addWidget(picker->Drive1, 2, 1, 1, 2);
    g->addWidget(namedLabel(this, QStringLiteral("Step 2: Select the folder that contains the file."), QStringLiteral("Label4")), 3, 0);
    g->addWidget(picker->txtpath, 3, 1);
    g->addWidget(picker->cmdBrowse, 3, 2);
    g->addWidget(namedLabel(this, QStringLiteral("Step 3: Select the file you wish to add to your Alumni file."), QStringLiteral("Label5")), 4, 0);
    g->addWidget(File1, 4, 1, 1, 2);
    g->addWidget(LBLTarget, 5, 0, 1, 3);
    g->addWidget(CMDBegin, 6, 0, 1, 3);
    g->addWidget(LBLwarn, 7, 0, 1, 3);
    g->addWidget(Frame1, 8, 0, 1, 3);
    g->addWidget(CMDCont, 9, 0, 1, 3);
    g->addWidget(CMDEXIT, 10, 0, Qt::AlignLeft);
    g->addWidget(Image1, 10, 2, Qt::AlignRight);
    resize(680, 560);

    connect(picker, &DestinationPicker::changed, this, [this] { listFiles(); });
    // A path typed by hand refreshes the list too, not only a change reported by the picker.
    connect(picker->txtpath, &QLineEdit::textChanged, this, [this] { listFiles(); });
    connect(File1, &QListWidget::itemClicked, this, [this] { fileChosen(); });
    connect(CMDBegin, &QPushButton::clicked, this, [this] { begin(); });
    connect(CMDCont, &QPushButton::clicked, this, [this] { transfer(); });
    connect(CMDEXIT, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
}

// The path and name are joined as they are, so AlumniPath has to end with a separator. A year code
// of 07 gives ALUMNI.L07.
QString FRMLUAF::currentName() const { return qep().AlumniPath + QStringLiteral("ALUMNI.L") + m_year; }

// m_year comes first because currentName, and with it the label, is built from it. The volumes are
// filled before the first listing, since folder asks the picker which one is chosen.
void FRMLUAF::load() {
    m_year = qep().AlumniYearCode.str();
    LBLALUMF->setText(QStringLiteral("Your current alumni file is ") + currentName());
    picker->fillVolumes();
    listFiles();
}

// A chosen volume wins over whatever the path box holds.
QString FRMLUAF::folder() const {
    return picker->volumeChosen() ? picker->volumeRoot() : picker->folder(qep().StartFolder);
}

void FRMLUAF::listFiles() {
    File1->clear();
    File1->addItems(AlumniAppend::candidates(folder()));
}

void FRMLUAF::fileChosen() {
    if (!File1->currentItem())
        return;
    // The full path is fixed here, so begin and transfer do not depend on what the picker shows
    // later.
    m_chosen = QDir(folder()).filePath(File1->currentItem()->text());
    LBLTarget->setText(QStringLiteral("You will be adding file ") + QDir::toNativeSeparators(m_chosen) + QStringLiteral(" to file ") + currentName());
    CMDBegin->show();
    LBLwarn->show();
}

void FRMLUAF::begin() {
    if (m_chosen.isEmpty())
        return;
    QStringList lines;
    // Both reads happen before anything on the screen changes. If the step does not end as Done,
    // the user is still at step 3 and can choose another file.
    if (runStep(4, [&] {
            m_chosenCount = AlumniAppend::countOf(m_chosen);
            lines = AlumniAppend::listLines(m_chosen);
        }) != StepOutcome::Done)
        return;
    const QString shown = QDir::toNativeSeparators(m_chosen);
    LBLwarn->setText(QStringLiteral("File ") + shown + QStringLiteral(" has ") + numberText(m_chosenCount)
                     + QStringLiteral(" alumni. Are you sure you wish to continue."));
    CMDCont->show();
    CMDBegin->hide();
    LBLRange->setText(QStringLiteral("There are ") + numberText(m_chosenCount) + QStringLiteral(" alumni listed in file ") + shown
                      + QStringLiteral(". You can transfer all of them or you may select a starting and ending point for the transfer."));
    // With the picker and the file list out of reach the user can no longer change m_chosen, so
    // the count, the lines in Cmbs and the range all stay those of one file.
    picker->Drive1->hide();
    picker->txtpath->hide();
    picker->cmdBrowse->hide();
    File1->hide();
    lblmax->setText(QStringLiteral("max=") + numberText(m_chosenCount));
    Cmbs->clear();
    Cmbs->addItems(lines);
    Frame1->show();
    // Has to come last: All takes its figures from m_chosenCount, and the labels read their names
    // from the filled Cmbs.
    rangeOption(2);
}

// Start and End both unlock the two boxes and keep their figures; they differ only in which box a
// pick in Cmbs fills. The button is checked here as well because begin calls this without a click.
void FRMLUAF::rangeOption(int k) {
    optsren[std::size_t(k)]->setChecked(true);
    const bool all = k == 2;
    Cmbs->setEnabled(!all);
    for (QLineEdit* box : txtsren)
        box->setEnabled(!all);
    if (all) {
        // With 120 records All shows 1 and 120. An empty file shows 0 and 0, and a negative count
        // is treated the same way.
        txtsren[0]->setText(m_chosenCount > 0 ? QStringLiteral("1") : QStringLiteral("0"));
        txtsren[1]->setText(QString::number(std::max(0, m_chosenCount)));
    }
    // Called directly because Start and End set no text, and setText with an unchanged text emits
    // no textChanged.
    rangeChanged();
}

// Looks up each typed number as a line of Cmbs. A number past the last line yields an empty text,
// so the label beside it goes blank.
void FRMLUAF::rangeChanged() {
    const auto line = [this](const QLineEdit* box) { return Cmbs->itemText(toInt16(numericValue(box->text()))); };
    lblsr->setText(line(txtsren[0]));
    lblen->setText(line(txtsren[1]));
    CMDCont->setText(QStringLiteral("Step 5: Continue transfering alumnus ") + txtsren[0]->text() + QStringLiteral(" thru ")
                     + txtsren[1]->text() + QStringLiteral(" to ALUMNI.L") + m_year);
}

// Checks the boxes, finds duplicates, asks about them, appends and reports, in that order. Each
// return before the append leaves without having added anything.
void FRMLUAF::transfer() {
    if (!checkEntriesOf(this))
        return;
    const int s = toInt16(numericValue(txtsren[0]->text()));
    const int e = toInt16(numericValue(txtsren[1]->text()));
    // Alumni the current file has already are named before anything is added.
    QVector<int> there;
    // The numbers returned are those of the chosen file's records, which is why they can index
    // Cmbs for the names below.
    if (runStep(5, [&] { there = AlumniAppend::alreadyThere(currentName(), m_chosen, s, e); }) != StepOutcome::Done)
        return;
    bool leaveOut = false;
    if (!there.isEmpty()) {
        QStringList names;
        // At most ten names are listed to keep the message short; with 13 duplicates the last line
        // reads "and 3 more".
        for (int i : there.mid(0, 10))
            names << QStringLiteral("   ") + Cmbs->itemText(i);
        if (there.size() > 10)
            names << QStringLiteral("   and %1 more").arg(there.size() - 10);
        const int answer = prompts().message(
            QStringLiteral("%1 of these alumni are in ALUMNI.L%2 already, with the same code and name:\n").arg(there.size()).arg(m_year)
                + names.join(u'\n')
                + QStringLiteral("\n\nLeave them out?  Yes adds only the others, No adds them a second time, Cancel adds nothing."),
            MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("QEP"), MsgYes);
        // Yes and No both go on; any other answer ends the transfer with nothing added.
        if (answer != MsgYes && answer != MsgNo)
            return;
        leaveOut = answer == MsgYes;
    }
    AlumniAppend::Outcome out;
    // append is given the user's decision, not the list found above, so the number left out is
    // taken from its own outcome.
    if (runStep(5, [&] { out = AlumniAppend::append(currentName(), m_chosen, s, e, leaveOut); }) != StepOutcome::Done)
        return;
    if (out.tooMany) {
        prompts().message(QStringLiteral("Adding these alumni would take your alumni file past %1 records.  Nothing was added.")
                              .arg(AlumnusRecord::kMaxRecords),
                          MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
        return;
    }
    // What the run did is said with its end: a run that added nobody is not taken for one that did.
    const QString file = QStringLiteral("ALUMNI.L") + m_year;
    // out.first is the number of the first record added, so 12 alumni added from 301 are reported
    // as 301 to 312.
    QString done;
    // This test has to precede the plain zero test. Otherwise a run in which everyone was a
    // duplicate would be told that the range held no alumni.
    if (out.appended == 0 && out.leftOut > 0)
        done = QStringLiteral("No alumni were added: every one chosen is in %1 already.").arg(file);
    else if (out.appended == 0)
        done = QStringLiteral("No alumni were added: the chosen file has no alumni numbered %1 thru %2.").arg(s).arg(e);
    else if (out.appended == 1)
        done = QStringLiteral("1 alumnus was added to %1 as number %2.").arg(file).arg(out.first);
    else
        done = QStringLiteral("%1 alumni were added to %2 as numbers %3 to %4.")
                   .arg(out.appended).arg(file).arg(out.first).arg(out.first + out.appended - 1);
    // Only a mixed run needs this second sentence; when nobody was added the text above already
    // gives the reason.
    if (out.appended > 0 && out.leftOut > 0)
        done += out.leftOut == 1 ? QStringLiteral("  1 in the file already was left out.")
                                 : QStringLiteral("  %1 in the file already were left out.").arg(out.leftOut);
    LBLwarn->setText(QStringLiteral("OPERATION COMPLETED\n") + done);
    // Hidden so that another press cannot append the same range again.
    CMDCont->hide();
}

// The user's close is cancelled and carried out by CloseFormToMenu instead, the same way QUIT
// leaves. Other reasons go to the base class.
void FRMLUAF::queryUnload(bool& cancel, int reason) {
    if (reason == ReasonUser) {
        cancel = true;
        CloseFormToMenu(this);
        return;
    }
    QepScreen::queryUnload(cancel, reason);
}

} // namespace qm
