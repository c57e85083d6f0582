/*
 * Closes the gaps that free records leave in the after-school roster and numbers the children anew
 * by name. The list of kept old numbers in their new order drives the whole run: the roster and
 * the accounts are copied out by it, and the table inverted from it turns old numbers into new
 * ones in the journals and the hours day files. A child's number is the place of its record, so
 * these files have to change together. Each output therefore goes into one commit record, and the
 * commit is the last step.
 */
#include "afterschool/data/pack_sort.h"
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "afterschool/data/hours_day_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/commit_record.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "billing/data/payment_journal.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace qm {

namespace {
// The old roster holds at most this many records (the table of new numbers).
constexpr int kPackSortMaxRecords = 1000;

// Bytes are compared as unsigned because char may be signed; a byte above 127 would then count as
// negative and sort before the letters.
bool bytesLess(const QByteArray& a, const QByteArray& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// Names the file without its folder and takes the first reason there is: the error's own
// description, the standard one for its number, or the bare number.
QString packReason(const QepError& e) {
    const QString d = e.description().isEmpty() ? QepError::standardDescription(e.number()) : e.description();
    return QStringLiteral("%1 (%2)").arg(QFileInfo(nativeSeparators(e.fileName())).fileName(), d.isEmpty() ? QString::number(e.number()) : d);
}

// The whole of a file locked for the run, asking again while another machine holds a part.
std::unique_ptr<FileLock> lockForRun(const QString& path, const QString& shownName, const PackSortHooks& hooks) {
    // Only "in use" is tried again, and only while the retry hook answers true. Without a hook the
    // first refusal is thrown, which ends the run as Failed.
    for (;;) {
        try {
            return std::make_unique<FileLock>(path, shownName, FileLock::Kind::Exclusive, FileLock::Missing::MustExist);
        } catch (const QepError& e) {
            if (e.number() == err::FileInUse && hooks.retry && hooks.retry(e))
                continue;
            throw;
        }
    }
}
} // namespace

PackSortFiles PackSortFiles::of(const QString& dataPath, const QString& billsPath, const QString& yearCode) {
    PackSortFiles f;
    f.roster = AfterSchoolStudent::fileName(dataPath, yearCode);
    f.rosterOld = dataPath + QStringLiteral("ASDF.OLD");
    f.accounts = AfterSchoolAccount::fileName(billsPath, yearCode);
    f.accountsOld = billsPath + QStringLiteral("ASBL.OLD");
    f.journalFolder = PaymentJournal::afterSchoolFolderName(billsPath, yearCode);
    f.hoursFolder = DayDateCalendar::afterSchoolFolder(dataPath, yearCode);
    return f;
}

QVector<int> packSortOrder(const QVector<AfterSchoolStudent>& roster) {
    QVector<std::pair<QByteArray, int>> keys;
    for (int n = 1; n <= roster.size(); ++n) {
        const AfterSchoolStudent& a = roster[n - 1];
        // A free record gets no key, so it is missing from the order; newNumbersOf then leaves its
        // entry at 0, which marks it as dropped.
        if (a.isFree())
            continue;
        keys.push_back({toStored(storedCapitals(a.studentName().left(20) + numberText(n))), n});
    }
    // Every key ends with its own number, so no two are equal.
    std::sort(keys.begin(), keys.end(), [](const auto& x, const auto& y) { return bytesLess(x.first, y.first); });
    QVector<int> order;
    order.reserve(keys.size());
    for (const auto& k : keys)
        order << k.second;
    return order;
}

// Inverts the order: place i in the list becomes new number i + 1. With three records and the
// order {3, 1} the table is {0, 2, 0, 1}: old 3 becomes 1, old 1 becomes 2, and old 2 is dropped.
QVector<int> newNumbersOf(const QVector<int>& order, int rosterCount) {
    QVector<int> numbers(rosterCount + 1, 0);
    for (int i = 0; i < order.size(); ++i)
        if (order[i] >= 1 && order[i] <= rosterCount)
            numbers[order[i]] = i + 1;
    return numbers;
}

QByteArray renumberJournal(const QByteArray& journal, const QVector<int>& newNumber) {
    // Works on a full copy and overwrites just the three child columns of each entry, so the other
    // fields and any odd bytes at the end stay in place.
    QByteArray out = journal;
    const int entries = int(journal.size() / PaymentEntry::kLength);
    for (int i = 0; i < entries; ++i) {
        const qsizetype at = qsizetype(i) * PaymentEntry::kLength;
        const int old = toInt32(numericValue(fromStored(journal.mid(at, 3))));
        // The range is tested before the lookup, since a number in the journal may lie outside the
        // table.
        const int now = old >= 1 && old < newNumber.size() ? newNumber[old] : 0;
        // The number's text starts with a blank, and the field must stay three wide or all later
        // entries would shift: 7 becomes " 7 ", 12 becomes " 12" and 123 loses its blank.
        out.replace(at, 3, toStored(numberText(now).right(3).leftJustified(3, u' ')));
    }
    return out;
}

QByteArray renumberHoursDay(const QByteArray& day, const QVector<int>& newNumber) {
    QByteArray out;
    for (const QString& line : splitStoredLines(day)) {
        if (HoursDayFile::isEntryLine(line)) {
            const int old = HoursEntry::childOfKey(line.left(4));
            const int now = old >= 1 && old < newNumber.size() ? newNumber[old] : 0;
            if (now == 0)
                continue; // a dropped child, or an empty row
            // The key alone is replaced, and the text from the bar on is copied: when child 12
            // becomes 7, "1012|" turns into "1007|" with the same hours and comment.
            out += toStored(QString::number(now + 1000) + line.mid(4)) + "\r\n";
        } else {
            out += toStored(line) + "\r\n"; // no entry: kept as it is
        }
    }
    return out;
}

PackSortResult packAndSortAfterSchool(const QString& dataPath, const QString& billsPath, const QString& yearCode,
                                      const PackSortHooks& hooks) {
    PackSortResult result;
    const PackSortFiles files = PackSortFiles::of(dataPath, billsPath, yearCode);
    auto progress = [&](int gauge, int percent) {
        if (hooks.progress)
            hooks.progress(gauge, percent);
    };
    const QString rosterPath = resolveFileName(files.roster);
    const QString accountsPath = resolveFileName(files.accounts);
    // Both files are looked for before the commit record is made, so a missing one ends the run
    // with its own stop code and not as a failure.
    if (!QFileInfo(rosterPath).isFile()) {
        result.stop = PackSortResult::Stop::NoRoster;
        return result;
    }
    if (!QFileInfo(accountsPath).isFile()) {
        result.stop = PackSortResult::Stop::NoAccounts;
        return result;
    }
    try {
        // The set's record lies in the data folder; an interrupted run there is finished or
        // undone before anything is read.
        CommitRecord set(QDir(resolveFileName(dataPath.isEmpty() ? QStringLiteral(".") : dataPath)).absolutePath());
        RecordFile roster(rosterPath, AfterSchoolStudent::kLength, RecordFile::Mode::ReadOnly);
        RecordFile accounts(accountsPath, AfterSchoolAccount::kLength, RecordFile::Mode::ReadOnly);
        result.rosterCount = roster.count();
        result.accountsCount = accounts.count();
        // Record n of the accounts belongs to record n of the roster, and both are copied by the
        // same old number below. With different counts that pairing cannot hold.
        if (result.rosterCount != result.accountsCount) {
            result.stop = PackSortResult::Stop::CountsDiffer;
            return result;
        }
        // This limit counts all records, free ones included; the later one counts the children
        // kept. A roster of 1000 records with one free passes both, with 999 children.
        if (result.rosterCount > kPackSortMaxRecords) {
            result.stop = PackSortResult::Stop::TooManyChildren;
            return result;
        }
        // The locks last until the try block is left, so they still cover the commit, and an early
        // return or an exception lets them go too.
        const auto rosterLock = lockForRun(rosterPath, QFileInfo(rosterPath).fileName(), hooks);
        const auto accountsLock = lockForRun(accountsPath, QFileInfo(accountsPath).fileName(), hooks);

        // Select and sort.
        QVector<AfterSchoolStudent> children;
        // The whole roster is read into memory before anything is written. This is the first
        // quarter of gauge 1: record 200 of 400 shows 12 percent, the half cut off.
        for (int n = 1; n <= result.rosterCount; ++n) {
            children << AfterSchoolStudent(roster.read(n));
            progress(1, n * 25 / std::max(1, result.rosterCount));
        }
        const QVector<int> order = packSortOrder(children);
        if (order.size() > AfterSchoolStudent::kMaxChildren) {
            result.stop = PackSortResult::Stop::TooManyChildren;
            return result;
        }
        result.kept = int(order.size());
        const QVector<int> newNumber = newNumbersOf(order, result.rosterCount);
        progress(1, 50);

        QByteArray newRoster, newAccounts;
        // One loop builds both files, so each child's account lands at the same new number as its
        // roster record.
        for (int old : order) {
            newRoster += children[old - 1].raw();
            newAccounts += accounts.read(old);
        }
        // The present roster is read for the ".OLD" copy before its new contents are handed to the
        // set; the accounts follow the same order.
        set.writeFile(resolveFileName(files.rosterOld), readStoredBytes(rosterPath));
        set.writeFile(rosterPath, newRoster);
        progress(1, 75);
        set.writeFile(resolveFileName(files.accountsOld), readStoredBytes(accountsPath));
        set.writeFile(accountsPath, newAccounts);
        progress(1, 100);

        // Every journal of the year, whatever its name's third character.
        const QDir journals(resolveFileName(files.journalFolder));
        // A missing journal folder means there are no journals to renumber, and is no failure.
        const QStringList journalNames =
            journals.exists() ? journals.entryList({QStringLiteral("PAYMENTS.*")}, QDir::Files, QDir::Name | QDir::IgnoreCase)
                              : QStringList();
        for (int i = 0; i < journalNames.size(); ++i) {
            const QString path = journals.filePath(journalNames[i]);
            set.writeFile(path, renumberJournal(readCheckedRecordBytes(path), newNumber));
            ++result.journals;
            progress(2, (i + 1) * 100 / journalNames.size());
        }
        // With no journals the loop reports nothing, so the gauge is filled here.
        progress(2, 100);

        for (int day = 1; day <= DayDateCalendar::kSchoolDays; ++day) {
            const QString path = resolveFileName(HoursDayFile::fileName(dataPath, yearCode, day));
            // A program day without an hours file is passed over, but the gauge still moves.
            if (QFileInfo(path).isFile()) {
                set.writeFile(path, renumberHoursDay(readCheckedTextBytes(path), newNumber));
                ++result.dayFiles;
            }
            progress(3, day * 100 / DayDateCalendar::kSchoolDays);
        }
        // An exception or early return above leaves without reaching this call, and the "Nothing
        // was changed" message below relies on that. Keep new file writes ahead of it.
        set.commit();
    } catch (const QepError& e) {
        // Only a QepError becomes a Failed result; other exceptions go on to the caller. Counts
        // filled in before the failure stay in the result, so check done() before showing them.
        result.stop = PackSortResult::Stop::Failed;
        result.failure = QStringLiteral("Pack and sort stopped: %1.  Nothing was changed.").arg(packReason(e));
    }
    return result;
}

} // namespace qm
