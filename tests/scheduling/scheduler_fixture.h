#pragma once
// Small scheduler folders for the tests: courses, sections, students and the matrix written
// with the program's record classes, and the record dump the expected files hold.
#include "base/record_file.h"
#include "reports/data/conflict_matrix.h"
#include "scheduling/data/scheduler_files.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace qm::test {

// One record per line: printable characters as they are, a zero byte "\0", any other byte
// "\xHH", a backslash or "[" after a backslash; a run of five or more of one byte as "[n]" for
// blanks, else "[n" and the byte "]" ("[119 0]"); trailing blanks left off.
inline QString dumpByte(unsigned char c) {
    if (c == '\\' || c == '[')
        return u'\\' + QString(QChar(c));
    if (c == 0)
        return QStringLiteral("\\0");
    if (c >= 32 && c < 127)
        return QString(QChar(c));
    return QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
}

inline QString dumpRecord(const QByteArray& r) {
    qsizetype end = r.size();
    while (end > 0 && r[end - 1] == ' ')
        --end;
    QString out;
    for (qsizetype i = 0; i < end;) {
        const auto c = static_cast<unsigned char>(r[i]);
        qsizetype run = 1;
        while (i + run < end && r[i + run] == r[i])
            ++run;
        if (run >= 5) {
            out += c == ' ' ? QStringLiteral("[%1]").arg(run) : QStringLiteral("[%1 %2]").arg(run).arg(dumpByte(c));
            i += run;
        } else {
            out += dumpByte(c);
            ++i;
        }
    }
    return out;
}

inline QStringList dumpFile(const QString& path, int length) {
    QStringList lines;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    const QByteArray all = f.readAll();
    for (qsizetype p = 0; p < all.size(); p += length)
        lines << dumpRecord(all.mid(p, length));
    return lines;
}

// Compares a file with its expected dump under tests/scheduling/expected; with
// QM_UPDATE_EXPECTED set, writes the dump instead.
inline bool matchesExpected(const QString& path, int length, const QString& expected, QString* diff) {
    const QStringList got = dumpFile(path, length);
    const QString file = fixturePath(QStringLiteral("scheduling/expected/") + expected);
    if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write((got.join(u'\n') + u'\n').toUtf8());
        return true;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *diff = QStringLiteral("no expected file ") + file;
        return false;
    }
    QStringList want = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!want.isEmpty() && want.last().isEmpty())
        want.removeLast();
    for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i) {
        if (got.value(i) != want.value(i)) {
            *diff = QStringLiteral("%1 record %2:\n got  %3\n want %4").arg(expected).arg(i + 1).arg(got.value(i), want.value(i));
            return false;
        }
    }
    return true;
}

#define QM_COMPARE_EXPECTED(path, length, expected)                                                                     \
    do {                                                                                                                 \
        QString qmDiff;                                                                                                  \
        QVERIFY2(::qm::test::matchesExpected(path, length, expected, &qmDiff), qPrintable(qmDiff));                     \
    } while (0)

// A course of a fixture list: its code, section count and stored first section (0: blank).
struct FixtureCourse {
    QString code;
    int sections = 1;
    int first = 0;
    bool gradeable = true;
};

inline void writeRecords(const QString& path, const QList<QByteArray>& records) {
    QFile::remove(path);
    RecordFile f(path, int(records.isEmpty() ? 1 : records.first().size()));
    for (int i = 0; i < records.size(); ++i)
        f.write(i + 1, records[i]);
}

inline QList<QByteArray> courseRecords(const QList<FixtureCourse>& list) {
    QList<QByteArray> out;
    for (const FixtureCourse& c : list) {
        CourseRecord r;
        r.setField(CourseRecord::Code, c.code);
        r.setField(CourseRecord::Subject, c.code == u"ATT" ? QStringLiteral("Attendance") : QStringLiteral("Subject ") + c.code);
        r.setField(CourseRecord::Credits, QStringLiteral("1"));
        r.setField(CourseRecord::Gradeable, c.gradeable ? QStringLiteral("Y") : QStringLiteral("N"));
        r.setField(CourseRecord::Books, QString());
        r.setField(CourseRecord::SectionCount, QString::number(c.sections));
        r.setField(CourseRecord::FirstSection, c.first > 0 ? blankLedNumber(c.first, 3) : QString());
        out << r.raw();
    }
    return out;
}

// The section set a build of these courses makes, each section given a teacher named after
// its SectionId and a grid meeting in slot SectionId (so kept sections are recognisable).
inline QList<QByteArray> sectionRecords(const QList<FixtureCourse>& list) {
    QList<QByteArray> out;
    for (int c = 1; c <= list.size(); ++c) {
        for (int k = 1; k <= list[c - 1].sections; ++k) {
            SectionRecord s = SectionRecord::newSection(list[c - 1].code, c, k);
            const int id = int(out.size()) + 1;
            MeetingGrid g;
            g.set(id, true);
            s.setMeetingGrid(g);
            s.setField(SectionRecord::Teacher, QStringLiteral("Teacher %1").arg(id));
            s.setField(SectionRecord::Room, QStringLiteral("R%1").arg(id));
            s.resetPlacements();
            out << s.raw();
        }
    }
    return out;
}

inline QList<QByteArray> matrixRows(int courses) {
    QList<QByteArray> out;
    for (int c = 1; c <= courses; ++c) {
        ConflictRow r = ConflictRow::blankRow(u'?');
        r.setConflict(c);
        out << r.raw();
    }
    return out;
}

// A set of sections for the courses (sectionRecords) with its slot index, and a matrix whose
// rows mark each course's own column.
inline void writeSectionSet(const Sandbox& sb, const QList<FixtureCourse>& courses) {
    writeRecords(sb.path(QStringLiteral("QEPCL.L98")), courseRecords(courses));
    const QList<QByteArray> sections = sectionRecords(courses);
    writeRecords(sb.path(QStringLiteral("MASTERC.L98")), sections);
    QList<QByteArray> slotRecords;
    for (int k = 1; k <= SlotRecord::kSlots; ++k) {
        SlotRecord r = SlotRecord::empty();
        for (const QByteArray& raw : sections) {
            const SectionRecord sec(raw);
            if (sec.meetingGrid().meets(k))
                r.addEntry(sec.slotEntry());
        }
        slotRecords << r.raw();
    }
    writeRecords(sb.path(QStringLiteral("MASTERP.L98")), slotRecords);
    writeRecords(sb.path(QStringLiteral("MATRIX.L98")), matrixRows(int(courses.size())));
}

// The program's state for a scheduling year "98" (school years "98" and "99") with its files
// in the start folder and a week of 5 days of 8 periods.
inline void setSchedulingYear() {
    ProgramState& g = qep();
    g.setItem(3, QStringLiteral("98"));
    g.setItem(4, QStringLiteral("99"));
    g.setItem(46, QStringLiteral("98"));
    g.setItem(47, QStringLiteral("99"));
    g.setItem(22, QStringLiteral("5"));
    g.setItem(23, QStringLiteral("8"));
    g.setItem(41, QStringLiteral("H"));
    g.SchedulingYearCode = QStringLiteral("98");
    g.DataPath.clear();
}

// Opens a screen through the registry under an option code, made the active window.
template <class Screen>
Screen* openScreen(const QString& form, const QString& code) {
    qep().OptionCode = code;
    auto* w = qobject_cast<Screen*>(ScreenRegistry::show(form));
    if (w) {
        QApplication::setActiveWindow(w);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(w);
    }
    return w;
}

// Closes what a test left open, the menu that leaving brought back included.
inline void closeScreens() {
    for (int round = 0; round < 2; ++round)
        for (const QString& form : ScreenRegistry::formNames())
            if (ScreenRegistry::find(form))
                ScreenRegistry::unload(form);
    QCoreApplication::processEvents();
}

// A test's folder that closes every screen the test opened before its answers go.
class ScreenSandbox : public Sandbox {
public:
    ~ScreenSandbox() { closeScreens(); }
};

} // namespace qm::test
