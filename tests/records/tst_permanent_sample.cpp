// The permanent records on the sample school: its class-year files agree with one another, and the
// office's year from the main menu (both transfers with a difference answered, the explanatory
// text saved and duplicated, base data edited, both sorts, the individual record edited in two
// views) leaves files that the screens show again exactly as saved.
// With QM_SHOTS_DIR set, each screen is also saved there as a picture.
#include "app/register_all.h"
#include "base/file_names.h"
#include "base/line_draw.h"
#include "permanent_fixture.h"
#include "records/data/permanent_explanatory_text.h"
#include "records/data/permanent_grade_box.h"
#include "records/data/permanent_sorts.h"
#include "records/permanent_base_editor.h"
#include "records/permanent_explanatory_editor.h"
#include "records/permanent_record_editor.h"
#include "records/permanent_screen_support.h"
#include "records/permanent_sort_screen.h"
#include "records/permanent_transfer_base.h"
#include "records/permanent_transfer_grades.h"
#include "records/record_card_year_chooser.h"
#include "sample/sample.h"
#include "students/data/report_card_record.h"
#include "base/record_file.h"
#include "shell/dispatcher.h"
#include "shell/id_file.h"
#include "shell/menu_fixture.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace qm;
using namespace qm::test;

namespace {
using PR = PermanentRecord;

// Does nothing for a null widget or when QM_SHOTS_DIR is unset or empty, so a normal run writes no
// pictures. The folder is made on demand.
void sampleShot(QWidget* w, const QString& name) {
    const QString dir = QString::fromLocal8Bit(qgetenv("QM_SHOTS_DIR"));
    if (dir.isEmpty() || !w)
        return;
    QDir().mkpath(dir);
    // Pending layout and paint events run first, so the picture shows the state the test has just
    // set.
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The class-year folders of the sample's data folder, by key.
QStringList sampleKeys(const QString& data) {
    QStringList keys;
    // A folder counts when its name has three characters and it holds a PERMREC file ending in
    // that same name, such as S97/PERMREC.S97. Other folders under the data folder are passed
    // over.
    for (const QString& k : QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (k.size() == 3 && QFileInfo::exists(QDir(data).filePath(k + QStringLiteral("/PERMREC.") + k)))
            keys << k;
    return keys;
}

// Reads the whole record file from disk at each call, so a call before a screen's save and one
// after it can be compared. Records are numbered from 1 and the vector from 0: record 7 is element
// 6.
QVector<PermanentRecord> recordsOf(const QString& dataPath, const QString& key) {
    PermanentRecordFile f;
    f.open(dataPath, key, false, RecordFile::Mode::ReadOnly);
    QVector<PermanentRecord> out;
    for (int n = 1; n <= f.count(); ++n)
        out << f.read(n);
    return out;
}

// Gives the first key with this two-digit ending, or an empty string when none has it;
// theOfficesYear checks for the empty result before it uses the keys.
QString keyEnding(const QStringList& keys, const char* year) {
    for (const QString& k : keys)
        if (k.endsWith(QLatin1String(year)))
            return k;
    return QString();
}
} // namespace

// m_menu is set by theOfficesYear alone, and fromMenu and backAtTheMenu use it without a check, so
// the menu must be loaded before either is called. sampleFilesAgree works on the files and needs
// no menu.
class TestPermanentSample : public QObject {
    Q_OBJECT
    FRMQEP* m_menu = nullptr;

    // Opens a screen the way a user does and returns it, or null when no visible window of type T
    // came up. T has to be the screen class that belongs to the option number, since the search
    // goes by type.
    template <class T>
    T* fromMenu(int option) {
        // The dispatcher is handed nothing but the menu, so the tab and the option button have to
        // be set before it runs.
        m_menu->selectTab(5);
        m_menu->optqeprc[option]->setChecked(true);
        runOptionDispatcher(*m_menu);
        QApplication::processEvents();
        // The visibility test matters for a screen opened twice, as ET is below: a hidden earlier
        // window of the same type must not be taken for the new one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

    // Events are processed first so that the closing screen can finish and the menu come back. A
    // failed check returns from this helper alone: the failure is recorded, but the calling test
    // runs on.
    void backAtTheMenu() {
        QApplication::processEvents();
        QVERIFY(m_menu->isVisible());
    }

private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
    }
    // Qt Test runs this after each test function, also after a failed one, so a screen left open
    // by an early return does not reach the next test.
    void cleanup() { closeAllScreens(); }

    // Every class year: records in name order whose Codes name individual records of their own
    // student, in line order, with a box for every year before this one; and an explanatory text.
    void sampleFilesAgree() {
        Sandbox sb;
        sample::generateSampleSchool(sb.path());
        const QString data = sb.path(QStringLiteral("demodata"));
        // The record functions take the data path with its closing slash and put the file's place
        // behind it; sampleKeys gets the folder without one.
        const QString dataPath = data + QLatin1Char('/');
        const QStringList keys = sampleKeys(data);
        QCOMPARE(keys.size(), 4);
        int boxes = 0;
        for (const QString& key : keys) {
            const QVector<PermanentRecord> records = recordsOf(dataPath, key);
            // The lower limit also keeps the loops below from passing on an empty file, where they
            // would check nothing.
            QVERIFY2(records.size() > 40, qPrintable(key));
            QVector<QByteArray> names;
            for (const PermanentRecord& r : records)
                names << r.raw().mid(PR::offset(PR::Name), 30);
            // nameSortOrder gives record numbers from 1 in sorted order and leaves out records
            // without a usable name. Equality with 1, 2, 3 and so on therefore proves two things:
            // the file is in order already, and no record would be dropped.
            QVector<int> inOrder(records.size());
            std::iota(inOrder.begin(), inOrder.end(), 1);
            QCOMPARE(nameSortOrder(names), inOrder);
            for (const PermanentRecord& r : records) {
                QVERIFY(PermanentRecordCode::isUsable(r.code()));
                // A code carries its class year in front: S97T1 stands for the file T1.S97 in
                // folder S97. The key taken from the code must be the folder the record was found
                // in.
                QCOMPARE(PermanentRecordCode::key(r.code()), key);
                const IndividualRecordFile f = IndividualRecordFile::read(PermanentRecordCode::storedPath(dataPath, r.code()));
                // Both sides are the full 30 bytes, padding included, so a name that differs in
                // its blanks alone would fail too.
                QCOMPARE(f.identityName(), r.raw().mid(PR::offset(PR::Name), 30));
                // sortLines works in place, so a copy is sorted and compared with the original.
                // Equal lines mean the stored file was already in line order.
                IndividualRecordFile sorted = f;
                sorted.sortLines();
                QCOMPARE(sorted.lines(), f.lines());
                // A box is counted when its first row has the opening byte and its second row
                // holds the student's name, 30 bytes from the third byte on. A box without this
                // student's name adds nothing.
                for (int y = 1; y <= 4; ++y)
                    if (f.boxTextAt(y, 1).startsWith('\xD6') && f.boxTextAt(y, 2).mid(2, 30) == f.identityName())
                        ++boxes;
            }
            const QStringList text = ExplanatoryTextFile::read(ExplanatoryTextFile::storedName(dataPath, key));
            QVERIFY(ExplanatoryTextFile::isText(text[0]));
        }
        // With one, two and three boxes a student, classes of 50 would give 50 x (1 + 2 + 3) =
        // 300, so the limit asks for somewhat more than that. Freshmen have no earlier year to
        // add.
        QVERIFY(boxes > 300); // sophomores one, juniors two, seniors three
    }

    // The steps share one sandbox and build on each other: TB adds the freshmen that SD later
    // sorts, TG uses the range worked out for TB, and ED compares its grades with the file its own
    // activities edit left. Moving a step changes what the later ones find.
    void theOfficesYear() {
        Sandbox sb;
        sample::generateSampleSchool(sb.path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        m_menu = loadMenu();
        QVERIFY(m_menu);
        QCOMPARE(qep().CurrentYearCode.str(), QStringLiteral("26"));
        const QString dataPath = sb.path(QStringLiteral("demodata")) + QLatin1Char('/');
        const QStringList keys = sampleKeys(sb.path(QStringLiteral("demodata")));
        // In year 26 the juniors' key ends in 28, the sophomores' in 29 and the freshmen's in 30;
        // the choosers below take the same years in full, 2028 to 2030.
        const QString juniors = keyEnding(keys, "28"), sophomores = keyEnding(keys, "29"), freshmen = keyEnding(keys, "30");
        QVERIFY(!juniors.isEmpty() && !sophomores.isEmpty() && !freshmen.isEmpty());
        m_menu->selectTab(5);
        sampleShot(m_menu, QStringLiteral("00_menu_tab"));

        // TB over the students before the faculty's three records (the late enrolments after them
        // left out): the three freshmen of this autumn get their records; the moved
        // junior's address and the sophomore's city and telephone are asked about. The first
        // answer keeps the record's values, the second takes the student data's.
        const int freshmenBefore = recordsOf(dataPath, freshmen).size();
        // Elements 6 and 11 are records 7 and 12. They are copied before the transfer, as the
        // checks afterwards need the old bytes.
        const PermanentRecord movedBefore = recordsOf(dataPath, juniors)[6];
        const PermanentRecord cityBefore = recordsOf(dataPath, sophomores)[11];
        auto* tb = fromMenu<FRMRCTB>(0);
        QVERIFY(tb);
        int students = 0;
        {
            // The roster object lives in this block alone, so it is gone before the transfer
            // starts its work on the data.
            RecordFile roster(dataPath + QStringLiteral("STUDENT.L26"), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
            // Counts the records in front of the first one in use that has grade value 0. Free
            // records are passed and counted, since the result is a record number: if record 501
            // is the first such one, students ends at 500.
            while (students < roster.count()) {
                const ReportCardRecord rc(roster.read(students + 1));
                if (!rc.isFree() && rc.gradeValue() == 0)
                    break;
                ++students;
            }
        }
        // The end number the screen proposes must lie beyond the counted range, otherwise typing
        // the smaller number would not shorten anything. A box without a number converts to 0 and
        // fails here.
        QVERIFY(students > 400 && students < tb->txtendnu->text().toInt());
        tb->txtendnu->setText(QString::number(students));
        sampleShot(tb, QStringLiteral("01_tb"));
        QString kept;
        {
            // The save click below does not return until the transfer is over, so the answers must
            // be set up before it. The callback gets the number of the question, from 1, and has
            // to click Continue each time, or the transfer would go on waiting.
            WaitAnswers<FRMRCTB> answers(tb, [tb, &kept](int k) {
                if (k == 1) {
                    sampleShot(tb, QStringLiteral("02_tb_differences"));
                    // Notes whose question came first. The test does not assume an order between
                    // the two students; the checks below work out from this name which record had
                    // to stay as it was.
                    kept = tb->optsdf[11]->text();
                    tb->optprc->click();
                }
                tb->CMDCont->click();
            });
            tb->sscsave->click();
            // Two questions prove that the students who agree with their records were passed
            // without asking.
            QCOMPARE(answers.seen(), 2);
        }
        QVERIFY(tb->lbldone->isVisible());
        QCOMPARE(tb->summary().created, 3);
        QVERIFY(sb.prompts.log.isEmpty());
        sampleShot(tb, QStringLiteral("03_tb_done"));
        QCOMPARE(recordsOf(dataPath, freshmen).size(), freshmenBefore + 3);
        const PermanentRecord movedAfter = recordsOf(dataPath, juniors)[6];
        const PermanentRecord cityAfter = recordsOf(dataPath, sophomores)[11];
        // The first answer kept the record. If that was the junior, his record must be unchanged
        // and the sophomore's changed; otherwise it is the other way round. Comparing the two
        // truth values checks both directions at once.
        const bool juniorFirst = kept.trimmed() == movedBefore.name().trimmed();
        QVERIFY(juniorFirst || kept.trimmed() == cityBefore.name().trimmed());
        QCOMPARE(movedAfter.raw() == movedBefore.raw(), juniorFirst);
        QCOMPARE(cityAfter.raw() == cityBefore.raw(), !juniorFirst);
        // The whole records were compared above; these two lines tie the change to the expected
        // field, the address for the junior and the city for the sophomore.
        QCOMPARE(movedAfter.text(PR::Address) == movedBefore.text(PR::Address), juniorFirst);
        QCOMPARE(cityAfter.text(PR::City) == cityBefore.text(PR::City), !juniorFirst);
        tb->sscquit->click();
        backAtTheMenu();

        // TG over the same range: the junior whose blank box was stamped where this year goes is
        // asked about once per line that differs; Continue writes this year's box.
        const PermanentRecord stamped = recordsOf(dataPath, juniors)[3];
        const QString stampedPath = PermanentRecordCode::storedPath(dataPath, stamped.code());
        auto* tg = fromMenu<FRMRCTG>(3);
        QVERIFY(tg);
        tg->txtendnu->setText(QString::number(students));
        sampleShot(tg, QStringLiteral("04_tg"));
        {
            WaitAnswers<FRMRCTG> answers(tg, [tg](int k) {
                if (k == 1)
                    sampleShot(tg, QStringLiteral("05_tg_differences"));
                tg->CMDCont->click();
            });
            tg->sscsave->click();
            // The number of questions depends on how many lines of the box differ, so at least one
            // is all that is asked for.
            QVERIFY(answers.seen() >= 1);
        }
        QVERIFY(tg->lbldone->isVisible());
        QVERIFY(sb.prompts.log.isEmpty());
        sampleShot(tg, QStringLiteral("06_tg_done"));
        const IndividualRecordFile junior = IndividualRecordFile::read(stampedPath);
        // Box 3 is the junior year. Its second row must now carry the name and its third the
        // school year, which is compared after the stored line-draw bytes are turned into Unicode
        // characters.
        QCOMPARE(junior.boxTextAt(3, 2).mid(2, 30), stamped.raw().mid(PR::offset(PR::Name), 30));
        QVERIFY(fromLineDrawBytes(junior.boxTextAt(3, 3)).startsWith(QStringLiteral("║  '26-'27")));
        tg->sscquit->click();
        backAtTheMenu();

        // ET: a line added to the juniors' text, saved, then duplicated to the sophomores.
        auto* et = fromMenu<FRMRCET>(2);
        QVERIFY(et);
        et->chooser->HSCYEAR->setValue(2028);
        sampleShot(et, QStringLiteral("07_et_year"));
        et->CMDedit->click();
        // Focus comes first and its events are processed before the typing, so the box has handled
        // its focus change when the first key arrives. Keys are used instead of setText so that
        // the box's own key handling takes part.
        et->txtbk[7]->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(et->txtbk[7], QStringLiteral("Rank in class is out of the whole class year."));
        sampleShot(et, QStringLiteral("08_et_editing"));
        et->sscsave->click();
        et->chooser->HSCYEAR->setValue(2029);
        et->cmdsave->click();
        sampleShot(et, QStringLiteral("09_et_duplicated"));
        // Eight lines of 70 characters plus CR and LF make 8 x 72 = 576 bytes. The typed sentence
        // has 45 characters, so 25 blanks follow it in the last line.
        const QByteArray juniorText = fileBytes(resolveFileName(ExplanatoryTextFile::storedName(dataPath, juniors)));
        QCOMPARE(fileBytes(resolveFileName(ExplanatoryTextFile::storedName(dataPath, sophomores))), juniorText);
        QCOMPARE(juniorText.size(), 8 * 72);
        QVERIFY(juniorText.endsWith(QByteArray("Rank in class is out of the whole class year.").leftJustified(70) + "\r\n"));
        et->sscquit->click();
        backAtTheMenu();
        // The screen is opened anew for the sophomores, so the text compared comes from their
        // saved file and not from what was typed before.
        et = fromMenu<FRMRCET>(2);
        et->chooser->HSCYEAR->setValue(2029);
        et->CMDedit->click();
        QCOMPARE(et->txtbk[7]->text(), QStringLiteral("Rank in class is out of the whole class year."));
        et->sscquit->click();
        backAtTheMenu();

        // EB: the sixth junior's birth place retyped and saved.
        auto* eb = fromMenu<FRMRCEB>(1);
        QVERIFY(eb);
        eb->chooser->HSCYEAR->setValue(2028);
        sampleShot(eb, QStringLiteral("10_eb_year"));
        eb->CMDedit->click();
        eb->Cmbs->setCurrentIndex(5);
        sampleShot(eb, QStringLiteral("11_eb_students"));
        eb->SSCsn->click();
        eb->txtbk[PR::BirthPlace]->setFocus();
        QApplication::processEvents();
        eb->txtbk[PR::BirthPlace]->clear();
        QTest::keyClicks(eb->txtbk[PR::BirthPlace], QStringLiteral("Easton Ridge VT"));
        sampleShot(eb, QStringLiteral("12_eb_record"));
        // The record number is taken from the screen rather than worked out from the list
        // position. The record is read just before the save, so the comparison covers what the
        // save itself changes.
        const int ebNumber = eb->currentRecord();
        const QByteArray ebBefore = recordsOf(dataPath, juniors)[ebNumber - 1].raw();
        eb->sscsave->click();
        QVERIFY(sb.prompts.log.isEmpty());
        QByteArray ebWant = ebBefore;
        // The 15 characters are padded to the field's 30 bytes, which keeps the record's length.
        // Comparing the full record then shows that no other field was touched.
        ebWant.replace(PR::offset(PR::BirthPlace), 30, QByteArray("Easton Ridge VT").leftJustified(30));
        QCOMPARE(recordsOf(dataPath, juniors)[ebNumber - 1].raw(), ebWant);
        // The record is left and fetched again, this time by typing its number, so the value shown
        // has been through the file.
        eb->SSCExit->click();
        eb->txtstnu->setFocus();
        eb->txtstnu->clear();
        QTest::keyClicks(eb->txtstnu, QString::number(ebNumber));
        eb->SSCsn->click();
        QCOMPARE(eb->txtbk[PR::BirthPlace]->text().trimmed(), QStringLiteral("Easton Ridge VT"));
        eb->SSCExit->click();
        eb->CMDQUIT->click();
        backAtTheMenu();

        // SD: the freshmen's names, the three new ones among them; then their lines.
        auto* sd = fromMenu<FRMRCSD>(5);
        QVERIFY(sd);
        sd->chooser->HSCYEAR->setValue(2030);
        sd->OPTSORTN->setChecked(true);
        sampleShot(sd, QStringLiteral("13_sd_year"));
        sd->cmdbegin->click();
        sampleShot(sd, QStringLiteral("14_sd_names_done"));
        const QVector<PermanentRecord> freshmenSorted = recordsOf(dataPath, freshmen);
        QCOMPARE(freshmenSorted.size(), freshmenBefore + 3);
        // The comparison stops at 20 characters because the name sort does too: names that agree
        // that far may stand in either order.
        for (int n = 1; n < freshmenSorted.size(); ++n)
            QVERIFY(freshmenSorted[n - 1].name().left(20) <= freshmenSorted[n].name().left(20));
        sd->CMDMMTER->click();
        sd->OPTSORTI->setChecked(true);
        sd->cmdbegin->click();
        sd->Cmbs->setCurrentIndex(3);
        sampleShot(sd, QStringLiteral("15_sd_students"));
        sd->SSCsn->click();
        QVERIFY(sb.prompts.log.isEmpty());
        sampleShot(sd, QStringLiteral("16_sd_lines_done"));
        sd->CMDMMTER->click();
        sd->CMDQUIT->click();
        backAtTheMenu();

        // ED: the first junior's activities edited, a line inserted and one deleted; a blank
        // senior box stamped into the grades; each saved and shown again as saved.
        auto* ed = fromMenu<FRMRCED>(4);
        QVERIFY(ed);
        ed->chooser->HSCYEAR->setValue(2028);
        ed->CMDedit->click();
        ed->Cmbs->setCurrentIndex(0);
        // The view is chosen before the student is opened: 2 shows the activities, 1 the grades
        // and 0 the whole record, as the steps below use them.
        ed->OptFile[2]->click();
        sampleShot(ed, QStringLiteral("17_ed_students"));
        ed->SSCsn->click();
        QVERIFY(ed->isEditing());
        const PermanentRecord first = recordsOf(dataPath, juniors)[0];
        const QString firstPath = PermanentRecordCode::storedPath(dataPath, first.code());
        const IndividualRecordFile firstBefore = IndividualRecordFile::read(firstPath);
        ed->txtbk[0]->setFocus();
        QApplication::processEvents();
        ed->sscinsert->click();
        ed->txtbk[0]->clear();
        QTest::keyClicks(ed->txtbk[0], QStringLiteral("Habitat Build Crew"));
        // A line is inserted at the ninth box and deleted again. Together with the one typed
        // above, the file must grow by exactly one line.
        ed->txtbk[8]->setFocus();
        QApplication::processEvents();
        ed->sscinsert->click();
        ed->sscdelete->click();
        sampleShot(ed, QStringLiteral("18_ed_activities"));
        ed->sscsave->click();
        QVERIFY(sb.prompts.log.isEmpty());
        const IndividualRecordFile afterActivities = IndividualRecordFile::read(firstPath);
        QCOMPARE(afterActivities.lineCount(), firstBefore.lineCount() + 1);
        // The stored line is the letter W, three blanks and the text, padded to 38 bytes.
        QVERIFY(afterActivities.lines().contains(QByteArray("W   Habitat Build Crew").leftJustified(38)));
        // Each earlier line must still be present, which shows that the delete took the inserted
        // blank line and no other. Their order is not checked here.
        for (const QByteArray& l : firstBefore.lines())
            QVERIFY(afterActivities.lines().contains(l));

        ed->OptFile[1]->click();
        ed->SSCsn->click();
        ed->cmdg12->click();
        sampleShot(ed, QStringLiteral("19_ed_grades_stamped"));
        ed->sscsave->click();
        const IndividualRecordFile stampedFile = IndividualRecordFile::read(firstPath);
        // The expected rows are built from the same three ID items the program has loaded. The
        // list counts from 0 and the box rows from 1, hence b - 1 below.
        const QList<QByteArray> blank = grade_box::blank(qep().item(27), qep().item(84), qep().item(85));
        for (int b = 1; b <= 20; ++b) {
            QCOMPARE(stampedFile.boxTextAt(4, b), blank[b - 1]);
            // Box 1 serves as the control: stamping the senior box must leave it as the activities
            // save left it.
            QCOMPARE(stampedFile.boxTextAt(1, b), afterActivities.boxTextAt(1, b));
        }
        // Shown again: the grid holds the file's lines, and an untouched save would write them back.
        ed->OptFile[1]->click();
        ed->SSCsn->click();
        // Two full lines of cells come before this one, so it is the first cell of the third line.
        // The line's first four bytes are not part of the cell's text.
        QCOMPARE(ed->txtbk[2 * ed->buffer().cellsPerLine()]->text(), fromLineDrawBytes(stampedFile.line(3).mid(4, 73)));
        QCOMPARE(ed->buffer().saved().toBytes(), stampedFile.toBytes());
        ed->OptFile[0]->click();
        ed->SSCsn->click();
        ed->ssclast->click();
        sampleShot(ed, QStringLiteral("20_ed_all_last"));
        ed->SSCExit->click();
        backAtTheMenu();
        // The log covers the whole test, so this also catches a message from a step that had no
        // check of its own.
        QCOMPARE(sb.prompts.log.size(), 0);
    }
};

QTEST_MAIN(TestPermanentSample)
#include "tst_permanent_sample.moc"
