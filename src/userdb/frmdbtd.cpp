/*
 * Copies the value of one item into another, student by student, from a database or the student
 * data file into a database. Control moves in stages: load enables the defined letters,
 * openSelection reads the structures, opens the files and offers to lengthen them, itemsChosen
 * shows the range panel once both items are picked, and begin copies. The open files, the item
 * lists and m_max, the highest student number that all the files reach, are set by openSelection
 * and used by begin. The long loops process events as they go, so m_running bars a second run and
 * m_stopping ends the work when the screen is left.
 */
#include "userdb/frmdbtd.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "students/data/student_data_record.h"
#include "userdb/student_range.h"
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qm {

namespace {
const QColor kDestinationDefined(0, 160, 0);

QString students(int from, int to) {
    return from == to ? QStringLiteral("student %1").arg(from) : QStringLiteral("students %1 to %2").arg(from).arg(to);
}

// A run that stopped short leaves the students before `at` copied and the rest as they were:
// the user is told where, in the run's own direction, so that Begin from there finishes it.
QString stoppedText(int first, int last, int at) {
    // The step follows the direction of the run, so the last copied student is at - step. A run
    // from 1 to 10 stopped at 5 reports 1 to 4 copied and 5 to 10 not; a run from 10 to 1 stopped
    // at 7 reports 10 to 8 copied and 7 to 1 not.
    const int step = last < first ? -1 : 1;
    // A stop at the very first student needs its own words: at - step would lie outside the run
    // and name a range such as 1 to 0.
    const QString copied = at == first ? QStringLiteral("no student was copied")
                                       : students(first, at - step) + (at - step == first ? QStringLiteral(" was copied")
                                                                                          : QStringLiteral(" were copied"));
    const QString notCopied = students(at, last) + (at == last ? QStringLiteral(" was not.") : QStringLiteral(" were not."));
    return QStringLiteral("The transfer stopped at student %1: %2, %3").arg(at).arg(copied, notCopied);
}
// An item's name in messages: "3-Locker/15" names "Locker".
QString itemName(const TransferItem& item) {
    // The first dash and the last slash are taken, so a name may itself hold either sign. In
    // "3-Locker/15" they stand at 1 and 8, and the 6 characters from position 2 are the name. Text
    // without both signs in that order is returned whole, trimmed.
    const qsizetype dash = item.text.indexOf(u'-'), slash = item.text.lastIndexOf(u'/');
    return dash >= 0 && slash > dash ? item.text.mid(dash + 1, slash - dash - 1).trimmed() : item.text.trimmed();
}

// A value as its item holds it: the padding after it (blanks, zero bytes) is not part of it.
QByteArray valueOf(QByteArray bytes) {
    // Blanks and zero bytes are stripped in any mixture, but from the end alone; leading blanks
    // count as part of the value. A value of nothing but padding becomes empty.
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0'))
        bytes.chop(1);
    return bytes;
}
} // namespace

// Rebuilds the letters frame of the base class into a source block and a destination block, then
// lays out the page beneath it. The signals are connected after the widgets they use exist, since
// letterClicked writes to LBLTT and itemsChosen needs picstrend.
FRMDBTD::FRMDBTD(QWidget* parent) : UserDatabaseScreen(QStringLiteral("FRMDBTD"), parent) {
    frminpst->Label1->setText(QStringLiteral("Select the databases you wish to use."));
    // This is a copy of the frame's list, so the SDF button appended below makes 27 entries here
    // while the frame's own Option1 stays at 26.
    sourceLetters = frminpst->Option1;
    auto* sdf = new QRadioButton(QStringLiteral(" SDF"), frminpst);
    sdf->setObjectName(QStringLiteral("Option1"));
    sdf->setProperty("index", 26);
    // Joining the group of the source letters makes SDF and the letters exclude one another, so
    // one source at most is checked.
    frminpst->letterGroup->addButton(sdf, 26);
    // The 26 letters fill two rows of nine and columns 0 to 7 of the third, which leaves column 8
    // of row 2 free.
    frminpst->letterGrid->addWidget(sdf, 2, 8);
    sourceLetters << sdf;
    auto* pair = new QGridLayout;
    // Each heading stands over its own block of letters.
    pair->addWidget(namedLabel(frminpst, QStringLiteral("Source")), 0, 0);
    pair->addWidget(namedLabel(frminpst, QStringLiteral("Destination")), 0, 1);
    auto* destinations = new QGridLayout;
    // The destinations need a group of their own: radio buttons under one parent exclude each
    // other by default, and a choice here must leave the source letter checked.
    auto* destinationGroup = new QButtonGroup(frminpst);
    for (int i = 0; i < 26; ++i) {
        auto* b = new QRadioButton(QStringLiteral("&") + QChar(u'A' + i), frminpst);
        b->setObjectName(QStringLiteral("Option1"));
        // Both blocks use the object name Option1, and the index tells them apart: 0 to 26 for the
        // source, 100 to 125 for the destination.
        b->setProperty("index", 100 + i);
        destinationGroup->addButton(b, i);
        destinations->addWidget(b, i / 9, i % 9);
        b->installEventFilter(this);
        destinationLetters << b;
    }
    destinationLetters[0]->setChecked(true);
    // The grid of letters is taken out of the frame before it goes into the paired layout, because
    // Qt refuses to add a layout that still has a parent. The pair then takes the cell it left.
    frminpst->letterGrid->setParent(nullptr);
    frminpst->frameGrid->removeItem(frminpst->letterGrid);
    pair->addLayout(frminpst->letterGrid, 1, 0);
    pair->addLayout(destinations, 1, 1);
    frminpst->frameGrid->addLayout(pair, 1, 1);
    LBLTT = namedLabel(frminpst, QString(), QStringLiteral("LBLTT"));
    frminpst->frameGrid->addWidget(LBLTT, 4, 1);
    for (QRadioButton* b : sourceLetters) {
        b->installEventFilter(this);
        // A change of choice toggles two buttons, the one left and the one chosen; reacting to the
        // checked one alone rewrites the text once.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                letterClicked();
        });
    }
    for (QRadioButton* b : destinationLetters)
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                letterClicked();
        });

    auto* lists = new QHBoxLayout;
    CMBFR = new QComboBox(this);
    CMBFR->setObjectName(QStringLiteral("CMBFR"));
    CMBFR->setPlaceholderText(QStringLiteral("Source"));
    CMBto = new QComboBox(this);
    CMBto->setObjectName(QStringLiteral("CMBto"));
    CMBto->setPlaceholderText(QStringLiteral("Destination"));
    for (QComboBox* c : {CMBFR, CMBto}) {
        c->setMinimumContentsLength(28);
        connect(c, &QComboBox::currentIndexChanged, this, [this] { itemsChosen(); });
        lists->addWidget(c);
    }
    lists->addStretch();

    picstrend = new StudentRangePanel(this, QStringLiteral("use #"));
    // Copies the panel's widget pointers into the part of this class inherited from
    // StudentRangeWidgets, so that LblMax, txtsren, Gauge1 and the others name the panel's own
    // widgets. It has to come before their first use just below.
    static_cast<StudentRangeWidgets&>(*this) = *picstrend;
    LblMax->setText(QStringLiteral("max="));
    lblsr->clear();
    lblen->clear();
    SSCEd = namedButton(picstrend, QStringLiteral("SSCEd"), QStringLiteral("&Begin"), QStringLiteral("Copies the item for the students"));
    SSCEx = namedButton(picstrend, QStringLiteral("SSCEx"), QStringLiteral("&Quit"));
    leaveUnchecked(SSCEx);
    Gauge2 = new QProgressBar(this);
    Gauge2->setObjectName(QStringLiteral("Gauge2"));
    Gauge2->hide();
    for (QPushButton* b : {SSCEd, SSCBack, SSCNext, SSCEx})
        picstrend->buttons->addWidget(b);
    picstrend->buttons->addStretch();
    picstrend->hide();

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(namedLabel(this, QStringLiteral("Select source to transfer from and destination item to transfer to.")));
    left->addLayout(lists);
    left->addWidget(Gauge2);
    left->addWidget(picstrend, 0, Qt::AlignLeft);
    left->addStretch();
    outer->addLayout(left, 1);
    auto* bar = new QVBoxLayout;
    bar->addWidget(QEPPIX);
    bar->addStretch();
    outer->addLayout(bar);

    coverPageUnderLetters();
    connect(frminpst->SSCsn, &QPushButton::clicked, this, [this] { openSelection(); });
    connect(frminpst, &DatabaseLetterFrame::letterDoubleClicked, this, [this](QChar) { openSelection(); });
    connect(frminpst->SSCExit, &QPushButton::clicked, this, [this] { leave(); });
    connect(SSCEx, &QPushButton::clicked, this, [this] { leave(); });
    // A new choice of students must not bring Begin back to life in the middle of a run, as events
    // are processed while it copies.
    connect(picstrend, &StudentRangePanel::chosen, this, [this] { SSCEd->setEnabled(!m_running); });
    connect(picstrend, &StudentRangePanel::startConfirmed, this, [this] { begin(); });
    connect(SSCEd, &QPushButton::clicked, this, [this] { begin(); });
    connect(SSCNext, &QPushButton::clicked, this, [this] { step(1); });
    connect(SSCBack, &QPushButton::clicked, this, [this] { step(-1); });
}

FRMDBTD::~FRMDBTD() = default;

void FRMDBTD::load() {
    m_year = qep().ReportCardYearCode.str();
    if (running(u"DBTD"))
        setWindowTitle(QStringLiteral("QEP - Transfer Data '") + m_year);
    // The letters are shown first because that fits the frame to its contents, and lettersNeed
    // below works from the frame's size.
    showLetters(true);
    // The letters lie over the screen, outside its layout, which alone is smaller than they
    // are: the screen is kept large enough to show them whole with a margin, where it paints.
    setMinimumSize(minimumSize().expandedTo(lettersNeed()));
    for (int i = 0; i < 26; ++i) {
        sourceLetters[i]->setEnabled(false);
        destinationLetters[i]->setEnabled(false);
    }
    // The scan gets the first 26 buttons, so SDF keeps its state and can be chosen whichever
    // letters are defined. With no database defined there is no destination either, even for SDF;
    // the scan has then already told the user, and the screen closes.
    if (scanDatabaseLetters(sourceLetters.mid(0, 26), m_year, kLetterDefined, LetterScan::OnlyDefined).isNull()) {
        CloseFormToMenu(this);
        return;
    }
    scanDatabaseLetters(destinationLetters, m_year, kDestinationDefined, LetterScan::OnlyDefined);
    // Called directly because checking a letter that is already checked, as A is from the
    // constructor, emits no toggled signal and would leave the text empty.
    letterClicked();
}

// Closing the window during a run arrives here through processEvents; the flag makes the loop in
// begin or lengthen stop at its next test.
void FRMDBTD::queryUnload(bool&, int reason) {
    m_stopping = true;
    if (reason == ReasonUser)
        CloseFormToMenu(this);
}

void FRMDBTD::leave() {
    m_stopping = true;
    CloseFormToMenu(this);
}

// Looks at the 26 letters and not at the SDF button, so an empty result means the student data
// file. Callers must test for that before taking the first character.
QString FRMDBTD::sourceLetter() const {
    for (int i = 0; i < 26; ++i)
        if (sourceLetters[i]->isChecked())
            return QString(QChar(u'A' + i));
    return {};
}

QChar FRMDBTD::destinationLetter() const {
    for (int i = 0; i < 26; ++i)
        if (destinationLetters[i]->isChecked())
            return QChar(u'A' + i);
    return u'A';
}

// An empty source letter gives plain "SDF", which can't equal the destination, since that has a
// letter after it. The wording for one and the same database therefore appears for equal letters
// alone.
void FRMDBTD::letterClicked() {
    const QString from = QStringLiteral("SDF") + sourceLetter();
    const QString to = QStringLiteral("SDF") + destinationLetter();
    LBLTT->setText(from == to ? QStringLiteral("You will be transferring from one item of %1 to another").arg(from)
                              : QStringLiteral("You will be transferring from %1 to %2").arg(from, to));
}

int FRMDBTD::sourceCount() const {
    return sourceLetter().isEmpty() ? m_sdf.count() : m_source.studentCount();
}

// Extends the source or the destination to upTo records, showing Gauge2 meanwhile. False means
// that the screen was left or destroyed during the work, and the caller must then return without
// touching it.
bool FRMDBTD::lengthen(bool source, int upTo, bool progress) {
    UserDatabaseRecords& data = source ? m_source : m_destination;
    const bool sdf = source && sourceLetter().isEmpty();
    const int rl = sdf ? StudentDataRecord::kLength : data.structure().recordLength;
    // A range of 0 to 0 would turn the bar into a busy indicator, hence at least 1.
    Gauge2->setRange(0, std::max(1, upTo));
    Gauge2->setValue(0);
    Gauge2->show();
    // Processing events can let the screen be closed and deleted, so its life is tested before
    // m_stopping or any other member is read again.
    QPointer<FRMDBTD> alive(this);
    bool stopped = false;
    const auto shown = [&](qint64 records) {
        if (progress)
            Gauge2->setValue(int(std::min<qint64>(records, upTo)));
        QApplication::processEvents();
        stopped = !alive || m_stopping;
        return !stopped;
    };
    qep().CurrentFileName = sdf ? QStringLiteral("SDF.L") + m_year : UserDatabaseData::shownName(data.letter(), m_year);
    runStep(4, [&] {
        if (sdf)
            StudentDataRecord::lengthen(m_sdf, upTo, [&](int written) { return shown(written); });
        else
            data.lengthenTo(qint64(upTo) * rl, [&](qint64 bytes) { return shown(bytes / std::max(1, rl)); });
    });
    if (!alive)
        return false;
    Gauge2->hide();
    return !stopped;
}

// Works in a fixed order: structures first, as the database files are opened by them, then the
// files, then the questions about length, and last the limit and the student names, which depend
// on the final lengths.
void FRMDBTD::openSelection() {
    ProgramState& s = qep();
    const QString src = sourceLetter();
    const QChar dst = destinationLetter();
    showLetters(false);
    CMBFR->clear();
    CMBto->clear();
    bool sound = true;
    const auto readStructure = [&](QChar letter, UserDatabaseStructure& into) {
        s.CurrentFileName = UserDatabaseStructure::shownName(letter, m_year);
        into = UserDatabaseStructure::read(UserDatabaseStructure::fileName(s.DataPath, letter, m_year));
        if (into.damagedLine) {
            // A damaged structure is reported at once but the step goes on, so damage in both
            // structures is reported for each; the screen closes after the step.
            prompts().message(into.damageMessage(s.CurrentFileName), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
            sound = false;
        }
    };
    const StepOutcome o = runStep(2, [&] {
        if (src.isEmpty()) {
            m_sourceItems = studentDataTransferItems();
        } else {
            readStructure(src.at(0), m_sourceStructure);
            m_sourceItems = transferItemsOf(m_sourceStructure);
        }
        readStructure(dst, m_destinationStructure);
        m_destinationItems = transferItemsOf(m_destinationStructure);
        s.CurrentFileName = QStringLiteral("SDF.L") + m_year;
        // The student data file is opened even when the source is a database, because it gives the
        // number of students and their names.
        m_sdf.open(openablePath(StudentDataRecord::fileName(s.DataPath, m_year)), StudentDataRecord::kLength);
        if (!src.isEmpty()) {
            s.CurrentFileName = UserDatabaseData::shownName(src.at(0), m_year);
            m_source.open(s.DataPath, src.at(0), m_year, m_sourceStructure);
        }
        s.CurrentFileName = UserDatabaseData::shownName(dst, m_year);
        m_destination.open(s.DataPath, dst, m_year, m_destinationStructure);
    });
    if (o != StepOutcome::Done || !sound) {
        CloseFormToMenu(this);
        return;
    }
    {
        // Signals are held back while the lists fill, so itemsChosen doesn't run on half-filled
        // lists. The blank first entry stands for no choice and puts item i of a list at combo
        // index i + 1.
        const QSignalBlocker b1(CMBFR), b2(CMBto);
        CMBFR->addItem(QString());
        for (const TransferItem& t : m_sourceItems)
            CMBFR->addItem(t.text);
        CMBto->addItem(QString());
        for (const TransferItem& t : m_destinationItems)
            CMBto->addItem(t.text);
    }
    m_students = m_sdf.count();
    // The source and destination counts are read afresh for each question, so a later one sees
    // what an earlier lengthening did. Answering No just moves on to the next question and leaves
    // a lower limit below.
    for (int k = 0; k < 4; ++k) {
        const LengtheningQuestion q =
            lengtheningQuestion(k, m_students, sourceCount(), m_destination.studentCount(), src, dst);
        if (q.text.isEmpty())
            continue;
        if (prompts().message(q.text, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP")) != MsgYes)
            continue;
        if (!lengthen(q.lengthenSource, q.upTo, q.showsProgress))
            return;
    }
    m_students = m_sdf.count();
    // A student can be copied if all the files reach that far: with 500 students, 480 source
    // records and 450 destination records the limit is 450.
    m_max = std::min({m_students, sourceCount(), m_destination.studentCount()});
    if (m_max < m_students)
        prompts().message(QStringLiteral("Transfer will be limited to the smallest file size"), MsgButtons::Ok,
                          MsgIcon::Information, QStringLiteral("QEP"));
    LblMax->setText(QStringLiteral("max=") + QString::number(m_max));
    QStringList names;
    for (int n = 1; n <= m_max; ++n)
        names << fromStored(m_sdf.read(n).left(30));
    picstrend->setStudents(names);
    picstrend->typedLimit = m_students;
    picstrend->chooseOption(0);
    txtsren[0]->setText(QStringLiteral("1"));
    txtsren[1]->setText(QString::number(m_max));
    itemsChosen();
}

void FRMDBTD::itemsChosen() {
    const bool chosen = CMBFR->currentIndex() > 0 && CMBto->currentIndex() > 0;
    // Visibility is read before it is changed, so the focus moves when the panel appears and not
    // on later changes of item. isVisibleTo asks about the panel's own state, whether or not the
    // screen is on display.
    const bool opening = chosen && !picstrend->isVisibleTo(this);
    picstrend->setVisible(chosen);
    // Enter must not start a run over every student: the focus rests on Quit.
    if (opening)
        SSCEx->setFocus();
}

// Moves one student on or back and copies that one at once, going round at the ends: with a limit
// of 30, Next from 30 goes to 1 and Back from 1 goes to 30.
void FRMDBTD::step(int delta) {
    int n = picstrend->current + delta;
    if (n > m_max)
        n = 1;
    if (n < 1)
        n = m_max;
    picstrend->setStart(n);
    begin();
}

void FRMDBTD::begin() {
    // Begin, Next and Back can all be pressed while a run processes events; the flag turns such a
    // call away before it changes anything.
    if (m_running || !checkEntriesOf(picstrend))
        return;
    const int k = CMBFR->currentIndex(), j = CMBto->currentIndex();
    const int first = picstrend->startNumber();
    const int last = picstrend->endNumber();
    if (k < 1 || j < 1 || first < 1 || last < 1 || m_max < 1) {
        prompts().message(QStringLiteral("Choose both items and students from 1 to %1.").arg(m_max), MsgButtons::Ok,
                          MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    // The items are copied out of the lists, so the offsets and sizes stay fixed for the whole
    // run. The minus one allows for the blank entry at index 0.
    const TransferItem from = m_sourceItems[k - 1], to = m_destinationItems[j - 1];
    const bool sdf = sourceLetter().isEmpty();
    const auto sourceBytes = [&](int c) {
        return sdf ? m_sdf.read(c).mid(from.offset, from.size) : m_source.bytesAt(c, from.offset, from.size);
    };
    // Values longer than the item they go into are cut to it: how many is said before the run.
    int cut = 0;
    QByteArray firstCut;
    if (to.size < from.size) {
        const StepOutcome read = runStep(1, [&] {
            for (int c : studentRange(first, last)) {
                // Padding is left out of the comparison: "Smith" in a 20-character item fits an
                // item of 10 and isn't counted. The count rises only for longer values, and the
                // first of these is kept as the example in the question.
                const QByteArray v = valueOf(sourceBytes(c));
                if (v.size() > to.size && cut++ == 0)
                    firstCut = v;
            }
        });
        if (read != StepOutcome::Done)
            return;
    }
    // A run over several students replaces what the item holds for each: it is asked once more,
    // No the default. One student (Back, Next) is seen on the screen as it goes.
    if (first != last) {
        const QString source = sdf ? QStringLiteral("SDF.L") + m_year : UserDatabaseData::shownName(sourceLetter().at(0), m_year);
        QString question = QStringLiteral("Copy %1 of %2 into %3 of %4 for students %5 to %6, replacing what it holds?")
                               .arg(from.text, source, to.text, UserDatabaseData::shownName(destinationLetter(), m_year))
                               .arg(std::min(first, last))
                               .arg(std::max(first, last));
        if (cut > 0)
            question += QStringLiteral("  %1 holds at most %2 characters: %3 will be cut to it (\"%4\" becomes \"%5\").")
                            .arg(itemName(to))
                            .arg(to.size)
                            .arg(cut == 1 ? QStringLiteral("1 value is longer and") : QStringLiteral("%1 values are longer and").arg(cut))
                            .arg(fromStored(firstCut), fromStored(firstCut.left(to.size)));
        if (prompts().message(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP"), 1) != MsgYes)
            return;
    } else if (cut > 0) {
        announceCut(fromStored(firstCut), EntryCheck::text(to.size, itemName(to)));
    }
    RunGuard guard(this);
    m_running = true;
    m_stopping = false;
    SSCEd->setEnabled(false);
    // The bar needs its lower bound first, whichever way the run goes; for a run from 10 to 1 it
    // simply moves downwards.
    Gauge1->setRange(std::min(first, last), std::max(first, last));
    Gauge1->show();
    qep().CurrentFileName = UserDatabaseData::shownName(destinationLetter(), m_year);
    bool changed = false, checkStructure = true;
    int stoppedAt = 0;
    for (int c : studentRange(first, last)) {
        Gauge1->setValue(c);
        UserDatabaseRecords::Outcome outcome = UserDatabaseRecords::Outcome::Done;
        const StepOutcome o = runStep(c, [&] {
            // The bytes go across as they are: no trimming, no change of case.
            const QByteArray bytes = sourceBytes(c);
            outcome = m_destination.putBytes(c, to.offset, to.size, bytes, checkStructure);
        });
        // The structure check is asked for with the first student and dropped for the rest of the
        // run.
        checkStructure = false;
        // Lets the bar repaint and a press on Quit arrive. The flag is tested straight afterwards,
        // and a run ended that way gives no message, as the screen is closing.
        QApplication::processEvents();
        if (m_stopping)
            break;
        if (o != StepOutcome::Done || outcome == UserDatabaseRecords::Outcome::StructureChanged) {
            // Tells the two failures apart: a step that ran but met a changed structure, against a
            // step that failed. In the first case the offsets held here are stale and the screen
            // has to be opened again; in the second the run can resume from the same student.
            changed = o == StepOutcome::Done;
            stoppedAt = c;
            break;
        }
    }
    m_running = false;
    if (m_stopping)
        return;
    Gauge1->hide();
    SSCEd->setEnabled(true);
    // Student numbers start at 1, so zero means that no student stopped the run.
    if (stoppedAt > 0) {
        const QString where = stoppedText(first, last, stoppedAt);
        const QString text = changed ? QStringLiteral("The structure of database ") + destinationLetter()
                                           + QStringLiteral(" was changed on another machine: its items no longer lie "
                                                            "where this screen found them.  ")
                                           + where + QStringLiteral("  Open the screen again and begin from student %1 "
                                                                    "to finish it.").arg(stoppedAt)
                                     : where + QStringLiteral("  Begin again from student %1 to finish it.").arg(stoppedAt);
        prompts().message(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    prompts().message(QStringLiteral("Transfer completed"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
}

bool FRMDBTD::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        // This filter was installed on the source letters after the frame's own and so sees the
        // double click first. Returning true keeps it from the frame, whose letterDoubleClicked
        // signal would open the selection a second time.
        if (auto* rb = qobject_cast<QRadioButton*>(watched); rb && rb->isEnabled()
            && (sourceLetters.contains(rb) || destinationLetters.contains(rb))) {
            rb->setChecked(true);
            openSelection();
            return true;
        }
    }
    return UserDatabaseScreen::eventFilter(watched, event);
}

} // namespace qm
