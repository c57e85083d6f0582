/*
 * Lets the user edit a distribution list: a fixed-length run of student or alumni record numbers
 * kept as text in the documents folder. The screen fills its file list and student box in load(),
 * and Edit() then reads the chosen list into `entries` and fixes the kind of list. The cells are a
 * window on `entries` starting at pageStart, so typed text has to go back through storeCells()
 * before the page or the order of entries changes. Searches put a number in lblsn, Apply() carries
 * it into the current cell, and Save() checks the whole list before writing it.
 */
#include "documents/frmwpdl.h"
#include "base/encoding.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumnus_record.h"
#include "alumni/data/name_search.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "documents/data/distribution_list.h"
#include "documents/data/docs_save.h"
#include "documents/data/document_lines.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "students/data/report_card_record.h"
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Hands back the pointer it was given, so a widget can be created, named and assigned to its
// member in one expression.
template <class W>
W* wpdlNamed(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}
} // namespace

// Builds the widgets and their connections without reading a file. The roster and the file list
// wait for load(), the list itself and the alumni file for Edit().
FRMWPDL::FRMWPDL(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMWPDL"));
    setClosePrompt(ClosePrompt::AskSave);
    // The list gets its full length here and keeps it: storeCells() and showPage() index pageStart
    // + i without a bounds check.
    entries = QStringList(DistributionList::kEditorEntries, QString());
    auto* outer = new QHBoxLayout(this);

    frminpst = wpdlNamed(new QFrame(this), "frminpst");
    {
        auto* l = new QVBoxLayout(frminpst);
        auto* types = new QHBoxLayout;
        Option1[0] = wpdlNamed(new QRadioButton(tr("&Alumni"), frminpst), "Option1");
        Option1[1] = wpdlNamed(new QRadioButton(tr("&Students"), frminpst), "Option1");
        // Checked before the toggled signals are connected below. The slot uses PICALUM and Cmbs,
        // which are created later in this constructor.
        Option1[1]->setChecked(true);
        types->addWidget(Option1[0]);
        types->addWidget(Option1[1]);
        l->addLayout(types);
        l->addWidget(new QLabel(tr("Enter list name or select from box"), frminpst));
        txtFLNA = wpdlNamed(new QLineEdit(frminpst), "txtFLNA");
        File2 = wpdlNamed(new QListWidget(frminpst), "File2");
        Label3 = wpdlNamed(new QLabel(frminpst), "Label3");
        l->addWidget(txtFLNA);
        l->addWidget(File2);
        l->addWidget(Label3);
        auto* b = new QHBoxLayout;
        SSCEDIT = wpdlNamed(new QPushButton(tr("&Edit"), frminpst), "SSCEDIT");
        SSCExit = wpdlNamed(new QPushButton(tr("&Quit"), frminpst), "SSCExit");
        b->addWidget(SSCEDIT);
        b->addWidget(SSCExit);
        l->addLayout(b);
        // One change of kind toggles both buttons, so the slot runs twice. That does no harm, as
        // fillFiles() clears the list before filling it and the two setVisible calls depend on the
        // final state alone.
        for (QRadioButton* o : Option1)
            connect(o, &QRadioButton::toggled, this, [this] {
                fillFiles();
                PICALUM->setVisible(alumni());
                Cmbs->setVisible(!alumni());
            });
        connect(File2, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            txtFLNA->setText(item->text().toUpper());
            Label3->setText(QStringLiteral("Your selection: ") + item->text().toUpper());
        });
        // The first click of a double click has already put the name in txtFLNA, which is where
        // Edit() looks for it.
        connect(File2, &QListWidget::itemDoubleClicked, this, [this] { Edit(); });
        connect(SSCEDIT, &QPushButton::clicked, this, &FRMWPDL::Edit);
        connect(SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    }
    outer->addWidget(frminpst);

    auto* gridBox = new QWidget(this);
    auto* g = new QGridLayout(gridBox);
    // The headings stand over the column; a gap parts the two blocks of five.
    g->addWidget(wpdlNamed(new QLabel(tr("Ref. #"), gridBox), "lblref"), 0, 0);
    g->addWidget(new QLabel(tr("Name"), gridBox), 0, 1);
    g->setRowMinimumHeight(6, 10);
    for (int i = 0; i < kCells; ++i) {
        auto* cell = wpdlNamed(new QLineEdit(gridBox), "txtbk");
        cell->setProperty("index", i);
        cell->setMaximumWidth(70);
        // Sends the cell's focus and key events through eventFilter(), which finds the cell's
        // place by its position in txtbk. The cells therefore have to be appended in index order.
        cell->installEventFilter(this);
        lightSaveOnEdit(this, cell, false);
        setCellBackground(cell, cell_colors::Cyan);
        auto* name = wpdlNamed(new QLabel(gridBox), "lblstud");
        name->setMinimumWidth(220);
        txtbk << cell;
        lblstud << name;
        // Row 0 holds the headings and row 6 the gap: cell 4 stands in row 5, cell 5 in row 7.
        const int row = i < 5 ? i + 1 : i + 2;
        g->addWidget(cell, row, 0);
        g->addWidget(name, row, 1);
        // Covers what the user types. A setText from the code does not emit editingFinished, so
        // showPage() and Apply() set the name label themselves.
        connect(cell, &QLineEdit::editingFinished, this, [this, i] { lblstud[i]->setText(nameOf(txtbk[i]->text())); });
    }
    selectWholeOnClick(txtbk);
    lblpage = wpdlNamed(new QLabel(tr("Page 1"), gridBox), "lblpage");
    g->addWidget(lblpage, 12, 0, 1, 2);
    outer->addWidget(gridBox);

    auto* side = new QVBoxLayout;
    Cmbs = wpdlNamed(new QComboBox(this), "Cmbs");
    Cmbs->setPlaceholderText(tr("Students"));
    Cmbs->setMinimumWidth(240);
    side->addWidget(Cmbs);
    // The box shows names, but lblsn takes the record number kept as item data, because Apply()
    // copies the text of lblsn into the cell. The blank first item gives an empty number.
    connect(Cmbs, &QComboBox::activated, this, [this](int i) { lblsn->setText(Cmbs->itemData(i).toString()); });
    PICALUM = wpdlNamed(new QFrame(this), "PICALUM");
    {
        auto* l = new QVBoxLayout(PICALUM);
        l->addWidget(new QLabel(tr("Last name first no comma"), PICALUM));
        txbalum = wpdlNamed(new QLineEdit(PICALUM), "txbalum");
        txbalum->setToolTip(tr("Type part of last name and click Find."));
        sscfind = wpdlNamed(new QPushButton(tr("&Find"), PICALUM), "sscfind");
        sscfind->setToolTip(tr("Produces a list of matching Alumni."));
        SSCFNS = wpdlNamed(new QPushButton(tr("full name &Search"), PICALUM), "SSCFNS");
        CMBALUM = wpdlNamed(new QComboBox(PICALUM), "CMBALUM");
        CMBALUM->setPlaceholderText(tr("Alumni"));
        for (QWidget* w : {static_cast<QWidget*>(txbalum), static_cast<QWidget*>(sscfind), static_cast<QWidget*>(SSCFNS),
                           static_cast<QWidget*>(CMBALUM)})
            l->addWidget(w);
        // An empty box or a single space leaves Find on only while the alumni count is within the
        // limit for listing everyone. "SMITH" compares greater than a space and turns it on at any
        // count.
        connect(txbalum, &QLineEdit::textChanged, this, [this](const QString& t) {
            sscfind->setEnabled(t > QStringLiteral(" ") || m_alumniCount <= name_search::kListAllLimit);
        });
        connect(txbalum, &QLineEdit::returnPressed, this, &FRMWPDL::Find);
        connect(sscfind, &QPushButton::clicked, this, &FRMWPDL::Find);
        connect(SSCFNS, &QPushButton::clicked, this, &FRMWPDL::FullNameSearch);
        connect(CMBALUM, &QComboBox::activated, this, [this](int i) {
            lblsn->setText(CMBALUM->itemData(i).toString());
            SSCsn->setEnabled(true);
        });
    }
    // Stays disabled until Edit() has dealt with the alumni file that the searches read. The radio
    // buttons decide separately whether the panel is visible.
    PICALUM->setEnabled(false);
    PICALUM->hide();
    side->addWidget(PICALUM);
    lblsn = wpdlNamed(new QLabel(this), "lblsn");
    SSCsn = wpdlNamed(new QPushButton(tr("&Apply"), this), "SSCsn");
    side->addWidget(lblsn);
    side->addWidget(SSCsn);
    connect(SSCsn, &QPushButton::clicked, this, &FRMWPDL::Apply);
    auto* controls = wpdlNamed(new QFrame(this), "sspcontrol");
    auto* cg = new QGridLayout(controls);
    sscsave = wpdlNamed(new QPushButton(tr("&Save"), controls), "sscsave");
    sscquit = wpdlNamed(new QPushButton(tr("&Quit"), controls), "sscquit");
    sscinsert = wpdlNamed(new QPushButton(tr("&Insert"), controls), "sscinsert");
    sscdelete = wpdlNamed(new QPushButton(tr("&Delete"), controls), "sscdelete");
    sscfirst = wpdlNamed(new QPushButton(tr("&First"), controls), "sscfirst");
    ssclast = wpdlNamed(new QPushButton(tr("&Last"), controls), "ssclast");
    SSCBACK = wpdlNamed(new QPushButton(tr("&Back"), controls), "SSCBACK");
    SSCNEXT = wpdlNamed(new QPushButton(tr("&Next"), controls), "SSCNEXT");
    int k = 0;
    // Places the buttons two to a row: k = 5, ssclast, lands in row 2, column 1. All but Quit
    // start disabled, since no list is loaded yet.
    for (QPushButton* b : {sscsave, sscquit, sscinsert, sscdelete, sscfirst, ssclast, SSCBACK, SSCNEXT}) {
        cg->addWidget(b, k / 2, k % 2);
        if (b != sscquit)
            b->setEnabled(false);
        ++k;
    }
    QEPPIX = makeLogo(controls);
    installLogo(QEPPIX);
    cg->addWidget(QEPPIX, 4, 0, 1, 2, Qt::AlignCenter);
    side->addWidget(controls);
    side->addStretch();
    outer->addLayout(side);
    connect(sscsave, &QPushButton::clicked, this, &FRMWPDL::Save);
    connect(sscquit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(sscinsert, &QPushButton::clicked, this, &FRMWPDL::Insert);
    connect(sscdelete, &QPushButton::clicked, this, &FRMWPDL::Delete);
    connect(sscfirst, &QPushButton::clicked, this, &FRMWPDL::First);
    connect(ssclast, &QPushButton::clicked, this, &FRMWPDL::Last);
    connect(SSCBACK, &QPushButton::clicked, this, &FRMWPDL::Back);
    connect(SSCNEXT, &QPushButton::clicked, this, &FRMWPDL::Next);
}

FRMWPDL::~FRMWPDL() = default;

// The radio button is the one record of the list's kind. Edit() disables both buttons, so the
// answer cannot change by a click while a list is in the cells.
bool FRMWPDL::alumni() const { return Option1[0]->isChecked(); }

void FRMWPDL::fillFiles() {
    File2->clear();
    for (const QString& name : docs_names::files(qep().DataPath, {alumni() ? QStringLiteral("LSA") : QStringLiteral("LSS")}))
        File2->addItem(name);
}

// Creates the documents folder before listing it, then fills the student box, which serves both as
// a picker and as the number-to-name table for nameOf().
void FRMWPDL::load() {
    ProgramState& s = qep();
    if (s.OptionCode == u"WPDL")
        setWindowTitle(QStringLiteral("QEP - Distribution List '") + s.DocumentsYearCode.str());
    QDir().mkpath(resolveFileName(docs_names::folder(s.DataPath)));
    fillFiles();
    // The blank item holds index 0, so real students start at index 1. nameOf() relies on this
    // when it tests for at > 0.
    Cmbs->addItem(QString(), QString());
    runStep(1, [&] {
        const QString roster = ReportCardRecord::fileName(s.DataPath, s.DocumentsYearCode);
        // With no roster the box keeps just its blank item, and no student number then resolves to
        // a name.
        if (!fileExists(roster))
            return;
        RecordFile f(openablePath(roster), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
        QList<QPair<QString, int>> names;
        // Record numbers past 999 are left out: a roster of 1200 records offers students 1 to 999,
        // and entryCheck() takes the same figure as its upper limit.
        m_studentCount = qMin(f.count(), 999);
        for (int n = 1; n <= m_studentCount; ++n)
            names << qMakePair(ReportCardRecord(f.read(n)).name().trimmed(), n);
        // Sorting breaks the link between position and record number, so the number travels with
        // the name and becomes the item data. The stable sort leaves pupils of the same name in
        // record order.
        std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [name, n] : names)
            Cmbs->addItem(name, QString::number(n));
    });
}

// Gives the name behind an entry, or an empty string when there is none. Alumni are read from the
// open file on each call, students are looked up in Cmbs, so neither works before its source is
// loaded.
QString FRMWPDL::nameOf(const QString& entry) const {
    const double v = numericValue(entry);
    const int n = toInt16(roundHalfEven(v));
    if (entry.trimmed().isEmpty())
        return QString();
    if (alumni()) {
        if (v <= 0 || n > m_alumniCount || !m_alumni.isOpen())
            return QString();
        return AlumnusRecord(m_alumni.read(n)).name();
    }
    // findData gives -1 for an unknown number, and index 0 is the blank item; both count as no
    // name.
    const int at = Cmbs->findData(QString::number(n));
    return at > 0 ? Cmbs->itemText(at) : QString();
}

// Moves the screen from choosing a list to editing it. The reading is done in one step, and if
// that step does not finish the choice panel stays up and m_name keeps its earlier value.
void FRMWPDL::Edit() {
    ProgramState& s = qep();
    const QString typed = txtFLNA->text().trimmed();
    const QString name = typed.isEmpty() ? QStringLiteral("WORKING.LSS") : docs_names::fileName(typed, QString());
    if (name.isEmpty()) {
        prompts().message(QStringLiteral("A list is kept in the documents folder: enter a name without a folder."), MsgButtons::Ok,
                          MsgIcon::None, QStringLiteral("QEP"));
        return;
    }
    const QString path = docs_names::path(s.DataPath, name);
    int read = 0;
    if (runStep(1, [&] {
            // The bytes as found on disk are kept for Save(), which passes them on when the list
            // is saved under the same name. If there are none, the entries stay blank and a new
            // list begins.
            m_opened = storedBytes(path);
            entries = QStringList(DistributionList::kEditorEntries, QString());
            if (m_opened) {
                // The limit passed here matters: the loop below writes straight into `entries`,
                // which has exactly that many places.
                const QStringList values = DistributionList::read(readDocumentText(path), DistributionList::kEditorEntries);
                read = int(values.size());
                for (int i = 0; i < read; ++i)
                    entries[i] = values[i];
            }
            if (alumni()) {
                s.CurrentFileName = AlumnusRecord::fileName(s.AlumniPath, s.AlumniYearCode);
                // Closed and counted as zero first, so a missing file cannot leave the records or
                // the count of an earlier one in use. When found, the file stays open for nameOf()
                // and the searches.
                m_alumni.close();
                m_alumniCount = 0;
                if (fileExists(s.CurrentFileName)) {
                    m_alumni.open(openablePath(s.CurrentFileName), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
                    m_alumniCount = m_alumni.count();
                }
                CMBALUM->clear();
                CMBALUM->addItem(QString(), QString());
                sscfind->setEnabled(m_alumniCount <= name_search::kListAllLimit);
            }
        }) != StepOutcome::Done)
        return;
    m_name = name;
    // Letters are refused as typed, a number past the last record as the cell is left.
    for (QLineEdit* cell : txtbk)
        checkEntryOn(cell, entryCheck());
    leaveUnchecked(sscquit);
    PICALUM->setEnabled(true);
    Option1[0]->setEnabled(false);
    Option1[1]->setEnabled(false);
    pageStart = 0;
    // Has to come before Last() below. Last() begins by storing the cells, and cells not yet
    // filled from `entries` would blank the first page of the list just read.
    showPage();
    sscfirst->setEnabled(read > 0);
    ssclast->setEnabled(read > 0);
    SSCNEXT->setEnabled(true);
    frminpst->hide();
    // A list with entries opens at its last filled one, ready to be continued; an empty list opens
    // at the first cell.
    if (ssclast->isEnabled())
        Last();
    else
        focusCell(0);
}

// Copies the visible page into `entries`. Call it while pageStart still belongs to the cells on
// screen; after a page change it would write them over another page's entries.
void FRMWPDL::storeCells() {
    for (int i = 0; i < kCells; ++i)
        entries[pageStart + i] = txtbk[i]->text();
}

// Overwrites the cells and names from `entries`, so unsaved typing must have been stored first.
// With ten cells a page, pageStart 20 shows as "Page 3".
void FRMWPDL::showPage() {
    for (int i = 0; i < kCells; ++i) {
        txtbk[i]->setText(entries[pageStart + i].trimmed());
        lblstud[i]->setText(nameOf(entries[pageStart + i]));
    }
    lblpage->setText(QStringLiteral("Page ") + QString::number(pageStart / kCells + 1));
}

// Counts from 1, unlike the index into `entries`. A wholly blank list gives 1, which lets Last()
// land on the first cell without a special case.
int FRMWPDL::lastNonBlank() const {
    for (int k = DistributionList::kEditorEntries; k >= 1; --k)
        if (!DistributionList::isBlankEntry(entries[k - 1]))
            return k;
    return 1;
}

// Run after pageStart has moved: the Next and Back buttons follow the new position, and other code
// reads their enabled state to decide whether a page can be turned.
void FRMWPDL::afterPaging() {
    SSCNEXT->setEnabled(pageStart < DistributionList::kEditorEntries - kCells);
    SSCBACK->setEnabled(pageStart > 0);
    showPage();
}

// currentCell is set before the focus moves, so it is right even if the cell already has the focus
// and no FocusIn event follows.
void FRMWPDL::focusCell(int i) {
    currentCell = i;
    txtbk[i]->setFocus();
}

// Keeps the same place on the new page, as it focuses currentCell again. A caller wanting another
// cell sets currentCell beforehand, as the Down key does.
void FRMWPDL::Next() {
    if (pageStart >= DistributionList::kEditorEntries - kCells)
        return;
    storeCells();
    pageStart += kCells;
    afterPaging();
    focusCell(currentCell);
}

void FRMWPDL::Back() {
    storeCells();
    // Clamped so that a call on the first page stays at entry 0 instead of indexing before the
    // list.
    pageStart = qMax(0, pageStart - kCells);
    afterPaging();
    focusCell(currentCell);
}

void FRMWPDL::First() {
    storeCells();
    pageStart = 0;
    afterPaging();
    // Both stay off until a cell receives the focus, when eventFilter() turns them on again.
    sscdelete->setEnabled(false);
    sscinsert->setEnabled(false);
    focusCell(0);
}

// Stores first, so that a number just typed counts as the last entry. If entry 23 is the last
// filled, pageStart becomes 10 * (22 / 10) = 20 and the focus goes to cell 22 % 10 = 2; entry 20
// gives page start 10 and cell 9.
void FRMWPDL::Last() {
    storeCells();
    const int last = lastNonBlank();
    pageStart = kCells * ((last - 1) / kCells);
    afterPaging();
    sscfirst->setEnabled(pageStart > 0 || sscfirst->isEnabled());
    focusCell((last - 1) % kCells);
}

// Puts the number in lblsn into the current cell and shows its name. The number is not checked
// here; Save() does that for the whole list.
void FRMWPDL::Apply() {
    txtbk[currentCell]->setText(lblsn->text());
    lblstud[currentCell]->setText(nameOf(lblsn->text()));
    // On to the next empty cell, turning the page where needed.
    for (;;) {
        if (!SSCNEXT->isEnabled() || pageStart + currentCell >= DistributionList::kEditorEntries - 2)
            break;
        // Green marks a cell filled by Apply(). The FocusIn branch of eventFilter() leaves a green
        // cell as it is when the focus enters another one.
        setCellBackground(txtbk[currentCell], cell_colors::Green);
        if (++currentCell >= kCells) {
            Next();
            currentCell = 0;
            focusCell(0);
        }
        // A text comparison that treats up to five spaces as empty: "" and "   " end the search
        // here, while "12" sorts after the spaces and is passed over.
        if (txtbk[currentCell]->text() <= QStringLiteral("     "))
            break;
    }
    // The number was set by code and not by a key press, so the key handling in eventFilter() has
    // not turned Save on.
    sscsave->setEnabled(true);
}

// Opens a blank place at the current cell by moving the later entries down one. The list's length
// is fixed, so its last entry drops off whatever it holds.
void FRMWPDL::Insert() {
    storeCells();
    const int at = pageStart + currentCell;
    entries.insert(at, QString());
    entries.removeLast();
    showPage();
    focusCell(currentCell);
    sscsave->setEnabled(true);
}

// The reverse of Insert(): later entries move up one, across page ends too, and a blank is added
// at the end to keep the length.
void FRMWPDL::Delete() {
    storeCells();
    entries.removeAt(pageStart + currentCell);
    entries << QString();
    showPage();
    focusCell(currentCell);
    sscsave->setEnabled(true);
}

EntryCheck FRMWPDL::entryCheck() const {
    // The upper limit never falls below 1, so the range stays valid with no records. An entry of 1
    // then passes the range, but entryRefusal() still turns it down for having no name.
    return EntryCheck::whole(1, std::max(1, alumni() ? m_alumniCount : m_studentCount),
                             alumni() ? QStringLiteral("Ref. #") : QStringLiteral("Student #"));
}

// Returns the reason an entry cannot be saved, or an empty string if it can. Blanks pass, since
// gaps are allowed; the range is tested before the name so that the more exact message comes
// first.
QString FRMWPDL::entryRefusal(const QString& entry) const {
    if (DistributionList::isBlankEntry(entry))
        return {};
    const QString problem = entryProblem(entry, entryCheck());
    if (!problem.isEmpty())
        return problem;
    // A record with no name would get a letter with nothing on it.
    if (nameOf(entry).trimmed().isEmpty())
        return alumni() ? QStringLiteral("There is no alumnus %1 in the alumni file.").arg(entry.trimmed())
                        : QStringLiteral("There is no student %1 in the school's roster.").arg(entry.trimmed());
    return {};
}

// Stores the page, checks the list, asks for a name, writes and closes. Each early return leaves
// the screen open with the entries intact.
void FRMWPDL::Save() {
    storeCells();
    // Every entry of the list, on every page: a letter goes to each.
    for (int k = 1; k <= DistributionList::kEditorEntries; ++k) {
        const QString problem = entryRefusal(entries[k - 1]);
        if (problem.isEmpty())
            continue;
        prompts().message(QStringLiteral("Entry %1 of the list: %2").arg(k).arg(problem), MsgButtons::Ok, MsgIcon::Exclamation,
                          QStringLiteral("QEP"));
        // Brings the refused entry into view: k = 14 gives page start 10 and cell 3. The checking
        // stops at the first problem, before anything is written.
        pageStart = kCells * ((k - 1) / kCells);
        afterPaging();
        focusCell((k - 1) % kCells);
        txtbk[currentCell]->selectAll();
        return;
    }
    CountSave();
    ProgramState& s = qep();
    const QString ext = DistributionList::extension(alumni());
    QString name = m_name.contains(u'.') ? m_name : m_name + ext;
    const QString answer = prompts()
                               .input(QStringLiteral("Current file name is, \n") + name
                                          + QStringLiteral("\nEnter new file name or press\nEnter to select current name."),
                                      QString())
                               .trimmed();
    // An empty answer keeps the current name; a new one goes through the same folder rule as in
    // Edit().
    if (!answer.isEmpty()) {
        name = docs_names::fileName(answer, ext);
        if (name.isEmpty()) {
            prompts().message(QStringLiteral("A list is kept in the documents folder: enter a name without a folder."), MsgButtons::Ok,
                              MsgIcon::None, QStringLiteral("QEP"));
            return;
        }
    }
    bool saved = false;
    if (runStep(2, [&] {
            // The bytes read by Edit() describe the file under its old name, so they are passed
            // only if the name is unchanged. Any answer but Yes to a question counts as a refusal.
            saved = saveDocsFile(docs_names::path(s.DataPath, name), name, storedTextBytes(DistributionList::lines(entries)),
                                 name == m_name ? m_opened : std::nullopt, [](const QString& q) {
                                     return prompts().message(q, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP")) == MsgYes;
                                 });
        }) != StepOutcome::Done
        || !saved)
        return;
    m_alumni.close();
    sscsave->setEnabled(false);
    CloseFormToMenu(this);
}

// Looks the typed name up in the alphabetical list and puts the matches in CMBALUM with their
// record numbers. When nothing matches, it offers the slower search through the whole alumni file.
void FRMWPDL::Find() {
    ProgramState& s = qep();
    CMBALUM->clear();
    const QString text = findText(txbalum->text());
    const QString alphaPath = AlphaList::fileName(s.AlumniPath, s.AlumniYearCode);
    s.CurrentFileName = alphaPath;
    AlphaFind found;
    bool stale = false;
    runStep(1, [&] {
        RecordFile list;
        if (fileExists(alphaPath))
            list.open(openablePath(alphaPath), AlphaEntry::kLength, RecordFile::Mode::ReadOnly);
        // Static, so one gate serves all searches for as long as the program runs and keeps its
        // state between them.
        static AlphaMessageGate gate([](const QString& t) { prompts().message(t, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP")); });
        found = findInAlphaList(list.isOpen() ? &list : nullptr, m_alumni.isOpen() ? &m_alumni : nullptr, text, gate,
                                StaleEntries::EndScan, [&](int) { stale = true; }, false);
    });
    // The callback just sets a flag, so the user gets one message after the scan however often it
    // was called.
    if (stale)
        prompts().message(name_search::kStaleList, MsgButtons::Ok, MsgIcon::Critical, QString());
    for (const AlumnusMatch& m : found.matches)
        CMBALUM->addItem(m.name, QString::number(m.number));
    if (CMBALUM->count() > 0) {
        CMBALUM->setEnabled(true);
        return;
    }
    if (prompts().message(QStringLiteral("No match--Do you wish to do a total file search? (YN)"), MsgButtons::YesNo, MsgIcon::Question,
                          QStringLiteral("QEP"))
        == MsgYes)
        wholeFileSearch(text);
}

void FRMWPDL::FullNameSearch() {
    wholeFileSearch(storedCapitals(prompts().input(name_search::kAskPart, QStringLiteral("QEP"))));
}

// Asks about the hits as they are found. A chosen record goes through lblsn and Apply() straight
// into the current cell, with no press of the Apply button. If the user cancels, nothing is
// changed and no message follows.
void FRMWPDL::wholeFileSearch(const QString& target) {
    WholeFileSearch w;
    runStep(2, [&] {
        w = searchWholeFile(m_alumni.isOpen() ? &m_alumni : nullptr, wholeFileSearchText(target), [](const QString& q, int) {
            switch (prompts().message(q, MsgButtons::YesNoCancel, MsgIcon::Question, QString())) {
            case MsgYes: return HitAnswer::Yes;
            case MsgNo: return HitAnswer::No;
            default: return HitAnswer::Cancel;
            }
        });
    });
    if (w.chosen > 0) {
        lblsn->setText(QString::number(w.chosen));
        Apply();
    } else if (w.noMatch())
        prompts().message(name_search::kNoMatch, MsgButtons::Ok, MsgIcon::None, QString());
}

void FRMWPDL::queryUnload(bool& cancel, int reason) { AskSaveOnClose(this, cancel, reason); }

// Follows the focus and takes over the keys of the cells. Returning true swallows a key, while
// false lets the line edit handle it.
bool FRMWPDL::eventFilter(QObject* watched, QEvent* event) {
    auto* cell = qobject_cast<QLineEdit*>(watched);
    const int i = cell ? int(txtbk.indexOf(cell)) : -1;
    if (i < 0)
        return QepScreen::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        if (currentCell != i && cellBackground(txtbk[currentCell]) != cell_colors::Green)
            setCellBackground(txtbk[currentCell], cell_colors::Cyan);
        currentCell = i;
        setCellBackground(cell, cell_colors::Focused);
        sscdelete->setEnabled(true);
        // Off on the very last entry of the list, where there is no later place for the current
        // entry to move to.
        sscinsert->setEnabled(pageStart + i + 1 < DistributionList::kEditorEntries);
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        setCellBackground(cell, cell_colors::Cyan);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // Enter confirms an entry and so turns Save on; Down merely moves.
        if (key->key() != Qt::Key_Down)
            sscsave->setEnabled(true);
        if (i < kCells - 1)
            focusCell(i + 1);
        else if (SSCNEXT->isEnabled()) {
            // Set before Next(), which focuses currentCell, so that moving down from the last cell
            // arrives at the top of the new page. Up does the opposite before Back().
            currentCell = 0;
            Next();
        }
        return true;
    case Qt::Key_Up:
        if (i > 0)
            focusCell(i - 1);
        else if (SSCBACK->isEnabled()) {
            currentCell = kCells - 1;
            Back();
        }
        return true;
    case Qt::Key_Home: First(); return true;
    case Qt::Key_End: Last(); return true;
    case Qt::Key_PageUp:
        if (SSCBACK->isEnabled())
            Back();
        return true;
    case Qt::Key_PageDown:
        if (SSCNEXT->isEnabled())
            Next();
        return true;
    default: break;
    }
    const QString text = key->text();
    // The paste keys and the access keys put in no letter of their own.
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    sscsave->setEnabled(true);
    // Backspace and control characters go on to the line edit, which deletes or handles them
    // itself.
    if (key->key() == Qt::Key_Backspace || text[0] < u' ')
        return false;
    // The cells always overtype (a comma, which would end an entry in the file, is refused as
    // typed with every character a record number never holds).
    if (!cell->hasSelectedText() && cell->cursorPosition() < cell->text().size())
        cell->setSelection(cell->cursorPosition(), 1);
    cell->insert(text.left(1));
    // The character is already in, so the key must stop here or the line edit would insert it a
    // second time.
    return true;
}

} // namespace qm
