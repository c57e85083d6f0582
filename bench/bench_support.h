#pragma once
// What the benchmarks share. scripts/bench runs them on a full-size school; CTest runs each
// once on a small school (QM_BENCH_SHORT set), so a benchmark that fails, or no longer does the
// work it names, fails the test run as any test does.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace qm::bench {

inline bool isShortRun() { return qEnvironmentVariableIsSet("QM_BENCH_SHORT"); }

// The school's size: `full` (999 students, the most three-digit student numbers allow), or
// QM_BENCH_STUDENTS where a benchmark's fixture can grow past that to show how it scales;
// `small` in a short run.
inline int schoolSize(int full, int small, bool growable = false) {
    if (isShortRun())
        return small;
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("QM_BENCH_STUDENTS", &ok);
    return growable && ok && asked > 0 ? asked : full;
}

// Rounds of a paired measurement: enough for a steady median, one in a short run;
// QM_BENCH_ROUNDS sets another number (a profiler's run needs few).
inline int pairedRounds(int full = 21) {
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("QM_BENCH_ROUNDS", &ok);
    if (ok && asked > 0)
        return asked;
    return isShortRun() ? 1 : full;
}

// The PDF a print run's closing message names, empty when anything else was asked. A run never
// overwrites a PDF, so each round of a case names a new file.
inline QString printedPdf(const QStringList& asked) {
    const QString lead = QStringLiteral("Document printed to the file ");
    if (asked.isEmpty())
        return {};
    for (const QString& t : asked)
        if (!t.startsWith(lead) || !t.endsWith(u".pdf."))
            return {};
    return asked.last().mid(lead.size()).chopped(1);
}

// Notes the windows painted while it lives; waitFor runs events until a window has been painted
// (at most two seconds), what "open" means for a screen and for the empty window it is paired
// with alike. Made before the window is shown, so a paint during the showing counts.
class PaintWatch : public QObject {
public:
    PaintWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool waitFor(const QWidget* window) {
        const QDeadlineTimer deadline(2000);
        while (!m_painted.contains(window) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        return m_painted.contains(window);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            m_painted.insert(o);
        return false;
    }

private:
    QSet<const QObject*> m_painted;
};

inline double medianOf(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

struct PairedTimes {
    double baselineMs = 0, subjectMs = 0;
    double ratio() const { return baselineMs > 0 ? subjectMs / baselineMs : 0; }
};

// The baseline and the subject run alternately, so both meet the same load on a shared machine;
// each side's median. The subject's median is the case's result; the line "paired:" gives both
// and their ratio (scripts/bench repeats it in its summary).
// Each side's set-up step (removing the file it is about to write) runs before its round,
// outside the time taken.
inline PairedTimes runPaired(const char* what, int rounds, const std::function<void()>& setUpBaseline,
                             const std::function<void()>& baseline, const std::function<void()>& setUpSubject,
                             const std::function<void()>& subject) {
    std::vector<double> base, subj;
    QElapsedTimer t;
    for (int r = 0; r < rounds && !QTest::currentTestFailed(); ++r) {
        if (setUpBaseline)
            setUpBaseline();
        t.start();
        baseline();
        base.push_back(double(t.nsecsElapsed()) / 1e6);
        if (setUpSubject)
            setUpSubject();
        t.start();
        subject();
        subj.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    PairedTimes p{medianOf(base), medianOf(subj)};
    qInfo().noquote() << QStringLiteral("paired: %1: %2 ms against %3 ms, %4x (median of %5 pairs)")
                             .arg(QLatin1String(what))
                             .arg(p.subjectMs, 0, 'f', 2)
                             .arg(p.baselineMs, 0, 'f', 2)
                             .arg(p.ratio(), 0, 'f', 2)
                             .arg(base.size());
    QTest::setBenchmarkResult(p.subjectMs, QTest::WalltimeMilliseconds);
    return p;
}

inline PairedTimes runPaired(const char* what, int rounds, const std::function<void()>& baseline,
                             const std::function<void()>& subject) {
    return runPaired(what, rounds, {}, baseline, {}, subject);
}

// The sizes at which a benchmark gives its time per item, so that a path growing as the square
// shows as a rising column: 250, 1,000 and 4,000 items; three small ones in a short run.
inline QList<int> growthSizes() { return isShortRun() ? QList<int>{5, 10, 20} : QList<int>{250, 1000, 4000}; }

// One size of a growth table: the program's and the floor's time for `items` items, each divided
// by the number. scripts/bench gathers the lines "per item:" of each `what` into one row and
// fails when the program's own time per item (its time less the floor's) at the largest size is
// over 1.5 times that at the smallest, the floor's rise taken out and a fall of it not counted.
// `size` is what grows (the items themselves, or the files already in the folder).
inline void reportPerItem(const char* what, int size, int items, const PairedTimes& p) {
    qInfo().noquote() << QStringLiteral("per item: %1 | %2 | %3 | %4")
                             .arg(QLatin1String(what))
                             .arg(size)
                             .arg(p.subjectMs / std::max(1, items), 0, 'f', 4)
                             .arg(p.baselineMs / std::max(1, items), 0, 'f', 4);
}

// The physical floor of a file saved whole: the bytes into a new file beside it, flushed to the
// disk and renamed over the name, by plain system calls and nothing else.
inline bool writeFlushedAndRenamed(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".floor";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    return ok && ::rename(temp.constData(), target.constData()) == 0;
}

// A file's bytes by plain system calls: the floor's side of a copy.
inline QByteArray readPlainly(const QString& path) {
    QByteArray out;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    char buf[1 << 16];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, n);
    ::close(fd);
    return out;
}

// Everything written so far put on the disk, outside the time taken, so that a case's fsyncs do
// not wait for what the set-up or the case before it wrote.
inline void settleTheDisk() { ::sync(); }

// A folder holding `files` small files, named by `pattern` (one "%1" for the number), written
// plainly: the files another run or another machine left there.
inline void fillFolder(const QString& folder, int files, const QString& pattern) {
    QDir().mkpath(folder);
    for (int i = 1; i <= files; ++i) {
        QFile f(folder + u'/' + pattern.arg(i));
        if (f.open(QIODevice::WriteOnly))
            f.write("filler");
    }
}

} // namespace qm::bench
