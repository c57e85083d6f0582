#include "students/data/class_lists.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "students/data/report_card_record.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>

namespace qm {

namespace {

// Blanks only, as the original's Trim removed them (not tabs or zero bytes).
QString trimBlanks(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ')
        ++a;
    while (b > a && s[b - 1] == u' ')
        --b;
    return s.mid(a, b - a);
}

QString folderPath(const QString& dataPath) {
    const QString resolved = resolveFileName(dataPath.isEmpty() ? QStringLiteral(".") : dataPath);
    return resolved.isEmpty() ? QStringLiteral(".") : resolved;
}

// The roster as the builder reads it: the raw record of every student number. The count is
// the nearest whole number of records, as the roster's readers counted it; a short last
// record reads blank-filled.
QVector<QByteArray> readRoster(const QString& dataPath, const QString& yearCode) {
    QVector<QByteArray> out;
    const QString stored = ReportCardRecord::fileName(dataPath, yearCode);
    QFile f(resolveFileName(stored));
    if (!f.exists())
        return out; // an empty roster: every block is empty
    if (!f.open(QIODevice::ReadOnly)) {
        const QepError e = QepError::fromFile(f);
        throw QepError(e.number(), stored);
    }
    QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw QepError(err::DeviceIo, stored);
    const int len = ReportCardRecord::kLength;
    const int n = int(roundHalfEven(double(all.size()) / len));
    if (all.size() < qsizetype(n) * len)
        all.append(QByteArray(qsizetype(n) * len - all.size(), ' '));
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.push_back(all.mid(qsizetype(i) * len, len));
    return out;
}

bool keyLess(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const int c = n ? std::memcmp(a.constData(), b.constData(), size_t(n)) : 0;
    return c < 0 || (c == 0 && a.size() < b.size());
}

QString numberLine(int n) { return numberText(n) + u' '; }

// What the selection of a block reads of one roster record.
struct Entry {
    QByteArray raw;
    bool inactive = false;
    QString homeroom; // without blanks at either end
    std::array<double, ReportCardRecord::kSlots> courses{};
};

QVector<Entry> rosterEntries(const QVector<QByteArray>& records) {
    QVector<Entry> out;
    out.reserve(records.size());
    for (const QByteArray& raw : records) {
        Entry e;
        e.raw = raw;
        e.inactive = raw.left(30).contains('@');
        e.homeroom = trimBlanks(fromStored(raw.mid(30, 3)));
        for (int s = 1; s <= ReportCardRecord::kSlots; ++s)
            e.courses[s - 1] = numericValue(fromStored(raw.mid(ReportCardRecord::courseNoOffset(s), 3)));
        out.push_back(e);
    }
    return out;
}

struct TeacherFile {
    QString fileName;
    QStringList lines;
};

class Run {
public:
    Run(const QString& dataPath, const QString& yearCode, ClassListOrder order, const ClassListHooks& hooks)
        : m_dataPath(dataPath), m_year(yearCode), m_order(order), m_hooks(hooks) {}

    ClassListResult go();

private:
    void print(const QString& s) { if (m_hooks.print) m_hooks.print(s); }
    void check() { if (m_hooks.check) m_hooks.check(); }
    ClassListOrder order() { return m_hooks.order ? m_hooks.order() : m_order; }
    TeacherFile& teacherFile(const QString& part);
    // Selects the students of one block; false when the user stopped the run.
    bool selectStudents(int course, const QString& homeroom, QStringList& out, bool coursePass);
    void homeroomPass();
    bool coursePass(ClassListResult& r);
    void writeAll(ClassListResult& r);

    QString m_dataPath, m_year;
    ClassListOrder m_order;
    const ClassListHooks& m_hooks;
    QVector<Entry> m_roster;
    QVector<TeacherFile> m_files;
    QHash<QString, int> m_fileIndex; // upper-case name -> m_files
};

TeacherFile& Run::teacherFile(const QString& part) {
    const QString base = classListBaseName(part);
    // File names that differ only in case are one file, as on the data folder's file system.
    const QString key = base.toUpper();
    auto it = m_fileIndex.constFind(key);
    if (it == m_fileIndex.constEnd()) {
        m_files.push_back({classListFileName(base, m_year), {}});
        it = m_fileIndex.insert(key, int(m_files.size() - 1));
    }
    return m_files[*it];
}

bool Run::selectStudents(int course, const QString& homeroom, QStringList& out, bool coursePass) {
    const ClassListOrder ord = order();
    const bool homeroomBlock = course == 1 && !coursePass;
    QVector<std::pair<QByteArray, int>> keys;
    const QString wanted = trimBlanks(homeroom);
    for (int i = 0; i < m_roster.size(); ++i) {
        const Entry& e = m_roster[i];
        const int number = i + 1;
        if (!e.inactive) {
            bool listed = false;
            if (homeroomBlock)
                listed = e.homeroom == wanted;
            else
                listed = std::find(e.courses.begin(), e.courses.end(), double(course)) != e.courses.end();
            if (listed) {
                const QByteArray name = e.raw.left(30);
                print(fromStored(name));
                if (ord == ClassListOrder::StudentNumber) {
                    out << numberLine(number);
                } else {
                    QByteArray key;
                    if (homeroomBlock && ord == ClassListOrder::ByGrade)
                        key = e.raw.mid(292, 1) + '\\';
                    else if (!homeroomBlock && ord == ClassListOrder::Alphabetic)
                        key = e.raw.mid(30, 3) + '\\';
                    key += name + '/' + toStored(numberText(number));
                    keys.push_back({key, number});
                }
            }
            check();
        }
        if (coursePass && m_hooks.keepGoing && !m_hooks.keepGoing())
            return false;
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return keyLess(a.first, b.first); });
    for (const auto& k : keys)
        out << numberText(k.second);
    return true;
}

void Run::homeroomPass() {
    const QString path = m_dataPath + QStringLiteral("HOMEROOM.L") + m_year;
    if (!fileExists(path))
        return; // no homeroom list: no homerooms
    TextReader in(resolveFileName(path));
    while (!in.atEnd()) {
        const QString hr = in.readField();
        if (in.atEnd())
            break; // a list ending between homeroom and teacher drops that item
        const QString teacher = in.readField();
        print(hr + QStringLiteral(" / ") + teacher);
        if (hr == u"0" || hr.isEmpty())
            continue;
        QStringList block{numberLine(1)};
        selectStudents(1, hr, block, false);
        block << numberLine(0);
        teacherFile(homeroomTeacherPart(teacher)).lines << block;
        print(QString());
    }
}

bool Run::coursePass(ClassListResult& r) {
    const QString path = m_dataPath + QStringLiteral("COURSE.L") + m_year;
    if (!fileExists(path))
        return true;
    TextReader in(resolveFileName(path));
    auto readLine = [&in](QStringList& items) {
        items.clear();
        try {
            for (int i = 0; i < 5; ++i)
                items << in.readField();
        } catch (const QepError& e) {
            if (e.number() != err::InputPastEnd)
                throw;
            return false; // a last line short of fields is no course
        }
        return true;
    };
    QStringList items;
    if (!in.atEnd() && !readLine(items))
        return true;
    for (int k = 2; !in.atEnd(); ++k) {
        if (!readLine(items))
            break;
        print(numberText(k) + QStringLiteral(") ") + items[0] + QStringLiteral(" / ") + items[1]);
        bool period = false;
        const QString part = courseTeacherPart(items[1], &period);
        if (period) {
            r.outcome = ClassListResult::Outcome::PeriodInTeacher;
            r.badTeacherPart = part;
            return false;
        }
        QStringList block{numberLine(k)};
        if (!selectStudents(k, QString(), block, true)) {
            r.outcome = ClassListResult::Outcome::Stopped;
            return false; // the block cut short is not written
        }
        block << numberLine(0);
        teacherFile(part).lines << block;
        print(QString());
        check();
    }
    return true;
}

void Run::writeAll(ClassListResult& r) {
    // Every file of the year goes first, so the set is exactly this run's.
    const QString folder = folderPath(m_dataPath);
    for (const QString& name : classListFiles(m_dataPath, m_year))
        QFile::remove(QDir(folder).filePath(name)); // a file that will not go is overwritten below
    for (const TeacherFile& tf : m_files) {
        for (;;) {
            try {
                writeTextLines(m_dataPath + tf.fileName, tf.lines);
                r.written << tf.fileName;
                break;
            } catch (const QepError& e) {
                if (m_hooks.retryWrite && m_hooks.retryWrite(e))
                    continue;
                r.failed << tf.fileName;
                break;
            }
        }
    }
    if (!r.failed.isEmpty())
        r.outcome = ClassListResult::Outcome::WriteFailed;
}

ClassListResult Run::go() {
    ClassListResult r;
    print(QStringLiteral("Homerooms"));
    m_roster = rosterEntries(readRoster(m_dataPath, m_year));
    homeroomPass();
    print(QStringLiteral("Courses"));
    m_roster = rosterEntries(readRoster(m_dataPath, m_year));
    coursePass(r);
    writeAll(r);
    return r;
}

} // namespace

QString homeroomTeacherPart(const QString& teacherItem) {
    if (QString::compare(teacherItem, QStringLiteral("A"), Qt::CaseSensitive) < 0)
        return QStringLiteral("TEACHER");
    return teacherItem;
}

QString courseTeacherPart(const QString& teacherItem, bool* hasPeriod) {
    QString t = teacherItem;
    if (QString::compare(t, QStringLiteral("!"), Qt::CaseSensitive) < 0)
        t = QStringLiteral("TEACHER");
    const qsizetype blank = t.lastIndexOf(u' ');
    if (blank >= 0)
        t = t.mid(blank + 1);
    t = t.left(8);
    if (hasPeriod)
        *hasPeriod = t.contains(u'.');
    return t;
}

QString classListBaseName(const QString& teacherPart) {
    const QString safe = safeFileNamePart(teacherPart).trimmed();
    return safe.isEmpty() ? QStringLiteral("TEACHER") : safe;
}

QString classListFileName(const QString& teacherPart, const QString& yearCode) {
    return classListBaseName(teacherPart) + QStringLiteral(".G") + yearCode;
}

ClassListResult buildClassLists(const QString& dataPath, const QString& yearCode, ClassListOrder order,
                                const ClassListHooks& hooks) {
    Run run(dataPath, yearCode, order, hooks);
    return run.go();
}

QStringList classListFiles(const QString& dataPath, const QString& yearCode) {
    const QDir dir(folderPath(dataPath));
    const QString suffix = QStringLiteral(".G") + yearCode;
    QStringList out;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive))
            out << name;
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

QString classListOwner(const QString& fileName) {
    const qsizetype dot = fileName.indexOf(u'.');
    return (dot < 0 ? fileName : fileName.left(dot)).toUpper();
}

ClassListFileContents parseClassList(const QStringList& lines) {
    ClassListFileContents c;
    for (const QString& line : lines)
        for (const QString& field : line.split(u','))
            if (!field.trimmed().isEmpty())
                c.numbers << int(toInt16(numericValue(field)));
    int start = 1;
    for (int n = 1; n <= c.numbers.size(); ++n) {
        if (c.numbers[n - 1] != 0)
            continue;
        if (n > start) {
            ClassListBlock b;
            b.course = c.numbers[start - 1];
            b.first = start;
            b.next = n + 1;
            for (int p = start + 1; p < n; ++p)
                b.students << c.numbers[p - 1];
            c.blocks << b;
        } else {
            // A lone 0 closes an empty block with course 0, as the original's reader counted it.
            c.blocks << ClassListBlock{0, start, n + 1, {}};
        }
        start = n + 1;
    }
    return c;
}

ClassListFileContents readClassListFile(const QString& storedPath) { return parseClassList(readTextLines(storedPath)); }

} // namespace qm
