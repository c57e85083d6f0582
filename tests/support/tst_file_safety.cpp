// What the program does with files that are not as its saves leave them: a damaged file of any
// subsystem is reported by name by its reader before anything shows or is rewritten (a table
// of fixtures cut short, overwritten with random bytes, or not text at all); a course list that
// is no text stops the class-list build with every class list kept; and the screens that only
// read make no file where one is missing; a save cut short that is not finished is said once at
// the next start, and one this machine cannot finish stops only the screens of its files.
#include "app/register_all.h"
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "billing/zero_accounts.h"
#include "codelists/data/code_list_file.h"
#include "detention/data/detention_entry.h"
#include "fuse_share.h"
#include "kill_run.h"
#include "records/data/permanent_individual_record.h"
#include "sample_menu_start.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/menu_fixture.h"
#include "students/data/class_lists.h"
#include "test_support.h"
#include <QCryptographicHash>
#include <QRandomGenerator>

using namespace qm;
using namespace qm::test;

namespace {
using Reader = std::function<void(const QString& path)>;

Reader recordsOf(int length) {
    return [length](const QString& p) { RecordFile f(p, length, RecordFile::Mode::ReadOnly); };
}

const QMap<QString, Reader>& readers() {
    static const QMap<QString, Reader> r = {
        {QStringLiteral("records of 128"), recordsOf(128)},
        {QStringLiteral("records of 256"), recordsOf(256)},
        {QStringLiteral("records of 384"), recordsOf(384)},
        {QStringLiteral("records of 512"), recordsOf(512)},
        {QStringLiteral("text"), [](const QString& p) { readTextLines(p); }},
        {QStringLiteral("course list"), [](const QString& p) { CourseList::read(p); }},
        {QStringLiteral("day file"), [](const QString& p) { AttendanceDayFile::read(p); }},
        {QStringLiteral("calendar"), [](const QString& p) { DayDateCalendar::read(p); }},
        {QStringLiteral("detention entries"), [](const QString& p) { readEntrySlots(p); }},
        {QStringLiteral("old detention entries"), [](const QString& p) { readOldEntrySlots(p); }},
        {QStringLiteral("detention lines"), [](const QString& p) { readDetentionEntries(p); }},
        {QStringLiteral("individual record"), [](const QString& p) { IndividualRecordFile::read(p); }},
    };
    return r;
}

void damage(const QString& path, const QString& how) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    QRandomGenerator rng(31);
    if (how == u"cut") {
        bytes.chop(3); // inside the last line or record
    } else if (how == u"random") {
        for (qsizetype i = bytes.size() / 3; i < bytes.size() * 2 / 3; ++i)
            bytes[i] = char(rng.bounded(256));
    } else if (how.startsWith(u"DEL at ")) { // one DEL where the program writes text
        bytes[how.mid(7).toInt()] = '\x7F';
    } else { // not text at all
        bytes = QByteArray(4000, '\0');
        for (char& c : bytes)
            c = char(rng.bounded(256));
    }
    f.resize(0);
    f.seek(0);
    f.write(bytes);
}
} // namespace

class TestFileSafety : public QObject {
    Q_OBJECT
    // The texts of the error screens shown, in order.
    static QStringList errorsShown(const ScriptedPrompts& prompts) {
        QStringList out;
        for (const auto& asked : prompts.log)
            if (asked.kind == u"error")
                out << asked.text;
        return out;
    }

private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() { closeAllScreens(); }

    void damagedFilesAreNamed_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reader");
        QTest::newRow("accounts cut short") << "SBL.L26" << "cut" << "records of 256";
        QTest::newRow("accounts overwritten") << "SBL.L26" << "random" << "records of 256";
        QTest::newRow("roster overwritten") << "STUDENT.L26" << "random" << "records of 512";
        QTest::newRow("student data overwritten") << "SDF.L26" << "random" << "records of 512";
        QTest::newRow("progress file cut short") << "PRREPORT.L26" << "cut" << "records of 384";
        QTest::newRow("courses overwritten") << "QEPCL.L26" << "random" << "records of 128";
        QTest::newRow("sections cut short") << "MASTERC.L26" << "cut" << "records of 512";
        QTest::newRow("slots overwritten") << "MASTERP.L26" << "random" << "records of 256";
        QTest::newRow("schedules cut short") << "SCHEDULE.L26" << "cut" << "records of 512";
        QTest::newRow("permanent record overwritten") << "H30/PERMREC.H30" << "random" << "records of 512";
        QTest::newRow("individual record cut short") << "H30/AbIm.H30" << "cut" << "individual record";
        QTest::newRow("individual record no text") << "H30/AbIm.H30" << "binary" << "individual record";
        QTest::newRow("detention entries cut short") << "DETNEW.L26" << "cut" << "detention entries";
        QTest::newRow("detention lines cut short") << "DETNEW.L26" << "cut" << "detention lines";
        QTest::newRow("old detention lines overwritten") << "DETOLD.L26" << "random" << "text";
        QTest::newRow("old detentions cut short") << "DETOLD.L26" << "cut" << "old detention entries";
        QTest::newRow("detention entries no text") << "DETNEW.L26" << "binary" << "detention entries";
        QTest::newRow("day file cut short") << "ABS26/ABSTARDY.5" << "cut" << "day file";
        QTest::newRow("day file no text") << "ABS26/ABSTARDY.5" << "binary" << "day file";
        QTest::newRow("calendar cut short") << "DAYDATE.L26" << "cut" << "calendar";
        QTest::newRow("course list no text") << "COURSE.L26" << "binary" << "course list";
        QTest::newRow("homerooms no text") << "HOMEROOM.L26" << "binary" << "text";
        // A DEL is no text to any of them, as a byte below the blank is not.
        QTest::newRow("accounts DEL") << "SBL.L26" << "DEL at 1" << "records of 256";
        QTest::newRow("after-school accounts DEL") << "ASBL.L26" << "DEL at 1" << "records of 256";
        QTest::newRow("student data DEL") << "SDF.L26" << "DEL at 515" << "records of 512";
        QTest::newRow("individual record DEL") << "H30/AbIm.H30" << "DEL at 3" << "individual record";
        QTest::newRow("day file DEL") << "ABS26/ABSTARDY.5" << "DEL at 6" << "day file";
        QTest::newRow("course list DEL") << "COURSE.L26" << "DEL at 2" << "course list";
    }
    void damagedFilesAreNamed() {
        QFETCH(QString, file);
        QFETCH(QString, how);
        QFETCH(QString, reader);
        Sandbox sb;
        copySampleSchool(sb.path());
        const QString path = sb.path(sample::kDataFolderName + u'/' + file);
        QVERIFY(QFile::exists(path));
        readers().value(reader)(path); // whole, it reads
        damage(path, how);
        try {
            readers().value(reader)(path);
            QFAIL("a damaged file was read");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::InvalidFileFormat));
            const QString name = QFileInfo(path).fileName();
            QVERIFY2(e.description().contains(name + u' ') && e.description().contains(QStringLiteral("damaged")),
                     qPrintable(e.description()));
        }
    }

    // Taken for a course list, a binary file once removed teachers' class lists and wrote files
    // of garbage names.
    void aCourseListThatIsNoTextStopsTheClassListBuild() {
        Sandbox sb;
        copySampleSchool(sb.path());
        const QString data = sb.path(sample::kDataFolderName) + u'/';
        damage(data + QStringLiteral("COURSE.L26"), QStringLiteral("binary"));
        const auto before = folderContents(sb.path());
        try {
            buildClassLists(data, QStringLiteral("26"), ClassListOrder::Alphabetic);
            QFAIL("built class lists from a damaged course list");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::InvalidFileFormat));
        }
        QCOMPARE(folderContents(sb.path()), before);
    }

    // A record in the sample's data folder naming the ID file beside it (outside the folder):
    // the start says so, once, and the ID file stays.
    void aSaveNotFinishedIsSaidOnceAtStart() {
        Sandbox sb;
        copySampleSchool(sb.path());
        QByteArray record = "QMSET 2\nstep\tremove\t../QEPDEMO.DAT\t-\n";
        record += "commit\t" + QCryptographicHash::hash(record, QCryptographicHash::Sha1).toHex() + '\n';
        sb.writeBytes(sample::kDataFolderName + QStringLiteral("/.qmsaves/abcd1234.set"), record);
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        checkFoldersAtStart();
        const QStringList said = sb.prompts.texts();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(QStringLiteral("../QEPDEMO.DAT, which is not in the folder")), qPrintable(said[0]));
        QVERIFY(QFile::exists(sb.path(QStringLiteral("QEPDEMO.DAT"))));
        checkFoldersAtStart();
        QCOMPARE(sb.prompts.texts(), said);
    }

    // An alumni payment cut short that this machine cannot finish (the alumni file is a link
    // where the save names a file): the start says so once, naming the file and why; the
    // attendance opens as ever, and the alumni editor says why it cannot open the file.
    void aSaveThisMachineCannotFinishStopsOnlyItsFiles() {
        Sandbox sb;
        copySampleSchool(sb.path());
        const QString data = sample::kDataFolderName + u'/';
        QVERIFY(QFile::rename(sb.path(data + QStringLiteral("ALUMNI.L26")), sb.path(data + QStringLiteral("ALUMNI.KEPT"))));
        QVERIFY(QFile::link(sb.path(data + QStringLiteral("ALUMNI.KEPT")), sb.path(data + QStringLiteral("ALUMNI.L26"))));
        QByteArray record = "QMSET 2\nstep\tbytes\tALUMNI.L26\t256\t3\t0\t" + QByteArray("40").toHex() + "\t0123456789abcdef\n";
        record += "commit\t" + QCryptographicHash::hash(record, QCryptographicHash::Sha1).toHex() + '\n';
        sb.writeBytes(data + QStringLiteral(".qmsaves/abcd1234.set"), record);
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        FRMQEP* menu = loadMenu();
        QVERIFY(menu);
        const QString why = QStringLiteral("ALUMNI.L26 is a link, where the save names a file: the save cut short at ");
        QCOMPARE(sb.prompts.texts().filter(why).size(), 1);

        sb.prompts.log.clear();
        QVERIFY(startMenuOption(*menu, *shownMenuRow(QStringLiteral("ATEA"))));
        for (const auto& asked : std::as_const(sb.prompts.log))
            QVERIFY2(asked.kind != u"error", qPrintable(asked.text));
        closeAllScreens();
        menu = loadMenu();
        QVERIFY(menu);
        QCOMPARE(sb.prompts.texts().filter(why).size(), 0); // said once
        sb.prompts.log.clear();
        startMenuOption(*menu, *shownMenuRow(QStringLiteral("ALEA")));
        const QStringList errors = errorsShown(sb.prompts);
        QVERIFY2(!errors.isEmpty() && errors[0].contains(why), qPrintable(errors.join(u'\n')));
        QCOMPARE(sb.readBytes(data + QStringLiteral(".qmsaves/abcd1234.set")), record);
    }

    // A payment killed after its record was whole, the bills in their own folder: the start
    // finishes it, every folder of the ID file being known before any is settled.
    void aSaveOverTheDataAndBillsFoldersIsFinishedAtStart() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("bills/.qmsaves/folder.id"), "QMFOLDER abcdefghijklmnop\n");
        sb.writeBytes(QStringLiteral("bills/PAYMENTS.5.qmset-abcd1234-1"), "4 125.50\r\n");
        sb.writeBytes(QStringLiteral("data/SBL.L26"), "acct 1--acct 2--");
        QByteArray record = "QMSET 2\ntemp\tabcdefghijklmnop:PAYMENTS.5.qmset-abcd1234-1\n"
                            "step\trename\tabcdefghijklmnop:PAYMENTS.5.qmset-abcd1234-1\tabcdefghijklmnop:PAYMENTS.5\t-\n"
                            "step\tbytes\tSBL.L26\t8\t2\t0\t" + QByteArray("paid 2--").toHex() + '\t'
                            + QCryptographicHash::hash("acct 2--", QCryptographicHash::Sha1).toHex().left(16) + '\n';
        record += "commit\t" + QCryptographicHash::hash(record, QCryptographicHash::Sha1).toHex() + '\n';
        sb.writeBytes(QStringLiteral("data/.qmsaves/abcd1234.set"), record);
        qep().DataPath = QStringLiteral("data\\");
        qep().BillsPath = QStringLiteral("bills\\");
        qep().AlumniPath = QString();
        checkFoldersAtStart();
        QCOMPARE(sb.prompts.texts().size(), 1);
        QVERIFY2(sb.prompts.texts()[0].contains(QStringLiteral("PAYMENTS.5, SBL.L26")), qPrintable(sb.prompts.texts()[0]));
        QCOMPARE(sb.readBytes(QStringLiteral("bills/PAYMENTS.5")), QByteArray("4 125.50\r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("data/SBL.L26")), QByteArray("acct 1--paid 2--"));
    }

    // The sample school in the share's folder, started on the first machine's mount of it.
    static void startSampleOnShare(const FuseShare& share) {
        copySampleSchool(share.folder());
        QDir::setCurrent(share.machine(1));
        qep().StartFolder = share.machine(1);
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
    }

    // The school on a share that passes no locks between machines (a lock taken through this
    // machine's mount not seen on the folder it shows): the start says so once, naming the
    // folder and what the share must carry; where the locks are passed it says nothing.
    void aShareThatPassesNoLocksIsSaidAtStart_data() {
        QTest::addColumn<bool>("passed");
        QTest::newRow("locks passed") << true;
        QTest::newRow("no locks passed") << false;
    }
    void aShareThatPassesNoLocksIsSaidAtStart() {
        QFETCH(bool, passed);
        FuseShare share(1, passed ? FuseShare::Locks::Passed : FuseShare::Locks::NotPassed);
        if (!share.ok())
            QSKIP(qPrintable(share.whyNot()));
        Sandbox sb;
        startSampleOnShare(share);
        checkFoldersAtStart();
        const QStringList said = sb.prompts.texts().filter(QStringLiteral("does not pass file locks between machines"));
        QCOMPARE(said.size(), passed ? 0 : 1);
        if (!passed)
            QVERIFY2(said[0].contains(QStringLiteral("NFS version 4, or SMB3")), qPrintable(said[0]));
    }

    // A machine that mounts the school's share read-only: each editor says which of its files
    // cannot be written and why, and closes, rather than stay open and empty.
    void aReadOnlyMachinesEditorsNameTheFileAndClose_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("file");
        QTest::newRow("roster") << "EEER" << "FRMEEER" << "STUDENT.L26";
        QTest::newRow("grades") << "EEEG" << "FRMEEEG" << "STUDENT.L26";
    }
    void aReadOnlyMachinesEditorsNameTheFileAndClose() {
        QFETCH(QString, option);
        QFETCH(QString, form);
        QFETCH(QString, file);
        FuseShare share(1, FuseShare::Locks::Passed, FuseShare::Access::ReadOnly);
        if (!share.ok())
            QSKIP(qPrintable(share.whyNot()));
        Sandbox sb;
        startSampleOnShare(share);
        FRMQEP* menu = loadMenu();
        QVERIFY(menu);
        sb.prompts.log.clear();
        startMenuOption(*menu, *shownMenuRow(option));
        const QStringList errors = errorsShown(sb.prompts);
        QVERIFY2(!errors.isEmpty() && errors[0].startsWith(file + QStringLiteral(" cannot be written here: the disk or share it lies on is read-only")),
                 qPrintable(sb.prompts.texts().join(u'\n')));
        QTest::qWait(50);
        QWidget* screen = ScreenRegistry::find(form);
        QVERIFY2(!screen || !screen->isVisible(), qPrintable(form + QStringLiteral(" stayed open")));
    }

    void readingScreensMakeNoFiles_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("payments") << "BLEP" << "FRMBLEP" << QStringList{"SBL.L26", "SDF.L26"};
        QTest::newRow("individual accounts") << "BLEI" << "FRMBLEP" << QStringList{"SBL.L26", "SDF.L26"};
        QTest::newRow("progress by class") << "SPER" << "FRMSPER" << QStringList{"STUDENT.L26", "PRREPORT.L26"};
        QTest::newRow("progress by student") << "SPES" << "FRMSPES" << QStringList{"STUDENT.L26", "PRREPORT.L26"};
        QTest::newRow("student data print") << "PRPD" << "FRMPRN7" << QStringList{"SDF.L26"};
        QTest::newRow("zeroing") << "BLZA" << "FRMBLZA" << QStringList{"SBL.L26"};
    }
    void readingScreensMakeNoFiles() {
        QFETCH(QString, option);
        QFETCH(QString, form);
        QFETCH(QStringList, files);
        Sandbox sb;
        setSchoolItems();
        qep().CurrentYearCode = QStringLiteral("26");
        qep().ReportCardYearCode = QStringLiteral("26");
        qep().OptionCode = option;
        QWidget* w = ScreenRegistry::show(form);
        if (auto* zero = qobject_cast<FRMBLZA*>(w))
            zero->Begin();
        QCoreApplication::processEvents();
        for (const QString& f : files)
            QVERIFY2(!QFile::exists(sb.path(f)), qPrintable(f));
        // The missing file was named to the person.
        const QString said = sb.prompts.texts().join(u'|');
        bool named = false;
        for (const QString& f : files)
            named = named || said.contains(f);
        // The accounts screens ask for their missing codes file first, in their own words.
        named = named || said.contains(QStringLiteral("You must create your Billing codes file."));
        QVERIFY2(named, qPrintable(said));
    }
};

QTEST_MAIN(TestFileSafety)
#include "tst_file_safety.moc"
