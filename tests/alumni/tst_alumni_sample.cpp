// The alumni utilities on the sample school as generated. Damaged alumni files offered to every
// run that takes one in or writes over one (a cut file, random bytes, zero bytes, the file
// shifted by two bytes, a 300 MB file) are each named as damaged (error 321, naming the file),
// and nothing in the school's folder changes. The move to the next alumni year on the sample
// rewrites the sample's own ID file and makes no ID file of the school's; neither it nor a backup
// takes a damaged file of the year, on the sample or in the school's own layout. The alumni screens
// started from the main menu on the sample: a run over every record or a wipe of a log opens
// with the focus off its button and asks once more, naming what goes, No the default; typed
// values refused; the editor's Find, the merge's end and the backup's folder. The move to the
// next alumni year and the roll-over, in the school's own layout (QEP.DAT in the start folder,
// data, bills and alumni in folders of their own).
#include "alumni/alumni_backup_screen.h"
#include "alumni/alumni_editor.h"
#include "alumni/alumni_list_screens.h"
#include "alumni/alumni_restore_screen.h"
#include "alumni/alumni_year_screens.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumnus_record.h"
#include "alumni/data/name_search.h"
#include "alumni/data/gift_logs.h"
#include "shell/destination_picker.h"
#include "sample_menu_start.h"
#include "alumni/data/alumni_append.h"
#include "alumni/data/alumni_backup.h"
#include "alumni/data/alumni_year.h"
#include "alumni/data/alumni_merge.h"
#include "alumni/data/alumni_pack_sort.h"
#include "alumni/data/alumni_restore.h"
#include "alumni/data/alumni_store.h"
#include "base/file_names.h"
#include "app/register_all.h"
#include "base/qep_error.h"
#include "launcher/launcher.h"
#include "sample_school_copy.h"
#include "school_layout.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/menu_fixture.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include "utilities/data/next_year.h"
#include "utilities/next_year_screen.h"
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace qm;
using namespace qm::test;

namespace {
const QString kAlumni = QStringLiteral("demodata/ALUMNI.L26");

QByteArray damaged(const QString& how, const QByteArray& good) {
    if (how == u"cut")
        return good.left(1000);
    if (how == u"random bytes") {
        QRandomGenerator random(58);
        QByteArray out(50 * 1024, '\0');
        for (char& c : out)
            c = char(random.bounded(256));
        return out;
    }
    if (how == u"zero bytes")
        return QByteArray(good.size(), '\0');
    if (how == u"shifted by two bytes")
        return good.mid(2) + good.left(2);
    return good; // oversized: made longer where it lies
}

// Every file of the folder with its length, its inode and the time it was last written: a
// file replaced, rewritten or added shows.
QMap<QString, QString> contents(const QString& folder) {
    QMap<QString, QString> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        out.insert(QDir(folder).relativeFilePath(path), QStringLiteral("%1 %2 %3.%4")
                                                            .arg(st.st_size)
                                                            .arg(st.st_ino)
                                                            .arg(st.st_mtim.tv_sec)
                                                            .arg(st.st_mtim.tv_nsec));
    }
    return out;
}

// The sample school as generated, copied once into a folder of this program's own; each case
// takes a copy of that copy (the shared helper's copy costs seconds a case under the sanitizers).
void copySample(const QString& to) {
    static QTemporaryDir school;
    static const bool copied = [] {
        copySampleSchool(school.path());
        return true;
    }();
    Q_UNUSED(copied);
    QDirIterator it(school.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile from(it.next());
        const QString target = QDir(to).filePath(QDir(school.path()).relativeFilePath(from.fileName()));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        if (!from.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(from.readAll()) != from.size())
            qFatal("cannot copy the sample school to %s", qPrintable(target));
    }
}

// With QM_SHOTS_DIR set (a run under a real display), the screen as it stands, to look at.
void shoot(QWidget* w, const QString& name) {
    if (qEnvironmentVariableIsSet("QM_SHOTS_DIR"))
        w->window()->grab().save(qEnvironmentVariable("QM_SHOTS_DIR") + u'/' + name + QStringLiteral(".png"));
}

// The question a run asked last, and whether any was asked.
QString lastQuestion(const ScriptedPrompts& p) { return p.log.isEmpty() ? QString() : p.log.last().text; }

AlumnusRecord alumnus(int n) {
    RecordFile f(resolveFileName(AlumnusRecord::fileName(qep().AlumniPath, qep().AlumniYearCode.str())), AlumnusRecord::kLength,
                 RecordFile::Mode::ReadOnly);
    return AlumnusRecord(f.read(n));
}

// Records whose status differs between two copies of the alumni file.
int statusesChanged(const QByteArray& before, const QByteArray& after) {
    int n = 0;
    for (qsizetype at = 0; at + AlumnusRecord::kLength <= std::min(before.size(), after.size()); at += AlumnusRecord::kLength)
        n += AlumnusRecord(before.mid(at, AlumnusRecord::kLength)).text(AlumnusRecord::Status)
                     != AlumnusRecord(after.mid(at, AlumnusRecord::kLength)).text(AlumnusRecord::Status)
                 ? 1
                 : 0;
    return n;
}

// A run that destroys or replaces data, on its screen as the menu opens it: the button that
// starts it, the one the focus may rest on, and what is chosen on the screen before the run.
struct DestructiveRun {
    QPushButton* run = nullptr;
    QWidget* focusedAfterChoice = nullptr; // null: any widget but the run's button
    std::function<void()> choose;
};

DestructiveRun destructiveRunOn(QWidget* screen, const QString& code) {
    if (auto* w = qobject_cast<FRMALUTS*>(screen))
        return {w->sscsave, w->sscquit, {}};
    if (auto* w = qobject_cast<FRMLUPS*>(screen))
        return {w->cmdmmst, w->CMDMMTER, {}};
    if (auto* w = qobject_cast<FRMLURS*>(screen))
        return {w->cmdprint, w->TXTold, [w] {
                    w->Option2->click();
                    w->TXTold->setText(QStringLiteral("?"));
                }};
    if (auto* w = qobject_cast<FRMALEA*>(screen))
        return {w->SSCCONT, nullptr, [w] { w->OPTNEW->click(); }};
    qFatal("no destructive run on %s", qPrintable(code));
}

void place(const Sandbox& sb, const QString& name, const QString& how, const QByteArray& good) {
    sb.writeBytes(name, damaged(how, good));
    if (how == u"oversized") {
        QFile f(sb.path(name));
        QVERIFY(f.resize(qint64(300) * 1024 * 1024)); // no disk: the file is sparse
    }
}
} // namespace

class TestAlumniSample : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() { closeAllScreens(); }

    // "MY - Move Year" with the program on the sample school (as "Use Sample Data" starts it).
    void moveYearOnTheSample() {
        Sandbox sb;
        copySample(sb.path());
        auto* demo = qobject_cast<FrmDemo*>(ScreenRegistry::show(QStringLiteral("FrmDemo")));
        QVERIFY(demo && demo->useSampleData());
        const QString idFile = qep().IdFileName;
        QVERIFY(idFile.endsWith(QStringLiteral("QEPDEMO.DAT")));
        const QByteArray rootIdFile = sb.readBytes(QStringLiteral("QEPDEMO.DAT"));
        qep().OptionCode = QStringLiteral("LUMY");
        auto* w = qobject_cast<FRMALUTS*>(ScreenRegistry::show(QStringLiteral("FRMALUTS")));
        QVERIFY(w);
        sb.prompts.answer(int(MsgYes));
        w->sscsave->click();
        QCOMPARE(w->lbldone->text(), QStringLiteral("Your Alumni year has been moved."));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("QEP.DAT"))));
        QCOMPARE(qep().IdFileName, idFile);
        QCOMPARE(readIdFile(idFile).items[9], QStringLiteral("27"));
        QCOMPARE(qep().AlumniYearCode.str(), QStringLiteral("27"));
        QVERIFY(QFile::exists(sb.path(QStringLiteral("demodata/ALUMNI.L27"))));
        QCOMPARE(sb.readBytes(QStringLiteral("QEPDEMO.DAT")), rootIdFile);
    }

    // A damaged file of the year is named before the move's question, with the step of the run
    // that uses it: the alumni file is opened at step 2, the notes are copied at step 8.
    void moveYearNamesADamagedFileAtItsStep_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("line");
        QTest::newRow("alumni") << "ALUMNI.L26" << "in line  2";
        QTest::newRow("notes") << "ALUMNOTE.L26" << "in line  8";
    }
    void moveYearNamesADamagedFileAtItsStep() {
        QFETCH(QString, file);
        QFETCH(QString, line);
        Sandbox sb;
        copySample(sb.path());
        auto* demo = qobject_cast<FrmDemo*>(ScreenRegistry::show(QStringLiteral("FrmDemo")));
        QVERIFY(demo && demo->useSampleData());
        place(sb, QStringLiteral("demodata/") + file, QStringLiteral("cut"), sb.readBytes(QStringLiteral("demodata/") + file));
        qep().OptionCode = QStringLiteral("LUMY");
        auto* w = qobject_cast<FRMALUTS*>(ScreenRegistry::show(QStringLiteral("FRMALUTS")));
        QVERIFY(w);
        sb.prompts.log.clear();
        w->sscsave->click();
        const QString said = sb.prompts.texts().value(0);
        QVERIFY2(said.contains(file) && said.endsWith(line), qPrintable(said));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("demodata/ALUMNI.L27"))));
    }

    // "MY - Move Year" as a school runs it: QEP.DAT in the start folder and the alumni files in
    // a folder of their own, beside the data folder or away from the start folder. QEP.DAT
    // names the new year with the new files, and the next start finds nothing left over.
    void moveYearInTheSchoolsLayout_data() {
        QTest::addColumn<bool>("alumniAway");
        QTest::newRow("alumni in a sub-folder") << false;
        QTest::newRow("alumni away from the start folder") << true;
    }
    void moveYearInTheSchoolsLayout() {
        QFETCH(bool, alumniAway);
        Sandbox sb;
        QTemporaryDir away;
        const QString alumniFolder = alumniAway ? away.filePath(QStringLiteral("alumni")) : QStringLiteral("alumni");
        auto* w = qobject_cast<FRMALUTS*>(startFromSchoolMenu(sb.path(), QStringLiteral("LUMY"), alumniFolder));
        QVERIFY2(w, qPrintable(sb.prompts.texts().join(u'\n')));
        const QString alumni = alumniAway ? alumniFolder : sb.path(alumniFolder);
        QCOMPARE(QDir(resolveFileName(qep().AlumniPath)).absolutePath(), alumni);
        sb.prompts.log.clear();
        sb.prompts.answer(int(MsgYes));
        w->sscsave->click();
        QApplication::processEvents();
        QVERIFY2(sb.prompts.log.size() == 1, qPrintable(sb.prompts.texts().join(u'\n'))); // the question only
        QCOMPARE(w->lbldone->text(), QStringLiteral("Your Alumni year has been moved."));
        QCOMPARE(readIdFile(sb.path(QStringLiteral("QEP.DAT"))).items[9], QStringLiteral("27"));
        QCOMPARE(qep().AlumniYearCode.str(), QStringLiteral("27"));
        QVERIFY(QFile::exists(alumni + QStringLiteral("/ALUMNI.L27")));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("data/ALUMNI.L27"))));
        for (const QString& folder : {sb.path(), alumni, sb.path(QStringLiteral("data"))})
            QCOMPARE(QDir(folder + QStringLiteral("/.qmsaves")).entryList({QStringLiteral("*.set"), QStringLiteral("*.aside")}, QDir::Files),
                     QStringList());
    }

    // The move cut short in the school's layout once its record was whole: the next start
    // finishes it, and the program runs on the year QEP.DAT now names, not the one it read.
    void moveYearCutShortIsFinishedAtTheNextStart() {
        Sandbox sb;
        QTemporaryDir attempts;
        QString killed;
        for (int step = 1; step < 40 && killed.isEmpty(); ++step) {
            const QString school = attempts.filePath(QString::number(step));
            copySchoolLayout(school);
            QProcess move;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QM_KILL_AT_STEP"), QString::number(step));
            move.setProcessEnvironment(env);
            move.start(QStringLiteral(ALUMNI_MACHINE), {QStringLiteral("moveyear-school"), school});
            QVERIFY(move.waitForFinished(120000));
            QVERIFY2(move.exitStatus() == QProcess::CrashExit, "the move ended before its record was whole");
            // Killed once its record was whole (it ends with its check sum), before any of its
            // files was put in place.
            const QDir saves(school + QStringLiteral("/alumni/.qmsaves"));
            const QStringList records = saves.entryList({QStringLiteral("*.set")}, QDir::Files);
            QFile record(records.isEmpty() ? QString() : saves.filePath(records[0]));
            if (record.open(QIODevice::ReadOnly) && record.readAll().contains("\ncommit\t")
                && readIdFile(school + QStringLiteral("/QEP.DAT")).items[9] == u"26" && !QFile::exists(school + QStringLiteral("/alumni/ALUMNI.L27")))
                killed = school;
        }
        QVERIFY(!killed.isEmpty());
        for (const QString& name : QDir(killed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QVERIFY(QDir().rename(QDir(killed).filePath(name), sb.path(name)));

        QCOMPARE(readStartUpIdFile(), 0);
        QCOMPARE(qep().IdItems[9], QStringLiteral("26"));
        setFoldersFromItems();
        checkFoldersAtStart();
        QVERIFY2(sb.prompts.texts().join(u'\n').contains(QStringLiteral("QEP.DAT")), qPrintable(sb.prompts.texts().join(u'\n')));
        QCOMPARE(readIdFile(sb.path(QStringLiteral("QEP.DAT"))).items[9], QStringLiteral("27"));
        QVERIFY(QFile::exists(sb.path(QStringLiteral("alumni/ALUMNI.L27"))));
        QCOMPARE(qep().IdItems[9], QStringLiteral("27"));
        QCOMPARE(qep().AlumniYearCode.str(), QStringLiteral("27"));
    }

    // "NY - Next Year" as a school runs it: the graduates go into the alumni file of the alumni
    // folder in the same save as the data folder's new year.
    void rollOverInTheSchoolsLayout() {
        Sandbox sb;
        auto* w = qobject_cast<FRMUTNY*>(startFromSchoolMenu(sb.path(), QStringLiteral("UTNY")));
        QVERIFY2(w, qPrintable(sb.prompts.texts().join(u'\n')));
        const QString alumni = sb.path(QStringLiteral("alumni/ALUMNI.L26"));
        const qint64 before = QFileInfo(alumni).size();
        w->CHKALUM->click();
        QVERIFY(w->CHKALUM->isChecked());
        if (w->PicDESAp->isVisible())
            w->OPTDESAP[0]->click();
        sb.prompts.log.clear();
        sb.prompts.answer(int(MsgYes));
        w->sscsave->click();
        QApplication::processEvents();
        QVERIFY2(sb.prompts.texts().filter(QStringLiteral("rror")).isEmpty(), qPrintable(sb.prompts.texts().join(u'\n')));
        QCOMPARE(w->Gauge1->value(), 7);
        QVERIFY(QFileInfo(alumni).size() > before);
        QVERIFY(QFileInfo(sb.path(QStringLiteral("data/STUDENT.L27"))).size() > 0);
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("data/ALUMNI.L26"))));
    }

    // Each run over every record (or the wipe of a log) on the sample: the focus is never on
    // its button, the first press asks once more naming what goes, and No (the default) leaves
    // every file as it was; Yes runs it.
    void destructiveRunsAskFirst_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("question"); // a pattern; (\\d+) is the number the run would change
        QTest::newRow("MY - Move Year") << "LUMY"
                                        << "^Move the 640 alumni of '26 to the alumni year '27\\?  This year's payments are archived and every pledge is removed\\.  This cannot be undone\\.$";
        QTest::newRow("FC - Fix Caps") << "LUFC" << "^Turn all 640 alumni records of '26 into capitals\\?  This cannot be undone\\.$";
        QTest::newRow("PS - Pack and Sort") << "LUPS" << "^Pack and sort the 640 records of ALUMNI\\.L26\\?  Records without a code are dropped";
        QTest::newRow("RS - Reset Status") << "LURS" << "^The status of (\\d+) alumni from 1 to 640 will be cleared \\(the deceased mark D stays\\)\\.  Reset them\\?";
        QTest::newRow("EP - Create New Log") << "ALEP" << "^The payments log holds (\\d+) entries\\.  Start an empty log\\?  Print it first with PD\\.$";
        QTest::newRow("EL - Create New Log") << "ALEL" << "^The pledges log holds (\\d+) entries\\.  Start an empty log\\?  Print it first with PD\\.$";
    }
    void destructiveRunsAskFirst() {
        QFETCH(QString, code);
        QFETCH(QString, question);
        Sandbox sb;
        QWidget* screen = startFromSampleMenu(sb.path(), code);
        QVERIFY2(screen, qPrintable(sb.prompts.texts().join(u'\n')));
        QCOMPARE(qep().AlumniPath, QStringLiteral("demodata\\"));
        QApplication::setActiveWindow(screen);
        const DestructiveRun r = destructiveRunOn(screen, code);
        if (r.choose)
            r.choose();
        QApplication::processEvents();
        QVERIFY(screen->focusWidget() != r.run);
        if (r.focusedAfterChoice)
            QCOMPARE(screen->focusWidget(), r.focusedAfterChoice);
        shoot(screen, code);

        const QString log = code.startsWith(u"AL") ? GiftLog::fileName(code == u"ALEP" ? GiftLog::Payments : GiftLog::Pledges,
                                                                     qep().AlumniPath, QStringLiteral("26"))
                                                  : QString();
        const int entries = log.isEmpty() ? 0 : int(GiftLog::read(log).size());
        const QMap<QString, QString> before = contents(sb.path());
        const QByteArray alumniBefore = sb.readBytes(kAlumni);
        sb.prompts.log.clear();
        r.run->click(); // nothing answered: the default
        QApplication::processEvents();
        const QRegularExpressionMatch asked = QRegularExpression(question).match(lastQuestion(sb.prompts));
        QVERIFY2(asked.hasMatch(), qPrintable(sb.prompts.texts().join(u'\n')));
        QCOMPARE(sb.prompts.log.size(), 1);
        QCOMPARE(contents(sb.path()), before);
        QVERIFY(r.run->isEnabled());

        // Yes runs it (the pack's later questions take their defaults: ALUMNI.OLD kept is No).
        if (r.choose)
            r.choose();
        sb.prompts.answer(int(MsgYes));
        sb.prompts.answer(int(MsgYes));
        r.run->click();
        QApplication::processEvents();
        QVERIFY(contents(sb.path()) != before);
        if (code == u"LURS") {
            QCOMPARE(statusesChanged(alumniBefore, sb.readBytes(kAlumni)), asked.captured(1).toInt());
            QVERIFY(asked.captured(1).toInt() > 0);
        } else if (!log.isEmpty()) {
            QVERIFY(entries > 0);
            QCOMPARE(asked.captured(1).toInt(), entries);
            QVERIFY(GiftLog::read(log).isEmpty());
        }
    }

    // The editor's Sex box on the sample: M or F in either case as typed, every other letter
    // refused as it is typed; what the box holds is what Save writes.
    void sexTypedIsMOrF_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved"); // empty: refused, the file keeps "M"
        QTest::newRow("Q") << "Q" << "";
        QTest::newRow("q") << "q" << "";
        QTest::newRow("1") << "1" << "";
        QTest::newRow("F") << "F" << "F";
        QTest::newRow("f") << "f" << "F";
    }
    void sexTypedIsMOrF() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        Sandbox sb;
        auto* w = qobject_cast<FRMALEA*>(startFromSampleMenu(sb.path(), QStringLiteral("ALEA")));
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        int n = 1;
        while (alumnus(n).text(AlumnusRecord::Sex) != u"M")
            ++n;
        w->txtstnu->setFocus();
        w->txtstnu->setText(QString::number(n));
        emit w->txtstnu->textEdited(w->txtstnu->text());
        QTest::keyClick(w->txtstnu, Qt::Key_Return);
        QVERIFY(w->showingRecord());
        QLineEdit* sex = w->txtbk[AlumnusRecord::Sex];
        QCOMPARE(sex->text(), QStringLiteral("M"));
        sex->setFocus();
        sex->selectAll();
        QTest::keyClicks(sex, typed);
        w->txtbk[AlumnusRecord::Name]->setFocus();
        QApplication::processEvents();
        QCOMPARE(sex->text(), saved.isEmpty() ? QStringLiteral("M") : saved);
        w->sscsave->click();
        QCOMPARE(alumnus(n).text(AlumnusRecord::Sex), saved.isEmpty() ? QStringLiteral("M") : saved);
    }

    // Find says in the name list what it found; after Quit of the record the name still chosen
    // there is edited at once.
    void findSaysWhatItFound() {
        Sandbox sb;
        auto* w = qobject_cast<FRMALEA*>(startFromSampleMenu(sb.path(), QStringLiteral("ALEA")));
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        const QVector<AlphaEntry> list = AlphaList::read(AlphaList::fileName(qep().AlumniPath, qep().AlumniYearCode.str()));
        const QString last = list.at(list.size() / 2).key().section(u' ', 0, 0);
        w->txbalum->setFocus();
        w->txbalum->setText(last);
        QTest::keyClick(w->txbalum, Qt::Key_Return);
        const int found = w->Cmbs->count();
        QVERIFY(found > 0);
        QCOMPARE(w->Cmbs->placeholderText(), found == 1 ? QStringLiteral("1 alumnus found: choose it here")
                                                        : QStringLiteral("%1 alumni found: choose one here").arg(found));
        QVERIFY(sb.prompts.log.isEmpty());
        shoot(w, QStringLiteral("ALEA-find"));
        w->Cmbs->setCurrentIndex(found - 1);
        emit w->Cmbs->activated(found - 1);
        const QString chosen = w->lblstn->text();
        QVERIFY(w->SSCsn->isEnabled());
        w->SSCsn->click();
        QVERIFY(w->showingRecord());
        w->sscquit->click();
        QVERIFY(!w->showingRecord());
        QCOMPARE(w->Cmbs->currentText(), w->Cmbs->itemText(found - 1));
        QVERIFY(w->SSCsn->isEnabled());
        shoot(w, QStringLiteral("ALEA-after-quit"));
        w->SSCsn->click();
        QVERIFY(w->showingRecord());
        QCOMPARE(w->lblstn->text(), chosen);
        w->sscquit->click();

        // Nothing in the list: said, and the whole-file search declined.
        w->txbalum->setFocus();
        w->txbalum->setText(QStringLiteral("QQZZXQ"));
        sb.prompts.answer(int(MsgNo));
        QTest::keyClick(w->txbalum, Qt::Key_Return);
        QCOMPARE(sb.prompts.texts(), QStringList{name_search::kTotalSearchQuestion});
        QCOMPARE(w->Cmbs->count(), 0);
        QCOMPARE(w->Cmbs->placeholderText(), QStringLiteral("No alumnus found"));
        shoot(w, QStringLiteral("ALEA-none-found"));
    }

    // A backup made with the backup screen's folder as offered is found by the restore screen
    // as it offers its folder.
    void backupAndRestoreOfferOneFolder() {
        Sandbox sb;
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(sb.path(QStringLiteral("home"))));
        auto* bk = qobject_cast<FRMLUBK*>(startFromSampleMenu(sb.path(), QStringLiteral("LUBK")));
        QVERIFY(bk);
        const QString offered = bk->picker->txtpath->text();
        shoot(bk, QStringLiteral("LUBK"));
        bk->SSCSave->click();
        QVERIFY(bk->lbldone->isVisibleTo(bk));
        closeAllScreens();
        auto* rb = qobject_cast<FRMLURB*>(startFromSampleMenu(sb.path(), QStringLiteral("LURB")));
        QVERIFY(rb);
        QCOMPARE(rb->picker->txtpath->text(), offered);
        shoot(rb, QStringLiteral("LURB"));
        rb->Option1[0]->click();
        sb.prompts.answer(int(MsgYes)); // ALUMNI.L26 is replaced
        rb->cmdmmst->click();
        rb->SSCommand1->click();
        qputenv("HOME", home);
        QCOMPARE(lastQuestion(sb.prompts), QStringLiteral("Operation completed"));
        QVERIFY(QFile::exists(sb.path(QStringLiteral("home/QEP/BAK/ALUMNI.BAK"))));
    }

    // The sample's import merged pair by pair to the end: then no choice stays live, the
    // comparison says the merge is saved and the focus is on Quit.
    void mergeEndsWithQuit() {
        Sandbox sb;
        auto* w = qobject_cast<FRMLURB*>(startFromSampleMenu(sb.path(), QStringLiteral("LURB")));
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        w->Option1[1]->click();
        w->cmdmmst->click();
        int pairs = 0;
        while (w->merge() && w->merge()->state() == AlumniMerge::State::Waiting && pairs < 2000) {
            QVERIFY(w->CmdKeep[1]->isEnabled());
            w->CmdKeep[1]->click();
            ++pairs;
        }
        QVERIFY(pairs > 0);
        QVERIFY(!w->CmdKeep[0]->isEnabled());
        QVERIFY(!w->CmdKeep[1]->isEnabled());
        QCOMPARE(w->TXTMERGE->toPlainText(), QStringLiteral("The merge is finished and saved.  Press Quit to leave."));
        QCOMPARE(w->focusWidget(), w->CMDMMTER);
        shoot(w, QStringLiteral("LURB-merge-end"));
        QCOMPARE(lastQuestion(sb.prompts), QStringLiteral("Should I kill the imported copy"));
    }

    // Pack and sort's last word is good news with the old file's name quoted once.
    void packSortSaysWhereTheOldFileIs() {
        struct IconPrompts : ScriptedPrompts {
            QList<MsgIcon> icons;
            int message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton) override {
                icons << icon;
                return ScriptedPrompts::message(text, buttons, icon, title, defaultButton);
            }
        };
        Sandbox sb;
        auto* w = qobject_cast<FRMLUPS*>(startFromSampleMenu(sb.path(), QStringLiteral("LUPS")));
        QVERIFY(w);
        IconPrompts p;
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("demodata/ALUMNI.OLD"))));
        p.answer(int(MsgYes));
        w->cmdmmst->click();
        QVERIFY(w->lbldone->isVisibleTo(w));
        QCOMPARE(p.log.size(), 2);
        const QString done = lastQuestion(p);
        QVERIFY2(done.startsWith(QStringLiteral("Pack & Sort has completed its work.  Your original file has been saved as 'ALUMNI.OLD'.  "
                                                "If you do not have a recent backup, please back up 'ALUMNI.OLD' to")),
                 qPrintable(done));
        QCOMPARE(p.icons.last(), MsgIcon::Information);
    }

    void namedAsDamaged_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("run");
        for (const char* how : {"cut", "random bytes", "zero bytes", "shifted by two bytes", "oversized"})
            for (const char* run : {"restore", "import", "volume restore", "merge", "append", "pack and sort", "roll-over", "editor"})
                QTest::addRow("%s, %s", how, run) << QString::fromLatin1(how) << QString::fromLatin1(run);
    }
    void namedAsDamaged() {
        QFETCH(QString, how);
        QFETCH(QString, run);
        Sandbox sb;
        copySample(sb.path());
        ProgramState& s = qep();
        s.IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        QCOMPARE(s.AlumniPath, QStringLiteral("demodata\\"));
        const QString year = s.AlumniYearCode.str();
        QCOMPARE(year, QStringLiteral("26"));
        const QByteArray good = sb.readBytes(kAlumni);
        QCOMPARE(good.size(), 640 * 256);

        QString named; // the file the error must name
        std::function<void()> runIt;
        if (run == u"restore" || run == u"import") {
            place(sb, QStringLiteral("bak/ALUMNI.BAK"), how, good);
            sb.writeBytes(QStringLiteral("bak/ALUMNOTE.BAK"), sb.readBytes(QStringLiteral("demodata/ALUMNOTE.L26")));
            named = QStringLiteral("ALUMNI.BAK");
            runIt = [&] {
                AlumniRestore(s.AlumniPath, year, run == u"restore" ? AlumniRestore::Target::Restore : AlumniRestore::Target::Import)
                    .fromFolder(sb.path(QStringLiteral("bak")));
            };
        } else if (run == u"volume restore") {
            sb.writeBytes(QStringLiteral("vol/DISK_ID"), " 1 , 1 , 4 ,06/01/26\r\n"); // an older set's label
            place(sb, QStringLiteral("vol/ALUMNI.D1"), how, good);
            named = how == u"cut" || how == u"oversized" ? QStringLiteral("DISK_ID") : QStringLiteral("ALUMNI.D1");
            runIt = [&] {
                AlumniRestore r(s.AlumniPath, year, AlumniRestore::Target::Restore);
                r.beginSet();
                r.addDisk(AlumniRestore::readDisk(sb.path(QStringLiteral("vol"))));
                r.finishSet({});
            };
        } else if (run == u"merge") {
            place(sb, QStringLiteral("demodata/ALUMNI.IMP"), how, good);
            named = QStringLiteral("ALUMNI.IMP");
            runIt = [&] {
                AlumniMerge m(s.AlumniPath, year);
                m.begin(1, AlumnusRecord::kMaxRecords);
                while (m.advance() == AlumniMerge::State::Waiting)
                    m.decide(MergeChoice::Imported);
                m.save(true);
            };
        } else if (run == u"append") {
            place(sb, QStringLiteral("in/ALUMNI.L25"), how, good);
            named = QStringLiteral("ALUMNI.L25");
            runIt = [&] {
                const QString chosen = sb.path(QStringLiteral("in/ALUMNI.L25"));
                AlumniAppend::append(AlumnusRecord::fileName(s.AlumniPath, year), chosen, 1, AlumniAppend::countOf(chosen));
            };
        } else {
            place(sb, kAlumni, how, good);
            named = QStringLiteral("ALUMNI.L26");
            if (run == u"pack and sort") {
                runIt = [&] { AlumniPackSort(s.AlumniPath, year).run(); };
            } else if (run == u"editor") {
                runIt = [&] { AlumniFiles(s.AlumniPath, year).count(); };
            } else {
                runIt = [&] {
                    NextYearSetup setup;
                    setup.dataPath = s.DataPath;
                    setup.alumniPath = s.AlumniPath;
                    setup.oldYear = s.item(3);
                    setup.newYear = s.item(4);
                    setup.alumniYear = year;
                    setup.schoolCode = s.item(2);
                    setup.alumni = true;
                    const NextYearResult r = NextYearRun(setup, {}).run();
                    if (r.error)
                        throw *r.error;
                };
            }
        }
        const QMap<QString, QString> before = contents(sb.path());
        try {
            runIt();
            QFAIL("the damaged file was taken");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::InvalidFileFormat));
            QVERIFY2(e.description().contains(named), qPrintable(e.description()));
        }
        QCOMPARE(contents(sb.path()), before);
    }

    // The move to the next alumni year and both backups, on the sample as generated and in the
    // school's own layout, offered a damaged alumni or notes file of the year: the file is named
    // (error 321) before anything is written, so nothing damaged reaches the next year and the
    // last good backup stays the one a restore can bring back.
    void damagedYearNeitherMovedNorBackedUp_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("run");
        for (const char* layout : {"sample", "school's own"})
            for (const char* file : {"ALUMNI.L26", "ALUMNOTE.L26"})
                for (const char* how : {"cut", "random bytes", "zero bytes", "shifted by two bytes", "oversized"})
                    for (const char* run : {"move year", "backup to a folder", "backup to volumes"})
                        QTest::addRow("%s, %s %s, %s", layout, how, file, run)
                            << QString::fromLatin1(layout) << QString::fromLatin1(file) << QString::fromLatin1(how) << QString::fromLatin1(run);
    }
    void damagedYearNeitherMovedNorBackedUp() {
        QFETCH(QString, layout);
        QFETCH(QString, file);
        QFETCH(QString, how);
        QFETCH(QString, run);
        Sandbox sb;
        copySample(sb.path());
        ProgramState& s = qep();
        QString idFile;
        if (layout == u"sample") {
            s.IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
            idFile = sb.path(QStringLiteral("QEPDEMO.DAT"));
        } else {
            s.IdItems = moveSampleToSchoolsOwnLayout(sb.path());
            idFile = sb.path(QStringLiteral("QEP.DAT"));
        }
        setFoldersFromItems();
        checkFoldersAtStart(); // as start-up does: the folders a save may span are watched
        QCOMPARE(s.AlumniPath, layout == u"sample" ? QStringLiteral("demodata\\") : QStringLiteral("alumni\\"));
        const QString year = s.AlumniYearCode.str();
        const QString target = QString(s.AlumniPath).replace(u'\\', u'/') + file;
        QVERIFY(QFileInfo::exists(sb.path(target)));

        // The last good backup, made before the file was damaged.
        AlumniBackup backup(s.AlumniPath, year);
        AlumniBackup::Volumes volumes;
        QDir().mkpath(sb.path(QStringLiteral("vol")));
        volumes.place = [&](int) { return sb.path(QStringLiteral("vol")); };
        volumes.replaceSlice = [](const QString&) { return true; };
        if (run == u"backup to a folder")
            backup.toFolder(sb.path(QStringLiteral("bak")));
        else if (run == u"backup to volumes")
            QCOMPARE(backup.toVolumes(4, volumes), AlumniBackup::End::Done);
        place(sb, target, how, sb.readBytes(target));

        const QMap<QString, QString> before = contents(sb.path());
        try {
            if (run == u"move year") {
                IdItemArray next = s.IdItems;
                next[9] = AlumniYearMove::nextYear(year);
                AlumniYearMove(s.AlumniPath, year).run(idFile, idFileBytes(next));
            } else if (run == u"backup to a folder") {
                backup.toFolder(sb.path(QStringLiteral("bak")));
            } else {
                backup.toVolumes(4, volumes);
            }
            QFAIL("the damaged file was taken");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::InvalidFileFormat));
            QVERIFY2(e.description().contains(file), qPrintable(e.description()));
        }
        QCOMPARE(contents(sb.path()), before);
    }
};

QTEST_MAIN(TestAlumniSample)
#include "tst_alumni_sample.moc"
