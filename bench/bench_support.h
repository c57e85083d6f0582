#pragma once
// What the benchmarks share. scripts/bench runs them on a full-size school; CTest runs each
// once on a small school (QM_BENCH_SHORT set), so a benchmark that fails, or no longer does the
// work it names, fails the test run as any test does.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <vector>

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

// Runs the events a window just shown brings, until the window system has exposed it (which
// paints it: an X server maps it first), at most two seconds.
inline void waitUntilExposed(QWidget* w) {
    QCoreApplication::processEvents();
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(2000);
    const QDeadlineTimer deadline(2000);
    while (w && w->windowHandle() && !w->windowHandle()->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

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

} // namespace qm::bench
