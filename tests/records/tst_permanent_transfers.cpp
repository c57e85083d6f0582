// The two transfers as the office runs them from the menu: base data into new and existing
// records (codes, templates, the differences panel row by row, skip, quit, ignore, inactive
// students, a name given twice, a code that cannot name a file, the screen closed while it waits,
// another machine holding the record), then the year's grade box into the year's place (the
// question per differing line, use PRC, skip, the messages that end the run, a record changed
// on disk meanwhile, a record without room).
#include "app/register_all.h"
#include "base/encoding.h"
#include "base/line_draw.h"
#include "kill_run.h"
#include "permanent_fixture.h"
#include "records/data/permanent_grade_box.h"
#include "records/data/permanent_sorts.h"
#include "records/data/permanent_transfers.h"
#include "records/permanent_transfer_base.h"
#include "records/permanent_transfer_grades.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {
// The arguments only have to live for the call, as they are copied into the strings of the Pupil,
// so a temporary from qPrintable is fine here. Fields not set here keep the defaults of Pupil, and
// expectedRecord spells out what those defaults look like once they are in a record, so the two
// have to change together.
Pupil pupil(const char* name, const char* cls = "97") {
    Pupil p;
    p.name = QLatin1String(name);
    p.cls = QLatin1String(cls);
    return p;
}

// Builds the record byte by byte instead of through PermanentRecord, so that a wrong field
// position in that class shows up as a difference. Offsets count from zero and what is not put
// stays blank. Fields can fill their space completely: the city at 69 is 15 characters long and
// ends right before the state at 84. An empty parish puts nothing and leaves its field blank.
QByteArray expectedRecord(const char* code, const char* name, const char* parish) {
    QByteArray r(512, ' ');
    // Replaces as many bytes as the text has, so later fields do not shift and the record stays
    // 512 bytes long.
    auto put = [&](int at, const char* s) { r.replace(at, int(qstrlen(s)), s); };
    put(0, code);
    put(9, name);
    put(39, "1 Larkspur Ave");
    put(69, "Millbrook Falls");
    put(84, "NY");
    put(86, "12984");
    put(91, "5185550142");
    put(103, "F");
    put(104, "04/12/80");
    put(142, "900-12-3456");
    put(153, "Mr. & Mrs. Parent");
    put(183, parish);
    return r;
}

// Runs the whole base transfer on a newly opened screen. The callers read the files straight after
// it, so it suits runs that ask nothing; a run expected to stop at the differences panel needs a
// WaitAnswers set up before the click. The result is null when the screen did not open. Callers
// that open the screen again run cleanup first.
FRMRCTB* runBase(bool ignore = false) {
    auto* w = openScreen<FRMRCTB>("FRMRCTB", "RCTB");
    if (w) {
        w->CHKIgnor->setChecked(ignore);
        w->sscsave->click();
    }
    return w;
}

// Stands for an edit made between two transfers. Records count from 1. Reading and writing are two
// separate calls, so nothing else may be changing the record at that moment; tests where another
// machine is at work use the helper process or updateLocked instead.
void changeRecord(const QString& key, int n, const std::function<void(PermanentRecord&)>& f) {
    PermanentRecordFile file;
    file.open(QString(), key);
    PermanentRecord r = file.read(n);
    f(r);
    file.write(n, r);
}

// Prompts that run a step of another machine when the error screen first shows.
class ErrorHookPrompts : public ScriptedPrompts {
public:
    // Runs before the scripted answer is given, so whatever it does, such as letting another
    // process finish its write, is complete when the transfer goes on from the error screen.
    std::function<void()> onError;
    bool errorScreen(const ErrorScreenRequest& request) override {
        if (onError) {
            // The function is taken out of the member before it is called, so it runs once even if
            // it leads to a second error screen. The member is then cleared by hand because a
            // std::function that was moved from is not guaranteed to be empty.
            auto f = std::move(onError);
            onError = nullptr;
            f();
        }
        return ScriptedPrompts::errorScreen(request);
    }
};

// Box lines count from 1 to 20, the list from 0, so box line b is at index b - 1, in the same
// order as the lists of grade_box::blank and grade_box::filled it is compared with.
QList<QByteArray> boxAt(const IndividualRecordFile& f, int year) {
    QList<QByteArray> box;
    for (int b = 1; b <= 20; ++b)
        box << f.boxTextAt(year, b);
    return box;
}

// Students of one class year whose codes share their letters, so that their individual records
// need the distinguishing characters; every fourth is spelt in capitals, so its file name
// differs from others only in letter case.
QVector<Pupil> crowdedClass(int n) {
    // The vowel place moves on every three students and the last initial runs A, B, C. Student 1
    // is "Smath, John A", student 2 "SMATH, JOHN B", student 3 "Smath, John C", student 4 "Smbth,
    // John A". Students 1 and 4 both shorten to SmJoA, while students 2 and 5 give SMJOB and
    // SmJoB. The names stay distinct up to 78 students, when the letters a to z are used up.
    QVector<Pupil> out;
    for (int i = 0; i < n; ++i) {
        QString name = QStringLiteral("Sm%1th, John %2").arg(QChar(u'a' + i / 3)).arg(QChar(u'A' + i % 3));
        if (i % 4 == 1)
            name = name.toUpper();
        out << pupil(qPrintable(name));
    }
    return out;
}

// The same class, every student moved house.
QVector<Pupil> movedHouse(QVector<Pupil> pupils) {
    // The list was passed by value, so the caller keeps the students at their old address and can
    // write either roster. Only the address changes: names, and so the codes made from them, stay
    // the same and a second transfer updates the records it finds.
    for (Pupil& p : pupils)
        p.address = QStringLiteral("77 Quarry St");
    return pupils;
}

// A base-data transfer of the class of '97 at school SM, from the data folder given.
BaseTransferOptions baseTransferIn(const QString& folder) {
    // The path is given a closing slash, as are the folders passed to PermanentRecordFile::open
    // below. The range of students is left at its defaults; callers set first and last for the
    // students they want.
    BaseTransferOptions o;
    o.dataPath = folder + u'/';
    o.yearCode = QStringLiteral("97");
    o.schoolCode = QStringLiteral("SM");
    return o;
}

// writeSchool writes into the current folder, so that is switched for the call and then put back.
// The current folder belongs to the whole process: relative names used elsewhere would point into
// the wrong place if it were not restored.
void writeSchoolIn(const QString& folder, const QVector<Pupil>& pupils) {
    const QString back = QDir::currentPath();
    QDir::setCurrent(folder);
    writeSchool(pupils);
    QDir::setCurrent(back);
}

// Each named record of the class year by its name.
QHash<QString, QByteArray> recordsByName(const QString& folder) {
    // The keys are the names as stored, padded with blanks to 30 characters, so look-ups have to
    // pad with leftJustified(30). Two records of the same name fold into one entry, which is why
    // callers also compare the size of the result with the record count of the file to find
    // duplicates. Free records are left out.
    QHash<QString, QByteArray> out;
    PermanentRecordFile f;
    f.open(folder + u'/', QStringLiteral("S97"), false, RecordFile::Mode::ReadOnly);
    for (int k = 1; k <= f.count(); ++k) {
        const PermanentRecord r = f.read(k);
        if (!r.isFree())
            out.insert(r.name(), r.raw());
    }
    return out;
}

// The class year's folder is made of whole students: every record is as one of the two states
// left it and has the individual record its code names, as that state left it; there is no
// other file. Empty when so, else what is wrong.
QString wholeStudents(const QString& folder, const QString& before, const QString& after) {
    // The comparison goes by name and not by record number, so it also holds after a sort has
    // moved the records. It starts from the records present now, so a student who is missing
    // altogether does not show here; the callers check that through the record counts or by
    // comparing whole folders after another run.
    const QHash<QString, QByteArray> now = recordsByName(folder), was = recordsByName(before), will = recordsByName(after);
    const QMap<QString, QByteArray> files = folderContents(folder), wasFiles = folderContents(before), willFiles = folderContents(after);
    QStringList ownFiles{QStringLiteral("S97/PERMREC.S97")};
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        // A student who is not in one of the two folders gives an empty array there, which no
        // 512-byte record equals. A newly made record can therefore only match the state after the
        // run.
        if (it.value() != was.value(it.key()) && it.value() != will.value(it.key()))
            return QStringLiteral("record of %1 is neither before nor after").arg(it.key());
        const QString file = QStringLiteral("S97/") + PermanentRecordCode::fileName(PermanentRecord(it.value()).code());
        if (!files.contains(file))
            return QStringLiteral("%1 has no %2").arg(it.key(), file);
        ownFiles << file;
    }
    // The first loop went from records to files, this one goes back from files to records. A
    // leftover temporary file, or an individual record made for a student whose permanent record
    // was not saved, fails the first check because no code names it.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key().startsWith(QStringLiteral("S97/")) && !ownFiles.contains(it.key()))
            return QStringLiteral("%1 belongs to no record").arg(it.key());
        // PERMREC.S97, the first entry of ownFiles, is left out because a run stopped between two
        // groups leaves it with some records updated and others not, so it equals neither folder
        // as a whole. Its records were compared singly above. The other files, those outside S97
        // included, have to equal one of the two states byte for byte.
        if (it.key() != ownFiles.first() && it.value() != wasFiles.value(it.key()) && it.value() != willFiles.value(it.key()))
            return QStringLiteral("%1 is neither before nor after").arg(it.key());
    }
    return {};
}
} // namespace

// QtTest calls the private slots one by one; a slot ending in _data supplies the rows for the slot
// of the same name. A Sandbox gives most tests their own data folder and scripted prompts. Some
// tests work through the two screens, others call runBaseTransfer or runGradeTransfer with hooks
// that act between two steps, and the helper program plays the other machine or is the process
// that gets killed.
class TestPermanentTransfers : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the first test; openScreen finds the screens by name, so they
    // have to be registered by then.
    void initTestCase() { registerAllScreens(); }
    // QtTest calls this after each test and each data row, and tests also call it themselves
    // between two runs so that the next openScreen starts with a fresh screen. Pointers to a
    // screen opened earlier must not be used after it.
    void cleanup() {
        ScreenRegistry::unload(QStringLiteral("FRMRCTB"));
        ScreenRegistry::unload(QStringLiteral("FRMRCTG"));
        QApplication::processEvents();
    }

    // John A and Joan A shorten to the same letters, so the first keeps SmJoA with a blank in the
    // ninth place of the code and the second gets SmJoA1. Mary's class sends her to S98, a folder
    // and record file of its own. The student without a name counts among the four on the label
    // but gets no record.
    void baseDataMakesRecordsAndIndividualRecords() {
        Sandbox sb;
        Pupil jones = pupil("Jones, Mary", "98");
        jones.parish = QStringLiteral("7"); // past the parish file's end
        writeSchool({pupil("Smith, John A"), pupil(""), jones, pupil("Smith, Joan A")});
        auto* w = openScreen<FRMRCTB>("FRMRCTB", "RCTB");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Permanent Record Card - Transfer Base Data '97"));
        QCOMPARE(w->Label3->text(), QStringLiteral("There are  4 Students.  Start with number: "));
        QCOMPARE(w->txtendnu->text(), QStringLiteral("4"));
        QVERIFY(!w->frmdiffer->isVisible());
        w->sscsave->click();
        QVERIFY(w->lbldone->isVisible());
        QVERIFY(!w->Gauge1->isVisible());
        QVERIFY(!w->sscsave->isEnabled());

        // Comparing the whole file also proves that it holds two records of 512 bytes and nothing
        // else, in roster order.
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMREC.S97")),
                 expectedRecord("S97SmJoA", "Smith, John A", "Holy Rosary") + expectedRecord("S97SmJoA1", "Smith, Joan A", "Holy Rosary"));
        QCOMPARE(sb.readBytes(QStringLiteral("S98/PERMREC.S98")), expectedRecord("S98JoMa", "Jones, Mary", ""));
        const auto tmpl = [](const char* name) {
            return IndividualRecordFile::fromTemplate(QLatin1String(name), QStringLiteral("Mr. & Mrs. Parent")).toBytes();
        };
        QCOMPARE(sb.readBytes(QStringLiteral("S97/SmJoA.S97")), tmpl("Smith, John A"));
        QCOMPARE(sb.readBytes(QStringLiteral("S97/SmJoA1.S97")), tmpl("Smith, Joan A"));
        QCOMPARE(sb.readBytes(QStringLiteral("S98/JoMa.S98")), tmpl("Jones, Mary"));

        // A second run finds every record by name and writes nothing new.
        cleanup();
        runBase();
        QCOMPARE(recordCountOf(QStringLiteral("S97")), 2);
        QCOMPARE(recordOf(QStringLiteral("S97"), 2).code(), QStringLiteral("S97SmJoA1"));
        // The log covers both runs, so the student without a name and the parish number past the
        // end of its file were handled without a message.
        QVERIFY(sb.prompts.log.isEmpty());
    }

    // A range that names no student is refused where it is typed; nothing is written and the
    // screen stays for the number to be mended.
    void rangeOutsideTheFileIsRefused_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        // The 2 in both messages comes from the roster of two students written below. For the
        // start number the upper limit is the end number as typed, which happens to be 2 in these
        // rows; the last row, with 1 as the end, shows the difference.
        const QString startMsg = QStringLiteral("Start with: enter a whole number from 1 to 2.");
        const QString endMsg = QStringLiteral("End with: enter a whole number from 1 to 2.");
        for (const char* form : {"FRMRCTB", "FRMRCTG"}) {
            const QByteArray f(form);
            QTest::newRow(f + " letters") << form << "abc" << "2" << startMsg;
            QTest::newRow(f + " zero") << form << "0" << "2" << startMsg;
            QTest::newRow(f + " past the file") << form << "1" << "3" << endMsg;
            QTest::newRow(f + " empty end") << form << "1" << "" << endMsg;
            // No student lies between them: the run would write nothing and say it was done.
            QTest::newRow(f + " start after end") << form << "2" << "1" << QStringLiteral("Start with: enter a whole number from 1 to 1.");
        }
    }
    void rangeOutsideTheFileIsRefused() {
        QFETCH(QString, form);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        Sandbox sb;
        writeSchool({pupil("Smith, John A"), pupil("Jones, Mary")});
        // The grade screen needs records that a base run has made, so there the comparison covers
        // an existing record file. On the base screen the bytes are taken before any transfer, so
        // a refused run that still made a record would show.
        const bool grades = form == QStringLiteral("FRMRCTG");
        if (grades) {
            runBase();
            cleanup();
        }
        const QByteArray before = sb.readBytes(QStringLiteral("S97/PERMREC.S97"));
        // The two screens are different classes, and the conditional needs one type for both
        // branches, so each is cast to the base class that has the range fields, the button and
        // the done label.
        auto* w = grades ? static_cast<PermanentTransferScreen*>(openScreen<FRMRCTG>("FRMRCTG", "RCTG"))
                         : static_cast<PermanentTransferScreen*>(openScreen<FRMRCTB>("FRMRCTB", "RCTB"));
        QVERIFY(w);
        w->txtstart->setText(start);
        w->txtendnu->setText(end);
        w->sscsave->click();
        QApplication::processEvents();
        QCOMPARE(sb.prompts.texts(), QStringList{message});
        // The screen must still be registered and its button enabled, so that the number can be
        // corrected and the run started again without opening the screen anew.
        QVERIFY(ScreenRegistry::find(form));
        QVERIFY(w->sscsave->isEnabled());
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMREC.S97")), before);
        QVERIFY(!w->lbldone->isVisible());
    }

    // The file on disk is spelt in small letters and its first line names this very student, so
    // the transfer must treat it as his. Taking it for another student's file would push him on to
    // SmJoA1, and writing the template over it would lose what was added in earlier years.
    void studentsOwnFileIsKept() {
        Sandbox sb;
        writeSchool({pupil("Smith, John A")});
        IndividualRecordFile own = IndividualRecordFile::fromTemplate(QStringLiteral("Smith, John A"), QStringLiteral("Mr. & Mrs. Parent"));
        // This line makes the file differ from a fresh template; without it an overwritten file
        // would look the same as a kept one.
        own.lines() << "N01 kept from an earlier year";
        QDir().mkpath(sb.path(QStringLiteral("S97")));
        own.write(sb.path(QStringLiteral("S97/smjoa.s97")));
        runBase();
        QCOMPARE(recordOf(QStringLiteral("S97"), 1).code(), QStringLiteral("S97SmJoA "));
        QCOMPARE(sb.readBytes(QStringLiteral("S97/smjoa.s97")), own.toBytes());
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("S97/SmJoA1.S97"))));
    }

    // Five fields are changed, each for its own case. Address and parish hold other text and are
    // asked about. The blank city is filled without a question. The phone differs only by an
    // extension, so it is not asked about but replaced. The place of birth is not part of the base
    // data and has to survive.
    void differencesAreChosenRowByRow() {
        Sandbox sb;
        writeSchool({pupil("Smith, John A")});
        runBase();
        cleanup();
        changeRecord(QStringLiteral("S97"), 1, [](PermanentRecord& r) {
            r.setText(PermanentRecord::Address, QStringLiteral("9 Old Mill Rd"));
            r.setText(PermanentRecord::City, QString());
            r.setText(PermanentRecord::Parish, QStringLiteral("St. Brendan"));
            r.setText(PermanentRecord::Phone, QStringLiteral("5185550142x9"));
            r.setText(PermanentRecord::BirthPlace, QStringLiteral("Albany, NY"));
        });
        auto* w = openScreen<FRMRCTB>("FRMRCTB", "RCTB");
        // The answers must be in place before the button is clicked, because the click runs the
        // transfer and returns only when it is over. A failed check inside the lambda leaves just
        // the lambda, so the test function carries on after it.
        WaitAnswers<FRMRCTB> answers(w, [w](int) {
            QVERIFY(w->frmdiffer->isVisible());
            // The panel has eleven rows and two buttons a row: button r offers the base data,
            // button r + 11 the value in the record. Address is row 1, so its buttons are 1 and
            // 12; parish is row 10, with 10 and 21.
            QCOMPARE(w->optsdf[1]->text(), QStringLiteral("1 Larkspur Ave").leftJustified(30));
            QCOMPARE(w->optsdf[12]->text(), QStringLiteral("9 Old Mill Rd").leftJustified(30));
            const QList<int> enabled{1, 10};
            // Rows without a difference are disabled, but the base data side is preselected in
            // every row, so pressing Continue at once takes the base data.
            for (int r = 0; r < 11; ++r) {
                QCOMPARE(w->optsdf[r]->isEnabled(), enabled.contains(r));
                QVERIFY(w->optsdf[r]->isChecked());
            }
            w->optprc->click();
            QVERIFY(w->optsdf[21]->isChecked());
            w->optsd->click();
            QVERIFY(w->optsdf[10]->isChecked());
            w->optsdf[12]->click(); // a pick of its own clears "use all"
            QVERIFY(!w->optsd->isChecked());
            w->CMDCont->click();
        });
        w->sscsave->click();
        QCOMPARE(answers.seen(), 1);
        const PermanentRecord r = recordOf(QStringLiteral("S97"), 1);
        QCOMPARE(r.text(PermanentRecord::Address).trimmed(), QStringLiteral("9 Old Mill Rd")); // kept
        QCOMPARE(r.text(PermanentRecord::City).trimmed(), QStringLiteral("Millbrook Falls")); // a blank field is filled
        QCOMPARE(r.text(PermanentRecord::Parish).trimmed(), QStringLiteral("Holy Rosary"));
        QCOMPARE(r.text(PermanentRecord::Phone), QStringLiteral("5185550142  ")); // an extension is no difference
        QCOMPARE(r.text(PermanentRecord::BirthPlace).trimmed(), QStringLiteral("Albany, NY"));
        QVERIFY(!w->frmdiffer->isVisible());
    }

    void panelButtons_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("city");
        // Tells whether the run reaches the student after the question: Brook, Ivy gets a third
        // record unless the run was quit. Smith's own record is judged by the address and city
        // columns.
        QTest::addColumn<bool>("secondWritten");
        QTest::addColumn<QString>("done");
        const QString all = QStringLiteral("Your base data has been transferred.");
        // With the record's side chosen for the whole panel, the blank city stays blank as well,
        // although a blank field is otherwise filled without asking. The two columns therefore
        // read the same as for a skipped student.
        QTest::newRow("use all PRC") << "prc" << "9 Old Mill Rd" << "" << true << all;
        QTest::newRow("skip") << "skip" << "9 Old Mill Rd" << "" << true << all;
        QTest::newRow("quit remaining") << "quit" << "9 Old Mill Rd" << "" << false
                                        << "Transfers stopped: the base data of 1 student was transferred; the remaining "
                                           "students were left as they were.";
        QTest::newRow("continue") << "continue" << "1 Larkspur Ave" << "Millbrook Falls" << true << all;
    }
    void panelButtons() {
        QFETCH(QString, action);
        QFETCH(QString, address);
        QFETCH(QString, city);
        QFETCH(bool, secondWritten);
        QFETCH(QString, done);
        Sandbox sb;
        writeSchool({pupil("Adams, Ruth"), pupil("Smith, John A")});
        runBase();
        cleanup();
        changeRecord(QStringLiteral("S97"), 2, [](PermanentRecord& r) {
            r.setText(PermanentRecord::Address, QStringLiteral("9 Old Mill Rd"));
            r.setText(PermanentRecord::City, QString());
        });
        // The third student is added only now, so the second run has somebody left to transfer
        // after the question about Smith; that is what tells quitting from skipping.
        writeSchool({pupil("Adams, Ruth"), pupil("Smith, John A"), pupil("Brook, Ivy")});
        auto* w = openScreen<FRMRCTB>("FRMRCTB", "RCTB");
        QString label;
        WaitAnswers<FRMRCTB> answers(w, [&](int) {
            label = w->lblname->text();
            if (action == u"prc")
                w->optprc->click();
            if (action == u"skip") {
                w->CMDSKIP->click();
                QVERIFY(w->isWaiting()); // only Continue ends the wait
            }
            // Quit ends the wait by itself, whereas the other actions need Continue after them.
            // Adams was transferred before the question, hence the one student in the message.
            if (action == u"quit")
                w->CMDQuit->click();
            else
                w->CMDCont->click();
        });
        w->sscsave->click();
        // The label names the student asked about, not the one before.
        QVERIFY2(label.contains(QStringLiteral(" 2 - Smith, John A")), qPrintable(label));
        const PermanentRecord r = recordOf(QStringLiteral("S97"), 2);
        QCOMPARE(r.text(PermanentRecord::Address).trimmed(), address);
        QCOMPARE(r.text(PermanentRecord::City).trimmed(), city);
        QCOMPARE(recordCountOf(QStringLiteral("S97")), secondWritten ? 3 : 2);
        QVERIFY(w->lbldone->isVisible());
        QCOMPARE(w->lbldone->text(), done);
    }

    // The address is made to differ first, so a run that still compared would stop and ask.
    // Comparing the raw bytes with a newly built record shows that the old address was replaced as
    // a whole, with nothing of it left in the field.
    void ignoringDifferencesCopiesEverything() {
        Sandbox sb;
        writeSchool({pupil("Smith, John A")});
        runBase();
        cleanup();
        changeRecord(QStringLiteral("S97"), 1, [](PermanentRecord& r) { r.setText(PermanentRecord::Address, QStringLiteral("9 Old Mill Rd")); });
        FRMRCTB* w = runBase(true);
        QCOMPARE(w->questions(), 0);
        QCOMPARE(recordOf(QStringLiteral("S97"), 1).raw(), expectedRecord("S97SmJoA", "Smith, John A", "Holy Rosary"));
    }

    void inactiveStudents_data() {
        QTest::addColumn<bool>("include");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void inactiveStudents() {
        QFETCH(bool, include);
        Sandbox sb;
        // An @ at the start or the end of the name marks the student as inactive. When such
        // students are included, the mark and the blank next to it are removed before the record
        // and its code are made, so "Adams, Ruth @" is stored as "Adams, Ruth" and "@Smith, John
        // A" gets the code S97SmJoA.
        writeSchool({pupil("@Smith, John A"), pupil("Adams, Ruth @")});
        auto* w = openScreen<FRMRCTB>("FRMRCTB", "RCTB");
        (include ? w->Option1 : w->Option2)->setChecked(true);
        w->sscsave->click();
        QCOMPARE(recordCountOf(QStringLiteral("S97")), include ? 2 : 0);
        if (include) {
            QCOMPARE(recordOf(QStringLiteral("S97"), 1).name(), QStringLiteral("Smith, John A").leftJustified(30));
            QCOMPARE(recordOf(QStringLiteral("S97"), 1).code(), QStringLiteral("S97SmJoA "));
            QCOMPARE(recordOf(QStringLiteral("S97"), 2).name(), QStringLiteral("Adams, Ruth").leftJustified(30));
        }
    }

    // Records are found by name, so a second student of the same name would otherwise write into
    // the first one's record. The third student is reported by number and no record is made, which
    // leaves two for three students.
    void sameNameTwiceIsReportedNotShared() {
        Sandbox sb;
        writeSchool({pupil("Smith, John A"), pupil("Adams, Ruth"), pupil("Smith, John A")});
        runBase();
        QCOMPARE(recordCountOf(QStringLiteral("S97")), 2);
        QCOMPARE(sb.prompts.log.size(), 1);
        QVERIFY(sb.prompts.log[0].text.startsWith(QStringLiteral("Student  3 - Smith, John A has the same name")));
    }

    // The slash of the first student would end up in the file name and the class "./" of the
    // second in the folder name. Each is reported by itself and the run goes on to Adams, whose
    // folder then holds two files: the class year's record file and her individual record.
    void unsafeCodesAreReportedAndSkipped() {
        Sandbox sb;
        writeSchool({pupil("A/B, Dee"), pupil("Smith, John A", "./"), pupil("Adams, Ruth")});
        runBase();
        QCOMPARE(sb.prompts.log.size(), 2);
        QVERIFY(sb.prompts.log[0].text.contains(QStringLiteral("cannot name a folder or file")));
        QCOMPARE(recordCountOf(QStringLiteral("S97")), 1);
        QCOMPARE(QDir(sb.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("S97")});
        QCOMPARE(QDir(sb.path(QStringLiteral("S97"))).entryList(QDir::Files).size(), 2);
    }

    // Smith's changed address makes the run wait at the first student, so neither Adams nor the
    // new student Baker is reached. Unchanged bytes mean that the interrupted run neither updated
    // Smith nor added Baker.
    void closingWhileTheRunWaitsEndsItCleanly() {
        Sandbox sb;
        writeSchool({pupil("Smith, John A"), pupil("Adams, Ruth")});
        runBase();
        cleanup();
        changeRecord(QStringLiteral("S97"), 1, [](PermanentRecord& r) { r.setText(PermanentRecord::Address, QStringLiteral("9 Old Mill Rd")); });
        const QByteArray before = sb.readBytes(QStringLiteral("S97/PERMREC.S97"));
        writeSchool({pupil("Smith, John A"), pupil("Adams, Ruth"), pupil("Baker, Cy")});
        // Closing can destroy the screen while its own click handler is still running, so a
        // guarded pointer is used: afterwards the screen is either gone, and the pointer null, or
        // marked as unloaded.
        QPointer<FRMRCTB> w = openScreen<FRMRCTB>("FRMRCTB", "RCTB");
        WaitAnswers<FRMRCTB> answers(w, [w](int) { w->close(); });
        w->sscsave->click();
        QVERIFY(w.isNull() || w->isUnloaded());
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMREC.S97")), before);
        QApplication::processEvents();
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMRCTB")) == nullptr);
    }

    // The helper locks record 1, reports that, and writes a place of birth only when told to go
    // on. The transfer meets the lock, the error hook lets the helper finish, and the repeated
    // step has to read the record afresh: working on from an older copy would wipe out the place
    // of birth.
    void anotherMachineHoldingTheRecordLosesNothing() {
        Sandbox sb;
        writeSchool({pupil("Smith, John A")});
        runBase();
        cleanup();
        Pupil moved = pupil("Smith, John A");
        moved.address = QStringLiteral("77 Quarry St");
        writeSchool({moved});
        QProcess editor;
        editor.setWorkingDirectory(sb.path());
        editor.start(QStringLiteral(PERMANENT_HELPER), {QStringLiteral("hold"), QString(), QStringLiteral("S97"), QStringLiteral("1"),
                                                        QString::number(PermanentRecord::BirthPlace), QStringLiteral("Albany, NY")});
        // The run may start only after the helper has reported its lock; otherwise the transfer
        // could get to the record first and no error would show.
        QVERIFY(editor.waitForReadyRead(10000));
        QCOMPARE(editor.readLine().trimmed(), QByteArray("locked"));
        // From here on the prompts go to this object, not to those of the sandbox, so its log is
        // the one to check.
        ErrorHookPrompts prompts;
        prompts.onError = [&] {
            editor.write("go\n");
            editor.closeWriteChannel();
            // Waiting for the helper to end inside the hook makes sure its write is on disk and
            // its lock gone before the transfer tries again.
            QVERIFY(editor.waitForFinished(10000));
        };
        runBase(true);
        QCOMPARE(prompts.log.size(), 1);
        QCOMPARE(prompts.log[0].kind, QStringLiteral("error"));
        QVERIFY(prompts.log[0].text.contains(QStringLiteral("Someone else is using the file")));
        const PermanentRecord r = recordOf(QStringLiteral("S97"), 1);
        QCOMPARE(r.text(PermanentRecord::BirthPlace).trimmed(), QStringLiteral("Albany, NY"));
        QCOMPARE(r.text(PermanentRecord::Address).trimmed(), QStringLiteral("77 Quarry St"));
    }

    // Two students of one run whose file names differ only in letter case are two names taken:
    // the second takes the next distinguishing character, as a data folder on a share that
    // ignores letter case needs, and so does a file of the folder spelt otherwise.
    void namesDifferingOnlyInCaseAreOneName() {
        // John takes SmJoA. For JOHN the first choice SMJOA is the same name in other letters, and
        // SMJOA1 matches the smjoa1.s97 of Jane, so he gets SMJOA2.
        Sandbox sb;
        sb.writeBytes(QStringLiteral("S97/smjoa1.s97"),
                      IndividualRecordFile::fromTemplate(QStringLiteral("Smith, Jane A"), QStringLiteral("Ms. Other")).toBytes());
        writeSchool({pupil("Smith, John A"), pupil("SMITH, JOHN A")});
        runBase();
        QCOMPARE(recordOf(QStringLiteral("S97"), 1).code(), QStringLiteral("S97SmJoA "));
        QCOMPARE(recordOf(QStringLiteral("S97"), 2).code(), QStringLiteral("S97SMJOA2"));
        QStringList files = QDir(sb.path(QStringLiteral("S97"))).entryList(QDir::Files);
        // QDir sorts without regard to letter case, QStringList::sort by character code, which
        // puts capitals first. The expected list is written in that second order, with SMJOA2
        // before SmJoA and smjoa1 last.
        files.sort();
        QCOMPARE(files, (QStringList{QStringLiteral("PERMREC.S97"), QStringLiteral("SMJOA2.S97"), QStringLiteral("SmJoA.S97"),
                                     QStringLiteral("smjoa1.s97")}));
    }

    // A run killed at any moment, while it updates records and makes new ones in groups, leaves
    // each student wholly as before or wholly transferred, never a half or temporary file, and
    // the next run finishes the class year as a run that was not killed.
    void killedBaseRunLeavesWholeStudents() {
        // The starting state has the first two of seven students on record at their old address,
        // with a roster in which everybody has moved. The run to be killed therefore updates two
        // records and makes five, which is the "written 7 created 5" expected below.
        const QVector<Pupil> pupils = crowdedClass(7);
        const QVector<Pupil> moved = movedHouse(pupils);
        const auto prepare = [&](const QString& folder) {
            writeSchoolIn(folder, pupils);
            BaseTransferOptions o = baseTransferIn(folder);
            o.last = 2;
            QCOMPARE(runBaseTransfer(o, {}).created, 2);
            writeSchoolIn(folder, moved);
        };
        const QStringList args{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("7")};
        QTemporaryDir before, after;
        prepare(before.path());
        prepare(after.path());
        KillRun run;
        run.program = QStringLiteral(PERMANENT_HELPER);
        run.args = [&](const QString&) { return QStringList{QStringLiteral("transfer")} + args; };
        QString out;
        // A step number of 0 lets the child run to its end, and runChild then answers false
        // because nothing was killed. This run yields the finished folder and, from the last
        // "steps" in its output, how many steps there are to kill at.
        QVERIFY(!detail::runChild(run, after.path(), 0, &out));
        QVERIFY2(out.contains(QStringLiteral("written 7 created 5 skipped 0\n")), qPrintable(out));
        // The number follows the six characters of "steps " and must be the last thing in the
        // output. Output without it would not convert and give 0, which the next check refuses.
        const int total = out.mid(out.lastIndexOf(QStringLiteral("steps ")) + 6).trimmed().toInt();
        QVERIFY(total > 20);
        const QMap<QString, QByteArray> done = folderContents(after.path());
        int partly = 0;
        // Every attempt starts from a newly prepared folder, so a kill at one step cannot be
        // covered up by what an earlier attempt left behind.
        for (const int n : detail::stepsToKill(total, 60)) {
            QTemporaryDir dir;
            prepare(dir.path());
            QVERIFY2(detail::runChild(run, dir.path(), n, &out), qPrintable(QStringLiteral("step %1: %2").arg(n).arg(out)));
            // A killed save can leave work that the next open would finish, so that is settled
            // before the folder is judged; the bytes straight after the kill are not yet the final
            // state.
            settleInterruptedSaves(dir.path());
            const QString fault = wholeStudents(dir.path(), before.path(), after.path());
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("killed at step %1 of %2: %3").arg(n).arg(total).arg(fault)));
            const QMap<QString, QByteArray> now = folderContents(dir.path());
            // Counts the folders that equal neither the start nor the finished state. Without at
            // least one of them the kills would have hit only the ends of the run and shown
            // nothing about the borders between groups.
            partly += now != done && now != folderContents(before.path()) ? 1 : 0;
            QVERIFY(!detail::runChild(run, dir.path(), 0, &out));
            QVERIFY2(folderContents(dir.path()) == done, qPrintable(QStringLiteral("the run after a kill at step %1: %2").arg(n).arg(out)));
        }
        QVERIFY(partly > 0); // some kills fell between two groups
    }

    // Two machines transfer overlapping ranges of one class year at once: each student gets one
    // record and one individual record of their own, no name is given twice (whatever its
    // letter case), and no file is left that no record names.
    void twoMachinesAddingOneClassYear() {
        // The ranges 1 to 30 and 10 to 39 share 21 students, whom both processes want to add. Both
        // are started before either is waited for, so that they work at the same time.
        Sandbox sb;
        const QVector<Pupil> pupils = crowdedClass(39);
        writeSchool(pupils);
        QProcess first, second;
        for (QProcess* p : {&first, &second}) {
            p->setWorkingDirectory(sb.path());
            p->setProcessChannelMode(QProcess::MergedChannels);
        }
        first.start(QStringLiteral(PERMANENT_HELPER), {QStringLiteral("transfer"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("30")});
        second.start(QStringLiteral(PERMANENT_HELPER), {QStringLiteral("transfer"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("39")});
        QVERIFY(first.waitForFinished(120000) && second.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(first.readAll() + second.readAll());
        QVERIFY2(!said.contains(QStringLiteral("stopped")) && !said.contains(QStringLiteral("report")), qPrintable(said));

        const QHash<QString, QByteArray> records = recordsByName(sb.path());
        // The first count goes by name and the second by record; only when both equal the roster
        // does each student have exactly one record.
        QCOMPARE(records.size(), pupils.size());
        QCOMPARE(recordCountOf(QStringLiteral("S97")), pupils.size());
        QSet<QString> names;
        for (const Pupil& p : pupils) {
            const PermanentRecord r(records.value(p.name.leftJustified(30)));
            QCOMPARE(r.name().trimmed(), p.name);
            const QString file = PermanentRecordCode::fileName(r.code());
            QVERIFY2(!names.contains(file.toLower()), qPrintable(file));
            names.insert(file.toLower());
            QCOMPARE(IndividualRecordFile::read(sb.path(QStringLiteral("S97/") + file)).identityName(), toStored(r.name()));
        }
        // One file per student plus PERMREC.S97. Hidden files are listed as well, so a leftover
        // with a name starting with a dot would raise the count.
        QCOMPARE(QDir(sb.path(QStringLiteral("S97"))).entryList(QDir::Files | QDir::Hidden).size(), pupils.size() + 1);
    }

    // A file another machine makes between two of a run's saves is seen by the next save, in
    // whatever letter case it is spelt: the run's student takes the next free name, never a
    // second spelling of the other machine's. Files spelt otherwise may be there before.
    void filesMadeElsewhereBetweenSavesAreSeen_data() {
        QTest::addColumn<QStringList>("before"); // other students' files
        QTest::addColumn<QString>("other");      // the student the other machine transfers
        QTest::addColumn<QString>("otherFile");
        QTest::addColumn<QString>("ownFile");
        QTest::newRow("spelt otherwise") << QStringList() << QStringLiteral("SMITH, JOHN A") << QStringLiteral("SMJOA.S97")
                                         << QStringLiteral("SmJoA1.S97");
        QTest::newRow("spelt alike") << QStringList() << QStringLiteral("Smith, Joan A") << QStringLiteral("SmJoA.S97")
                                     << QStringLiteral("SmJoA1.S97");
        // Jane's two files both stand for SmJoA, so that name is taken whichever spelling is
        // looked at. The student of the other machine gets SMJOA1, and John, who comes after that
        // save, gets SmJoA2.
        QTest::newRow("two spellings there before")
            << QStringList{QStringLiteral("smjoa.s97"), QStringLiteral("sMjOa.S97")} << QStringLiteral("SMITH, JOHN A")
            << QStringLiteral("SMJOA1.S97") << QStringLiteral("SmJoA2.S97");
    }
    void filesMadeElsewhereBetweenSavesAreSeen() {
        QFETCH(QStringList, before);
        QFETCH(QString, other);
        QFETCH(QString, otherFile);
        QFETCH(QString, ownFile);
        Sandbox sb;
        for (const QString& f : before)
            sb.writeBytes(QStringLiteral("S97/") + f,
                          IndividualRecordFile::fromTemplate(QStringLiteral("Smith, Jane A"), QStringLiteral("Ms. Other")).toBytes());
        writeSchool({pupil("Jones, Mary"), pupil("Smith, John A"), pupil(qPrintable(other))});
        BaseTransferOptions o = baseTransferIn(sb.path());
        // This run ends at student 2 and leaves the third to the other process, and it saves after
        // each student. In a larger group Jones and John would be saved together and there would
        // be no gap for the other machine to work in.
        o.last = 2;
        o.studentsPerSave = 1;
        BaseTransferHooks h;
        QString said;
        // Called before the numbered student is handled, so at 2 Jones is on disk and John has no
        // file name yet. Waiting for the helper here puts its new file into the folder before
        // John's name is chosen. Returning true lets the run go on.
        h.progress = [&](int done, int) {
            if (done == 2) { // the first student is saved: another machine transfers the third
                QProcess p;
                p.setWorkingDirectory(sb.path());
                p.setProcessChannelMode(QProcess::MergedChannels);
                p.start(QStringLiteral(PERMANENT_HELPER), {QStringLiteral("transfer"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("3")});
                p.waitForFinished(60000);
                said = QString::fromLocal8Bit(p.readAll());
            }
            return true;
        };
        const PermanentTransferSummary s = runBaseTransfer(o, h);
        QVERIFY2(said.contains(QStringLiteral("created 1 skipped 0")), qPrintable(said));
        QCOMPARE(s.created, 2);
        const QHash<QString, QByteArray> records = recordsByName(sb.path());
        const auto codeOf = [&](const QString& name) { return PermanentRecord(records.value(name.leftJustified(30))).code().trimmed(); };
        // A code is the folder key followed by the file name without its extension, so SmJoA1.S97
        // in folder S97 belongs to the code S97SmJoA1.
        QCOMPARE(codeOf(QStringLiteral("Smith, John A")), QStringLiteral("S97") + ownFile.section(u'.', 0, 0));
        QCOMPARE(codeOf(other), QStringLiteral("S97") + otherFile.section(u'.', 0, 0));
        QStringList files = before + QStringList{QStringLiteral("JoMa.S97"), QStringLiteral("PERMREC.S97"), otherFile, ownFile};
        files.sort();
        QStringList now = QDir(sb.path(QStringLiteral("S97"))).entryList(QDir::Files | QDir::Hidden);
        now.sort();
        QCOMPARE(now, files);
        QCOMPARE(IndividualRecordFile::read(sb.path(QStringLiteral("S97/") + ownFile)).identityName(),
                 toStored(QStringLiteral("Smith, John A").leftJustified(30)));
        QCOMPARE(IndividualRecordFile::read(sb.path(QStringLiteral("S97/") + otherFile)).identityName(), toStored(other.leftJustified(30)));
    }

    // A file the run has read to learn whose it is, and another machine changes between two of
    // the run's saves so that it names someone else (its length the same), is read again by the
    // next save: replaced by the editor's save, or rewritten in place. Joan's save reads
    // SmJoA.S97; then it becomes another student's, or John's own, before John's save.
    void filesChangedElsewhereBetweenSavesAreSeen_data() {
        QTest::addColumn<QString>("how"); // the other machine's way of writing
        QTest::addColumn<QString>("was"); // the name in SmJoA.S97 before
        QTest::addColumn<QString>("becomes");
        QTest::addColumn<QString>("johnsFile");
        // In the first case Joan finds John's file and takes SmJoA1; once SmJoA names Jane, John
        // has to go on to SmJoA2. In the second Jane's file sends Joan to SmJoA1 as well, and John
        // then finds SmJoA in his own name. Relying on the identity read for Joan would give John
        // the opposite file in both cases.
        for (const char* how : {"edit", "overwrite"}) {
            QTest::addRow("%s: becomes another's", how) << QString::fromLatin1(how) << QStringLiteral("Smith, John A")
                                                        << QStringLiteral("Smith, Jane A") << QStringLiteral("SmJoA2.S97");
            QTest::addRow("%s: becomes his own", how) << QString::fromLatin1(how) << QStringLiteral("Smith, Jane A")
                                                      << QStringLiteral("Smith, John A") << QStringLiteral("SmJoA.S97");
        }
    }
    void filesChangedElsewhereBetweenSavesAreSeen() {
        QFETCH(QString, how);
        QFETCH(QString, was);
        QFETCH(QString, becomes);
        QFETCH(QString, johnsFile);
        Sandbox sb;
        const QString parent = QStringLiteral("Mr. & Mrs. Parent");
        sb.writeBytes(QStringLiteral("S97/SmJoA.S97"), IndividualRecordFile::fromTemplate(was, parent).toBytes());
        // Older than anything the run writes, as a file of an earlier year is.
        QTest::qSleep(30);
        writeSchool({pupil("Smith, Joan A"), pupil("Smith, John A")});
        BaseTransferOptions o = baseTransferIn(sb.path());
        o.studentsPerSave = 1;
        o.last = 2;
        const QByteArray changed = IndividualRecordFile::fromTemplate(becomes, parent).toBytes();
        BaseTransferHooks h;
        QString said;
        h.progress = [&](int done, int) {
            if (done == 2) { // Joan is saved: another machine changes the file her save read
                QProcess p;
                p.setWorkingDirectory(sb.path());
                p.setProcessChannelMode(QProcess::MergedChannels);
                const QString file = QStringLiteral("S97/SmJoA.S97");
                // Only the first line, which holds the name, is handed to the helper. John and
                // Jane are equally long, so the file keeps its size and the change cannot be
                // noticed by size alone.
                const QString identity = QString::fromLatin1(IndividualRecordFile::fromBytes(changed).line(1));
                if (how == u"edit")
                    p.start(QStringLiteral(PERMANENT_HELPER), {how, file, QStringLiteral("1"), identity, QStringLiteral("y")});
                else
                    p.start(QStringLiteral(PERMANENT_HELPER), {how, file, QStringLiteral("1"), identity});
                p.waitForStarted(10000);
                p.write("go\n");
                p.closeWriteChannel();
                p.waitForFinished(10000);
                said = QString::fromLocal8Bit(p.readAll());
            }
            return true;
        };
        const PermanentTransferSummary s = runBaseTransfer(o, h);
        QVERIFY2(said.contains(how == u"edit" ? QStringLiteral("written") : QStringLiteral("overwritten")), qPrintable(said));
        // In both cases the file must be just what the other machine wrote: it is either someone
        // else's, or John's own and kept.
        QCOMPARE(sb.readBytes(QStringLiteral("S97/SmJoA.S97")), changed);
        QCOMPARE(s.created, 2);
        const QHash<QString, QByteArray> records = recordsByName(sb.path());
        const auto codeOf = [&](const QString& name) { return PermanentRecord(records.value(name.leftJustified(30))).code().trimmed(); };
        QCOMPARE(codeOf(QStringLiteral("Smith, Joan A")), QStringLiteral("S97SmJoA1"));
        QCOMPARE(codeOf(QStringLiteral("Smith, John A")), QStringLiteral("S97") + johnsFile.section(u'.', 0, 0));
        QStringList files{QStringLiteral("PERMREC.S97"), QStringLiteral("SmJoA.S97"), QStringLiteral("SmJoA1.S97"), johnsFile};
        // When the file became John's own, his file and SmJoA.S97 are the same entry and the list
        // would otherwise name it twice.
        files.removeDuplicates();
        files.sort();
        QStringList now = QDir(sb.path(QStringLiteral("S97"))).entryList(QDir::Files | QDir::Hidden);
        now.sort();
        QCOMPARE(now, files);
        QCOMPARE(IndividualRecordFile::read(sb.path(QStringLiteral("S97/") + johnsFile)).identityName(),
                 toStored(QStringLiteral("Smith, John A").leftJustified(30)));
    }

    // A name sort on another machine that has read the class year's records holds its save
    // lock until the sorted file is in place: a transfer's or the base data editor's save made
    // meanwhile waits for it and writes into the sorted file, never into the file the sort
    // replaces, where the save would be lost.
    void savesDuringANameSortAreKept_data() {
        QTest::addColumn<bool>("editor");
        QTest::newRow("base data transfer") << false;
        QTest::newRow("base data editor") << true;
    }
    // Smith is record 1 and Adams record 2 before the sort, and the other way round after it. The
    // sorter has read both and holds the lock, so the first save attempt gets error 70; only then
    // is the sorter told to finish. A save written into the old file would vanish when the sorted
    // one takes its place.
    void savesDuringANameSortAreKept() {
        QFETCH(bool, editor);
        Sandbox sb;
        writeSchool({pupil("Smith, John A"), pupil("Adams, Ruth")});
        runBase();
        cleanup();
        const QString smith = QStringLiteral("Smith, John A").leftJustified(30);
        QCOMPARE(recordOf(QStringLiteral("S97"), 1).name(), smith); // the sort moves him to record 2
        QProcess sorter;
        sorter.setWorkingDirectory(sb.path());
        sorter.setProcessChannelMode(QProcess::MergedChannels);
        sorter.start(QStringLiteral(PERMANENT_HELPER), {QStringLiteral("sortwait"), QString(), QStringLiteral("S97")});
        QVERIFY(sorter.waitForReadyRead(10000));
        QCOMPARE(sorter.readLine().trimmed(), QByteArray("read"));
        QList<int> errors;
        // Can be called again without harm: once the sorter has ended it returns at once. The
        // error handlers use it to free the lock, and the call after the branches ends the sorter
        // if no save ran into the lock.
        const auto finishTheSort = [&] {
            if (sorter.state() == QProcess::NotRunning)
                return;
            sorter.write("go\n");
            sorter.closeWriteChannel();
            QVERIFY(sorter.waitForFinished(10000));
        };
        bool written = false, moved = false;
        if (editor) {
            PermanentRecordFile f;
            f.open(QString(), QStringLiteral("S97"));
            // The first attempt is expected to fail on the lock and the second to find Adams at
            // record 1, which sets moved and ends the loop. The limit of three keeps a lock that
            // is not released from holding up the test for good.
            for (int attempt = 0; attempt < 3 && !written && !moved; ++attempt) {
                try {
                    // As the editor saves record 1, opened before the sort: only while it is still Smith's.
                    f.updateLocked(1, [&](PermanentRecord& r) {
                        // The name is checked inside the locked update, on the record as it is
                        // now, because the number 1 was learnt before the sort. Returning false
                        // leaves the record unwritten, so Adams does not receive Smith's place of
                        // birth.
                        if (r.name() != smith) {
                            moved = true;
                            return false;
                        }
                        r.setText(PermanentRecord::BirthPlace, QStringLiteral("Albany, NY"));
                        written = true;
                        return true;
                    });
                } catch (const QepError& e) {
                    errors << e.number();
                    finishTheSort();
                }
            }
        } else {
            Pupil movedHouse = pupil("Smith, John A");
            movedHouse.address = QStringLiteral("77 Quarry St");
            writeSchool({movedHouse, pupil("Adams, Ruth")});
            BaseTransferOptions o;
            o.yearCode = QStringLiteral("97");
            o.schoolCode = QStringLiteral("SM");
            o.last = 2;
            BaseTransferHooks h;
            // Retry repeats the step that failed. By then the sort is done, so the transfer has to
            // find Smith by name at record 2 and not at the number he had before.
            h.onError = [&](const QepError& e) {
                errors << e.number();
                finishTheSort();
                return TransferStepVerdict::Retry;
            };
            written = runBaseTransfer(o, h).written == 2;
        }
        finishTheSort();
        QVERIFY2(sorter.readAll().contains("sorted"), "the sort did not finish");
        QCOMPARE(recordOf(QStringLiteral("S97"), 1).name().trimmed(), QStringLiteral("Adams, Ruth"));
        const PermanentRecord r = recordOf(QStringLiteral("S97"), 2);
        QCOMPARE(r.name(), smith);
        if (editor) {
            // What the editor says it wrote is in the file; record 1 is Adams's now, so the
            // editor is told it moved and writes nothing into it.
            QCOMPARE(r.text(PermanentRecord::BirthPlace).trimmed(), written ? QStringLiteral("Albany, NY") : QString());
            QVERIFY(moved);
            QCOMPARE(recordOf(QStringLiteral("S97"), 1).text(PermanentRecord::BirthPlace).trimmed(), QString());
        } else {
            QCOMPARE(r.text(PermanentRecord::Address).trimmed(), QStringLiteral("77 Quarry St"));
        }
        QCOMPARE(recordCountOf(QStringLiteral("S97")), 2);
        QCOMPARE(errors, QList<int>{70}); // the save waited for the sort's lock
    }

    // A transfer killed while it saves can leave its group for the next open to finish; a name
    // sort finishes it before it moves a record, so the group's bytes go to the students they
    // belong to and not to those the sort put at their numbers. Here the run updates record 1,
    // which the sort would give to a student the run does not touch.
    void nameSortAfterAKilledTransferKeepsWholeStudents() {
        // Students 3 and 2 are added in that order, so "Smath, John C" is record 1 and "SMATH,
        // JOHN B" record 2, while the sort wants them the other way round. The killed run covers
        // students 3 to 7 and leaves student 2 alone. Bytes meant for record 1 but written after
        // the sort would land on student 2.
        const QVector<Pupil> pupils = crowdedClass(7);
        const QVector<Pupil> moved = movedHouse(pupils);
        const auto prepare = [&](const QString& folder) {
            writeSchoolIn(folder, pupils);
            BaseTransferOptions o = baseTransferIn(folder);
            for (const int student : {3, 2}) { // "Smath, John C" at record 1, "SMATH, JOHN B" after it
                o.first = o.last = student;
                QCOMPARE(runBaseTransfer(o, {}).created, 1);
            }
            writeSchoolIn(folder, moved);
        };
        QTemporaryDir before, after;
        prepare(before.path());
        prepare(after.path());
        KillRun run;
        run.program = QStringLiteral(PERMANENT_HELPER);
        run.args = [&](const QString&) { return QStringList{QStringLiteral("transfer"), QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("7")}; };
        QString out;
        QVERIFY(!detail::runChild(run, after.path(), 0, &out));
        const int total = out.mid(out.lastIndexOf(QStringLiteral("steps ")) + 6).trimmed().toInt();
        QVERIFY(total > 10);
        int leftToFinish = 0;
        for (const int n : detail::stepsToKill(total, 40)) {
            QTemporaryDir dir;
            prepare(dir.path());
            QVERIFY(detail::runChild(run, dir.path(), n, &out));
            // Counts the kills that left files in the save folder. At the end at least one is
            // required, or the sort would have had nothing to finish and the test would prove
            // nothing. A folder that does not exist counts as empty.
            leftToFinish += QDir(dir.filePath(QStringLiteral(".qmsaves"))).entryList(QDir::Files).isEmpty() ? 0 : 1;
            sortStudentNames(dir.path() + u'/', QStringLiteral("S97"));
            settleInterruptedSaves(dir.path());
            const QString fault = wholeStudents(dir.path(), before.path(), after.path());
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("killed at step %1 of %2: %3").arg(n).arg(total).arg(fault)));
            const QHash<QString, QByteArray> records = recordsByName(dir.path());
            // The run saves its five students in one group: either that group is missing and the
            // two prepared records remain, or it is complete and the four new students make six.
            QVERIFY(records.size() == 2 || records.size() == 6);
            PermanentRecordFile sorted; // no student twice, none written over by another's bytes
            sorted.open(dir.path() + u'/', QStringLiteral("S97"), false, RecordFile::Mode::ReadOnly);
            QCOMPARE(sorted.count(), int(records.size()));
        }
        QVERIFY(leftToFinish > 0);
    }

    // ---- Grades ----

    void gradeBoxesGoToTheYearsPlace() {
        // The grade decides which year's place is filled: 9 gives the first, A the second, b and 3
        // the third, so a letter may be small and a number may mean the same year. Grade 5 has no
        // place, shown as 0 in the table below, and that record must stay exactly the template.
        Sandbox sb;
        QVector<Pupil> pupils;
        for (const char* g : {"9", "A", "b", "3", "5"}) {
            Pupil p = pupil(qPrintable(QStringLiteral("Pupil %1, Ann").arg(QLatin1String(g))));
            p.grade = QLatin1String(g);
            pupils << p;
        }
        writeSchool(pupils);
        runBase();
        cleanup();
        auto* w = openScreen<FRMRCTG>("FRMRCTG", "RCTG");
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Permanent Record Card - Transfer Grades '97"));
        QCOMPARE(w->txtendnu->text(), QStringLiteral("5"));
        w->sscsave->click();
        QCOMPARE(w->questions(), 0);
        QVERIFY(w->lbldone->isVisible());
        QCOMPARE(w->lbldone->text(), QStringLiteral("Your grades has been transferred."));
        GradeBoxSettings s;
        s.decimals = QStringLiteral("0 ");
        s.yearCode = QStringLiteral("97");
        const GradeBoxCourses courses(CourseList::read(QStringLiteral("COURSE.L97")));
        const int years[] = {1, 2, 3, 3, 0};
        for (int i = 0; i < 5; ++i) {
            const PermanentRecord rec = recordOf(QStringLiteral("S97"), i + 1);
            const QString path = PermanentRecordCode::storedPath(QString(), rec.code());
            const IndividualRecordFile file = IndividualRecordFile::read(path);
            const IndividualRecordFile tmpl = IndividualRecordFile::fromTemplate(rec.name(), QStringLiteral("Mr. & Mrs. Parent"));
            if (years[i] == 0) {
                QCOMPARE(file.toBytes(), tmpl.toBytes());
                continue;
            }
            RecordFile roster(QStringLiteral("STUDENT.L97"), 512, RecordFile::Mode::ReadOnly);
            // The students were added in roster order, so student i + 1 is also record i + 1. The
            // expected box is worked out from the report card record by the same function the
            // transfer relies on, so this checks that the right box reached the right place; the
            // fixed texts further down check its content.
            QCOMPARE(boxAt(file, years[i]), grade_box::filled(GradeBoxMarks::fromRecord(ReportCardRecord(roster.read(i + 1))), courses, s));
            for (int n = 1; n <= 52; ++n) {
                QCOMPARE(file.line(n).size(), tmpl.line(n).size());
                if (n < 3 || n == 23 || n > 43)
                    QCOMPARE(file.line(n), tmpl.line(n));
            }
        }
        // Line 19 carries the year's absences and tardies.
        const IndividualRecordFile first = IndividualRecordFile::read(PermanentRecordCode::storedPath(QString(), recordOf(QStringLiteral("S97"), 1).code()));
        QCOMPARE(fromLineDrawBytes(first.boxTextAt(1, 19)), QStringLiteral("         ║ Absent 2  ║ Tardy 1   ║"));
        QCOMPARE(fromLineDrawBytes(first.boxTextAt(1, 3)), QStringLiteral("║  '97-'98   ║CA ║SE ║RE ║FA ║Crs║"));
    }

    void differingLinesAskOneByOne() {
        Sandbox sb;
        Pupil p = pupil("Smith, John A");
        p.grade = QStringLiteral("9");
        writeSchool({p});
        runBase();
        cleanup();
        const QString path = sb.path(QStringLiteral("S97/SmJoA.S97"));
        IndividualRecordFile f = IndividualRecordFile::read(path);
        // An old box: its title, one course row and the absences differ; line 1 is the same frame.
        const QList<QByteArray> blank = grade_box::blank(QString(), QStringLiteral("SE "), QStringLiteral("FE "));
        for (int b = 1; b <= 20; ++b)
            f.placeBoxLine(1, b, blank[b - 1]);
        f.write(path);
        auto* w = openScreen<FRMRCTG>("FRMRCTG", "RCTG");
        QStringList firstView;
        WaitAnswers<FRMRCTG> answers(w, [&](int k) {
            QVERIFY(w->frmdiffer->isVisible());
            if (k == 1) {
                // The view is copied now because the panel changes with the next question. It has
                // a border above and below the twenty box lines, which makes 22, so box line b
                // stands at index b; a tilde marks the line being asked about.
                firstView = w->TXTdif->toPlainText().split(u'\n');
                w->optprc->click(); // keep the record's title line
            } else {
                w->optsd->click();
            }
            w->CMDCont->click();
        });
        w->sscsave->click();
        QCOMPARE(firstView.size(), 22);
        QCOMPARE(firstView[0].size(), 75);
        QVERIFY(firstView[2].startsWith(QStringLiteral("║~║ Smith, John A")));
        QVERIFY(firstView[1].startsWith(QStringLiteral("║ ╓")));
        const IndividualRecordFile after = IndividualRecordFile::read(path);
        QCOMPARE(after.boxTextAt(1, 2), blank[1]); // kept at the first question
        QVERIFY(answers.seen() > 2);
        QCOMPARE(fromLineDrawBytes(after.boxTextAt(1, 6)).left(14), QStringLiteral("║English 11  ║"));
    }

    // The second Smith has grade C, which belongs in the fourth year's place. Looked up by name
    // alone he would lead to the first Smith's record, and that would then hold a freshman box and
    // a senior box of two different people.
    void gradesOfTwoStudentsOfOneNameAreNotMixed() {
        Sandbox sb;
        Pupil first = pupil("Smith, John A");
        first.grade = QStringLiteral("9");
        writeSchool({first});
        runBase();
        cleanup();
        Pupil second = first;
        second.grade = QStringLiteral("C");
        writeSchool({first, pupil("Adams, Ruth"), second});
        runBase(); // the second Smith is reported, not filed with the first
        cleanup();
        // The base run before this has already reported the second Smith once; clearing the log
        // leaves only what the grade run says.
        sb.prompts.log.clear();
        auto* w = openScreen<FRMRCTG>("FRMRCTG", "RCTG");
        w->sscsave->click();
        QCOMPARE(sb.prompts.log.size(), 1);
        QVERIFY(sb.prompts.log[0].text.startsWith(QStringLiteral("Student  3 - Smith, John A has the same name")));
        const IndividualRecordFile f = IndividualRecordFile::read(sb.path(QStringLiteral("S97/SmJoA.S97")));
        QVERIFY(f.boxTextAt(1, 2).contains("Smith, John A"));
        QCOMPARE(f.boxTextAt(4, 2), QByteArray(34, ' ')); // no senior box from the other student
    }

    void skipLeavesTheRecord() {
        Sandbox sb;
        Pupil p = pupil("Smith, John A");
        p.grade = QStringLiteral("9");
        writeSchool({p});
        runBase();
        cleanup();
        const QString path = sb.path(QStringLiteral("S97/SmJoA.S97"));
        IndividualRecordFile f = IndividualRecordFile::read(path);
        // One changed course row is enough to make the run stop and ask about this student.
        f.placeBoxLine(1, 7, QByteArray("typed over a course row"));
        f.write(path);
        const QByteArray before = f.toBytes();
        auto* w = openScreen<FRMRCTG>("FRMRCTG", "RCTG");
        // On this screen Skip ends the wait by itself, without Continue as on the base data
        // screen. The other lines of the box, which raised no question yet, must stay unwritten
        // too, so the whole file is compared.
        WaitAnswers<FRMRCTG> answers(w, [w](int) { w->CMDSKIP->click(); });
        w->sscsave->click();
        QCOMPARE(answers.seen(), 1);
        QCOMPARE(sb.readBytes(QStringLiteral("S97/SmJoA.S97")), before);
    }

    // Without a base run there is no record to be found. In the other row the base run files the
    // student as John, while the report card roster calls him Jon, so the two sources disagree.
    // Both messages are compared in full, and the screen has to be gone afterwards.
    void messagesThatEndTheRun_data() {
        QTest::addColumn<QString>("rosterName");
        QTest::addColumn<bool>("transferred");
        QTest::addColumn<QString>("message");
        QTest::newRow("no record") << "" << false
                                   << QStringLiteral("Student  1 - ") + QStringLiteral("Smith, John A").leftJustified(30)
                + QStringLiteral(" not found.\r\nYou must first run TB");
        QTest::newRow("names differ")
            << "Smith, Jon A" << true
            << "There is a name mismatch:\r\nReport card shows Smith, Jon A\r\nPermanent record shows Smith, John A.  I cannot continue.\r\nRUN TB!";
    }
    void messagesThatEndTheRun() {
        QFETCH(QString, rosterName);
        QFETCH(bool, transferred);
        QFETCH(QString, message);
        Sandbox sb;
        Pupil p = pupil("Smith, John A");
        p.rosterName = rosterName;
        writeSchool({p});
        if (transferred) {
            runBase();
            cleanup();
        }
        QPointer<FRMRCTG> w = openScreen<FRMRCTG>("FRMRCTG", "RCTG");
        w->sscsave->click();
        QApplication::processEvents();
        QCOMPARE(sb.prompts.texts(), QStringList{message});
        QVERIFY(w.isNull() || w->isUnloaded());
    }

    // The first line of the file is changed to name Joan while the permanent record still leads
    // John to it. Unlike the messages above, this one only warns: the box is still written, with
    // John's name in its title.
    void otherStudentsFileIsNamedButStillFilled() {
        Sandbox sb;
        Pupil p = pupil("Smith, John A");
        p.grade = QStringLiteral("9");
        writeSchool({p});
        runBase();
        cleanup();
        const QString path = sb.path(QStringLiteral("S97/SmJoA.S97"));
        IndividualRecordFile f = IndividualRecordFile::read(path);
        f.lines()[0] = "G10 \"Smith, Joan A                 \",\"Mr. & Mrs. Parent             \"";
        f.write(path);
        auto* w = openScreen<FRMRCTG>("FRMRCTG", "RCTG");
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("Mismatch in student name. check student ")
                                                 + QStringLiteral("Smith, John A").leftJustified(30) + QStringLiteral("'s record.")});
        // The decoded title begins with a frame character and a blank, so the 13 letters of the
        // name start at position 2.
        QCOMPARE(fromLineDrawBytes(IndividualRecordFile::read(path).boxTextAt(1, 2)).mid(2, 13), QStringLiteral("Smith, John A"));
    }

    void recordChangedMeanwhileAsksBeforeReplacing_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("keep the other machine's") << int(MsgNo);
        QTest::newRow("replace") << int(MsgYes);
    }
    // The typed-over row makes the run ask, and that gives the other machine its moment: its
    // version, with one more line, is written before Continue is pressed. When the run wants to
    // save, the file is no longer the one it read, which leads to a second question.
    void recordChangedMeanwhileAsksBeforeReplacing() {
        QFETCH(int, answer);
        Sandbox sb;
        Pupil p = pupil("Smith, John A");
        p.grade = QStringLiteral("9");
        writeSchool({p});
        runBase();
        cleanup();
        const QString path = sb.path(QStringLiteral("S97/SmJoA.S97"));
        IndividualRecordFile f = IndividualRecordFile::read(path);
        f.placeBoxLine(1, 7, QByteArray("typed over a course row"));
        f.write(path);
        IndividualRecordFile other = f;
        other.lines() << "N01 written on another machine";
        auto* w = openScreen<FRMRCTG>("FRMRCTG", "RCTG");
        WaitAnswers<FRMRCTG> answers(w, [&](int) {
            other.write(path);
            w->CMDCont->click();
        });
        // The answer is queued before the click, since the message box comes up while the click is
        // still being handled.
        sb.prompts.answer(answer);
        w->sscsave->click();
        QCOMPARE(sb.prompts.log.size(), 1);
        QVERIFY(sb.prompts.log[0].text.contains(QStringLiteral("was changed on another machine")));
        const IndividualRecordFile after = IndividualRecordFile::read(path);
        // With yes the file is the one the run had read plus the new box, so the other machine's
        // added line is gone; with no that line is still the last.
        QCOMPARE(after.lines().last(), answer == MsgYes ? f.lines().last() : QByteArray("N01 written on another machine"));
    }

    // A run holds a group of grade boxes before it saves them: an individual record another
    // machine changed after the run read it is found at the save, asked about, and kept when the
    // answer is no; the group's other records are saved.
    void recordChangedBeforeTheGroupIsSaved_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("keep the other machine's") << false;
        QTest::newRow("replace") << true;
    }
    // The three students have to fit in one group. If Smith were saved before the third was
    // reached, the other machine's write would come after the save and no question would be asked.
    void recordChangedBeforeTheGroupIsSaved() {
        QFETCH(bool, replace);
        Sandbox sb;
        QVector<Pupil> pupils{pupil("Smith, John A"), pupil("Adams, Ruth"), pupil("Baker, Cy")};
        for (Pupil& p : pupils)
            p.grade = QStringLiteral("9");
        writeSchool(pupils);
        runBase();
        cleanup();
        const QString path = sb.path(QStringLiteral("S97/SmJoA.S97"));
        const QByteArray blankBox = fileBytes(path);
        QByteArray other = blankBox + "N01 written on another machine\r\n";
        GradeTransferOptions o;
        o.yearCode = QStringLiteral("97");
        o.box.schoolCode = QStringLiteral("SM");
        o.box.yearCode = QStringLiteral("97");
        o.last = 3;
        GradeTransferHooks h;
        h.progress = [&](int handled, int) {
            if (handled == 3) // the first student is read and held, not yet saved
                sb.writeBytes(QStringLiteral("S97/SmJoA.S97"), other);
            return true;
        };
        QStringList asked;
        bool writtenBeforeAnswer = false;
        h.replaceChanged = [&](const QString& name) {
            asked << name.trimmed();
            // Looks at the file at the moment of the question: it must still hold the other
            // machine's bytes, so the run may not write first and ask later.
            writtenBeforeAnswer = fileBytes(path) != other;
            return replace;
        };
        const PermanentTransferSummary s = runGradeTransfer(o, h);
        QCOMPARE(asked, QStringList{QStringLiteral("Smith, John A")});
        QVERIFY(!writtenBeforeAnswer);
        // A refused replacement counts as skipped and not as written. Adams must have her box
        // either way, so one refusal does not hold back the rest of the group.
        QCOMPARE(s.written, replace ? 3 : 2);
        QCOMPARE(s.skipped, replace ? 0 : 1);
        const QByteArray now = fileBytes(path);
        QCOMPARE(now.endsWith("N01 written on another machine\r\n"), !replace);
        QCOMPARE(IndividualRecordFile::fromBytes(now).boxTextAt(1, 2).contains("Smith, John A"), replace);
        QVERIFY(fileBytes(sb.path(QStringLiteral("S97/AdRu.S97"))).contains("Adams, Ruth"));
        // Nothing may be left for a later open to finish, whichever answer was given; the folder
        // for unfinished saves is absent or empty.
        QVERIFY(!QDir(sb.path(QStringLiteral(".qmsaves"))).exists() || QDir(sb.path(QStringLiteral(".qmsaves"))).isEmpty());
    }

    // The grade transfer's save and the individual record editor's save both wait for the class
    // year's save lock that another save holds (QepError 70 once it stays held), and the run
    // saves once it is let go.
    void savesWaitForTheClassYearsSaveLock() {
        // The lock is taken through a second PermanentRecordFile and kept. The editor's save has
        // nobody to release it and so fails with 70, leaving the file untouched. The grade run has
        // an error hook that releases it and asks for a retry, so it succeeds after a single
        // error.
        Sandbox sb;
        QVector<Pupil> pupils{pupil("Smith, John A"), pupil("Adams, Ruth")};
        for (Pupil& p : pupils)
            p.grade = QStringLiteral("9");
        writeSchool(pupils);
        runBase();
        cleanup();
        PermanentRecordFile other; // another machine's save, in the middle of its commit
        other.open(QString(), QStringLiteral("S97"));
        other.lockSaves();
        const QString path = QStringLiteral("S97\\SmJoA.S97");
        const QByteArray before = fileBytes(sb.path(QStringLiteral("S97/SmJoA.S97")));
        int error = 0;
        try {
            writeIfUnchanged(path, before, IndividualRecordFile::fromBytes(before + "N01 edited\r\n"), [] { return true; });
        } catch (const QepError& e) {
            error = e.number();
        }
        QCOMPARE(error, 70);
        QCOMPARE(fileBytes(sb.path(QStringLiteral("S97/SmJoA.S97"))), before);

        GradeTransferOptions o;
        o.yearCode = QStringLiteral("97");
        o.box.schoolCode = QStringLiteral("SM");
        o.box.yearCode = QStringLiteral("97");
        o.last = 2;
        GradeTransferHooks h;
        QList<int> errors;
        h.onError = [&](const QepError& e) {
            errors << e.number();
            // The lock must be released before Retry is returned; otherwise the repeated save
            // would meet the same lock again.
            other.unlockSaves();
            return TransferStepVerdict::Retry;
        };
        const PermanentTransferSummary s = runGradeTransfer(o, h);
        QCOMPARE(errors, QList<int>{70});
        QCOMPARE(s.written, 2);
        QVERIFY(fileBytes(sb.path(QStringLiteral("S97/SmJoA.S97"))) != before);
    }

    // A grade transfer killed at any step of its save leaves the folder wholly as before or
    // wholly as after: every individual record as it was or with the year's box, no temporary
    // file left.
    void killedGradeRunLeavesWholeRecords() {
        // The group size of 100 is larger than the class of 20, so the whole run is a single save
        // and no state in between is allowed, unlike the base run above. Both outcomes must occur
        // among the kills, or the steps tried would not have reached across the point where the
        // save takes effect.
        KillRun run;
        run.program = QStringLiteral(PERMANENT_HELPER);
        run.args = [](const QString&) { return QStringList{QStringLiteral("grades"), QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("20")}; };
        run.prepare = [](const QString& folder) {
            QVector<Pupil> pupils = crowdedClass(20);
            for (Pupil& p : pupils)
                p.grade = QStringLiteral("9");
            writeSchoolIn(folder, pupils);
            BaseTransferOptions o = baseTransferIn(folder);
            o.last = 20;
            QCOMPARE(runBaseTransfer(o, {}).created, 20);
        };
        const KillRunFigures f = killAtEveryStep(run);
        QVERIFY2(f.mixed == 0, qPrintable(f.summary() + u' ' + f.mixedFiles.join(QStringLiteral("; "))));
        QVERIFY2(f.before > 0 && f.after > 0, qPrintable(f.summary()));
    }

    void recordWithoutRoomIsReported() {
        Sandbox sb;
        Pupil p = pupil("Smith, John A");
        p.grade = QStringLiteral("B");
        writeSchool({p});
        runBase();
        cleanup();
        const QString path = sb.path(QStringLiteral("S97/SmJoA.S97"));
        IndividualRecordFile f = IndividualRecordFile::read(path);
        f.lines().move(f.lineCount() - 1, 30); // a note among the grade lines
        f.write(path);
        auto* w = openScreen<FRMRCTG>("FRMRCTG", "RCTG");
        w->sscsave->click();
        QCOMPARE(sb.prompts.log.size(), 1);
        QVERIFY(sb.prompts.log[0].text.contains(QStringLiteral("have no room")));
        QCOMPARE(sb.readBytes(QStringLiteral("S97/SmJoA.S97")), f.toBytes());
    }

    // Here Quit closes the screen, whereas on the base data screen it stops the transfers and
    // leaves the screen open with a message. The guarded pointer allows for the screen being
    // destroyed during the click. The first student's file must be as it was before the question.
    void closingWhileAGradeQuestionWaits() {
        Sandbox sb;
        Pupil p = pupil("Smith, John A");
        p.grade = QStringLiteral("9");
        writeSchool({p, pupil("Adams, Ruth")});
        runBase();
        cleanup();
        const QString path = sb.path(QStringLiteral("S97/SmJoA.S97"));
        IndividualRecordFile f = IndividualRecordFile::read(path);
        f.placeBoxLine(1, 7, QByteArray("typed over a course row"));
        f.write(path);
        QPointer<FRMRCTG> w = openScreen<FRMRCTG>("FRMRCTG", "RCTG");
        WaitAnswers<FRMRCTG> answers(w, [w](int) { w->CMDQuit->click(); });
        w->sscsave->click();
        QVERIFY(w.isNull() || w->isUnloaded());
        QCOMPARE(sb.readBytes(QStringLiteral("S97/SmJoA.S97")), f.toBytes());
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestPermanentTransfers)
#include "tst_permanent_transfers.moc"
