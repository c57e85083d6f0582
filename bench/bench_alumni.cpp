// The alumni files at their largest use: 30,000 alumni with their alpha list. Find on the list
// (data and screen), the whole-file search read through without a hit, the check every run
// that takes the file in makes of it, and one payment under its locks (the log's and the
// record's), the log line and the record saved together. Then the utilities over the whole
// file, their printouts to a text file: the alpha list, the zip list, the cross-references and
// pack and sort (last, as it renumbers the file). Last, the append of a class of graduates to
// 7,500 to 30,000 alumni (as many as the file's numbers reach) and the move to the next alumni
// year from 7,500 to 32,767 alumni (the most records the file can hold), to show that they grow
// with the file.
#include "bench_support.h"
#include "alumni/alumni_editor.h"
#include "alumni/data/alpha_build.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumni_append.h"
#include "alumni/data/alumni_file_check.h"
#include "alumni/data/alumni_pack_sort.h"
#include "alumni/data/cross_references.h"
#include "alumni/data/zip_list.h"
#include "alumni/data/alumni_store.h"
#include "alumni/data/alumni_year.h"
#include "alumni/data/gift_logs.h"
#include "alumni/data/name_search.h"
#include "app/register_all.h"
#include "base/record_file.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
const int kAlumni = bench::schoolSize(30000, 2000);

void writeAlumniYear(const QString& folder, int count = kAlumni) {
    static const char* const first[] = {"MARY", "JOHN", "ANNE", "PETER", "ROSE", "PAUL", "JANE", "MARK", "RUTH", "LUKE",
                                        "CLARE", "DAVID", "EMMA", "FRANK", "GRACE", "HENRY"};
    static const char* const syllables[] = {"BAR", "KEN", "DAL", "MOR", "TEN", "WIL", "SON", "LEY", "HAR", "FORD",
                                            "ING", "TON", "ASH", "BY", "CRO", "DEN", "GAR", "LOW", "MER", "RID"};
    QRandomGenerator rng(30000);
    RecordFile f(folder + QStringLiteral("ALUMNI.L26"), AlumnusRecord::kLength);
    QVector<AlphaEntry> entries;
    entries.reserve(count);
    QVector<AlumnusRecord> records;
    records.reserve(count);
    for (int n = 1; n <= count; ++n) {
        const QString fn = QLatin1String(first[rng.bounded(16)]);
        QString ln;
        for (int k = 0; k < 3; ++k)
            ln += QLatin1String(syllables[rng.bounded(20)]);
        AlumnusRecord r;
        r.setText(AlumnusRecord::Code, QStringLiteral("A%1").arg(n % 100, 2, 10, QChar(u'0')) + ln.left(2) + fn.left(2));
        r.setText(AlumnusRecord::Name, fn + u' ' + ln);
        r.setText(AlumnusRecord::City, QStringLiteral("MILLBROOK FALLS"));
        // Some 600 zips, one alumnus in ten without one.
        r.setText(AlumnusRecord::Zip, rng.bounded(10) == 0 ? QString() : QString::number(10000 + rng.bounded(600) * 131));
        r.setNoteNo(0);
        r.setCrossRefNo(0);
        records << r;
        entries << AlphaEntry::make(n, alphaKeyOf(r.name(), r.code()).key);
    }
    // One alumnus in ten linked with the next.
    QByteArray all;
    for (int n = 1; n <= count; ++n) {
        if (n % 10 == 1 && n < count)
            records[n - 1].setText(AlumnusRecord::CrossRefCode, records[n].code());
        if (n % 10 == 2)
            records[n - 1].setText(AlumnusRecord::CrossRefCode, records[n - 2].code());
        all += records[n - 1].raw();
    }
    f.writeRecords(1, all);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AlphaEntry& a, const AlphaEntry& b) { return compareStored(a.key(), b.key()) < 0; });
    RecordFile a(folder + QStringLiteral("ALPHA.L26"), AlphaEntry::kLength);
    QByteArray list;
    for (const AlphaEntry& e : entries)
        list += e.raw();
    a.writeRecords(1, list);
    QFile codes(folder + QStringLiteral("ALUMCODE.L26"));
    if (codes.open(QIODevice::WriteOnly))
        codes.write("Alumnus\r\nBoard member\r\n");
}
} // namespace

class BenchAlumni : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    ScriptedPrompts* m_prompts = nullptr;
    QString folder() const { return dir.path() + u'/'; }
    // A run's printout lines, written to a text file as the file device would.
    AlumniRunHooks toTextFile(QFile& out) {
        out.setFileName(folder() + QStringLiteral("printout.txt"));
        [[maybe_unused]] const bool opened = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        AlumniRunHooks h;
        h.print = [&out](const QString& line) { out.write(line.toUtf8() + "\r\n"); };
        return h;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        SettingsStore::setFolder(folder() + QStringLiteral(".settings"));
        m_prompts = new ScriptedPrompts;
        registerAllScreens();
        writeAlumniYear(folder());
        ProgramState& s = qep();
        s.AlumniPath = folder();
        s.AlumniYearCode = QStringLiteral("26");
    }
    void cleanupTestCase() {
        delete m_prompts;
        SettingsStore::setFolder(QString());
    }

    // Find for a surname of a few dozen alumni: the halving, the step back, the run, each
    // match checked against its record.
    void findInTheAlphaList() {
        RecordFile alpha(folder() + QStringLiteral("ALPHA.L26"), AlphaEntry::kLength, RecordFile::Mode::ReadOnly);
        RecordFile alumni(folder() + QStringLiteral("ALUMNI.L26"), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        AlphaMessageGate gate;
        AlphaFind f;
        QBENCHMARK {
            f = findInAlphaList(&alpha, &alumni, QStringLiteral("HARTON"), gate, StaleEntries::EndScan);
        }
        QVERIFY(!f.matches.isEmpty());
        QVERIFY(!f.stale);
        qInfo("%d matches, %d entries read", int(f.matches.size()), f.entriesRead);
    }

    // The same from the screen: the name typed, Find, the list of matches filled.
    void findOnTheScreen() {
        qep().OptionCode = QStringLiteral("ALEA");
        auto* w = qobject_cast<FRMALEA*>(ScreenRegistry::load(QStringLiteral("FRMALEA")));
        QVERIFY(w);
        QCOMPARE(w->recordCount(), kAlumni);
        w->txbalum->setText(QStringLiteral("HARTON"));
        QBENCHMARK {
            w->Find();
        }
        QVERIFY(w->Cmbs->count() > 0);
        delete w;
    }

    // The whole-file search for a text no alumnus has: every record read, no question asked.
    void wholeFileSearch() {
        RecordFile alumni(folder() + QStringLiteral("ALUMNI.L26"), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        WholeFileSearch s;
        QBENCHMARK {
            s = searchWholeFile(&alumni, QStringLiteral("ZZYZX"), [](const QString&, int) { return HitAnswer::No; });
        }
        QVERIFY(s.noMatch());
    }

    // The whole file read through and judged, as a restore, merge, append, pack and sort or the
    // editor's open judges it.
    void checkTheWholeFile() {
        QBENCHMARK {
            checkAlumniFile(folder() + QStringLiteral("ALUMNI.L26"), AlumniFileKind::Alumni);
        }
    }

    // One payment: the log's lock, the record's lock, the log line and the record saved together
    // through the commit record and flushed to the disk.
    void paymentUnderLocks() {
        AlumniFiles files(folder(), QStringLiteral("26"));
        GiftEntry e{15000, QStringLiteral("0.01"), QStringLiteral("A00BAMA "), QStringLiteral("MARY BAR"),
                    GiftLog::fileName(GiftLog::Payments, folder(), QStringLiteral("26")), QStringLiteral("10/05/26")};
        int n = 0;
        QBENCHMARK {
            e.number = 1 + (n++ % kAlumni);
            GiftProgress p;
            QCOMPARE(enterPayment(files, e, p), GiftOutcome::Done);
        }
    }

    void alphaList() {
        int entries = 0;
        QBENCHMARK {
            QFile out;
            AlphaListBuild b(folder(), QStringLiteral("26"));
            b.hooks = toTextFile(out);
            QCOMPARE(b.run(), RunEnd::Done);
            entries = b.entryCount();
        }
        QCOMPARE(entries, kAlumni);
    }

    void zipList() {
        QBENCHMARK {
            QFile out;
            ZipListBuild z(folder(), QStringLiteral("26"));
            z.designations = QStringList{QStringLiteral("Alumnus"), QStringLiteral("Board member")};
            z.hooks = toTextFile(out);
            QCOMPARE(z.run(), RunEnd::Done);
        }
        QVERIFY(ZipList::read(ZipList::fileName(folder(), QStringLiteral("26"))).lines.contains(ZipList::kNoZip + QStringLiteral("10001")) == false);
    }

    void crossReferences() {
        QBENCHMARK {
            QFile out;
            CrossReferences c(folder(), QStringLiteral("26"));
            c.hooks = toTextFile(out);
            QCOMPARE(c.run(), RunEnd::Done);
        }
    }

    void packAndSort() {
        int kept = 0;
        QBENCHMARK {
            kept = AlumniPackSort(folder(), QStringLiteral("26")).run();
        }
        QCOMPARE(kept, kAlumni);
    }

    // A class of 1,000 of whom half are there already, appended with those left out: the
    // current file read through for who is there, the rest written after its last record.
    void append_data() {
        QTest::addColumn<int>("alumni");
        const QList<int> sizes = bench::isShortRun() ? QList<int>{2000} : QList<int>{7500, 15000, 30000};
        for (int n : sizes)
            QTest::addRow("%d alumni", n) << n;
    }
    void append() {
        QFETCH(int, alumni);
        const QString year = folder() + QStringLiteral("append%1/").arg(alumni);
        QVERIFY(QDir().mkpath(year));
        writeAlumniYear(year, alumni);
        const QString current = year + QStringLiteral("ALUMNI.L26");
        QByteArray chosen;
        {
            RecordFile f(current, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
            for (int n = 1; n <= 1000; ++n) {
                AlumnusRecord r(f.read(n * (alumni / 1000)));
                if (n % 2)
                    r.setText(AlumnusRecord::Name, r.name().trimmed() + QStringLiteral(" JR"));
                chosen += r.raw();
            }
        }
        QFile in(year + QStringLiteral("ALUMNI.L27"));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(chosen);
        in.close();
        // The year just written is put on the disk first, so the first run's flush pays for
        // its own records only.
        RecordFile(current, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly).sync();
        AlumniAppend::Outcome out;
        QBENCHMARK {
            out = AlumniAppend::append(current, in.fileName(), 1, 1000, true);
            QFile::resize(current, qint64(alumni) * AlumnusRecord::kLength);
        }
        QCOMPARE(out.appended, 500);
        QCOMPARE(out.leftOut, 500);
        QDir(year).removeRecursively();
    }

    // The next year's alumni file, its alpha list and code list, and the ID file, in one save.
    void moveYear_data() {
        QTest::addColumn<int>("alumni");
        const QList<int> sizes = bench::isShortRun() ? QList<int>{2000} : QList<int>{7500, 15000, 30000, 32767};
        for (int n : sizes)
            QTest::addRow("%d alumni", n) << n;
    }
    void moveYear() {
        QFETCH(int, alumni);
        const QString year = folder() + QStringLiteral("move%1/").arg(alumni);
        QVERIFY(QDir().mkpath(year));
        writeAlumniYear(year, alumni);
        AlumniYearMove move(year, QStringLiteral("26"));
        QBENCHMARK {
            QVERIFY(move.run(year + QStringLiteral("QEPDEMO.DAT"), "id\r\n").done);
        }
        QCOMPARE(QFileInfo(year + QStringLiteral("ALUMNI.L27")).size(), qint64(alumni) * AlumnusRecord::kLength);
        QDir(year).removeRecursively();
    }
};

QTEST_MAIN(BenchAlumni)
#include "bench_alumni.moc"
