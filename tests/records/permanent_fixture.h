/*
 * Turns a list of pupils into a student data file and a roster that share record numbers, adds
 * short course and parish lists, and sets the global program state to match. The file names are
 * relative, so the test's own folder must be the current one before writeSchool runs. After that a
 * test opens a screen by its registered name and can attach an answerer that polls it for
 * questions from the event loop. The read-back helpers reopen the files each time, so a test
 * compares what was stored, not what a screen holds.
 */
#pragma once
// A small school for the permanent-record screens: student data, roster, courses and parishes of
// the year 97, school code SM, and helpers that open a screen and answer its waits.
#include "base/record_file.h"
#include "codelists/data/code_list_file.h"
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace qm::test {

struct Pupil {
    QString name;               // as stored, "@" marks an inactive student
    QString cls = QStringLiteral("97");
    QString grade = QStringLiteral("C");
    QString parent = QStringLiteral("Mr. & Mrs. Parent");
    QString address = QStringLiteral("1 Larkspur Ave");
    QString parish = QStringLiteral("2");
    QString rosterName;         // empty: the same as name
    // Course slots: course number and final average.
    QVector<QPair<QString, QString>> courses{{QStringLiteral("1"), QString()}, {QStringLiteral("2"), QStringLiteral(" 90")},
                                             {QStringLiteral("3"), QStringLiteral(" 80")}};
};

// Grade, courses and roster name are not used here; they go into the roster record in writeSchool.
// City, phone, birth date and the rest are the same for each pupil.
inline StudentDataRecord pupilData(const Pupil& p) {
    using S = StudentDataRecord;
    StudentDataRecord d;
    d.setText(S::StudentName, p.name);
    d.setText(S::Parent1Name, p.parent);
    d.setText(S::Parent1Address, p.address);
    d.setText(S::Parent1City, QStringLiteral("Millbrook Falls"));
    d.setText(S::Parent1State, QStringLiteral("NY"));
    d.setText(S::Parent1Zip, QStringLiteral("12984"));
    d.setText(S::Parent1HomePhone, QStringLiteral("5185550142"));
    d.setText(S::ParishNo, p.parish);
    d.setText(S::SocialSecurityNo, QStringLiteral("900-12-3456"));
    d.setText(S::BirthDate, QStringLiteral("04/12/80"));
    d.setText(S::Class, p.cls);
    d.setText(S::Sex, QStringLiteral("F"));
    return d;
}

// Writes the school's files into the current folder and sets the program state for the year 97.
inline void writeSchool(const QVector<Pupil>& pupils) {
    ProgramState& st = qep();
    st.DataPath.clear();
    st.CurrentYearCode = QStringLiteral("97");
    st.ReportCardYearCode = QStringLiteral("97");
    st.setItem(2, QStringLiteral("SM"));
    st.setItem(27, QString());
    st.setItem(28, QStringLiteral("0 "));
    st.setItem(34, QString());
    st.setItem(56, QStringLiteral("65"));
    st.setItem(84, QStringLiteral("SE "));
    st.setItem(85, QStringLiteral("FE "));
    // Record numbers start at 1: pupils[0] becomes record 1 in both files, and a screen that
    // matches them by number relies on this.
    RecordFile sdf(QStringLiteral("SDF.L97"), 512);
    RecordFile roster(QStringLiteral("STUDENT.L97"), 512);
    for (int i = 0; i < pupils.size(); ++i) {
        const Pupil& p = pupils[i];
        sdf.write(i + 1, pupilData(p).raw());
        ReportCardRecord r;
        r.setName(p.rosterName.isEmpty() ? p.name : p.rosterName);
        r.setGradeCode(p.grade);
        r.setAbsences(1, QStringLiteral("2"));
        r.setTardies(2, QStringLiteral("1"));
        // Slots also count from 1. A default pupil gets course 1 with an empty average in slot 1
        // and course 2 with " 90" in slot 2.
        for (int s = 0; s < p.courses.size(); ++s) {
            r.setCourseNo(s + 1, p.courses[s].first);
            r.setMark(s + 1, ReportCardRecord::FinalAverage, p.courses[s].second);
        }
        roster.write(i + 1, r.raw());
    }
    CodeListFile::writeLines(QStringLiteral("COURSE.L97"), {QStringLiteral("Homeroom,,0,,"), QStringLiteral("English 11,Ashdown,1,,"),
                                                            QStringLiteral("Chemistry,Lockhart,.5,,")});
    CodeListFile::writeLines(QStringLiteral("PARISHES.L97"), {QStringLiteral("St. Brendan"), QStringLiteral("Holy Rosary")});
}

// The empty path means the current folder, as writeSchool's cleared DataPath does; n counts from
// 1.
inline PermanentRecord recordOf(const QString& key, int n) {
    PermanentRecordFile f;
    f.open(QString(), key);
    return f.read(n);
}
inline int recordCountOf(const QString& key) {
    PermanentRecordFile f;
    f.open(QString(), key);
    return f.count();
}

// Gives null when the registry shows nothing or when the form is not a T.
template <class T>
T* openScreen(const char* form, const char* code) {
    // Set before the screen is shown, so that its start-up code already finds the option.
    qep().OptionCode = QString::fromLatin1(code);
    auto* w = qobject_cast<T*>(ScreenRegistry::show(QString::fromLatin1(form)));
    if (w) {
        QApplication::setActiveWindow(w);
        // Focus checks need an active window, but a window that fails to become active is not
        // reported here.
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
    }
    return w;
}

// Answers a screen's waits while its run goes on: handler(k) runs when the k-th question waits.
template <class S>
class WaitAnswers : public QObject {
public:
    WaitAnswers(S* screen, std::function<void(int)> handler) : m_screen(screen), m_handler(std::move(handler)) {
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Polling repeats while one question waits, so a count already seen is skipped;
            // otherwise each tick would answer it again.
            if (!m_screen || !m_screen->isWaiting() || m_screen->questions() <= m_seen)
                return;
            // Stored before the handler runs: a handler that processes events would let the timer
            // fire again for the same question.
            m_seen = m_screen->questions();
            m_handler(m_seen);
        });
        m_timer.start();
    }
    int seen() const { return m_seen; }

private:
    // Becomes null when the screen is deleted, after which the ticks do nothing.
    QPointer<S> m_screen;
    std::function<void(int)> m_handler;
    QTimer m_timer;
    int m_seen = 0;
};

// A file that cannot be opened gives the same empty result as an empty file.
inline QByteArray fileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace qm::test
