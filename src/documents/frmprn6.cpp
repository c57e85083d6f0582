/*
 * Runs the screen that prints a document for a range of students or alumni, or, under option WPVF,
 * lists a document's plain lines. A document is chosen first; continueClicked scans it to set
 * RecordKind, opens the matching record file and shows the range panel for that kind. The entries
 * are then gathered into a DocumentJob, which prints through LayerOutput and talks to the user
 * through hooks. The option, paths and current file name live in the shared program state.
 * PrintedItemCount and m_keepLabelPage carry a partly used label page from one Print to the next.
 */
#include "documents/frmprn6.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumnus_record.h"
#include "alumni/data/name_search.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "documents/data/document_job.h"
#include "documents/data/document_lines.h"
#include "documents/data/distribution_rule.h"
#include "documents/documents_screens.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <class W>
W* prn6Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Starts from the shared student range settings and replaces only what differs here; the 6 and the
// title go to that common builder.
PrintScreenFrame::Config prn6Config() {
    PrintScreenFrame::Config c = studentRangeFrameConfig(QStringLiteral("QEP - Print Document"), 6);
    c.fontSize = 11.5;
    c.backName = QStringLiteral("SSCBa");
    c.nextName = QStringLiteral("SSCNe");
    c.maxLabelName = QStringLiteral("LblMaxS");
    return c;
}

// The document job prints through the output layer.
class LayerOutput : public DocumentOutput {
public:
    void printLine(const QString& text) override { PrintLine(text); }
    void outputTab(int column) override { OutputTab(column); }
    void newPage() override { NewOutputPage(); }
    // Reads the flag at each call, so it follows what deviceChosen last stored: -1 for the word
    // processor, 0 otherwise.
    bool wordDevice() const override { return qep().WordOutputSelected == -1; }
    void labelRows(int columns) override { SetOutputLabelColumns(columns); }
};
} // namespace

FRMPRN6::FRMPRN6(QWidget* parent) : PrintScreenFrame(prn6Config(), parent) {
    setObjectName(QStringLiteral("FRMPRN6"));
    buildPanels();
}

FRMPRN6::~FRMPRN6() = default;

// Builds the panels once; later steps only show, hide or fill them. The range, alumni and mode
// panels start hidden because the kind of record is unknown until a document has been read.
void FRMPRN6::buildPanels() {
    auto* area = panelArea();
    frminpst = prn6Named(new QFrame(this), QStringLiteral("frminpst"));
    {
        auto* l = new QVBoxLayout(frminpst);
        Label5 = prn6Named(new QLabel(tr("Enter document name or Select from list"), frminpst), QStringLiteral("Label5"));
        txtFLNA = prn6Named(new QLineEdit(frminpst), QStringLiteral("txtFLNA"));
        File2 = prn6Named(new QListWidget(frminpst), QStringLiteral("File2"));
        File2->setMinimumHeight(140);
        Label3 = prn6Named(new QLabel(frminpst), QStringLiteral("Label3"));
        SSCCont = prn6Named(new QPushButton(tr("&Continue"), frminpst), QStringLiteral("SSCCont"));
        l->addWidget(Label5);
        l->addWidget(txtFLNA);
        l->addWidget(File2);
        l->addWidget(Label3);
        l->addWidget(SSCCont);
        // Runs for typed and for programmatic changes, so picking from the list also enables
        // Continue. Under any option but WPPD the button stays disabled.
        connect(txtFLNA, &QLineEdit::textChanged, this, [this](const QString& t) {
            SSCCont->setEnabled(qep().OptionCode == u"WPPD" && !t.isEmpty());
        });
        connect(File2, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            Label3->setText(QStringLiteral("Your selection: ") + item->text().toUpper());
            txtFLNA->setText(item->text().toUpper());
        });
        // Calls continueClicked directly and not through the button, so the button's enabled state
        // plays no part here.
        connect(File2, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            txtFLNA->setText(item->text().toUpper());
            continueClicked();
        });
        connect(SSCCont, &QPushButton::clicked, this, &FRMPRN6::continueClicked);
    }
    area->addWidget(frminpst);

    PIChow = prn6Named(new QFrame(this), QStringLiteral("PIChow"));
    {
        auto* l = new QVBoxLayout(PIChow);
        auto* row = new QHBoxLayout;
        // The button index 0 to 3 is the mode number throughout: modeClicked branches on it and
        // runDocumentJob casts it to DocumentJobSettings::Mode.
        buildTargetTypes(PIChow, row, [this](int i) { modeClicked(i); });
        l->addLayout(row);
        buildListRulePanel(PIChow, QString(), [this](const QString& name) { ruleOrListPicked(name); });
        l->addWidget(picrl);
    }
    PIChow->hide();
    area->addWidget(PIChow);

    {
        QGridLayout* g = buildTargetGrid(this, GridLook{QStringLiteral("Pictarget"), QStringLiteral("Target"), {50, 50, 220, 50}, false, 5});
        g->addWidget(new QLabel(tr("AOL: And, Or, Last"), Pictarget), 0, 4);
        auto* legend = new QLabel(tr("0 equal to, 1 less than, 2 greater than, 3 less than or equal to,\n"
                                     "4 greater than or equal to, 5 not equal to, 6 is part of, 7 contains,\n"
                                     "8 is not part of, 9 does not contain"),
                                  Pictarget);
        g->addWidget(legend, 6, 0, 1, 5);
    }
    area->addWidget(Pictarget);

    // A child of the range panel, so it appears and disappears with the student range and is not
    // seen for an alumni document.
    PICType = prn6Named(new QFrame(rangePanel), QStringLiteral("PICType"));
    {
        auto* l = new QHBoxLayout(PICType);
        CHKBLNA = prn6Named(new QCheckBox(tr("Skip if name blank"), PICType), QStringLiteral("CHKBLNA"));
        OptLT[0] = prn6Named(new QRadioButton(tr("Numeric order"), PICType), QStringLiteral("OptLT"));
        OptLT[1] = prn6Named(new QRadioButton(tr("Alpha order"), PICType), QStringLiteral("OptLT"));
        OptLT[0]->setChecked(true);
        ChkSkip = prn6Named(new QCheckBox(tr("Skip inactives"), PICType), QStringLiteral("ChkSkip"));
        for (QWidget* w : {static_cast<QWidget*>(CHKBLNA), static_cast<QWidget*>(OptLT[0]), static_cast<QWidget*>(OptLT[1]),
                           static_cast<QWidget*>(ChkSkip)})
            l->addWidget(w);
        // Shown again by setUp, for WPPD only.
        CHKBLNA->hide();
    }
    rangeExtras()->addWidget(PICType);
    // The limit of 999 matches the cap continueClicked puts on the student count.
    for (QLineEdit* box : txtsren)
        checkEntryOn(box, EntryCheck::whole(0, 999, tr("student number")));

    PicInd = prn6Named(new QFrame(this), QStringLiteral("PicInd"));
    {
        auto* g = new QGridLayout(PicInd);
        const char* captions[2] = {"Start with", "End with"};
        for (int i = 0; i < 2; ++i) {
            TxtSN[std::size_t(i)] = prn6Named(new QLineEdit(PicInd), QStringLiteral("TxtSN"));
            TxtSN[std::size_t(i)]->setProperty("index", i);
            // The upper limit is the largest 16-bit signed number, because the bounds are narrowed
            // with toInt16 below.
            checkEntryOn(TxtSN[std::size_t(i)], EntryCheck::whole(0, 32767, tr(captions[i])));
            g->addWidget(new QLabel(tr(captions[i]), PicInd), 0, 2 * i);
            g->addWidget(TxtSN[std::size_t(i)], 0, 2 * i + 1);
            // Any edit of either box reads both again. The handler uses TxtSN[1], so no text may
            // be set inside this loop: during the first pass the second box does not exist yet.
            // continueClicked sets the first texts.
            connect(TxtSN[std::size_t(i)], &QLineEdit::textChanged, this, [this] {
                RangeStart = toInt16(numericValue(TxtSN[0]->text()));
                RangeEnd = toInt16(numericValue(TxtSN[1]->text()));
            });
        }
        g->addWidget(new QLabel(tr("Ref. #   Last Name First (no comma)"), PicInd), 1, 0, 1, 4);
        txtstnu = prn6Named(new QLineEdit(PicInd), QStringLiteral("txtstnu"));
        txtstnu->setMaximumWidth(70);
        txbalum = prn6Named(new QLineEdit(PicInd), QStringLiteral("txbalum"));
        sscfind = prn6Named(new QPushButton(tr("Find"), PicInd), QStringLiteral("sscfind"));
        CmbAl = prn6Named(new QComboBox(PicInd), QStringLiteral("CmbAl"));
        CmbAl->setPlaceholderText(tr("Alumni"));
        g->addWidget(txtstnu, 2, 0);
        g->addWidget(txbalum, 2, 1, 1, 2);
        g->addWidget(sscfind, 2, 3);
        g->addWidget(CmbAl, 3, 0, 1, 4);
        connect(sscfind, &QPushButton::clicked, this, &FRMPRN6::alumniNameSearch);
        connect(txbalum, &QLineEdit::returnPressed, this, &FRMPRN6::alumniNameSearch);
        // The activated signal comes only from a choice by the user, so filling or clearing the
        // box in alumniNameSearch leaves txtstnu alone. The item's data holds the number as text,
        // and the trim takes off blanks around it.
        connect(CmbAl, &QComboBox::activated, this, [this](int i) { txtstnu->setText(CmbAl->itemData(i).toString().trimmed()); });
    }
    PicInd->hide();
    area->addWidget(PicInd);

    LBLMESS = prn6Named(new QLabel(this), QStringLiteral("LBLMESS"));
    LBLMESS->hide();
    area->addWidget(LBLMESS);

    Text2 = prn6Named(new QPlainTextEdit(this), QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    // The codes sheet is a table drawn with characters, and its columns line up only in a
    // fixed-width font.
    Text2->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 8));
    Text2->setMinimumWidth(520);
    Text2->hide();
    area->addWidget(Text2);
    rangePanel->hide();
}

// Replaces the list's content, so it can be called again for another pattern. The folder is read
// anew each time, and files added since the last call appear.
void FRMPRN6::fillFileList(QListWidget* list, const QStringList& patterns) {
    list->clear();
    const QString folder = resolveFileName(docs_names::folder(qep().DataPath));
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files);
    // Ignoring case keeps names such as "b.doc" and "C.DOC" in one alphabetical run instead of
    // listing all capitals first.
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& name : dir.entryList())
        list->addItem(name);
}

// Prepares the screen according to OptionCode. WPPD starts with the choice of a document and the
// codes sheet; WPVF turns the same list into a file viewer without the Continue step.
void FRMPRN6::setUp() {
    ProgramState& s = qep();
    s.PrintFontSize = 11.5;
    PrintedItemCount = 0;
    TXTFNAME->setText(defaultOutputFileName());
    txtsren[0]->setText(QStringLiteral("1"));
    // A file that matches several of these patterns is still listed once.
    const QStringList patterns{QStringLiteral("*.DOC"), QStringLiteral("*.TXT"), QStringLiteral("*.doc"), QStringLiteral("*.txt")};
    // Print stays off until there is something to print: continueClicked enables it after reading
    // a document, and in the viewer a list selection does.
    cmdprint->setEnabled(false);
    if (s.OptionCode == u"WPPD") {
        CHKBLNA->show();
        fillFileList(File2, patterns);
        SSCCont->setEnabled(false);
        showCodesSheet(Text2);
    } else if (s.OptionCode == u"WPVF") {
        setWindowTitle(QStringLiteral("QEP - View Files"));
        // The sizes are given in twips and converted to whole pixels by the division.
        resize(5685 / kTwipsPerPixel, 3090 / kTwipsPerPixel);
        SSCCont->hide();
        fillFileList(File2, patterns);
        // Connected only in the viewer. Elsewhere a selection alone must not enable Print, since
        // the record file and range are not ready before Continue.
        connect(File2, &QListWidget::itemSelectionChanged, this, [this] { cmdprint->setEnabled(File2->currentItem()); });
    }
}

// The index is also the record number, because continueClicked puts an empty entry at 0. An index
// outside the list gives an empty name.
QString FRMPRN6::rangeEntryName(int index) const {
    return index >= 0 && index < Cmbs->count() ? Cmbs->itemText(index) : QString();
}

// Moves from the document choice to the range choice: checks the name, reads the text to learn
// which records it needs, then opens that record file and fills the range. A bad name or a failed
// read returns before any panel changes, so the user can choose again.
void FRMPRN6::continueClicked() {
    ProgramState& s = qep();
    // Student is the default; the scan below only ever changes it to "A". Resetting it here keeps
    // an earlier alumni document from deciding for this one.
    RecordKind = QStringLiteral("S");
    // The same name rule as the job: upper case, inside the documents folder, ".DOC" added.
    const QString name = docs_names::fileName(txtFLNA->text(), QStringLiteral(".DOC"));
    // A name that names no document keeps the choice open, said in the office's words.
    QString refusal;
    // The empty name is tested first, since it would otherwise be joined to the folder path and
    // looked up as a file.
    if (name.isEmpty())
        refusal = QStringLiteral("A document is kept in the documents folder: type its name without a folder, or pick it from the list.");
    else if (!fileExists(docs_names::path(s.DataPath, name)))
        refusal = QStringLiteral("There is no document %1 in the documents folder.  Pick one from the list, or type its name again.")
                      .arg(name);
    if (!refusal.isEmpty()) {
        prompts().message(refusal, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP - Print Document"));
        txtFLNA->setFocus();
        // With the whole name selected, the next key typed replaces it.
        txtFLNA->selectAll();
        return;
    }
    s.CurrentFileName = QStringLiteral("DOCS\\") + name;
    // One "{A" anywhere makes the whole document an alumni document. The test is case-sensitive,
    // so "{a" does not count.
    const StepOutcome read = runStep(1, [&] {
        for (const QString& line : readDocumentText(s.DataPath + s.CurrentFileName))
            if (line.contains(QStringLiteral("{A")))
                RecordKind = QStringLiteral("A");
    });
    if (read != StepOutcome::Done)
        return;
    if (s.OptionCode == u"WPVF")
        resize(2370 / kTwipsPerPixel, height());
    cmdprint->setEnabled(true);
    PIChow->show();
    LBLMESS->show();
    frminpst->hide();
    // A file still open from an earlier document is released before another is opened in the same
    // member.
    m_recordFile.close();
    runStep(2, [&] {
        if (RecordKind == u"A") {
            s.CurrentFileName = QStringLiteral("ALUMNI.L") + s.AlumniYearCode.str();
            const QString path = AlumnusRecord::fileName(s.AlumniPath, s.AlumniYearCode);
            // Set before the existence test, so a missing file leaves a count of 0 and not the
            // count of an earlier document.
            RecordCount = 0;
            if (fileExists(path)) {
                m_recordFile.open(openablePath(path), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
                RecordCount = m_recordFile.count();
            }
            PicInd->show();
            rangePanel->hide();
            TxtSN[0]->setText(QStringLiteral("1"));
            TxtSN[1]->setText(QString::number(RecordCount));
        } else {
            PicInd->hide();
            rangePanel->show();
            s.CurrentFileName = QStringLiteral("STUDENT.L") + s.DocumentsYearCode.str();
            const QString path = ReportCardRecord::fileName(s.DataPath, s.DocumentsYearCode);
            RecordCount = 0;
            Cmbs->clear();
            // The blank entry takes index 0, so record n stands at index n. With 250 records the
            // box has 251 entries, and the label below shows max=250.
            Cmbs->addItem(QString());
            if (fileExists(path)) {
                m_recordFile.open(openablePath(path), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
                // Files with more than 999 records are cut to 999, the largest number the range
                // boxes accept.
                RecordCount = qMin(ReportCardRecord::recordCount(m_recordFile), 999);
                // Reads each record once just for its name, so the time this takes grows with the
                // count.
                for (int n = 1; n <= RecordCount; ++n)
                    Cmbs->addItem(ReportCardRecord(m_recordFile.read(n)).name().trimmed(), n);
            }
            lblmax->setText(QStringLiteral("max=") + QString::number(Cmbs->count() - 1));
        }
        txtsren[1]->setText(QString::number(RecordCount));
        refreshRangeNames();
    });
    setWindowTitle(QStringLiteral("QEP - Print Document '") + s.DocumentsYearCode.str() + QStringLiteral(" -- ") + name);
}

// Shows the panel for the chosen mode and, for modes 2 and 3, refills the file list. Mode 3 offers
// rule files; mode 2 offers saved lists, .LSS for students and .LSA for alumni, so a list of the
// wrong kind cannot be picked from it.
void FRMPRN6::modeClicked(int index) {
    fillFileList(FilRL, {});
    showTargetType(index, Text2);
    if (index >= 2) {
        const QString pattern = index == 3 ? QStringLiteral("*.RUL") : RecordKind == u"S" ? QStringLiteral("*.LSS") : QStringLiteral("*.LSA");
        fillFileList(FilRL, {pattern, pattern.toLower()});
    }
}

// For a list the name in txtrl is enough, as the job gets it from there. For a rule, the file is
// also read and its conditions are copied into the target grid.
void FRMPRN6::ruleOrListPicked(const QString& fileName) {
    txtrl->setText(fileName.toUpper());
    if (!OPTtys[3]->isChecked())
        return;
    ProgramState& s = qep();
    const QString name = docs_names::fileName(fileName, QStringLiteral(".RUL"));
    s.CurrentFileName = QStringLiteral("DOCS\\") + name;
    DistributionRule rule;
    const StepOutcome read = runStep(1, [&] {
        // The message goes out before the throw, and the throw ends the step, so the method
        // returns with the grid unchanged.
        if (name.isEmpty() || !fileExists(s.DataPath + s.CurrentFileName)) {
            prompts().message(QStringLiteral("Error!  File does not contain proper information"), MsgButtons::Ok, MsgIcon::None, QString());
            throw QepError(53, s.CurrentFileName);
        }
        rule = DistributionRule::readForJob(readDocumentText(s.DataPath + s.CurrentFileName), s.CurrentFileName);
        // The check comes before anything is put in the grid: a rule with six conditions is
        // refused whole instead of being shown with one missing.
        if (rule.conditions.size() > 5)
            throw damagedFile(s.CurrentFileName, QStringLiteral("it holds more than the grid's five conditions"));
    });
    if (read != StepOutcome::Done)
        return;
    // Reached only after a complete read, so the grid never holds half a rule. Showing mode 1 then
    // displays the conditions just loaded.
    putConditions(rule.conditions);
    modeClicked(1);
}

// Searches in two stages. The alphabetical list comes first, and its matches fill CmbAl; only when
// it yields none is the user asked about going through the whole alumni file record by record.
void FRMPRN6::alumniNameSearch() {
    ProgramState& s = qep();
    CmbAl->clear();
    const QString text = findText(txbalum->text());
    RecordFile list;
    const QString alphaPath = AlphaList::fileName(s.AlumniPath, s.AlumniYearCode);
    s.CurrentFileName = QStringLiteral("ALPHA.L") + s.AlumniYearCode.str();
    AlphaFind found;
    runStep(1, [&] {
        if (fileExists(alphaPath))
            list.open(openablePath(alphaPath), AlphaEntry::kLength, RecordFile::Mode::ReadOnly);
        // Static, so one gate serves all searches and outlives this screen. Its function must
        // therefore not capture the form, and it does not.
        static AlphaMessageGate gate([](const QString& t) { prompts().message(t, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP")); });
        bool stale = false;
        // A file that is not open is passed as a null pointer. The callback only notes that a
        // stale entry was met, so the user gets one message after the search and not one for each
        // entry.
        found = findInAlphaList(list.isOpen() ? &list : nullptr, m_recordFile.isOpen() ? &m_recordFile : nullptr, text, gate,
                                StaleEntries::ListAndGoOn, [&](int) { stale = true; }, false);
        if (stale)
            prompts().message(name_search::kStaleList, MsgButtons::Ok, MsgIcon::Critical, QString());
    });
    for (const AlumnusMatch& m : found.matches)
        CmbAl->addItem(m.name, numberText(m.number));
    // Adding the first item makes it current. Going back to -1 shows the placeholder and leaves
    // the choice to the user, whose pick fills txtstnu.
    CmbAl->setCurrentIndex(-1);
    if (CmbAl->count() > 0) {
        CmbAl->setEnabled(true);
        return;
    }
    if (prompts().message(name_search::kTotalSearchQuestion, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP")) != MsgYes)
        return;
    WholeFileSearch w;
    runStep(2, [&] {
        // Asks about each hit. Whatever is neither Yes nor No counts as Cancel.
        w = searchWholeFile(m_recordFile.isOpen() ? &m_recordFile : nullptr, wholeFileSearchText(text), [](const QString& q, int) {
            switch (prompts().message(q, MsgButtons::YesNoCancel, MsgIcon::Question, QString())) {
            case MsgYes: return HitAnswer::Yes;
            case MsgNo: return HitAnswer::No;
            default: return HitAnswer::Cancel;
            }
        });
    });
    if (w.noMatch())
        prompts().message(name_search::kNoMatch, MsgButtons::Ok, MsgIcon::None, QString());
}

// Runs the checks that buildPanels attached with checkEntryOn, such as 0 to 999 for a student
// number.
bool FRMPRN6::readyToPrint() { return checkEntriesOf(this); }

void FRMPRN6::beforeOutput() {
    // Every Print starts a new document, unless the last one left its label page in the printer.
    if (!m_keepLabelPage)
        OutputOpen = 0;
}

// Choosing a device gives up a label page kept from the last run, so the next beforeOutput resets
// OutputOpen. Device 4 is the one LayerOutput::wordDevice reports as the word processor.
void FRMPRN6::deviceChosen() {
    m_keepLabelPage = false;
    // The job ends a paragraph at a hard break only while the word processor is chosen.
    qep().WordOutputSelected = selectedDevice() == 4 ? -1 : 0;
}

void FRMPRN6::runReport() {
    if (qep().OptionCode == u"WPVF")
        runViewFiles();
    else
        runDocumentJob();
}

// Sends the lines to the output as they are read: no variables are evaluated and no record file is
// used.
void FRMPRN6::runViewFiles() {
    ProgramState& s = qep();
    SetScreenWindowCaption(QStringLiteral("QEP - View Files - ") + s.DocumentsYearCode.str());
    SetScreenWindowFont(s.LineDrawFont, 6);
    // A selected list entry wins over typed text, which counts only when nothing is selected.
    const QString picked = File2->currentItem() ? File2->currentItem()->text() : txtFLNA->text();
    const QString name = docs_names::fileName(picked, QStringLiteral(".DOC"));
    s.CurrentFileName = QStringLiteral("DOCS\\") + name;
    setWindowTitle(QStringLiteral("QEP - File Viewer '") + s.DocumentsYearCode.str() + QStringLiteral(" -- ") + name);
    QStringList lines;
    // A file that went since the list was filled is reported, and the screen stays.
    if (runStep(1, [&] {
            if (name.isEmpty())
                throw QepError(52, picked);
            lines = readDocumentText(s.DataPath + s.CurrentFileName);
        }) != StepOutcome::Done)
        return;
    for (const QString& line : lines) {
        // Tested before each line, so a stop takes effect at the next line and not at the end of
        // the file.
        if (s.PrintAborted == -1)
            break;
        PrintLine(line);
    }
    PrintedItemCount = 0;
    prompts().message(QStringLiteral("Document printed."), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
}

// Copies everything the job needs out of the widgets first, then supplies hooks for questions,
// messages and progress. The job itself thus needs no knowledge of this form.
void FRMPRN6::runDocumentJob() {
    ProgramState& s = qep();
    SetScreenWindowCaption(QStringLiteral("QEP - Print Files - ") + s.DocumentsYearCode.str());
    DocumentJobSettings set;
    set.dataPath = s.DataPath;
    set.alumniPath = s.AlumniPath;
    set.billsPath = s.BillsPath;
    set.documentsYearCode = s.DocumentsYearCode.str();
    set.alumniYearCode = s.AlumniYearCode.str();
    set.userDatabaseYearCode = s.item(3).trimmed();
    set.documentName = txtFLNA->text();
    // The cast relies on the buttons standing in the order of the Mode values. Reordering either
    // one alone would run the wrong mode.
    for (int i = 0; i < 4; ++i)
        if (OPTtys[std::size_t(i)]->isChecked())
            set.mode = DocumentJobSettings::Mode(i);
    // The twenty boxes go over as one flat array, in the order the grid numbers them.
    for (int i = 0; i < 20; ++i)
        set.grid[std::size_t(i)] = TxtTar[std::size_t(i)]->text();
    set.sequenceStart = TXTTarN[0]->text();
    set.sequenceEnd = TXTTarN[1]->text();
    set.insertSequenceNumber = chkseq->isChecked();
    set.listOrRuleName = txtrl->text();
    set.studentStart = txtsren[0]->text();
    set.studentEnd = txtsren[1]->text();
    set.onlyOne = optsren[2]->isChecked();
    set.alphaOrder = OptLT[1]->isChecked();
    set.skipInactive = ChkSkip->isChecked();
    set.skipBlankName = CHKBLNA->isChecked();
    set.alumniStart = TxtSN[0]->text();
    set.alumniEnd = TxtSN[1]->text();
    // The comparison is case-sensitive and blanks around the letter are dropped: " E " counts, "e"
    // does not.
    set.gradeCaptionE = s.item(41).trimmed() == u"E";

    DocumentJobHooks h;
    h.idItem = [](int n) { return qep().item(n); };
    h.manualEntry = [](const QString& prompt) { return prompts().input(prompt, QStringLiteral("QEP")); };
    // One database for U and one for V, asked once per job: a letter A to Z.
    h.userDatabaseLetter = [](QChar which) {
        for (;;) {
            const QString answer = prompts().input(QStringLiteral("Which file should I use for %1 (A-Z)").arg(which), QStringLiteral("QEP")).trimmed();
            // An empty answer ends the loop with a null character, so the user can get out without
            // naming a database.
            if (answer.isEmpty())
                return QChar();
            // Accepts exactly one letter and returns it in upper case: "b" gives B, while "AB" or
            // "7" brings the message and the question again.
            if (answer.size() == 1 && answer[0].toUpper() >= u'A' && answer[0].toUpper() <= u'Z')
                return answer[0].toUpper();
            prompts().message(QStringLiteral("Enter one letter, A to Z."), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
        }
    };
    h.message = [](const QString& t) { prompts().message(t, MsgButtons::Ok, MsgIcon::None, QString()); };
    h.nameCodeError = [](const QString& t) { prompts().message(t, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP")); };
    h.progress = [this](int r) { showProgress(r); };
    h.status = [this](const QString& t) { LBLMESS->setText(t); };
    // Looks at the shared flag at each call, so a stop made while the job is running is seen.
    h.aborted = [] { return qep().PrintAborted == -1; };
    h.question = [](const QString& t, bool withCancel) {
        return prompts().message(t, withCancel ? MsgButtons::YesNoCancel : MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP"));
    };
    h.input = [](const QString& t) { return prompts().input(t, QStringLiteral("QEP")); };

    // Declared before the job and so destroyed after it, which keeps the output alive for as long
    // as the job exists.
    LayerOutput out;
    DocumentJob job(set, h, out);
    DocumentJob::End end = DocumentJob::End::Printed;
    // PrintedItemCount is not reset before the run: after a kept label page it still holds the
    // labels already on that sheet.
    const StepOutcome ran = runStep(1, [&] { end = job.run(PrintedItemCount); });
    Q_UNUSED(end);
    // Leaves before the closing messages, so a failed run is not announced as printed.
    if (ran != StepOutcome::Done)
        throw ReportAbandoned{};
    m_keepLabelPage = false;
    const QString count = numberText(PrintedItemCount) + QStringLiteral(" labels printed.");
    // Only labels can leave a sheet partly used, so only they report a count and may carry it into
    // the next run.
    if (job.layout().LabelsMode) {
        // On real paper the user decides. Yes clears the count for a fresh sheet. Any other answer
        // keeps both the count and the page: after 5 labels, the next Print starts with a count of
        // 5, and beforeOutput leaves OutputOpen as it is.
        if (optprint[2]->isChecked() && !PaperIsPdfFile()) {
            if (prompts().message(count + QStringLiteral("\nDo you wish to eject\nthe page from your printer?"), MsgButtons::YesNo,
                                  MsgIcon::Question, QStringLiteral("QEP"))
                == MsgYes)
                PrintedItemCount = 0;
            else
                m_keepLabelPage = true;
        } else {
            prompts().message(count, MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
            // A PDF file's sheet is finished with the run: the count starts again, as after an eject.
            if (optprint[2]->isChecked())
                PrintedItemCount = 0;
        }
    } else {
        // An ordinary document has no label position to carry on from, so the next run starts at
        // zero.
        PrintedItemCount = 0;
        prompts().message(QStringLiteral("Document printed."), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
    }
}

} // namespace qm
