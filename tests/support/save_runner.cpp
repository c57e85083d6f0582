// Test helper: runs one multi-file save of the program on the sample school copied into the
// start folder given, with every question answered, for the kill runs (tests/kill_run.h).
//   save_runner <save> <start folder>
// Each save is a row of the table below; a later save over several files adds its own row.
// Prints "saved", or what went wrong, and exits 0 only when the save was made.
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "attendance/attendance_day.h"
#include "attendance/calendar_model.h"
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/commit_record.h"
#include "base/qep_error.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "billing/data/account_cells.h"
#include "books/data/locker_record.h"
#include "books/data/locker_save.h"
#include "billing/data/account_store.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "detention/data/detention_attendance.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_save.h"
#include "sample/sample.h"
#include "scheduling/data/course_table.h"
#include "scheduling/data/section_set_save.h"
#include "students/data/class_lists.h"
#include "students/data/student_data_record.h"
#include "userdb/data/user_database.h"
#include "userdb/data/user_database_store.h"
#include "utilities/data/file_fix.h"
#include "utilities/data/next_year.h"
#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

using namespace qm;

namespace {

const QString kYear = sample::kYear1;

SetSaveQuestions answerYes() {
    SetSaveQuestions q;
    q.message = [](const QString&) {};
    q.untitledMessage = [](const QString&) {};
    q.keepSection = [](const QString& d) { return d; };
    q.yesNo = [](const QString&) { return true; };
    return q;
}

// The sample's course list with course `course`'s section count raised by one.
// In the scheduling year, the one with a conflict matrix.
bool sectionSave(const QString& data, QChar mode) {
    CourseListTable table;
    table.load(readAllRecords(DataFileName(data, QStringLiteral("QEPCL.L"), sample::kYear2), CourseRecord::kLength));
    const int course = 3;
    table.entry(course).setField(CourseRecord::SectionCount, QString::number(table.entry(course).sectionCount() + 1));
    SectionSetSave save(data, sample::kYear2, answerYes());
    return save.saveSections(table, mode) == SectionSetSave::Outcome::Saved;
}

bool calendarSave(const QString& data, bool insert) {
    CalendarModel model(CalendarKind::Attendance, data, kYear);
    if (!model.load())
        return false;
    if (insert)
        model.insertDay(19);
    else
        model.deleteDay(29);
    CalendarSaveHooks hooks;
    hooks.setAsideDeletedDay = [](int, const QString&, const QStringList&, const QStringList&) { return true; };
    const CalendarSaveResult r = model.save(hooks);
    if (!r.saved)
        std::printf("%s\n", qPrintable(r.failure));
    return r.saved;
}

// Three entries for student 2, who holds some already, consolidated at two.
bool detentionAdd(const QString& data) {
    QVector<QStringList> entries;
    for (int i = 1; i <= 3; ++i)
        entries << fitFields({QStringLiteral("2"), QStringLiteral("T"), QStringLiteral("15"), QStringLiteral("late %1").arg(i),
                              QStringLiteral("1"), QStringLiteral("09/14/26")});
    return SaveAddedEntries(data, kYear, entries, 2, QStringLiteral("09/15/26")).saved;
}

// Every student with entries serves an hour.
bool detentionServed(const QString& data) {
    QVector<ServedRow> rows;
    QSet<int> seen;
    for (const DetentionEntry& e : readDetentionEntries(detentionFileName(data, kYear)))
        if (!seen.contains(e.StudentNo)) {
            seen.insert(e.StudentNo);
            rows.append({QString::number(e.StudentNo), QStringLiteral("60")});
        }
    SaveDetentionAttendance(data, kYear, rows, QStringLiteral("09/16/26"), false, [](const QString&) { return QString(); });
    return true;
}

bool payment(const QString& data, const QString& date = QStringLiteral("10/01/26"), bool newDay = false) {
    RecordFile accounts(DataFileName(data, QStringLiteral("SBL.L"), kYear), StudentAccount::kLength);
    PaymentRequest r;
    r.studentNo = 4;
    r.packedDate = int16_t(fnrn(date));
    r.amountText = QStringLiteral("125.50");
    r.comment = QStringLiteral("check 1001");
    r.journalPath = PaymentJournal::fileName(data, kYear, r.packedDate);
    if (newDay && fileExists(r.journalPath))
        return false;
    const StudentAccount shown(accounts.read(r.studentNo));
    PaymentProgress progress;
    return recordPayment(accounts, r, shown, shown, progress) == PaymentOutcome::Recorded;
}

// An after-school payment on a day that has no journal yet.
bool afterSchoolPayment(const QString& data) {
    RecordFile accounts(AfterSchoolAccount::fileName(data, kYear), AfterSchoolAccount::kLength);
    RecordFile roster(AfterSchoolStudent::fileName(data, kYear), AfterSchoolStudent::kLength, RecordFile::Mode::ReadOnly);
    PaymentRequest r;
    r.studentNo = 3;
    r.packedDate = int16_t(fnrn(QStringLiteral("10/02/26")));
    r.amountText = QStringLiteral("40.00");
    r.comment = QStringLiteral("cash");
    r.journalPath = PaymentJournal::afterSchoolFileName(data, kYear, r.packedDate);
    if (fileExists(r.journalPath))
        return false;
    const AccountShape shape = AfterSchoolAccount::shape(tallyHours(AfterSchoolStudent(roster.read(r.studentNo)).dayString()), 4);
    const QByteArray shown = accounts.read(r.studentNo);
    PaymentProgress progress;
    return recordPayment(accounts, shape, r, shown, shown, progress) == PaymentOutcome::Recorded;
}

// Day 5 of the sample: its rows kept and two students more.
bool daySave(const QString& data) {
    const int day = 5;
    const QString dayFile = AttendanceDayFile::fileName(data, kYear, day);
    const QVector<AttendanceEntry> read = AttendanceDayFile::read(dayFile).value_or(QVector<AttendanceEntry>());
    QVector<AttendanceRow> rows(AttendanceDayFile::kMaxLines);
    int i = 0;
    for (const AttendanceEntry& e : read) {
        rows[i].number = e.number;
        rows[i].numberAsRead = e.number;
        rows[i].code = e.code;
        rows[i++].explanation = e.explanation.leftJustified(30, u' ');
    }
    for (int s : {7, 8}) {
        rows[i].number = QString::number(1000 + s);
        rows[i++].code = u'T';
    }
    DaySaveHooks hooks;
    const QVector<AttendanceRow> readRows = rowsOfDayFile(read);
    hooks.asRead = &readRows;
    const QString calendar = DayDateCalendar::fileName(data, kYear);
    hooks.calendarPath = calendar;
    hooks.dayDate = DayDateCalendar::read(calendar).dates.value(day - 1);
    const DaySaveResult r = SaveDayAttendance(rows, day, read.isEmpty(), StudentDataRecord::fileName(data, kYear), dayFile, hooks);
    if (!r.saved)
        std::printf("%s\n", qPrintable(r.failure));
    return r.saved;
}

// Every holder moves one locker on (the last to the first): the locker file and the roster's
// locker numbers change together.
bool lockerSave(const QString& data) {
    LockerTable table;
    const QString path = LockerRecord::fileName(data, kYear);
    table.load(path);
    QList<int> used;
    for (int k = 1; k <= LockerRecord::kMaxLockers; ++k)
        if (table.locker(k).student() > 0)
            used << k;
    if (used.size() < 2)
        return false;
    QList<QString> students;
    for (int k : std::as_const(used))
        students << table.locker(k).studentNo();
    for (int i = 0; i < used.size(); ++i) {
        LockerRecord l = table.locker(used[i]);
        l.setStudentNo(students[(i + 1) % students.size()]);
        table.setLocker(used[i], l);
    }
    LockerSaveHooks hooks;
    hooks.saveIntoChanged = [](int) { return true; };
    const LockerSaveResult r = saveLockers(table, path, QStringLiteral("LOCKERS.L") + kYear,
                                           data + QStringLiteral("STUDENT.L") + kYear, hooks);
    return r.written && !r.stopped;
}

// The locker file as the editor of lockerMerge read it, before another machine saved it.
QString lockersAtOpen(const QString& data) { return QDir(data).filePath(QStringLiteral("../LOCKERS.OPEN")); }

// The first free locker and the first student of the roster who holds none.
std::pair<int, int> freeLockerAndStudent(const LockerTable& table, const QString& data) {
    int locker = 0, student = 0;
    for (int k = 1; k <= LockerRecord::kMaxLockers && !locker; ++k)
        if (table.locker(k).student() == 0 && !table.locker(k).lockNo().trimmed().isEmpty())
            locker = k;
    const QMap<int, int> holders = table.holders();
    RecordFile roster(DataFileName(data, QStringLiteral("STUDENT.L"), kYear), 512, RecordFile::Mode::ReadOnly);
    for (int n = 1; n <= roster.count() && !student; ++n)
        if (!holders.contains(n) && roster.read(n).left(30).trimmed().size() > 1)
            student = n;
    return {locker, student};
}

// Another machine, before the save below: keeps the locker file as the editor read it, then
// gives the first free locker to the first student without one and saves.
bool lockerOther(const QString& data) {
    const QString path = LockerRecord::fileName(data, kYear);
    QFile::copy(resolveFileName(path), lockersAtOpen(data));
    LockerTable table;
    table.load(path);
    const auto [locker, student] = freeLockerAndStudent(table, data);
    if (!locker || !student)
        return false;
    LockerRecord l = table.locker(locker);
    l.setStudentNo(QString::number(student));
    table.setLocker(locker, l);
    LockerSaveHooks hooks;
    return saveLockers(table, path, QStringLiteral("LOCKERS.L") + kYear, data + QStringLiteral("STUDENT.L") + kYear, hooks).written;
}

// The editor that read the locker file before lockerOther saved: every holder moves one locker
// on, and the student the other machine served takes a second locker (and is moved there).
// The save merges with the other machine's file.
bool lockerMerge(const QString& data) {
    QFile open(lockersAtOpen(data));
    if (!open.open(QIODevice::ReadOnly))
        return false;
    LockerTable table;
    table.loadBytes(open.readAll(), QStringLiteral("LOCKERS.L") + kYear);
    const auto [locker, student] = freeLockerAndStudent(table, data);
    QList<int> used;
    for (int k = 1; k <= LockerRecord::kMaxLockers; ++k)
        if (table.locker(k).student() > 0)
            used << k;
    QList<QString> students;
    for (int k : std::as_const(used))
        students << table.locker(k).studentNo();
    for (int i = 0; i < used.size(); ++i) {
        LockerRecord l = table.locker(used[i]);
        l.setStudentNo(students[(i + 1) % students.size()]);
        table.setLocker(used[i], l);
    }
    // The next free locker after the one the other machine gave.
    for (int k = locker + 1; k <= LockerRecord::kMaxLockers; ++k)
        if (table.locker(k).student() == 0 && !table.locker(k).lockNo().trimmed().isEmpty()) {
            LockerRecord l = table.locker(k);
            l.setStudentNo(QString::number(student));
            table.setLocker(k, l);
            break;
        }
    LockerSaveHooks hooks;
    hooks.saveIntoChanged = [](int) { return true; };
    hooks.moveStudent = [](int, int, int) { return true; };
    const LockerSaveResult r = saveLockers(table, LockerRecord::fileName(data, kYear), QStringLiteral("LOCKERS.L") + kYear,
                                           data + QStringLiteral("STUDENT.L") + kYear, hooks);
    return r.written && r.merged;
}

// File fix on a list of the sample, every block saved, one item changed in the first.
bool fileFix(const QString& data, int row) {
    FileFixRun::Setup st;
    st.folder = data;
    st.fileName = fileFixTable().at(std::size_t(row)).baseName + kYear;
    st.expectedCommas = fileFixTable().at(std::size_t(row)).commas;
    st.items = fileFixTable().at(std::size_t(row)).items;
    FileFixRun run(st, [](const QString&) {});
    if (run.start() != FileFixRun::Start::Ready)
        return false;
    run.setCell(2, run.cell(2) + QStringLiteral(" fixed"));
    int blocks = 1;
    while (run.saveBlock())
        ++blocks;
    std::printf("blocks %d\n", blocks);
    return true;
}

// The year's class lists built again in student-number order (the sample's are alphabetic):
// every teacher's file is rewritten, together, with the removal of those no course names.
bool classLists(const QString& data) {
    return buildClassLists(data, kYear, ClassListOrder::StudentNumber).outcome == ClassListResult::Outcome::Completed;
}

// Database A's first two items trade places: the structure, and every record converted to it.
bool structureSave(const QString& data) {
    const QString structure = UserDatabaseStructure::fileName(data, u'A', kYear);
    StructureSave save;
    save.dataPath = data;
    save.letter = u'A';
    save.yearCode = kYear;
    save.structureAsRead = fileBytesNow(structure);
    save.oldStructure = UserDatabaseStructure::read(structure);
    save.newStructure = save.oldStructure;
    std::swap(save.newStructure.items[0], save.newStructure.items[1]);
    for (int i = 1; i <= save.oldStructure.itemCount; ++i)
        save.origins << i;
    std::swap(save.origins[0], save.origins[1]);
    save.structureBytes = save.newStructure.definitionBytes();
    save.convert = true;
    return saveStructure(save) == StructureSaveOutcome::Saved;
}

// The roll-over into the next year, over what it held: the students, their data, the
// graduates into the alumni file, the books and lockers copied, the databases carried.
bool rollOver(const QString& data) {
    NextYearSetup s;
    s.dataPath = s.alumniPath = data;
    s.oldYear = s.alumniYear = kYear;
    s.newYear = sample::kYear2;
    s.schoolCode = QStringLiteral("QX");
    s.alumni = true;
    s.destroy = true;
    NextYearHooks h;
    h.askCopy = [](const QString& q) { return q.contains(u"LOCKERS.L") || q.contains(u"BOOK.L"); };
    const NextYearResult r = NextYearRun(s, h).run();
    if (r.error)
        std::printf("%s\n", qPrintable(r.error->description()));
    return r.outcome == NextYearResult::Outcome::Completed;
}

const std::map<std::string, std::function<bool(const QString& data)>>& saves() {
    static const std::map<std::string, std::function<bool(const QString&)>> table = {
        {"section-update", [](const QString& d) { return sectionSave(d, u'U'); }},
        {"section-build", [](const QString& d) { return sectionSave(d, u'D'); }},
        {"calendar-insert", [](const QString& d) { return calendarSave(d, true); }},
        {"calendar-delete", [](const QString& d) { return calendarSave(d, false); }},
        {"detention-add", &detentionAdd},
        {"detention-served", &detentionServed},
        {"payment", [](const QString& d) { return payment(d); }},
        {"payment-new-day", [](const QString& d) { return payment(d, QStringLiteral("10/02/26"), true); }},
        {"after-school-payment-new-day", &afterSchoolPayment},
        {"day-save", &daySave},
        {"locker-save", &lockerSave},
        {"locker-other", &lockerOther},
        {"locker-merge", &lockerMerge},
        {"file-fix-course", [](const QString& d) { return fileFix(d, 0); }},
        {"file-fix-detention", [](const QString& d) { return fileFix(d, 10); }},
        {"class-lists", &classLists},
        {"structure", &structureSave},
        {"roll-over", &rollOver},
    };
    return table;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3 || !saves().count(argv[1]))
        return 2;
    const QString data = QDir(QString::fromLocal8Bit(argv[2])).filePath(sample::kDataFolderName) + u'/';
    try {
        const bool ok = saves().at(argv[1])(data);
        std::printf("%s, steps %d\n", ok ? "saved" : "not saved", saveStepsReached());
        return ok ? 0 : 1;
    } catch (const QepError& e) {
        std::printf("error %d %s %s\n", e.number(), qPrintable(e.fileName()), qPrintable(e.description()));
        return 1;
    }
}
