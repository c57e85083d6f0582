// The total backup: the tree each preset and category writes from a small school folder; the
// errors of the copy step (unreadable, full, missing folder, failed copy, gone destination) and
// what the run does after each; the screen's save count, Quit, close box and Terminate.
#include "alumni/alumni_year_screens.h"
#include "app/register_all.h"
#include "base/file_copy.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "platform/settings_store.h"
#include "shell/destination_picker.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "sample_school_copy.h"
#include "school_layout.h"
#include "shell/id_file.h"
#include "test_support.h"
#include "utilities/data/total_backup.h"
#include "utilities/total_backup_screen.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace qm;

namespace {

// data/, bills/ and alum/ of a small school; years 26 and 27.
const QStringList kSchool{
    "data/STUDENT.L26", "data/sdf.l26",        "data/COURSE.L27",      "data/ROOM1.G26",       "data/QEP.EXE",
    "data/README",      "data/ALUMTMP.L26",    "data/billmes1.l26",    "data/notes.txt",       "data/abs26/ABSTARDY.1",
    "data/DOCS/letter.doc", "data/DOCS/form.odt", "data/DOCS/skip.txt", "data/S26/REC1.S26",    "data/s27/rec2.s27",
    "data/SX1/no.txt",  "bills/BILLS26/PAYMENTS.001", "bills/SBL.L26", "alum/ALUMNI.L26",      "alum/alumnote.l26",
    "alum/alpha.l26",   "alum/zips.l26",
    // Record folders of a school coded "HK": its own letter is taken, another letter is not.
    "data/h28/PERMREC.H28", "data/K29/PERMREC.K29",
    // The after-school hours and journals, an alumni list, a photograph, a file no category takes.
    "data/ASP26/ASPHOURS.3", "bills/ASBILL26/PAYMENTS.002", "data/DOCS/donors.lsa", "data/DOCS/skip.bak",
    "data/pictures/7A_Doe_Jane.JPG", "alum/alumPix/ALUM1.JPG"};

// Each file holds its own path as its content, so a copy shows which source it came from:
// copy/ALUMNI.L26 must read "alum/ALUMNI.L26".
void writeSchool(const test::Sandbox& sb) {
    for (const QString& f : kSchool)
        sb.writeBytes(f, f.toLatin1());
}

// Describes the small school to the run without the screen. The years are 26 and 27 and the school
// code is HK, whose first letter decides which record folders are taken. The destination is only
// named here, not made: a run to a folder has to make it, and tests that need it beforehand make
// it themselves.
TotalBackupSetup setupFor(const test::Sandbox& sb, BackupPreset preset) {
    TotalBackupSetup s;
    s.dataPath = sb.path(QStringLiteral("data")) + u'/';
    s.billsPath = sb.path(QStringLiteral("bills")) + u'/';
    s.alumniPath = sb.path(QStringLiteral("alum")) + u'/';
    s.schoolYear1 = s.backupYearCode = s.alumniYearCode = QStringLiteral("26");
    s.schoolYear2 = QStringLiteral("27");
    s.schoolCode = QStringLiteral("HK");
    s.destination = sb.path(QStringLiteral("copy"));
    s.driveText = s.destination;
    s.preset = preset;
    return s;
}

// Gives the files below a folder as sorted relative paths, so two trees can be compared as lists.
// Empty folders do not show, and a missing folder gives an empty list. The sort puts capitals
// before small letters, which is why STUDENT.L26 stands before sdf.l26 in the expected trees.
QStringList treeOf(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Takes the place of the screen during a run: it hands out the ticks, answers the two questions
// from prepared lists and notes what the run reports. Files are noted by name without their
// folder, so the checks do not depend on where the sandbox lies.
struct FakeHost : TotalBackupHost {
    BackupTicks ticks{};
    QStringList lines, inUseList, errors;
    QList<bool> newMediaAnswers, notReadyAnswers;
    int newMediaAsked = 0, notReadyAsked = 0;
    // Starts at -1, a value that no finished gauge has, so a run that does not report progress at
    // all cannot pass the check for 100.
    int lastGauge = -1;
    bool ticked(int c) override { return ticks[c]; }
    void progress(const QString& s, const QString&) override { lines << QFileInfo(s).fileName(); }
    void gauge(int v) override { lastGauge = v; }
    void inUse(const QString& s) override { inUseList << QFileInfo(s).fileName(); }
    // The counter goes up before the answer is read, so the first question takes answer 0. Once
    // the list is used up the answer is false, which means Cancel, so a run that asks again and
    // again comes to an end.
    bool askNewMedia(const QString&) override { ++newMediaAsked; return newMediaAnswers.value(newMediaAsked - 1, false); }
    bool askNotReady(const QString&) override { ++notReadyAsked; return notReadyAnswers.value(notReadyAsked - 1, false); }
    // Joins error number and stage into one word, so that device error 57 at stage 5 reads "57@5"
    // in the tables below.
    void generalError(int n, int stage, const QString&) override { errors << QStringLiteral("%1@%2").arg(n).arg(stage); }
    bool events() override { return true; }
};

// One character for each category, in the order of the CHKNO boxes: Alumni, Attendance, Billing,
// Documents, Current Year, Next Year, Permanent Record, Program, Class Lists, Other. So
// "0000100000" ticks Current Year alone. The string must be at least kBackupCategories long, as
// at() does not allow an index past the end.
BackupTicks ticksOf(const QString& bits) {
    BackupTicks t{};
    for (int i = 0; i < kBackupCategories; ++i)
        t[i] = bits.at(i) == u'1';
    return t;
}

} // namespace

// The first half drives TotalBackupRun directly with a FakeHost, replacing the copy step or the
// ready check where a fault is wanted. The second half presses the buttons of the real screen.
// Both halves lean on global state, such as the program state, the stored settings, the
// destination picker's overrides and the screen registry, so each test sets what it needs.
class TestTotalBackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        // The program's end is only counted here, which lets a test go through Terminate without
        // the test program itself closing.
        setProgramEndHandler([this] { ++m_ends; });
    }
    void cleanup() {
        // These overrides belong to the class and not to a screen, so they would carry over into
        // the next test. An empty function takes each of them away again.
        DestinationPicker::setVolumeCheck({});
        DestinationPicker::setVolumeList({});
        for (const char* f : {"FRMUTBK", "FRMALUTS", "FRMQEP"})
            ScreenRegistry::unload(QLatin1String(f));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void patterns_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<bool>("matches");
        QTest::newRow("any case") << "student.L26" << "*.l26" << true;
        QTest::newRow("other year") << "STUDENT.L27" << "*.l26" << false;
        QTest::newRow("no extension") << "README" << "*." << true;
        // "*." means a name with no extension at all. It does not stand for any name with a dot in
        // it, so README fits and notes.txt does not.
        QTest::newRow("extension is not *.") << "notes.txt" << "*." << false;
        QTest::newRow("placeholder only itself") << "NOFILES" << "nofiles" << true;
        QTest::newRow("alumni prefix") << "ALUMNOTE.L26" << "alum*.l26" << true;
        // One fitting pattern in the list is enough; here it is the third, *.exe, and again
        // without regard to case.
        QTest::newRow("list of several") << "QEP.EXE" << "nofiles;*.g26;*.exe" << true;
        // A pattern has to cover the name to its end: L260 begins like L26 but has one character
        // left over.
        QTest::newRow("suffix beyond the year") << "STUDENT.L260" << "*.l26" << false;
    }
    void patterns() {
        QFETCH(QString, name);
        QFETCH(QString, patterns);
        QFETCH(bool, matches);
        QCOMPARE(matchesBackupPatterns(name, patterns.split(u';')), matches);
    }

    void presets_data() {
        QTest::addColumn<qint64>("alumniSize");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("All") << qint64(5) << 0 << "0000000000" << "1111111111";
        // One million bytes is the last size at which Recommended still ticks Alumni; one byte
        // more, in the next row, leaves it out. A size of -1 stands for no alumni file and has the
        // same effect as one that is too large.
        QTest::newRow("Recommended, small alumni") << qint64(1000000) << 1 << "1111111111" << "1111100000";
        // Starting from no ticks shows that the preset sets its boxes, while the row above,
        // starting from all ten, shows that it clears the rest.
        QTest::newRow("Recommended, large alumni") << qint64(1000001) << 1 << "0000000000" << "0111100000";
        QTest::newRow("Recommended, no alumni file") << qint64(-1) << 1 << "0000000000" << "0111100000";
        QTest::newRow("Custom keeps the ticks") << qint64(5) << 2 << "0100010001" << "0100010001";
    }
    void presets() {
        QFETCH(qint64, alumniSize);
        QFETCH(int, preset);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QVERIFY(presetTicks(BackupPreset(preset), ticksOf(before), alumniSize) == ticksOf(after));
    }

    // What each category adds, alone under Custom, and the two presets' whole trees. A file the
    // run tries by its name keeps the name as its folder spells it (data/sdf.l26).
    void categoryTrees_data() {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<QString>("tree");
        QTest::newRow("none") << 2 << "0000000000" << "";
        QTest::newRow("Alumni") << 2 << "1000000000" << "ALUMNI.L26 alpha.l26 alumnote.l26 zips.l26";
        // The folder abs26 arrives as ABS26 because a category writes its folder names in
        // capitals, while the files inside keep their spelling. The student files of the year come
        // along with the attendance.
        QTest::newRow("Attendance") << 2 << "0100000000" << "ABS26/ABSTARDY.1 ASP26/ASPHOURS.3 STUDENT.L26 sdf.l26";
        QTest::newRow("Billing") << 2 << "0010000000" << "ASBILL26/PAYMENTS.002 BILLS26/PAYMENTS.001 SBL.L26 STUDENT.L26 sdf.l26";
        QTest::newRow("Billing with Current Year") << 2 << "0010100000"
                                                   << "ASBILL26/PAYMENTS.002 BILLS26/PAYMENTS.001 STUDENT.L26 billmes1.l26 sdf.l26";
        // Four of the five files in DOCS are taken, the .txt among them; skip.bak fits no document
        // pattern and stays behind.
        QTest::newRow("Documents") << 2 << "0001000000" << "DOCS/donors.lsa DOCS/form.odt DOCS/letter.doc DOCS/skip.txt";
        // ALUMTMP.L26 lies in data/ and ends in the right year, yet it is missing here. It comes
        // only when Alumni is ticked together with Current Year, as in the Recommended row.
        QTest::newRow("Current Year") << 2 << "0000100000" << "STUDENT.L26 sdf.l26";
        QTest::newRow("Next Year") << 2 << "0000010000" << "COURSE.L27";
        // A record folder counts when its name is S, or the first letter of the school code,
        // followed by a two-digit year. With code HK that takes S26, s27 and h28, but neither K29,
        // which is another letter, nor SX1, which has no year.
        QTest::newRow("Permanent Record") << 2 << "0000001000" << "H28/PERMREC.H28 S26/REC1.S26 S27/rec2.s27";
        QTest::newRow("Program") << 2 << "0000000100" << "QEP.EXE";
        QTest::newRow("Class Lists") << 2 << "0000000010" << "ROOM1.G26";
        QTest::newRow("Other") << 2 << "0000000001" << "README";
        QTest::newRow("Recommended") << 1 << "1111100000"
                                     << "ABS26/ABSTARDY.1 ALUMNI.L26 ALUMTMP.L26 ASBILL26/PAYMENTS.002 ASP26/ASPHOURS.3 "
                                        "BILLS26/PAYMENTS.001 DOCS/donors.lsa DOCS/form.odt DOCS/letter.doc DOCS/skip.txt "
                                        "STUDENT.L26 alpha.l26 alumnote.l26 billmes1.l26 sdf.l26 zips.l26";
        // Every file of the school, each folder's own at the top and its sub-folders as they are.
        QStringList all;
        // Cuts off the first part of the path, so data, bills and alum fall together into one
        // tree: data/abs26/ABSTARDY.1 becomes abs26/ABSTARDY.1 and bills/SBL.L26 becomes SBL.L26.
        // Under All a folder keeps its own spelling, unlike the ABS26 of the category rows.
        for (const QString& f : kSchool)
            all << f.section(u'/', 1);
        all.sort();
        QTest::newRow("All") << 0 << "1111111111" << all.join(u' ');
    }
    void categoryTrees() {
        QFETCH(int, preset);
        QFETCH(QString, ticks);
        QFETCH(QString, tree);
        test::Sandbox sb;
        writeSchool(sb);
        FakeHost host;
        host.ticks = ticksOf(ticks);
        TotalBackupRun run(setupFor(sb, BackupPreset(preset)), host);
        const TotalBackupResult r = run.run();
        // Having nothing ticked still counts as a completed run here, with an empty tree and the
        // gauge at 100. It is the screen that turns such a request down before it starts.
        QCOMPARE(int(r.outcome), int(BackupOutcome::Completed));
        QCOMPARE(treeOf(sb.path(QStringLiteral("copy"))).join(u' '), tree);
        QCOMPARE(host.lastGauge, 100);
        QVERIFY(host.errors.isEmpty());
        // Copies are whole.
        if (tree.contains(QStringLiteral("ALUMNI.L26")))
            QCOMPARE(sb.readBytes(QStringLiteral("copy/ALUMNI.L26")), QByteArray("alum/ALUMNI.L26"));
    }

    void alumniInTheDataFolderComeWithTheCurrentYear() {
        test::Sandbox sb;
        writeSchool(sb);
        sb.writeBytes(QStringLiteral("data/ALUMNI.L26"), "in data");
        sb.writeBytes(QStringLiteral("data/alpha.l26"), "list");
        FakeHost host;
        host.ticks = ticksOf(QStringLiteral("1000100000"));
        TotalBackupSetup s = setupFor(sb, BackupPreset::Custom);
        // With both paths on one folder, the data pass and the alumni pass see the same files.
        // Nothing then comes from alum/, so alumnote.l26 and zips.l26 are missing from the
        // expected tree.
        s.alumniPath = s.dataPath;
        TotalBackupRun run(s, host);
        run.run();
        // The data pass brought them; the alumni pass copies none of them twice.
        QCOMPARE(treeOf(sb.path(QStringLiteral("copy"))).join(u' '), QStringLiteral("ALUMNI.L26 ALUMTMP.L26 STUDENT.L26 alpha.l26 sdf.l26"));
        // The tree alone could not show a second copy, since it would land on the first; the
        // progress lines do.
        QCOMPARE(host.lines.count(QStringLiteral("ALUMNI.L26")), 1);
    }

    // After the alumni Move Year the alumni year is ahead of the school year. With Alumni ticked
    // the backup holds every alumni file of the alumni year: the school kept in one folder (the
    // sample) or in its own layout, under Recommended and with Alumni alone.
    void alumniYearAheadOfTheSchoolYear_data() {
        QTest::addColumn<bool>("ownLayout");
        QTest::addColumn<bool>("alumniAlone");
        QTest::newRow("one folder, Recommended") << false << false;
        QTest::newRow("one folder, Alumni") << false << true;
        QTest::newRow("school's own layout, Recommended") << true << false;
        QTest::newRow("school's own layout, Alumni") << true << true;
    }
    void alumniYearAheadOfTheSchoolYear() {
        QFETCH(bool, ownLayout);
        QFETCH(bool, alumniAlone);
        test::Sandbox sb;
        const QString code = QStringLiteral("LUMY");
        // Both starters open the alumni Move Year screen from the menu in a fresh copy of the
        // school; they differ in how the school's folders are laid out.
        auto* move = qobject_cast<FRMALUTS*>(ownLayout ? test::startFromSchoolMenu(sb.path(), code) : test::startFromSampleMenu(sb.path(), code));
        QVERIFY(move);
        sb.prompts.answer(MsgYes);
        move->sscsave->click();
        // The state the rest depends on: the alumni year has moved on to 27 while the school year
        // in item 3 is still 26. A backup that looked for alumni files by the school year would
        // miss the new ones.
        QCOMPARE(qep().AlumniYearCode.str(), QStringLiteral("27"));
        QCOMPARE(qep().IdItems[3], QStringLiteral("26"));
        move->sscquit->click();
        QApplication::processEvents();
        const QDir alumni(resolveFileName(qep().AlumniPath));
        QStringList ofTheYear;
        for (const QString& f : alumni.entryList(QDir::Files))
            if (test::isAlumniFile(f) && f.endsWith(QStringLiteral(".L27"), Qt::CaseInsensitive))
                ofTheYear << f;
        // Guards the final check. With an empty list of alumni files nothing could be missing, and
        // the test would pass without having compared anything.
        QVERIFY2(ofTheYear.contains(QStringLiteral("ALUMNI.L27")) && ofTheYear.contains(QStringLiteral("ALUMCODE.L27")),
                 qPrintable(ofTheYear.join(u' ')));

        auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
        QVERIFY(w);
        QVERIFY(w->CHKNO[CatAlumni]->isChecked()); // Recommended measured the alumni file of '27
        // The first press only uncovers the boxes; copying begins with the second press, after the
        // kinds and the folder are set.
        w->sscsave->click();
        if (alumniAlone) {
            w->OPTtype[2]->click();
            // Sets every box and not just Alumni, so that no tick left from Recommended brings
            // files in by another way.
            for (int i = 0; i < kBackupCategories; ++i)
                w->CHKNO[size_t(i)]->setChecked(i == CatAlumni);
        }
        w->txtpath->setText(sb.path(QStringLiteral("copy")));
        w->sscsave->click();
        QCOMPARE(int(w->lastOutcome()), int(BackupOutcome::Completed));
        // Alumni files go to the top of the copy, so their bare names can be looked up among the
        // relative paths.
        const QStringList copied = treeOf(sb.path(QStringLiteral("copy")));
        QStringList missing;
        for (const QString& f : std::as_const(ofTheYear))
            if (!copied.contains(f))
                missing << f;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the backup: ") + missing.join(u' ')));
    }

    // A copy step that fails for one file: how the run answers, what it copied, what it names.
    void copyErrors_data() {
        // The rows differ in how far a failure reaches. A file that cannot be read or has gone is
        // left out and the run goes on; a device error, a full folder or a folder that stays
        // missing ends it; a full removable volume leads to a question.
        QTest::addColumn<int>("error");        // raised for data/STUDENT.L26
        QTest::addColumn<int>("times");        // how many times in a row
        QTest::addColumn<bool>("volume");      // a removable volume's root
        QTest::addColumn<QString>("answers");  // new-media answers, "1" OK
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QString>("inUse");
        QTest::addColumn<bool>("laterCopied"); // sdf.l26 comes after STUDENT.L26
        // A count of 99 is more than the run's retries use up, so the fault is lasting. The rows
        // with 1 fail once and then copy normally.
        QTest::newRow("unreadable now") << int(err::PathFileAccess) << 99 << false << "" << int(BackupOutcome::Incomplete) << ""
                                        << "STUDENT.L26" << true;
        QTest::newRow("in use") << int(err::FileInUse) << 99 << false << "" << int(BackupOutcome::Incomplete) << ""
                                << "STUDENT.L26" << true;
        QTest::newRow("gone before its copy") << int(err::FileNotFound) << 99 << false << "" << int(BackupOutcome::Incomplete) << ""
                                              << "" << true;
        // After the first failure the run makes the missing folder and tries the same file again,
        // so nothing is lost and the outcome is Completed. In the next row the fault remains, and
        // the run stops with error 76 before it reaches sdf.l26.
        QTest::newRow("missing folder made once") << int(err::PathNotFound) << 1 << false << "" << int(BackupOutcome::Completed)
                                                  << "" << "" << true;
        QTest::newRow("missing folder for good") << int(err::PathNotFound) << 99 << false << "" << int(BackupOutcome::Incomplete)
                                                 << "76@5" << "" << false;
        QTest::newRow("failed copy") << int(err::DeviceIo) << 99 << false << "" << int(BackupOutcome::Incomplete) << "57@5" << ""
                                     << false;
        QTest::newRow("folder full") << int(err::DiskFull) << 99 << false << "" << int(BackupOutcome::Incomplete) << "61@5" << ""
                                     << false;
        // On a removable volume OK repeats the file that failed, so both files arrive. Cancel in
        // the next row gives Aborted, not Incomplete, and no general error is reported, as the
        // user has already had the question.
        QTest::newRow("volume full, new media") << int(err::DiskFull) << 1 << true << "1" << int(BackupOutcome::Completed) << ""
                                                << "" << true;
        QTest::newRow("volume full, cancel") << int(err::DiskFull) << 99 << true << "0" << int(BackupOutcome::Aborted) << "" << ""
                                             << false;
    }
    void copyErrors() {
        QFETCH(int, error);
        QFETCH(int, times);
        QFETCH(bool, volume);
        QFETCH(QString, answers);
        QFETCH(int, outcome);
        QFETCH(QString, errors);
        QFETCH(QString, inUse);
        QFETCH(bool, laterCopied);
        test::Sandbox sb;
        writeSchool(sb);
        FakeHost host;
        // Current Year alone gives exactly two files, STUDENT.L26 and then sdf.l26. The second one
        // therefore shows whether the run went on after the first had failed.
        host.ticks = ticksOf(QStringLiteral("0000100000"));
        for (QChar c : answers)
            host.newMediaAnswers << (c == u'1');
        TotalBackupSetup s = setupFor(sb, BackupPreset::Custom);
        s.removableVolume = volume;
        // A volume's root is expected to be there before the run starts, unlike a folder, which
        // the run makes.
        if (volume)
            QDir().mkpath(s.destination);
        TotalBackupRun run(s, host);
        int left = times;
        run.setCopyStep([&](const QString& from, const QString& to) {
            if (from.endsWith(QStringLiteral("STUDENT.L26")) && left > 0) {
                --left;
                // A missing path is raised with the target's name, because it is the destination
                // folder that is not there; the other errors name the source.
                throw QepError(error, error == err::PathNotFound ? to : from);
            }
            copyThroughTemporary(from, to);
        });
        const TotalBackupResult r = run.run();
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(host.errors.join(u' '), errors);
        QCOMPARE(host.inUseList.join(u' '), inUse);
        QCOMPARE(QFile::exists(sb.path(QStringLiteral("copy/sdf.l26"))), laterCopied);
        if (outcome == int(BackupOutcome::Incomplete) || outcome == int(BackupOutcome::Aborted))
            QVERIFY(r.notCopied.join(u' ').contains(QStringLiteral("STUDENT.L26")));
        // The file's progress line appears when it was copied in the end and also when it was
        // reported as in use. A file that had gone, or whose error ended the run, gets none.
        QCOMPARE(host.lines.contains(QStringLiteral("STUDENT.L26")),
                 (outcome == int(BackupOutcome::Completed) && error != err::FileNotFound) || !inUse.isEmpty());
    }

    // A destination that goes away: a folder is retried four times in silence, a volume asks.
    void notReady_data() {
        QTest::addColumn<bool>("volume");
        QTest::addColumn<int>("goneChecks");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("outcome");
        QTest::newRow("folder, four gone") << false << 4 << "" << 0 << int(BackupOutcome::Completed);
        // Four silent retries are used up, so the fifth failed check leads to the question, and
        // after OK the sixth check succeeds. A volume, in the rows below, is asked about at its
        // first failed check.
        QTest::newRow("folder, five gone, OK") << false << 5 << "1" << 1 << int(BackupOutcome::Completed);
        QTest::newRow("volume, once gone, OK") << true << 1 << "1" << 1 << int(BackupOutcome::Completed);
        QTest::newRow("volume, gone, Cancel") << true << 1 << "0" << 1 << int(BackupOutcome::Left);
    }
    void notReady() {
        QFETCH(bool, volume);
        QFETCH(int, goneChecks);
        QFETCH(QString, answers);
        QFETCH(int, asked);
        QFETCH(int, outcome);
        test::Sandbox sb;
        writeSchool(sb);
        FakeHost host;
        host.ticks = ticksOf(QStringLiteral("0000100000"));
        for (QChar c : answers)
            host.notReadyAnswers << (c == u'1');
        TotalBackupSetup s = setupFor(sb, BackupPreset::Custom);
        s.removableVolume = volume;
        // Made beforehand, so that only the replaced ready check can say that the destination is
        // gone.
        QDir().mkpath(s.destination);
        TotalBackupRun run(s, host);
        int gone = goneChecks;
        // Fails as many times as the row says and then succeeds for good. With goneChecks at 1 the
        // first call compares 1 and gives false, the second compares 0 and gives true.
        run.setReadyCheck([&] { return gone-- <= 0; });
        const TotalBackupResult r = run.run();
        QCOMPARE(host.notReadyAsked, asked);
        QCOMPARE(int(r.outcome), outcome);
        if (outcome == int(BackupOutcome::Completed))
            QCOMPARE(treeOf(s.destination).join(u' '), QStringLiteral("STUDENT.L26 sdf.l26"));
    }

    // A run that cannot make its folder has not started: it says why, once, and copies nothing.
    void destinationThatCannotBeMade() {
        test::Sandbox sb;
        writeSchool(sb);
        // A plain file stands where the path needs a folder, so plainfile/copy cannot be made
        // whatever rights the user has.
        sb.writeBytes(QStringLiteral("plainfile"), "x");
        FakeHost host;
        host.ticks = ticksOf(QStringLiteral("0000100000"));
        TotalBackupSetup s = setupFor(sb, BackupPreset::Custom);
        s.destination = sb.path(QStringLiteral("plainfile/copy"));
        TotalBackupRun run(s, host);
        const TotalBackupResult r = run.run();
        // The reason comes back in the result's failure text and not through generalError, so
        // whoever started the run can say it once.
        QVERIFY(host.errors.isEmpty());
        QCOMPARE(int(r.outcome), int(BackupOutcome::NotStarted));
        QCOMPARE(r.failure, QStringLiteral("The folder %1 cannot be made.").arg(s.destination));
        QVERIFY(r.copied.isEmpty());
    }

    // An All backup of the sample school as generated copies every file of its data folder,
    // with the sample's own folder items and with blank ones (the start folder then being the
    // data folder); Recommended on blank items finds the alumni file and the sub-folders.
    void sampleSchoolAll_data() {
        QTest::addColumn<bool>("blankItems");
        QTest::newRow("the sample's items") << false;
        QTest::newRow("blank items") << true;
    }
    void sampleSchoolAll() {
        QFETCH(bool, blankItems);
        test::Sandbox sb;
        test::copySampleSchool(sb.path());
        ProgramState& s = qep();
        s.IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        const QString data = sb.path(sample::kDataFolderName);
        if (blankItems) {
            // Blank folder items make the program fall back on its start folder, so that and the
            // current folder are both set to the data folder. Since the folders are worked out
            // from the items, setFoldersFromItems must come after these changes.
            s.IdItems[38] = s.IdItems[53] = s.IdItems[55] = QString();
            QDir::setCurrent(data);
            s.StartFolder = data;
        }
        setFoldersFromItems();
        // A count other than 0 is needed to see that the run sets it back.
        SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), QStringLiteral("12"));
        // The expected list is taken before any backup, from the folder itself. Files under
        // .qmsaves/ are struck out of it, as the copy is not expected to contain them.
        QStringList files = treeOf(data);
        files.removeIf([](const QString& f) { return f.startsWith(QStringLiteral(".qmsaves/")); });

        auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
        QVERIFY(w);
        QVERIFY(w->CHKNO[CatAlumni]->isChecked()); // Recommended found the alumni file
        w->txtpath->setText(sb.path(QStringLiteral("rec")));
        w->sscsave->click();
        w->sscsave->click();
        const QStringList recommended = treeOf(sb.path(QStringLiteral("rec")));
        for (const char* folder : {"ABS26/", "BILLS26/", "DOCS/", "ASP26/", "ASBILL26/"})
            QVERIFY2(!recommended.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(folder))).isEmpty(), folder);
        // Quit closes this screen, so the second backup starts from a newly opened one and not
        // from the boxes and the finished state of the first.
        w->sscquit->click();

        w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
        w->OPTtype[0]->click();
        w->txtpath->setText(sb.path(QStringLiteral("all")));
        w->sscsave->click();
        w->sscsave->click();
        const QStringList copied = treeOf(sb.path(QStringLiteral("all")));
        qInfo("All backup of the sample school, %s: %lld files copied of %lld in its data folder", blankItems ? "blank items" : "its own items",
              qlonglong(copied.size()), qlonglong(files.size()));
        // Both lists are sorted, so equality means that no file is missing and that none was
        // added.
        QCOMPARE(copied, files);
        QCOMPARE(w->lbldone->text(), QStringLiteral("Your QEP Files have been backed-up"));
        QCOMPARE(storedSaveCount(), QStringLiteral("0"));
        QVERIFY(sb.prompts.log.isEmpty());
        test::keepScreenShot(w, QStringLiteral("backup_all_sample"));
    }

    // A file the run found and then could not find when its turn came (another machine removed
    // or renamed it meanwhile) is named and makes the run incomplete, whichever pass found it;
    // a file the run only tries by its name (the accounts of the year) is not looked for when
    // it is not there.
    void goneBeforeItsCopy_data() {
        // One row for each way in which the run comes upon files: the data folder, the payment
        // journals, the documents, the permanent records, the alumni and the whole tree of All.
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<QString>("gone"); // under the sandbox
        QTest::newRow("data folder") << 2 << "0000100000" << "data/STUDENT.L26";
        QTest::newRow("payment journals") << 2 << "0010000000" << "bills/BILLS26/PAYMENTS.001";
        QTest::newRow("documents") << 2 << "0001000000" << "data/DOCS/letter.doc";
        QTest::newRow("permanent records") << 2 << "0000001000" << "data/S26/REC1.S26";
        QTest::newRow("alumni") << 2 << "1000000000" << "alum/alumnote.l26";
        QTest::newRow("All") << 0 << "1111111111" << "data/abs26/ABSTARDY.1";
    }
    void goneBeforeItsCopy() {
        QFETCH(int, preset);
        QFETCH(QString, ticks);
        QFETCH(QString, gone);
        test::Sandbox sb;
        writeSchool(sb);
        FakeHost host;
        host.ticks = ticksOf(ticks);
        TotalBackupRun run(setupFor(sb, BackupPreset(preset)), host);
        const QString goneFile = sb.path(gone);
        run.setCopyStep([&](const QString& from, const QString& to) {
            // The file is removed at the very moment its copy is due, after the run has listed it,
            // and the real copy step then fails to find it. cleanPath evens out the spelling
            // before the comparison, since the run joins its paths itself.
            if (QDir::cleanPath(from) == goneFile)
                QFile::remove(from);
            copyThroughTemporary(from, to);
        });
        const TotalBackupResult r = run.run();
        QCOMPARE(int(r.outcome), int(BackupOutcome::Incomplete));
        // Exactly one file is missed, the lists notCopied and gone agree on it, and the other
        // files were still copied: a vanished file does not stop the run.
        QCOMPARE(r.notCopied.size(), 1);
        QCOMPARE(QDir::cleanPath(r.notCopied.value(0)), goneFile);
        QCOMPARE(r.gone, r.notCopied);
        QVERIFY(host.errors.isEmpty());
        QVERIFY(!r.copied.isEmpty());

        // Only named: the year's accounts are not there, and nothing is missed.
        test::Sandbox sb2;
        writeSchool(sb2);
        // Removed before the run starts, in contrast to the first half. The run tries this file by
        // name without having listed it, so its absence is no loss and the outcome stays
        // Completed.
        QVERIFY(QFile::remove(sb2.path(QStringLiteral("bills/SBL.L26"))));
        FakeHost host2;
        host2.ticks = ticksOf(QStringLiteral("0010000000"));
        const TotalBackupResult named = TotalBackupRun(setupFor(sb2, BackupPreset::Custom), host2).run();
        QCOMPARE(int(named.outcome), int(BackupOutcome::Completed));
        QVERIFY(named.gone.isEmpty());
    }

    // The ticked boxes of which the school has no file: named, the others' copies made.
    void boxesWithNothingToCopy_data() {
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<QList<int>>("nothing");
        QTest::newRow("every box has files") << "1111111111" << QList<int>{};
        // The ticks are Current Year, Program and Other. Current Year still has its two files, so
        // only the other two are named, in the order of the boxes.
        QTest::newRow("no program, no other") << "0000100101" << QList<int>{CatProgram, CatOther};
        QTest::newRow("no next year") << "0000010000" << QList<int>{CatNextYear};
        QTest::newRow("none of the alumni") << "1000000000" << QList<int>{CatAlumni};
        QTest::newRow("no attendance, no documents") << "0101000000" << QList<int>{CatAttendance, CatDocuments};
    }
    void boxesWithNothingToCopy() {
        QFETCH(QString, ticks);
        QFETCH(QList<int>, nothing);
        test::Sandbox sb;
        writeSchool(sb);
        // ALUMTMP.L26 goes as well because it is an alumni file kept in data/, which removing the
        // alum folder would not reach.
        for (const QString& f : {"data/QEP.EXE", "data/README", "data/COURSE.L27", "data/ALUMTMP.L26"})
            QVERIFY(QFile::remove(sb.path(f)));
        for (const QString& f : {"alum", "data/abs26", "data/ASP26", "data/DOCS"})
            QVERIFY(QDir(sb.path(f)).removeRecursively());
        // The one row in which nothing may be missing needs the whole school, so the files just
        // removed are written again.
        if (nothing.isEmpty())
            writeSchool(sb);
        FakeHost host;
        host.ticks = ticksOf(ticks);
        const TotalBackupResult r = TotalBackupRun(setupFor(sb, BackupPreset::Custom), host).run();
        QCOMPARE(int(r.outcome), int(BackupOutcome::Completed));
        QCOMPARE(r.nothingFound, nothing);
    }

    // ---- The screen ------------------------------------------------------------------------
    void saveCountCaptions_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("caption");
        // The dash means that no count is stored at all, which must read the same as a stored 0.
        QTest::newRow("none") << "-" << "You have not saved data since your last backup.";
        QTest::newRow("0") << "0" << "You have not saved data since your last backup.";
        // One save reads "time" and two read "times". The two blanks before the number are part of
        // the caption.
        QTest::newRow("1") << "1" << "You have saved data  1 time since your last backup.";
        QTest::newRow("2") << "2" << "You have saved data  2 times since your last backup.";
        QTest::newRow("negative") << "-3" << "BACKUP NOW";
    }
    void saveCountCaptions() {
        QFETCH(QString, count);
        QFETCH(QString, caption);
        test::Sandbox sb;
        if (count != u"-")
            SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), count);
        qep().CurrentYearCode = QStringLiteral("26");
        auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
        QVERIFY(w);
        QCOMPARE(w->LBLCount->text(), caption);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Total Backup '26"));
        // The screen opens on Recommended with its boxes locked; the count of saves is what shows
        // first.
        QVERIFY(w->OPTtype[1]->isChecked());
        QVERIFY(!w->FRAcheck->isEnabled());
        QVERIFY(w->FRACount->isVisible());
    }

    // Begin's first press uncovers the boxes; the run resets the count only when it copied all.
    void runAndSaveCount_data() {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("countAfter");
        QTest::addColumn<QString>("done");
        QTest::newRow("whole run") << false << "0" << "Your QEP Files have been backed-up";
        QTest::newRow("a failed copy") << true << "30" << "The backup is not complete: 1 file was not copied (listed below).";
    }
    void runAndSaveCount() {
        QFETCH(bool, fail);
        QFETCH(QString, countAfter);
        QFETCH(QString, done);
        test::Sandbox sb;
        writeSchool(sb);
        SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), QStringLiteral("30"));
        ProgramState& s = qep();
        // Relative paths, which find the files only while the sandbox is the current folder.
        s.DataPath = QStringLiteral("data/");
        s.BillsPath = QStringLiteral("bills/");
        s.AlumniPath = QStringLiteral("alum/");
        // The year goes into the program state and into the school's id items alike, with item 4
        // holding the next school year.
        s.CurrentYearCode = s.AlumniYearCode = s.IdItems[3] = s.IdItems[9] = QStringLiteral("26");
        s.IdItems[4] = QStringLiteral("27");
        auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
        QVERIFY(w);
        w->txtpath->setText(sb.path(QStringLiteral("copy")));
        if (fail)
            w->setCopyStep([](const QString& from, const QString& to) {
                // Only the payment journal fails. It is copied after the files of the data folder,
                // so STUDENT.L26 must be in the copy although the run broke off.
                if (from.endsWith(QStringLiteral("PAYMENTS.001")))
                    throw QepError(err::DeviceIo, to);
                copyThroughTemporary(from, to);
            });
        w->sscsave->click();
        QVERIFY(!w->FRACount->isVisible());
        // After the first press not even the destination folder exists and the count is untouched,
        // so that press has no effect outside the screen.
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("copy"))));
        QCOMPARE(storedSaveCount(), QStringLiteral("30"));
        w->sscsave->click();
        // A whole run sets the count to 0, but an incomplete one keeps 30, so that the program
        // goes on reminding the user of a backup that did not succeed.
        QCOMPARE(storedSaveCount(), countAfter);
        QCOMPARE(w->lbldone->text(), done);
        QVERIFY(w->lbldone->isVisible());
        QCOMPARE(w->PICSKIPPED->isVisible(), fail);
        if (fail) {
            QVERIFY(w->PICSKIPPED->toPlainText().contains(QStringLiteral("PAYMENTS.001")));
            QCOMPARE(sb.prompts.log.size(), 1);
            // Error 57 is the device error raised above. The second number is the stage, 8 for
            // this payment journal, where copyErrors has stage 5 for a file of the data folder.
            QVERIFY(sb.prompts.log.first().text.startsWith(QStringLiteral("Error= 57 Line= 8\r\n")));
        }
        // Begin stays off after a run, even an incomplete one, whereas a run that could not start
        // leaves it on, as beginThatCannotRun checks.
        QVERIFY(!w->sscsave->isEnabled());
        QVERIFY(QFile::exists(sb.path(QStringLiteral("copy/STUDENT.L26"))));
    }

    // On the sample as generated and in the school's own layout: a box of which the school has
    // no file (Program, never on this system; Other, none on the sample; Document, for a school
    // that keeps no documents) is said to have had nothing to copy; the count of saves starts
    // again when other files were copied, and stays when nothing was. A file gone before its
    // copy is named, and the count stays.
    void sampleRunsThatCopyLess_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QList<int>>("boxes"); // empty: the Recommended preset
        QTest::addColumn<bool>("noDocuments");
        QTest::addColumn<bool>("goneFile");
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("countAfter");
        // Two layouts times five cases make ten rows. The expected texts are the same for both, as
        // the message must not depend on where the school keeps its folders.
        for (const char* layout : {"sample", "school's own"}) {
            const QString l = QString::fromLatin1(layout);
            QTest::addRow("%s, Program", layout)
                << l << QList<int>{CatProgram} << false << false
                << "Nothing was backed up: no files were found for Program ( *.EXE ).  The count of saves since the last backup is kept."
                << "12";
            QTest::addRow("%s, Other", layout)
                << l << QList<int>{CatOther} << false << false
                << "Nothing was backed up: no files were found for Other ( *. ).  The count of saves since the last backup is kept."
                << "12";
            // One box with files among the three is enough to count as a backup: the count goes to
            // 0 and the two empty kinds are still named. In the rows above, with no file at all,
            // it stays at 12.
            QTest::addRow("%s, Current Year, Program and Other", layout)
                << l << QList<int>{CatCurrentYear, CatProgram, CatOther} << false << false
                << "The files found have been backed up, but no files were found for Program ( *.EXE ) and Other ( *. )." << "0";
            QTest::addRow("%s, Recommended, no documents", layout)
                << l << QList<int>{} << true << false
                << "The files found have been backed up, but no files were found for Document ( \\DOCS )." << "0";
            QTest::addRow("%s, a file gone", layout) << l << QList<int>{CatCurrentYear} << false << true
                                                     << "The backup is not complete: 1 file was not copied (listed below)." << "12";
        }
    }
    void sampleRunsThatCopyLess() {
        QFETCH(QString, layout);
        QFETCH(QList<int>, boxes);
        QFETCH(bool, noDocuments);
        QFETCH(bool, goneFile);
        QFETCH(QString, done);
        QFETCH(QString, countAfter);
        test::Sandbox sb;
        test::copySampleSchool(sb.path());
        ProgramState& s = qep();
        s.IdItems = layout == u"sample" ? readIdFile(QStringLiteral("QEPDEMO.DAT")).items : test::moveSampleToSchoolsOwnLayout(sb.path());
        setFoldersFromItems();
        SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), QStringLiteral("12"));
        // Kept as an absolute path in the spelling the folder uses, so that the copy step below
        // can compare it with the source it is given, however that path is written.
        const QString gone = QFileInfo(resolveFileName(s.DataPath + QStringLiteral("SDF.L") + s.item(3))).absoluteFilePath();
        QVERIFY(QFileInfo::exists(gone));

        auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
        QVERIFY(w);
        // Done after the screen has opened, so Recommended has set its ticks already and Document
        // stays ticked with nothing to find.
        if (noDocuments)
            QVERIFY(QDir(resolveFileName(s.DataPath + QStringLiteral("DOCS"))).removeRecursively());
        w->sscsave->click(); // uncovers the boxes
        // An empty list leaves the Recommended preset as it is; otherwise Custom is chosen and
        // each box is set to what the row says.
        if (!boxes.isEmpty()) {
            w->OPTtype[2]->click();
            for (int i = 0; i < kBackupCategories; ++i)
                w->CHKNO[size_t(i)]->setChecked(boxes.contains(i));
        }
        w->txtpath->setText(sb.path(QStringLiteral("copy")));
        if (goneFile)
            w->setCopyStep([&](const QString& from, const QString& to) {
                if (QFileInfo(from).absoluteFilePath() == gone)
                    QFile::remove(from); // another machine's rename, at that moment
                copyThroughTemporary(from, to);
            });
        w->sscsave->click();
        QCOMPARE(storedSaveCount(), countAfter);
        QCOMPARE(w->lbldone->text(), done);
        QVERIFY(w->lbldone->isVisible());
        // A run that keeps the count says so in red; a kind with nothing to copy, in the plain colour.
        QCOMPARE(w->lbldone->styleSheet().contains(QStringLiteral("color")), countAfter != u"0");
        QCOMPARE(w->PICSKIPPED->isVisible(), goneFile);
        if (goneFile) {
            const QStringList listed = w->PICSKIPPED->toPlainText().split(u'\n');
            // The first line of the list gives the reason and the files follow it, so with one
            // file missed the last line is that file.
            QVERIFY2(listed.first().contains(QStringLiteral("removed or renamed")) && listed.last().endsWith(QFileInfo(gone).fileName()),
                     qPrintable(listed.join(u'\n')));
        }
        QVERIFY(sb.prompts.log.isEmpty());
        test::keepScreenShot(w, QStringLiteral("backup_less_") + QString(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")));
    }

    // Two schools on one user account: each school's saves are counted apart, and the backup of
    // one starts only its own count again, however its data folder is named. A count an earlier
    // version kept for every school is each school's until that school counts its own.
    void savesCountedPerSchool_data() {
        QTest::addColumn<QString>("keptBefore"); // "Saves"/"Count" as an earlier version left it
        QTest::addColumn<QString>("secondAtOpen");
        QTest::addColumn<QString>("firstAfter");
        QTest::newRow("nothing kept before") << "" << "You have not saved data since your last backup."
                                             << "You have saved data  2 times since your last backup.";
        QTest::newRow("a count kept before") << "30" << "You have saved data  30 times since your last backup."
                                             << "You have saved data  32 times since your last backup.";
    }
    void savesCountedPerSchool() {
        QFETCH(QString, keptBefore);
        QFETCH(QString, secondAtOpen);
        QFETCH(QString, firstAfter);
        test::Sandbox sb;
        writeSchool(sb);
        // One file is all the second school has, so its backup can be told from one of the first
        // school by the tree alone.
        sb.writeBytes(QStringLiteral("second/STUDENT.L26"), "the second school");
        if (!keptBefore.isEmpty())
            SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), keptBefore);
        ProgramState& s = qep();
        s.CurrentYearCode = s.AlumniYearCode = s.IdItems[3] = s.IdItems[9] = QStringLiteral("26");
        s.IdItems[4] = QStringLiteral("27");
        // Points all three folders at one place. Which school is in use then depends on nothing
        // but this folder.
        const auto useSchool = [&](const QString& folder) { s.DataPath = s.BillsPath = s.AlumniPath = folder; };
        // Opens the screen, reads the caption and unloads it again. Without the unload the next
        // call could get the same screen back, with the text it worked out when it was first
        // opened.
        const auto caption = [&] {
            auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
            const QString text = w ? w->LBLCount->text() : QString();
            ScreenRegistry::unload(QStringLiteral("FRMUTBK"));
            return text;
        };
        useSchool(QStringLiteral("data/"));
        // Two saves for the first school only. If 30 was kept from before, its count becomes 32,
        // while the second school must still show 30, because it has counted nothing of its own.
        CountSave();
        CountSave();

        useSchool(QStringLiteral("second/"));
        QCOMPARE(caption(), secondAtOpen);
        auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
        QVERIFY(w);
        w->sscsave->click();
        w->OPTtype[2]->click();
        for (int i = 0; i < kBackupCategories; ++i)
            w->CHKNO[size_t(i)]->setChecked(i == CatCurrentYear);
        w->txtpath->setText(sb.path(QStringLiteral("copy")));
        w->sscsave->click();
        QCOMPARE(w->lbldone->text(), QStringLiteral("Your QEP Files have been backed-up"));
        QCOMPARE(treeOf(sb.path(QStringLiteral("copy"))), QStringList{QStringLiteral("STUDENT.L26")});
        ScreenRegistry::unload(QStringLiteral("FRMUTBK"));
        // The second school now has its own count of 0, which takes the place of the 30 kept
        // before. The first school's count is checked next and must not have moved.
        QCOMPARE(caption(), QStringLiteral("You have not saved data since your last backup."));

        useSchool(QStringLiteral("data/"));
        QCOMPARE(caption(), firstAfter);
        // The same folder written as an absolute path has to lead to the same count, so the count
        // may not hang on how the path is spelled.
        useSchool(sb.path(QStringLiteral("data")) + u'/');
        QCOMPARE(caption(), firstAfter);
    }

    // Mounted volumes are listed, each named once, but the screen opens on the folder entry.
    void opensOnTheFolderEntry() {
        test::Sandbox sb;
        DestinationPicker::setVolumeList([] {
            // A volume whose name equals its path is listed once, as /mnt/vol; one with a name of
            // its own shows both, as STICK (/media/u/STICK). The folder entry comes after them, so
            // opening on it is a choice and not simply the first item.
            return DestinationPicker::Volumes{{QStringLiteral("/mnt/vol"), QStringLiteral("/mnt/vol")},
                                              {QStringLiteral("STICK"), QStringLiteral("/media/u/STICK")}};
        });
        qep().CurrentYearCode = QStringLiteral("26");
        auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
        // The list is needed only while the screen is being built, so it is taken away at once,
        // before any check can fail and return.
        DestinationPicker::setVolumeList({});
        QVERIFY(w);
        QStringList items;
        for (int i = 0; i < w->Drive1->count(); ++i)
            items << w->Drive1->itemText(i);
        QCOMPARE(items, (QStringList{"/mnt/vol", "STICK (/media/u/STICK)", DestinationPicker::folderEntryText()}));
        QCOMPARE(w->Drive1->currentText(), DestinationPicker::folderEntryText());
        QVERIFY(w->OPTtype[1]->isChecked());
        QVERIFY(w->txtpath->isVisibleTo(w) && !w->Label2->isVisibleTo(w));
    }

    // Begin with nothing ticked, and Begin towards a folder that cannot be made: one message
    // each, nothing copied, the count kept, Begin usable again.
    void beginThatCannotRun_data() {
        QTest::addColumn<bool>("nothingTicked");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing ticked") << true << "copy"
                                        << "Nothing is chosen to back up: tick the kinds of files to copy, or choose All or Recommended.";
        // The %1 is filled with the full destination path in the comparison below, since the
        // sandbox's place is known only at run time.
        QTest::newRow("no folder") << false << "plainfile/copy" << "The backup could not start: The folder %1 cannot be made.";
        QTest::newRow("the data folder") << false << "data"
                                         << "The backup could not start: The folder %1 holds the school's data: choose another "
                                            "folder for the backup.";
    }
    void beginThatCannotRun() {
        QFETCH(bool, nothingTicked);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        test::Sandbox sb;
        writeSchool(sb);
        sb.writeBytes(QStringLiteral("plainfile"), "x");
        SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), QStringLiteral("30"));
        ProgramState& s = qep();
        s.DataPath = QStringLiteral("data/");
        s.CurrentYearCode = s.IdItems[3] = QStringLiteral("26");
        auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
        QVERIFY(w);
        const QString destination = sb.path(folder);
        // Taken before the attempt because in the last row the destination is the data folder
        // itself, which is full of files. Nothing copied then means that the tree has not changed,
        // not that it is empty.
        const QStringList before = treeOf(destination);
        w->txtpath->setText(destination);
        w->sscsave->click();
        if (nothingTicked) {
            // Custom is chosen first, since the other two choices set the ticks themselves; only
            // then are all boxes cleared.
            w->OPTtype[2]->click();
            for (QCheckBox* b : w->CHKNO)
                b->setChecked(false);
        }
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{message.arg(destination)});
        QVERIFY(w->sscsave->isEnabled());
        QVERIFY(!w->lbldone->isVisible() && !w->PICSKIPPED->isVisible() && !w->Gauge1->isVisible());
        QCOMPARE(treeOf(destination), before);
        QCOMPARE(storedSaveCount(), QStringLiteral("30"));
        test::keepScreenShot(w, QStringLiteral("backup_") + QString(QTest::currentDataTag()).replace(u' ', u'_'));
    }

    // A volume full in the middle of a run: the question names the volume as the list shows it.
    void fullVolumeNamedAsShown() {
        test::Sandbox sb;
        writeSchool(sb);
        const QString stick = sb.path(QStringLiteral("stick"));
        QDir().mkpath(stick);
        // Each volume counts as mounted, so the run gets as far as copying, and the only question
        // to come is the one about the full disk.
        DestinationPicker::setVolumeCheck([](const QString&) { return true; });
        ProgramState& s = qep();
        s.DataPath = QStringLiteral("data/");
        s.CurrentYearCode = s.IdItems[3] = QStringLiteral("26");
        auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
        QVERIFY(w);
        w->addVolume(stick, stick);
        w->Drive1->setCurrentIndex(0);
        // Choosing a volume switches to Custom with nothing ticked, so at least one box has to be
        // ticked for the run to start.
        w->CHKNO[CatCurrentYear]->setChecked(true);
        int full = 1;
        w->setCopyStep([&](const QString& from, const QString& to) {
            // Only the first copy fails. Both files are on the volume at the end, so after OK the
            // run repeated that copy and did not skip it.
            if (full-- > 0)
                throw QepError(err::DiskFull, to);
            copyThroughTemporary(from, to);
        });
        w->sscsave->click();
        sb.prompts.answer(MsgOk);
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("The Disk filled.  Please put a formatted disk in drive (%1) and press OK.").arg(stick)});
        QCOMPARE(w->Drive1->currentText(), stick);
        QCOMPARE(treeOf(stick).join(u' '), QStringLiteral("STUDENT.L26 sdf.l26"));
    }

    void removableVolumeChoice() {
        test::Sandbox sb;
        qep().CurrentYearCode = QStringLiteral("26");
        auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
        QVERIFY(w);
        w->addVolume(QStringLiteral("STICK"), sb.path(QStringLiteral("stick")));
        // The added volume stands at place 0 and the folder entry at place 1. Going to the volume
        // clears all boxes under Custom and hides the path field; going back brings Recommended,
        // with Current Year ticked, and the path field again.
        w->Drive1->setCurrentIndex(0);
        QVERIFY(w->OPTtype[2]->isChecked());
        for (QCheckBox* b : w->CHKNO)
            QVERIFY(!b->isChecked());
        QVERIFY(w->Label2->isVisible());
        QVERIFY(w->Label2->text().startsWith(QStringLiteral("Place disk in drive STICK")));
        QVERIFY(!w->txtpath->isVisible() && !w->LBLSTEPS->isVisible());
        w->Drive1->setCurrentIndex(1);
        QVERIFY(w->OPTtype[1]->isChecked());
        QVERIFY(w->CHKNO[4]->isChecked());
        QVERIFY(w->txtpath->isVisible());
    }

    // A removable volume takes the files at its root; a volume gone asks, and Cancel leaves as
    // Quit does.
    void backupToRemovableVolume_data() {
        QTest::addColumn<bool>("mounted");
        QTest::newRow("mounted") << true;
        QTest::newRow("gone, Cancel") << false;
    }
    void backupToRemovableVolume() {
        QFETCH(bool, mounted);
        test::Sandbox sb;
        writeSchool(sb);
        // The folder is there in both rows, and only the replaced check decides whether the volume
        // counts as mounted. An empty tree after Cancel therefore means that nothing was written.
        QDir().mkpath(sb.path(QStringLiteral("stick")));
        DestinationPicker::setVolumeCheck([mounted](const QString&) { return mounted; });
        ProgramState& s = qep();
        s.DataPath = QStringLiteral("data/");
        s.BillsPath = QStringLiteral("bills/");
        s.AlumniPath = QStringLiteral("alum/");
        s.CurrentYearCode = s.AlumniYearCode = s.IdItems[3] = s.IdItems[9] = QStringLiteral("26");
        s.IdItems[4] = QStringLiteral("27");
        auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::show(QStringLiteral("FRMUTBK")));
        QVERIFY(w);
        w->addVolume(QStringLiteral("STICK"), sb.path(QStringLiteral("stick")));
        w->Drive1->setCurrentIndex(0);
        w->CHKNO[CatCurrentYear]->setChecked(true);
        w->sscsave->click();
        // Queued in both rows, though only the one with the volume gone asks anything.
        sb.prompts.answer(MsgCancel);
        w->sscsave->click();
        if (mounted) {
            QCOMPARE(treeOf(sb.path(QStringLiteral("stick"))).join(u' '), QStringLiteral("STUDENT.L26 sdf.l26"));
            QCOMPARE(w->lbldone->text(), QStringLiteral("Your QEP Files have been backed-up"));
            // A finished run alone does not set BackupDone; it becomes -1 when the screen is left,
            // by Quit or, in the other row, by Cancel at the question.
            QCOMPARE(qep().BackupDone, int16_t(0));
            test::keepScreenShot(w, QStringLiteral("backup_to_volume"));
        } else {
            QVERIFY(sb.prompts.texts().value(0).startsWith(QStringLiteral("Drive STICK")));
            QVERIFY(sb.prompts.texts().value(0).endsWith(QStringLiteral(" is not ready.  Check drive and press OK")));
            QVERIFY(treeOf(sb.path(QStringLiteral("stick"))).isEmpty());
            QCOMPARE(qep().BackupDone, int16_t(-1));
        }
    }

    // Terminate past the count opens the real backup screen; its Quit lets the next one end;
    // its close box does not.
    void terminateAndBackupDone_data() {
        QTest::addColumn<bool>("byQuit");
        QTest::addColumn<bool>("secondEnds");
        QTest::newRow("Quit") << true << true;
        QTest::newRow("close box") << false << false;
    }
    void terminateAndBackupDone() {
        QFETCH(bool, byQuit);
        QFETCH(bool, secondEnds);
        test::Sandbox sb;
        qep().IdItems[1] = QStringLiteral("Test School");
        qep().IdItems[3] = qep().IdItems[46] = QStringLiteral("26");
        qep().IdItems[4] = qep().IdItems[47] = QStringLiteral("27");
        // With 26 saves stored, Terminate opens the backup screen and does not end the program.
        SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), QStringLiteral("26"));
        // The object is shared by all tests and rows, so the count starts again here for each row.
        m_ends = 0;
        auto* menu = qobject_cast<FRMQEP*>(ScreenRegistry::show(QStringLiteral("FRMQEP")));
        QVERIFY(menu);
        // The date is passed in, which keeps the outcome from changing with the day the test is
        // run.
        menu->terminate(QDate(2026, 3, 10));
        QCOMPARE(m_ends, 0);
        auto* w = qobject_cast<FRMUTBK*>(ScreenRegistry::find(QStringLiteral("FRMUTBK")));
        QVERIFY(w && w->isVisible());
        QCOMPARE(qep().BackupDone, int16_t(0));
        if (byQuit)
            w->sscquit->click();
        else
            w->close();
        QApplication::processEvents();
        QCOMPARE(qep().BackupDone, int16_t(byQuit ? -1 : 0));
        // Looked up again and not reused, since leaving the backup screen may have put another
        // menu object in place of the first.
        menu = qobject_cast<FRMQEP*>(ScreenRegistry::find(QStringLiteral("FRMQEP")));
        QVERIFY(menu && menu->isVisible());
        menu->terminate(QDate(2026, 3, 10));
        // After Quit BackupDone is -1 and the second Terminate ends the program once. After the
        // close box it is still 0, so the program does not end this time either.
        QCOMPARE(m_ends, secondEnds ? 1 : 0);
    }

private:
    // Raised by the handler set in initTestCase each time the program would have ended.
    int m_ends = 0;
};

QTEST_MAIN(TestTotalBackup)
#include "tst_total_backup.moc"
