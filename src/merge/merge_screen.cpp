/*
 * Builds the two-step mail merge screen for students or alumni, chosen by the source given at
 * construction, and runs the merge from it. The constructor creates both pages; load() then fills
 * them from the program state and the record file, and it is what gives the range and name list
 * their real limits. Step 1 settles the template document, step 2 the range, order, conditions and
 * output. merge() copies those widgets into plain settings and hooks for a MergeRun, which drives
 * a MergeJob through MergeSteps. Each finished document comes back to outputStep(), and printed
 * letters share one print job that m_printJobOpen tracks until endPrintJob().
 */
#include "merge/merge_screen.h"
#include "alumni/data/alumni_photo.h"
#include "alumni/data/alumnus_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "documents/data/distribution_rule.h"
#include "documents/data/document_lines.h"
#include "merge/data/merge_run.h"
#include "output/output_layer.h"
#include "platform/programs.h"
#include "platform/prompts.h"
#include "platform/word_document.h"
#include "shell/checked_entry.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/student_list.h"
#include "students/data/student_data_record.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace qm {

namespace {
// Names a widget and hands the same pointer back in its own type, so creating, naming and storing
// fit in one expression. Members of a button or box array also carry their position as the "index"
// property; the default of -1 leaves that property unset, while 0 is a real position.
template <class W>
W* mergeNamed(W* w, const QString& name, int index = -1) {
    w->setObjectName(name);
    if (index >= 0)
        w->setProperty("index", index);
    return w;
}

// A result of 0 from fileOpen means the document was opened; anything else ends the attempt before
// a window is asked for. The document object lives just for this call, so callers learn nothing
// but the final yes or no.
bool desktopOpen(const QString& path) {
    WordDocument doc;
    if (doc.fileOpen(path) != 0)
        return false;
    doc.appShow();
    return doc.showOnDesktop();
}

// The one place that holds the opener for both the student and the alumni screen. It returns a
// reference so that setDocumentOpener can assign through it, and the static inside is set to
// desktopOpen at the first call, whichever function makes it.
FRMMMerge::Opener& opener() {
    static FRMMMerge::Opener o = desktopOpen;
    return o;
}

// The document on the desktop; where no program shows it, the office is told where it is.
bool showDocument(const QString& path) {
    if (opener()(path))
        return true;
    sayDocumentNotOpened(path);
    return false;
}

// Starts out empty, and merge() reads that as the sign to build a real MergeJob. A factory set
// here serves every later run of either screen.
FRMMMerge::StepsFactory& stepsFactory() {
    static FRMMMerge::StepsFactory f;
    return f;
}

// One entry per line of the code list on step 1. In this file the texts are shown and nothing
// more: adding a line here does not make a merge understand a new code.
const char* const kStudentCodes[] = {"Student Name {SName}", "Student First Name {SFName}", "Parent Name {PName}", "Address {Address}",
                                     "City {City}", "State {State}", "Zip Code {Zip}", "Phone # {Phone}", "District {District}",
                                     "Parish {Parish}", "Social Security # {SSI}", "Birth Date {Birth}", "Emergency Contact {EContact}",
                                     "Emergency # {ECN}", "Class {Class}", "Homeroom {HR}", "Grade {Grade}",
                                     "Picture {FullP},{SmP},{MedP},{LgP}"};
const char* const kAlumniCodes[] = {"Alumnus Name {AlName}", "Alum First Name {AlFName}", "Alum Last Name {AlLName}",
                                    "Address Line 1 {Address1}", "Address Line 2 {Address2}", "{City}", "{State}", "Zip Code {Zip}",
                                    "Phone # {Phone}", "{Sex}", "{Maiden Name/Spouse}", "{Employer}", "{Position}", "{Status}",
                                    "{Pledge}", "{Payment}", "{Payment-1}", "{Payment-2}", "{Payment-3}", "{Payment-4}",
                                    "Add C for all capital letters, i.e. {CAlName} for Alumnus Name in full caps."};
// Each string is one display line whose columns are lined up with spaces, so a changed caption
// needs its padding adjusted to keep the columns below each other. The numbers must stay in step
// with the field positions the conditions are tested by.
const char* const kStudentConditions[] = {
    " D1-Student Name       D2-Parent #1 Name  D3-#1 Address   D4-#1 City      ",
    " D5-#1 State           D6-#1 Zip          D7-#1 Home Ph   D8-#1 Work Ph   ",
    " D9-School District #  D10-Religion      11-Parish #    12-Social Sec. #",
    "D13-Birth Date         D14-Parent #2     15-#2 Address  16-#2 City      ",
    "D17-#2 State           D18-#2 Zip        19-#2 Home Ph  20-#2 Work Ph   ",
    "D21-Emergency Contact  D22-Emerg. #      23-Class       24-Sex          ",
    "D25Brothers/Sisters"};
// The alumni codes in the order the run reads them: the record's own field order.
const char* const kAlumniConditions[] = {
    " A1-Code           A2-Name          A3-Address line 1  A4-Address line 2",
    " A5-City           A6-State         A7-Zip             A8-Home area code",
    " A9-Home phone    A10-Work area code A11-Work phone    A12-Work extension",
    "A13-Employer      A14-Position     A15-Maiden Name/Spouse A16-Crossref code",
    "A17-Sex           A18-Matching gift A19-Status         A20-Note #",
    "A21-Earlier years A22-Payment yr-3 A23-Payment yr-2    A24-Payment yr-1",
    "A25-Pledge        A26-Payment      A27-Crossref #"};

// Takes the array by reference so that its length is deduced from its type; a plain pointer would
// not compile here. The bytes are read as Latin-1, which the captions must therefore keep to.
template <std::size_t N>
QString joinedLines(const char* const (&lines)[N]) {
    QStringList out;
    for (const char* l : lines)
        out << QString::fromLatin1(l);
    return out.join(QStringLiteral("\r\n"));
}

// Expects either "*.*" or "*." followed by an extension. For "*.odt", mid(2) gives "odt", and
// suffix() is the part after the last dot, so "Letter.May.ODT" matches while "Letter.odt.bak" does
// not.
bool matchesPattern(const QString& fileName, const QString& pattern) {
    if (pattern == u"*.*")
        return true;
    return QFileInfo(fileName).suffix().compare(pattern.mid(2), Qt::CaseInsensitive) == 0;
}

} // namespace

// An empty function puts desktopOpen back, so showDocument can call the opener without testing it
// first.
void FRMMMerge::setDocumentOpener(Opener o) { opener() = o ? std::move(o) : Opener(desktopOpen); }
// Passing an empty factory returns merge() to the real MergeJob.
void FRMMMerge::setStepsFactory(StepsFactory f) { stepsFactory() = std::move(f); }

// Both pages are built here in full, though the lists of folders, files and names stay empty until
// load(). Handlers made for step 1 use widgets of step 2, which works because they run on user
// action, after both pages exist.
FRMMMerge::FRMMMerge(MergeSource source, QWidget* parent) : QepScreen(parent), m_source(source) {
    setObjectName(alumni() ? QStringLiteral("FRMALWM") : QStringLiteral("FRMMMerge"));
    setWindowTitle(alumni() ? QStringLiteral("QEP-Alumni Mail Merge") : QStringLiteral("QEP - Mail Merge"));
    // These two screens keep no window position and give the logo no actions.
    setRestoresPositionOnLoad(false);
    setKeepsPosition(false);
    auto* outer = new QVBoxLayout(this);
    // Must exist before the two build calls, since each ends by adding its page to this stack.
    // Step 1 is added first and is therefore the page shown at the start.
    steps = mergeNamed(new QStackedWidget(this), QStringLiteral("steps"));
    outer->addWidget(steps);
    buildStep1();
    buildStep2();
}

FRMMMerge::~FRMMMerge() = default;

// Lays out the document page: drive, folder and file lists, the code list and the buttons. The
// handlers all work through m_folder and m_pattern, which setFolder and showAllFiles change before
// they refill the lists.
void FRMMMerge::buildStep1() {
    Step1 = mergeNamed(new QFrame(this), QStringLiteral("Step1"));
    auto* g = new QGridLayout(Step1);
    auto* title = new QLabel(tr("Step 1 Create and Select your Word Document"), Step1);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    g->addWidget(title, 0, 0, 1, 3);
    auto* logo = makeLogo(Step1);
    g->addWidget(logo, 0, 3, Qt::AlignRight);
    const char* steps1[] = {"1. Use Word to create your document. Use the { } items to display the corresponding item.",
                            "2. Save your document.", "3. Select the Drive that contains your Word Document",
                            "4. Select the Folder that contains your Word Document", "5. Select your Word Document",
                            "6. Double click your selection or Click NEXT."};
    auto* instructions = new QVBoxLayout;
    for (const char* s : steps1) {
        auto* l = new QLabel(tr(s), Step1);
        l->setWordWrap(true);
        l->setMinimumWidth(220);
        instructions->addWidget(l);
    }
    instructions->addStretch();
    g->addLayout(instructions, 1, 0);

    auto* lists = new QVBoxLayout;
    DLBWord = mergeNamed(new QComboBox(Step1), QStringLiteral("DLBWord"));
    DLBWord->setToolTip(tr("This list shows all of your available storage devices"));
    // The drives are read once, when the page is built. They are listed with native separators,
    // such as "C:\", and setFolder turns the chosen text back into Qt's form.
    for (const QFileInfo& d : QDir::drives())
        DLBWord->addItem(QDir::toNativeSeparators(d.absoluteFilePath()));
    lblFolder = mergeNamed(new QLabel(Step1), QStringLiteral("lblFolder"));
    lblFolder->setWordWrap(true);
    DRBWord = mergeNamed(new QListWidget(Step1), QStringLiteral("DRBWord"));
    DRBWord->setToolTip(tr("This box displays the folders in the drive selected above."));
    lists->addWidget(DLBWord);
    lists->addWidget(lblFolder);
    lists->addWidget(DRBWord);
    g->addLayout(lists, 1, 1);
    FLBWord = mergeNamed(new QListWidget(Step1), QStringLiteral("FLBWord"));
    FLBWord->setToolTip(tr("This box lists all documents in the selected folder"));
    FLBWord->setMinimumWidth(180);
    g->addWidget(FLBWord, 1, 2);
    txtcodes = mergeNamed(new QPlainTextEdit(Step1), QStringLiteral("txtcodes"));
    txtcodes->setReadOnly(true);
    txtcodes->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtcodes->setMinimumWidth(260);
    txtcodes->setToolTip(tr("In Your Word document use the curley brackets, {}, and the name seen here."));
    g->addWidget(txtcodes, 1, 3);

    auto* buttons = new QHBoxLayout;
    Cmdcreate = mergeNamed(new QPushButton(tr("Create Document"), Step1), QStringLiteral("Cmdcreate"));
    Cmdcreate->setToolTip(tr("Click here to open a new Word document."));
    cmdedit = mergeNamed(new QPushButton(tr("Edit file"), Step1), QStringLiteral("cmdedit"));
    cmdall = mergeNamed(new QPushButton(tr("Show all files"), Step1), QStringLiteral("cmdall"));
    cmdall->setToolTip(tr("Click here to change type of file listed."));
    CMDnext = mergeNamed(new QPushButton(tr("&Next"), Step1), QStringLiteral("CMDnext"));
    cmdexit = mergeNamed(new QPushButton(tr("&Exit"), Step1), QStringLiteral("cmdexit"));
    for (QPushButton* b : {Cmdcreate, cmdedit, cmdall, CMDnext, cmdexit})
        buttons->addWidget(b);
    g->addLayout(buttons, 2, 0, 1, 4);
    cmdedit->hide();
    // Edit and Next have nothing to work on until a file is clicked, so both start disabled and
    // Edit is hidden as well.
    cmdedit->setEnabled(false);
    CMDnext->setEnabled(false);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(3, 1);

    connect(DLBWord, &QComboBox::activated, this, [this](int i) { setFolder(DLBWord->itemText(i)); });
    // The item text is joined to the current folder and then cleaned, which is how the ".." entry
    // climbs a level: in C:/Letters/Spring it gives C:/Letters/Spring/.., cleaned to C:/Letters.
    connect(DRBWord, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        setFolder(QDir::cleanPath(QDir(m_folder).filePath(item->text())));
    });
    // One click on a file opens the way forward: it enables Merge on the second page as well as
    // Next and Edit on this one. Edit is shown again here because it starts hidden.
    connect(FLBWord, &QListWidget::itemClicked, this, [this] {
        CMDMerge->setEnabled(true);
        CMDnext->setEnabled(true);
        cmdedit->show();
        cmdedit->setEnabled(true);
    });
    connect(FLBWord, &QListWidget::itemDoubleClicked, this, [this] { next(); });
    connect(cmdall, &QPushButton::clicked, this, &FRMMMerge::showAllFiles);
    connect(Cmdcreate, &QPushButton::clicked, this, &FRMMMerge::createDocument);
    // Leaving "Create Document" reads the folder again, so a document just saved shows up.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        // The signal reports every focus change in the application, so all but those leaving the
        // Create button are dropped at once. With this screen as the context object, the
        // connection ends when the screen is destroyed.
        if (old != Cmdcreate)
            return;
        // The name is copied before the refill because fillFileList clears the list and deletes
        // its items. If the file has meanwhile gone from the folder, nothing is found and the list
        // is left without a selection.
        const QString chosen = FLBWord->currentItem() ? FLBWord->currentItem()->text() : QString();
        fillFileList();
        const auto found = FLBWord->findItems(chosen, Qt::MatchExactly);
        if (!chosen.isEmpty() && !found.isEmpty())
            FLBWord->setCurrentItem(found.first());
    });
    connect(cmdedit, &QPushButton::clicked, this, &FRMMMerge::editFile);
    connect(CMDnext, &QPushButton::clicked, this, &FRMMMerge::next);
    connect(cmdexit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    steps->addWidget(Step1);
}

// Lays out the conditions page from top to bottom: range, letters or labels with the target type,
// list or rule names, the condition grid, and the outputs. The Merge button is made near the end,
// so code that runs while the earlier parts are being built cannot count on it; refreshGrid tests
// for that.
void FRMMMerge::buildStep2() {
    Step2 = mergeNamed(new QFrame(this), QStringLiteral("Step2"));
    auto* outer = new QHBoxLayout(Step2);
    auto* main = new QWidget(Step2);
    outer->addWidget(main);
    auto* v = new QVBoxLayout(main);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(tr("Step 2 Select Conditions for Merge"), main);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->addWidget(title);
    head->addStretch();
    head->addWidget(makeLogo(main));
    v->addLayout(head);

    // The range panel.
    auto* range = mergeNamed(new QFrame(main), QStringLiteral("picstrend"));
    range->setFrameShape(QFrame::StyledPanel);
    auto* rg = new QGridLayout(range);
    Cmbs = mergeNamed(new QComboBox(range), QStringLiteral("Cmbs"));
    // Being editable is what gives the box a line edit; without this the lineEdit() call below
    // would return null.
    Cmbs->setEditable(true);
    Cmbs->setMinimumWidth(220);
    // As wide as its place, not as the longest of a school's names: measuring them all was
    // a large part of the screen's opening. The drop-down fits them at its first press.
    Cmbs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FitComboDropWidth(this, Cmbs);
    Cmbs->lineEdit()->setPlaceholderText(alumni() ? tr("Alumni") : tr("Students"));
    rg->addWidget(Cmbs, 0, 0, 1, 3);
    const char* rangeCaptions[3] = {"Start", "End", "One"};
    // Each option group in a box of its own: a radio button is exclusive among its box's buttons.
    auto* rangeOptions = new QWidget(range);
    auto* opts = new QHBoxLayout(rangeOptions);
    opts->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        optsren[std::size_t(i)] = mergeNamed(new QRadioButton(tr(rangeCaptions[i]), rangeOptions), QStringLiteral("optsren"), i);
        opts->addWidget(optsren[std::size_t(i)]);
        // clicked is raised by the user's own click and not by setChecked, so code that checks one
        // of these buttons has to call rangeOptionClicked itself where the panel must follow.
        connect(optsren[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { rangeOptionClicked(i); });
    }
    optsren[0]->setChecked(true);
    rg->addWidget(rangeOptions, 0, 3, 1, 3);
    lblsrn = mergeNamed(new QLabel(tr("starting #"), range), QStringLiteral("lblsrn"));
    lblenn = mergeNamed(new QLabel(tr("ending #"), range), QStringLiteral("lblenn"));
    lblsr = mergeNamed(new QLabel(alumni() ? tr("starting alumnus") : tr("starting student"), range), QStringLiteral("lblsr"));
    lblen = mergeNamed(new QLabel(alumni() ? tr("ending alumnus") : tr("ending student"), range), QStringLiteral("lblen"));
    for (int i = 0; i < 2; ++i) {
        txtsren[std::size_t(i)] = mergeNamed(new QLineEdit(range), QStringLiteral("txtsren"), i);
        txtsren[std::size_t(i)]->setMaxLength(alumni() ? 6 : 5);
        txtsren[std::size_t(i)]->setMaximumWidth(70);
        // The upper limits, 30000 alumni and 1000 students, are the same caps load() puts on the
        // record count, and both fit the 16-bit numbers the range is converted to. A change to one
        // place needs the other.
        checkEntryOn(txtsren[std::size_t(i)], EntryCheck::whole(0, alumni() ? 30000 : 1000, i == 0 ? tr("starting #") : tr("ending #")));
        // textChanged also fires for setText, so the names beside the boxes follow numbers set by
        // the list, the Back and Next buttons or a run as well as typed ones.
        connect(txtsren[std::size_t(i)], &QLineEdit::textChanged, this, [this] { refreshRangeNames(); });
        // Runs on Enter or when the box loses focus. With One chosen, the end number simply copies
        // the start. Otherwise the option that belongs to the edited box is selected, so the next
        // pick from the name list lands in that same box.
        connect(txtsren[std::size_t(i)], &QLineEdit::editingFinished, this, [this, i] {
            if (optsren[2]->isChecked()) {
                txtsren[1]->setText(txtsren[0]->text());
                return;
            }
            txtsren[1]->setEnabled(true);
            optsren[std::size_t(i)]->setChecked(true);
            rangeOptionClicked(i);
        });
    }
    // The boxes get their texts after the loop because each setText runs refreshRangeNames, which
    // reads both boxes, both name labels and Cmbs. The name list is still empty at this point, so
    // the labels turn blank.
    txtsren[0]->setText(QStringLiteral("1"));
    // Stands in the box until load() replaces it with the record count.
    txtsren[1]->setText(QStringLiteral("end"));
    rg->addWidget(lblsrn, 1, 0);
    rg->addWidget(txtsren[0], 1, 1);
    rg->addWidget(lblsr, 1, 2, 1, 2);
    rg->addWidget(lblenn, 2, 0);
    rg->addWidget(txtsren[1], 2, 1);
    rg->addWidget(lblen, 2, 2, 1, 2);
    SSCBa = mergeNamed(new QPushButton(tr("&Back"), range), QStringLiteral("SSCBa"));
    SSCNe = mergeNamed(new QPushButton(tr("&Next"), range), QStringLiteral("SSCNe"));
    SSCBa->hide();
    SSCNe->hide();
    rg->addWidget(SSCBa, 1, 4);
    rg->addWidget(SSCNe, 1, 5);
    LblMaxS = mergeNamed(new QLabel(tr("max=999"), range), QStringLiteral("LblMaxS"));
    rg->addWidget(LblMaxS, 2, 4, 1, 2);
    OptLT[0] = mergeNamed(new QRadioButton(tr("Numeric order"), range), QStringLiteral("OptLT"), 0);
    OptLT[1] = mergeNamed(new QRadioButton(tr("Alpha order"), range), QStringLiteral("OptLT"), 1);
    OptLT[0]->setChecked(true);
    ChkSkip = mergeNamed(new QCheckBox(tr("Skip inactives"), range), QStringLiteral("ChkSkip"));
    CHKBLNA = mergeNamed(new QCheckBox(tr("Skip if name blank"), range), QStringLiteral("CHKBLNA"));
    auto* orderRow = new QHBoxLayout;
    // Adding the two order buttons to this box's layout makes the box their parent, which keeps
    // them exclusive to each other and apart from any radio button placed directly in the range
    // panel.
    auto* orderGroup = new QWidget(range);
    auto* og = new QHBoxLayout(orderGroup);
    og->setContentsMargins(0, 0, 0, 0);
    og->addWidget(OptLT[0]);
    og->addWidget(OptLT[1]);
    orderRow->addWidget(orderGroup);
    orderRow->addWidget(ChkSkip);
    orderRow->addWidget(CHKBLNA);
    rg->addLayout(orderRow, 3, 0, 1, 6);
    v->addWidget(range);
    // The list index is the record number itself, thanks to the blank entry load() puts at index
    // 0. The number goes to the end box when End is chosen and to the start box otherwise; with
    // One chosen the end box copies it too.
    connect(Cmbs, &QComboBox::activated, this, [this](int index) {
        const QString n = QString::number(index);
        if (optsren[1]->isChecked())
            txtsren[1]->setText(n);
        else
            txtsren[0]->setText(n);
        if (optsren[2]->isChecked())
            txtsren[1]->setText(txtsren[0]->text());
    });
    // Moves the single chosen student one record back, stopping at 1: from 1 the sum gives 0 and
    // qMax brings it back to 1. The alumni screen leaves the number alone.
    connect(SSCBa, &QPushButton::clicked, this, [this] {
        if (alumni())
            return;
        txtsren[0]->setText(QString::number(qMax(1, toInt16(numericValue(txtsren[0]->text())) - 1)));
        txtsren[1]->setText(txtsren[0]->text());
    });
    connect(SSCNe, &QPushButton::clicked, this, [this] {
        if (alumni())
            return;
        // The list holds one blank entry more than there are names, so count() - 1 is the last
        // record: with 500 students the count is 501, and Next at 500 stays at 500.
        txtsren[0]->setText(QString::number(qMin(Cmbs->count() - 1, toInt16(numericValue(txtsren[0]->text())) + 1)));
        txtsren[1]->setText(txtsren[0]->text());
    });

    // Letters or labels, and the target type.
    auto* kinds = new QHBoxLayout;
    auto* typeBox = new QWidget(main);
    auto* tb = new QHBoxLayout(typeBox);
    tb->setContentsMargins(0, 0, 0, 0);
    SSOType[0] = mergeNamed(new QRadioButton(tr("Letters"), typeBox), QStringLiteral("SSOType"), 0);
    SSOType[1] = mergeNamed(new QRadioButton(tr("Labels"), typeBox), QStringLiteral("SSOType"), 1);
    SSOType[0]->setChecked(true);
    tb->addWidget(SSOType[0]);
    tb->addWidget(SSOType[1]);
    kinds->addWidget(typeBox);
    auto* targetBox = new QWidget(main);
    auto* tt = new QHBoxLayout(targetBox);
    tt->setContentsMargins(0, 0, 0, 0);
    // The index passed on is 0 for no target, 1 for target codes, 2 for a distribution list and 3
    // for a rule, the same numbers as MergeTargetType.
    buildTargetTypes(targetBox, tt, [this](int i) { typeClicked(i); });
    kinds->addWidget(targetBox);
    kinds->addStretch();
    v->addLayout(kinds);

    buildListRulePanel(main, tr("Enter document name or Select from list"), [this](const QString& name) { ruleOrListPicked(name); });
    // Typing a name is enough to enable Merge, even if no file of that name exists; whether it
    // does is settled when the merge starts. Emptying the box leaves the button as it was.
    connect(txtrl, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            CMDMerge->setEnabled(true);
    });
    v->addWidget(picrl);

    auto* gridRow = new QHBoxLayout;
    {
        QGridLayout* g = buildTargetGrid(main, GridLook{QStringLiteral("TargetGrid"), alumni() ? QStringLiteral("Target ") : QStringLiteral("Target (seq)"),
                                                        {50, 30, 200, 30}, true, 4});
        g->addWidget(new QLabel(tr("AOL: And, Or, Last"), Pictarget), 6, 0, 1, 4);
        auto* legend = new QLabel(QStringLiteral(" Relationships are:\n0 equal to\n1 less than\n2 greater than\n3 less than or equal to\n"
                                                 "4 greater than or equal to\n5 not equal to\n6 is part of\n7 contains\n"
                                                 "8 is not part of\n9 does not contain"),
                                  Pictarget);
        g->addWidget(legend, 0, 4, 9, 1, Qt::AlignTop);
    }
    gridRow->addWidget(Pictarget);
    v->addLayout(gridRow);
    txtout = mergeNamed(new QPlainTextEdit(main), QStringLiteral("txtout"));
    txtout->setReadOnly(true);
    // The condition captions are padded with spaces, so they need a fixed-width font to stand in
    // columns.
    txtout->setFont(QFont(QStringLiteral("Courier New"), 8));
    txtout->setPlainText(alumni() ? joinedLines(kAlumniConditions) : joinedLines(kStudentConditions));
    txtout->setMinimumWidth(560);
    txtout->setMaximumHeight(120);
    // Hidden until a target type calls for it; typeClicked passes this box to showTargetType,
    // which looks after it from then on.
    txtout->hide();
    v->addWidget(txtout);

    auto* outputs = new QHBoxLayout;
    const QString editCaption = alumni() ? tr("Edit Letter") : tr("Edit Letters");
    const QString captions[3] = {editCaption, tr("Print Preview"), tr("Print Letters")};
    auto* outputBox = new QWidget(main);
    auto* ob = new QHBoxLayout(outputBox);
    ob->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        OPToption[std::size_t(i)] = mergeNamed(new QRadioButton(captions[i], outputBox), QStringLiteral("OPToption"), i);
        ob->addWidget(OPToption[std::size_t(i)]);
    }
    outputs->addWidget(outputBox);
    OPToption[0]->setChecked(true);
    // toggled fires both when Letters is switched on and when it is switched off, so this one
    // connection covers both kinds. The caption is captured by value because the local variable is
    // gone by the time the handler runs. Print Preview reads the same for either kind.
    connect(SSOType[0], &QRadioButton::toggled, this, [this, editCaption](bool letters) {
        OPToption[0]->setText(letters ? editCaption : tr("Edit Labels"));
        OPToption[2]->setText(letters ? tr("Print Letters") : tr("Print Labels"));
    });
    outputs->addStretch();
    CMDMerge = mergeNamed(new QPushButton(tr("Merge"), main), QStringLiteral("CMDMerge"));
    CMDBack = mergeNamed(new QPushButton(tr("&Back"), main), QStringLiteral("CMDBack"));
    Cmdexit2 = mergeNamed(new QPushButton(tr("&Exit"), main), QStringLiteral("Cmdexit2"));
    // Enabled later by any one of these: a click on a file, the choice of no target, a list or
    // rule name, or a first grid cell that is filled.
    CMDMerge->setEnabled(false);
    for (QPushButton* b : {CMDMerge, CMDBack, Cmdexit2})
        outputs->addWidget(b);
    v->addLayout(outputs);
    v->addStretch();
    leaveUnchecked(CMDBack);
    leaveUnchecked(Cmdexit2);
    connect(CMDMerge, &QPushButton::clicked, this, &FRMMMerge::merge);
    connect(CMDBack, &QPushButton::clicked, this, &FRMMMerge::back);
    connect(Cmdexit2, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });

    // The alumni widgets exist on the alumni screen alone, so code that touches PicAlum or its
    // children must test alumni() first or be reached from that panel.
    if (alumni()) {
        buildAlumniPanel();
        // Shown whole beside the step, never squeezed: cut captions read as other choices.
        PicAlum->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        outer->addWidget(PicAlum);
    }
    steps->addWidget(Step2);
}

// Builds the six check boxes and the entry fields and frames that belong to some of them. These
// start hidden, and alumniPanelRule decides what is shown after each click.
void FRMMMerge::buildAlumniPanel() {
    PicAlum = mergeNamed(new QFrame(Step2), QStringLiteral("PicAlum"));
    PicAlum->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(PicAlum);
    const char* boxes[6] = {"skip deceased", "use code  ", "owe $'s", "pledged/paid $ 's", "by status", "Direct entry only"};
    for (int i = 0; i < 6; ++i) {
        ChkALty[std::size_t(i)] = mergeNamed(new QCheckBox(tr(boxes[i]), PicAlum), QStringLiteral("ChkALty"), i);
        v->addWidget(ChkALty[std::size_t(i)]);
        // The handler does not pass on which box was clicked: the rule works out the whole panel
        // from the state of all the boxes, so the order of clicks makes no difference.
        connect(ChkALty[std::size_t(i)], &QCheckBox::clicked, this, [this] { alumniPanelRule(); });
    }
    TXTCode = mergeNamed(new QLineEdit(QStringLiteral(" "), PicAlum), QStringLiteral("TXTCode"));
    TXTCode->hide();
    v->addWidget(TXTCode);
    amountPanel = mergeNamed(new QFrame(PicAlum), QStringLiteral("amountPanel"));
    {
        auto* g = new QGridLayout(amountPanel);
        g->addWidget(new QLabel(tr("Min. (>=) use 0 to inc. ?'s             Maximum (<)"), amountPanel), 0, 0, 1, 2);
        for (int i = 0; i < 2; ++i) {
            TXTMM[std::size_t(i)] = mergeNamed(new QLineEdit(QStringLiteral(" "), amountPanel), QStringLiteral("TXTMM"), i);
            checkEntryOn(TXTMM[std::size_t(i)], EntryCheck::money(0, 999999, i == 0 ? tr("Minimum") : tr("Maximum")).whenTyped());
            g->addWidget(TXTMM[std::size_t(i)], 1, i);
        }
        // The frame itself is the parent of just this pair, so the two buttons are exclusive
        // without an extra box. The status and cross-reference frames work the same way.
        OPTPlPa[0] = mergeNamed(new QRadioButton(tr("Pledge     "), amountPanel), QStringLiteral("OPTPlPa"), 0);
        OPTPlPa[1] = mergeNamed(new QRadioButton(tr("Payment  "), amountPanel), QStringLiteral("OPTPlPa"), 1);
        OPTPlPa[0]->setChecked(true);
        g->addWidget(OPTPlPa[0], 2, 0);
        g->addWidget(OPTPlPa[1], 2, 1);
    }
    amountPanel->hide();
    v->addWidget(amountPanel);
    statusPanel = mergeNamed(new QFrame(PicAlum), QStringLiteral("statusPanel"));
    {
        auto* h = new QHBoxLayout(statusPanel);
        TXTStatus = mergeNamed(new QLineEdit(QStringLiteral(" "), statusPanel), QStringLiteral("TXTStatus"));
        OptStEQ[0] = mergeNamed(new QRadioButton(QStringLiteral("="), statusPanel), QStringLiteral("OptStEQ"), 0);
        OptStEQ[1] = mergeNamed(new QRadioButton(QStringLiteral("<>"), statusPanel), QStringLiteral("OptStEQ"), 1);
        OptStEQ[0]->setChecked(true);
        h->addWidget(TXTStatus);
        h->addWidget(OptStEQ[0]);
        h->addWidget(OptStEQ[1]);
    }
    statusPanel->hide();
    v->addWidget(statusPanel);
    crossRefPanel = mergeNamed(new QFrame(PicAlum), QStringLiteral("crossRefPanel"));
    {
        auto* l = new QVBoxLayout(crossRefPanel);
        l->addWidget(new QLabel(tr("For entries with a crossreference do you want to:"), crossRefPanel));
        const char* opts[3] = {"Ignore", "Only print 1st entry", "print Both entries together"};
        for (int i = 0; i < 3; ++i) {
            OptCrRef[std::size_t(i)] = mergeNamed(new QRadioButton(tr(opts[i]), crossRefPanel), QStringLiteral("OptCrRef"), i);
            l->addWidget(OptCrRef[std::size_t(i)]);
        }
        OptCrRef[0]->setChecked(true);
    }
    // Stays hidden until the first click on one of the check boxes, when alumniPanelRule shows it
    // unless "Direct entry only" is ticked.
    crossRefPanel->hide();
    v->addWidget(crossRefPanel);
    v->addStretch();
}

// Shows what the ticked boxes need: box 1 the code field, box 3 the amounts, box 4 the status. Box
// 5, direct entry, overrides them all, which is why it is tested last. Hidden boxes keep their
// ticks, so unticking box 5 brings back the panel as it was.
void FRMMMerge::alumniPanelRule() {
    TXTCode->setVisible(ChkALty[1]->isChecked());
    statusPanel->setVisible(ChkALty[4]->isChecked());
    amountPanel->setVisible(ChkALty[3]->isChecked());
    if (ChkALty[5]->isChecked()) {
        crossRefPanel->hide();
        // The loop stops before box 5, which must stay visible or the user could not untick it
        // again.
        for (int i = 0; i < 5; ++i)
            ChkALty[std::size_t(i)]->hide();
        TXTCode->hide();
        statusPanel->hide();
        amountPanel->hide();
    } else {
        crossRefPanel->show();
        for (int i = 0; i < 5; ++i)
            ChkALty[std::size_t(i)]->show();
    }
}

// Fills the screen from the program state. The folder comes before the names, and the range last,
// since its end number, its maximum and the names beside the boxes all depend on what was read
// from the record file.
void FRMMMerge::load() {
    ProgramState& s = qep();
    MergedCount = 0;
    txtcodes->setPlainText(alumni() ? joinedLines(kAlumniCodes) : joinedLines(kStudentCodes));
    if (!alumni()) {
        // The name tables; a file longer than its table gives its first lines and a warning.
        auto table = [&s](const QString& base, const QString& none, int size, const QString& what) {
            // The "none" text takes index 0, so line k of the file ends up at index k and a number
            // of 0 finds a readable entry.
            QStringList names{none};
            const QString name = base + s.ReportCardYearCode.str();
            try {
                if (fileExists(s.DataPath + name)) {
                    const QStringList lines = readTextLines(s.DataPath + name);
                    // mid() copes with short files and simply gives what there is. A file of 51
                    // district lines gives its first 50 and the warning; one of exactly 50 gives
                    // them all without a message.
                    names << lines.mid(0, size);
                    if (lines.size() > size)
                        prompts().message(name + QStringLiteral(" holds more than ") + QString::number(size) + u' ' + what
                                              + QStringLiteral(": the first ") + QString::number(size) + QStringLiteral(" are used."),
                                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP - Warning"));
                }
            } catch (const QepError&) {
                // An unreadable file leaves the numbers without names.
            }
            return names;
        };
        DistrictNames = table(QStringLiteral("DISTRICT.L"), QStringLiteral("No District Recorded"), 50, QStringLiteral("districts"));
        ParishNames = table(QStringLiteral("PARISHES.L"), QStringLiteral("No Parish Recorded"), 100, QStringLiteral("parishes"));
    }
    // The document folder: the desktop's documents folder, else the data folder; then the
    // folder the ID file names for these documents.
    QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no data path either, "." makes the program's current folder the starting point, so
    // setFolder is always given some path.
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QFileInfo(resolveFileName(s.DataPath.isEmpty() ? QStringLiteral(".") : s.DataPath)).absoluteFilePath();
    const QString item = s.item(alumni() ? 86 : 83);
    // This is a text comparison: an empty item, or one of up to five blanks, does not sort above
    // five blanks and is passed over, whereas a path such as "C:\Letters" does, since "C" sorts
    // after a blank.
    if (item > QString(5, u' ')) {
        const QString named = resolveFileName(item.trimmed());
        // A folder that no longer exists leaves the earlier choice standing instead of opening an
        // empty list.
        if (QFileInfo(named).isDir())
            start = QFileInfo(named).absoluteFilePath();
    }
    setFolder(start);

    // The names of the records, list index k = record k; the file is only read.
    const QString file = alumni() ? AlumnusRecord::fileName(s.AlumniPath, s.AlumniYearCode.str())
                                  : StudentDataRecord::fileName(s.DataPath, s.ReportCardYearCode.str());
    s.CurrentFileName = QFileInfo(file).fileName();
    Cmbs->clear();
    // The blank entry fills index 0 so that record 1 falls on index 1. Every use of Cmbs->count()
    // has to allow for it.
    Cmbs->addItem(QString());
    FileRecordCount = 0;
    QVector<std::pair<QString, int>> names;
    try {
        if (fileExists(file)) {
            RecordFile f(openablePath(file), alumni() ? AlumnusRecord::kLength : StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
            // Set before the names are read. If reading breaks off partway, the end box still gets
            // the file's count, while the maximum shown below counts the names that were listed;
            // if the file cannot be opened at all, the count stays 0.
            FileRecordCount = qMin(f.count(), alumni() ? 30000 : 1000);
            names.reserve(FileRecordCount);
            // The names are gathered first and handed to the box in one call after the loop, so
            // the list is not updated once per record.
            f.readEach(FileRecordCount, [&](int k, const QByteArray& raw) {
                names.append({(alumni() ? AlumnusRecord(raw).name() : StudentDataRecord(raw).studentName()).trimmed(), k});
            });
        }
    } catch (const QepError&) {
        // Passed over: the list keeps the names read so far.
    }
    appendListEntries(Cmbs, names);
    // No entry is selected, which leaves the edit line empty and lets the placeholder show.
    Cmbs->setCurrentIndex(-1);
    txtsren[1]->setText(QString::number(FileRecordCount));
    LblMaxS->setText(QStringLiteral("max=") + QString::number(Cmbs->count() - 1));
    // Needed besides the setText above: a text that does not change raises no signal, yet the
    // names behind the same numbers may be new.
    refreshRangeNames();
    if (alumni()) {
        // Cuts the names to 23 characters for the alumni screen. It has to follow
        // refreshRangeNames, which writes both labels afresh.
        lblsr->setText(lblsr->text().left(23));
        lblen->setText(lblen->text().left(23));
    }
    steps->setCurrentWidget(Step1);
}

// The one way the folder changes. m_folder is set first because both fill functions read it.
// Refilling the file list drops the selection, so Edit is disabled until a file is clicked again.
void FRMMMerge::setFolder(const QString& nativePath) {
    m_folder = QDir::cleanPath(nativePath);
    lblFolder->setText(QDir::toNativeSeparators(m_folder));
    fillFolderList();
    fillFileList();
    cmdedit->setEnabled(false);
}

void FRMMMerge::fillFolderList() {
    DRBWord->clear();
    QDir dir(m_folder);
    // The listing below leaves out the dot entries, so the way up is added by hand, at the top,
    // and left out at a root, which has no folder above it.
    if (!dir.isRoot())
        DRBWord->addItem(QStringLiteral(".."));
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        DRBWord->addItem(sub);
}

// Reads the folder afresh and keeps the files that fit m_pattern. Clearing the list also loses the
// current item, so chosenDocument() returns an empty path until something is selected; callers
// that want to keep the selection must restore it.
void FRMMMerge::fillFileList() {
    FLBWord->clear();
    for (const QString& f : QDir(m_folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (matchesPattern(f, m_pattern))
            FLBWord->addItem(f);
}

// Full path of the selected file, or an empty string when none is selected. It is built from
// m_folder at the time of the call, so list and folder have to change together, as they do in
// setFolder.
QString FRMMMerge::chosenDocument() const {
    const QListWidgetItem* item = FLBWord->currentItem();
    return item ? QDir(m_folder).filePath(item->text()) : QString();
}

// Switches between the .odt files and all files. The caption names what the next click will do,
// not what is listed now. The refill drops the selection.
void FRMMMerge::showAllFiles() {
    if (m_pattern == u"*.odt") {
        m_pattern = QStringLiteral("*.*");
        cmdall->setText(tr("Show only doc's."));
    } else {
        m_pattern = QStringLiteral("*.odt");
        cmdall->setText(tr("Show all files."));
    }
    fillFileList();
}

// Makes a numbered empty document in the current folder, lists and selects it, then opens it for
// editing. Nothing is listed or opened unless the save succeeded.
void FRMMMerge::createDocument() {
    WordDocument doc;
    // Case-blind, as a shared folder sees names: "DOCUMENT1.ODT" from a merge takes the name too.
    doc.fileCreateNumbered(m_folder, QStringLiteral("Document"), QStringLiteral(".odt"));
    if (!doc.fileSave()) {
        prompts().message(QStringLiteral("A new document cannot be made in ") + QDir::toNativeSeparators(m_folder) + u'.', MsgButtons::Ok,
                          MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    // The list shows the new document at once; the desktop's word processor edits it.
    const QString path = doc.path();
    fillFileList();
    // The new file is named .odt, which passes both file patterns, so it is found whichever one is
    // in force.
    const auto found = FLBWord->findItems(QFileInfo(path).fileName(), Qt::MatchExactly);
    if (!found.isEmpty())
        FLBWord->setCurrentItem(found.first());
    showDocument(path);
}

void FRMMMerge::editFile() {
    const QString path = chosenDocument();
    if (!path.isEmpty())
        showDocument(path);
}

// Shows the second page without looking at the selection itself: the button that leads here is
// enabled by a click on a file, and the other way in is a double click on one.
void FRMMMerge::next() {
    steps->setCurrentWidget(Step2);
    adjustSize();
}

void FRMMMerge::back() {
    steps->setCurrentWidget(Step1);
    adjustSize();
}

// Index 2 is One: the end box and its labels give way to the Back and Next buttons, and the end
// number is made equal to the start so that the hidden box holds no stale range. Start and End
// both bring back the full range panel.
void FRMMMerge::rangeOptionClicked(int index) {
    const bool one = index == 2;
    txtsren[1]->setVisible(!one);
    lblen->setVisible(!one);
    lblenn->setVisible(!one);
    SSCBa->setVisible(one);
    SSCNe->setVisible(one);
    lblsrn->setText(one ? tr("print #") : tr("starting #"));
    if (one)
        txtsren[1]->setText(txtsren[0]->text());
    refreshRangeNames();
}

// Looks up the names for the two numbers by using each as an index into the name list. A number
// outside the list gives an empty label, and 0 finds the blank first entry.
void FRMMMerge::refreshRangeNames() {
    auto nameAt = [this](const QString& text) {
        const int n = toInt16(numericValue(text));
        return n >= 0 && n < Cmbs->count() ? Cmbs->itemText(n) : QString();
    };
    lblsr->setText(nameAt(txtsren[0]->text()));
    lblen->setText(nameAt(txtsren[1]->text()));
}

// Adapts the page to the target type. The file list is emptied first, so it stays empty for no
// target and for target codes. Type 1 leaves the Merge button alone here, as its state follows the
// grid through refreshGrid.
void FRMMMerge::typeClicked(int index) {
    FilRL->clear();
    showTargetType(index, txtout);
    if (index == 0)
        CMDMerge->setEnabled(true);
    if (index >= 2) {
        // A list or rule needs a name first; picking or typing one in txtrl enables the button
        // again. Lists are looked up by kind, LSA for alumni and LSS for students, while both
        // share the RUL files.
        CMDMerge->setEnabled(false);
        const QString ext = index == 2 ? (alumni() ? QStringLiteral("LSA") : QStringLiteral("LSS")) : QStringLiteral("RUL");
        FilRL->addItems(docs_names::files(qep().DataPath, {ext}));
    }
    // A distribution list brings its own range, which the run writes into these boxes through the
    // setRange hook, so they are closed to typing for type 2.
    for (QLineEdit* box : txtsren)
        box->setEnabled(index != 2);
}

// Setting the name also enables Merge through the textChanged handler. A list needs no more than
// its name, since the run reads the file itself; a rule is loaded into the grid straight away.
void FRMMMerge::ruleOrListPicked(const QString& fileName) {
    txtrl->setText(fileName.toUpper());
    if (OPTtys[2]->isChecked())
        return;
    loadRule(fileName);
}

// Reads a rule file into the condition grid and returns true just when the whole rule fits. A
// missing or unreadable file leaves the grid as it was; a rule of more than five conditions
// changes the grid and still returns false, so merge() does not start with part of a rule.
bool FRMMMerge::loadRule(const QString& typedName) {
    const QString name = docs_names::fileName(typedName, QStringLiteral(".RUL"));
    const QString path = name.isEmpty() ? QString() : docs_names::path(qep().DataPath, name);
    if (path.isEmpty() || !fileExists(path)) {
        prompts().message(QStringLiteral("Error!  File does not contain proper information"), MsgButtons::Ok, MsgIcon::None, QString());
        return false;
    }
    qep().CurrentFileName = QStringLiteral("DOCS\\") + name;
    DistributionRule rule;
    try {
        rule = DistributionRule::readForJob(readTextLines(path), qep().CurrentFileName);
    } catch (const QepError& e) {
        // An error that carries no description of its own is shown with the standard text for its
        // number.
        prompts().message(name + QStringLiteral(" cannot be read as a rule: ")
                              + (e.description().isEmpty() ? QepError::standardDescription(e.number()) : e.description()),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return false;
    }
    putConditions(rule.conditions);
    // The grid has five rows: the rows it could take stay, and the rule is not taken as loaded.
    if (rule.conditions.size() > 5) {
        prompts().message(name + QStringLiteral(" holds more than the grid's five conditions: the first five were loaded."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return false;
    }
    // Comes last, once the grid is complete: from here the page works with target codes, the list
    // of rule files is cleared and the range boxes are open again.
    typeClicked(1);
    return true;
}

// Can be called while the grid is being built, before the Merge button exists, hence the null
// test.
void FRMMMerge::refreshGrid() {
    if (!CMDMerge)
        return;
    // Just the first cell decides. Compared as text, an empty cell or one with one or two blanks
    // does not sort above two blanks and disables the button, while "D1" enables it.
    CMDMerge->setEnabled(TxtTar[0]->text() > QStringLiteral("  "));
    TargetSelection::refreshGrid();
}

// Takes one finished document and returns whether the run should go on. Editing and previewing ask
// after each document, and any answer but Yes ends the run; printing goes on without a question.
bool FRMMMerge::outputStep(const QString& documentPath) {
    const auto ask = [](const QString& q) {
        return prompts().message(q, MsgButtons::YesNo, MsgIcon::None, QStringLiteral("QEP")) == MsgYes;
    };
    if (OPToption[0]->isChecked()) {
        // A letter no program can open cannot be edited, nor can the next: the run stops here.
        if (!showDocument(documentPath))
            return false;
        return ask(QStringLiteral("Would you like to continue editing?"));
    }
    if (OPToption[1]->isChecked()) {
        printMergedDocument(documentPath, DevicePageView);
        return ask(QStringLiteral("Would you like to continue previewing?"));
    }
    // A run's letters are one print job: one file without a printer, one closing message.
    if (m_printJobOpen) {
        NewOutputPage();
    } else {
        // The first letter opens the job and later ones start a new page in it. For three letters
        // that is one opening, two page changes and three bodies, with the single close left to
        // endPrintJob.
        openMergedOutput(documentPath, DevicePaper);
        m_printJobOpen = true;
    }
    printMergedBody(documentPath);
    // Lets the screen repaint between letters during a long print run. User input waiting in the
    // queue is handled here too, so handlers can run in the middle of a merge.
    QCoreApplication::processEvents();
    return true;
}

// May be called at any time and more than once: without an open job it does nothing. The flag is
// cleared before the output is closed, so a further call made during the closing returns at once.
void FRMMMerge::endPrintJob() {
    if (!m_printJobOpen)
        return;
    m_printJobOpen = false;
    CloseOutput();
}

// Collects everything the run needs and carries it out before returning. The order matters:
// entries are checked first, then a named rule is loaded, and only after that are the widgets
// read, because loading a rule rewrites the grid and the target type.
void FRMMMerge::merge() {
    if (!checkEntriesOf(this))
        return;
    ProgramState& s = qep();
    // A rule only named, not picked, is loaded as the picker loads it and runs as target codes.
    if (OPTtys[3]->isChecked() && !loadRule(txtrl->text()))
        return;
    MergeRunSettings set;
    set.source = m_source;
    set.dataPath = s.DataPath;
    set.recordFile = alumni() ? AlumnusRecord::fileName(s.AlumniPath, s.AlumniYearCode.str())
                              : StudentDataRecord::fileName(s.DataPath, s.ReportCardYearCode.str());
    // The count comes from load(), not from a new look at the file, so records added since then
    // are outside this run.
    set.fileRecordCount = FileRecordCount;
    // The button positions 0 to 3 are cast straight to MergeTargetType, so the buttons and the
    // enum must keep the same order.
    for (int i = 0; i < 4; ++i)
        if (OPTtys[std::size_t(i)]->isChecked())
            set.target = MergeTargetType(i);
    set.listName = txtrl->text();
    set.alphaOrder = OptLT[1]->isChecked();
    set.skipInactive = ChkSkip->isChecked();
    set.skipBlankName = CHKBLNA->isChecked();
    set.rangeStart = txtsren[0]->text();
    // With One chosen the start number serves as both ends, whatever the hidden end box holds.
    set.rangeEnd = optsren[2]->isChecked() ? txtsren[0]->text() : txtsren[1]->text();
    // The grid is five conditions of four cells each, copied row by row; the run works on this
    // copy and reports cells it changes through setGridCell.
    for (int i = 0; i < 20; ++i)
        set.grid[std::size_t(i)] = TxtTar[std::size_t(i)]->text();
    set.printLetters = OPToption[2]->isChecked();

    MergeRunHooks h;
    h.message = [](const QString& t) { prompts().message(t, MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP")); };
    h.yesNo = [](const QString& t) { return prompts().message(t, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP")) == MsgYes; };
    h.yesNoCancel = [](const QString& t) { return prompts().message(t, MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("QEP")); };
    h.input = [](const QString& t) { return prompts().input(t, QStringLiteral("QEP")); };
    h.setGridCell = [this](int cell, const QString& t) { TxtTar[std::size_t(cell)]->setText(t); };
    // Writes the range of a distribution list into the boxes; their textChanged handlers then
    // bring the names beside them up to date.
    h.setRange = [this](int first, int last) {
        txtsren[0]->setText(QString::number(first));
        txtsren[1]->setText(QString::number(last));
    };
    // Reports a name that cannot be split together with its record number, the code padded or cut
    // to 8 characters and the name to 30. The hook returns nothing, so it informs the user but
    // cannot make the run skip the record.
    h.alumnusRead = [](int n, const AlumnusRecord& r) {
        if (!SplitAlumnusName(r.code(), r.name()).ok)
            prompts().message(QStringLiteral("Error in name/code >>") + numberText(n) + u' ' + r.code().leftJustified(8, u' ', true) + u' '
                                  + r.name().leftJustified(30, u' ', true),
                              MsgButtons::Ok, MsgIcon::None, QString());
    };

    MergeJobSettings job;
    job.dataFolder = s.DataPath;
    job.docsFolder = docs_names::folder(s.DataPath);
    job.templatePath = chosenDocument();
    job.yearCode = s.ReportCardYearCode.str();
    job.alumniFolder = s.AlumniPath;
    job.alumniYearCode = s.AlumniYearCode.str();
    job.schoolLevel = s.IdItems[41].trimmed();
    // A blank entry leaves the default that MergeJobSettings came with.
    if (!s.PictureFileType.trimmed().isEmpty())
        job.pictureFileType = s.PictureFileType.trimmed();
    job.layout = SSOType[1]->isChecked() ? MergeLayout::Labels : MergeLayout::Letters;
    // Edit is what remains when neither preview nor print is chosen. The same three buttons are
    // read again by outputStep for each document.
    job.output = OPToption[1]->isChecked() ? MergeOutputChoice::PrintPreview
                 : OPToption[2]->isChecked() ? MergeOutputChoice::Print
                                             : MergeOutputChoice::Edit;
    job.source = m_source;
    const MergeJob::OutputStep output = [this](const QString& path) { return outputStep(path); };

    RunGuard guard(this);
    // Declared before steps because the lambdas in it hold a bare pointer to the job: locals are
    // destroyed in reverse order, so the job outlives them. When a factory supplies the steps,
    // this stays null.
    std::unique_ptr<MergeJob> realJob;
    MergeSteps steps;
    if (stepsFactory()) {
        steps = stepsFactory()(job, output);
    } else {
        realJob = std::make_unique<MergeJob>(job, output);
        // The lambdas capture a plain pointer since std::function needs something it can copy,
        // which a unique_ptr is not.
        MergeJob* j = realJob.get();
        steps.start = [j](QString* e) { return j->start(e); };
        steps.mergeRecord = [j](int n, QString* e) { return j->mergeRecord(n, e); };
        steps.finish = [j](QString* e) { return j->finish(e); };
    }
    // The printed letters are finished before the run says how many it printed.
    steps.finish = [this, finish = steps.finish](QString* e) {
        // The captured finish is a copy of the earlier step, taken before the assignment replaces
        // it; calling steps.finish here instead would make the function call itself. The print job
        // is closed whether or not finishing succeeded, and the result is passed on unchanged.
        const bool ok = finish(e);
        endPrintJob();
        return ok;
    };
    MergeRun run(set, h);
    run.run(steps);
    // Covers runs that end without reaching the finish step, such as one stopped after a few
    // letters, so their print job does not stay open. After a normal finish this call does
    // nothing.
    endPrintJob();
    MergedCount = run.mergedCount();
}

} // namespace qm
