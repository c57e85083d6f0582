#include "records/data/permanent_transfers.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/folder_listing.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "codelists/data/code_list_file.h"
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QHash>
#include <QSet>

namespace qm {

namespace {
QString fitted(const QString& s, int width) {
    return s.size() >= width ? s.left(width) : s + QString(width - s.size(), u' ');
}

// Runs a step until it succeeds or the error hook gives up on it.
template <class F>
TransferStepVerdict guardedStep(const TransferErrorHook& onError, F&& f) {
    for (;;) {
        try {
            f();
            return TransferStepVerdict::Done;
        } catch (QepError& e) {
            const TransferStepVerdict v = onError ? onError(e) : TransferStepVerdict::Stop;
            if (v == TransferStepVerdict::Retry)
                continue;
            return v == TransferStepVerdict::Done ? TransferStepVerdict::Stop : v;
        }
    }
}

// The class year's record file of the student being handled; reopened only when the key changes.
class ClassYearFiles {
public:
    explicit ClassYearFiles(QString dataPath) : m_dataPath(std::move(dataPath)) {}
    PermanentRecordFile& open(const QString& key) {
        if (!m_file.isOpen() || m_file.key() != key)
            m_file.open(m_dataPath, key, true);
        return m_file;
    }
    void close() { m_file.close(); }
private:
    QString m_dataPath;
    PermanentRecordFile m_file;
};

struct BaseRowDef {
    PermanentRecord::Field field;
    int width; // the student data width compared and copied
};
constexpr BaseRowDef kBaseRows[base_rows::kCount] = {
    {PermanentRecord::Name, 30},    {PermanentRecord::Address, 30}, {PermanentRecord::City, 15},
    {PermanentRecord::State, 2},    {PermanentRecord::ZipCode, 5},  {PermanentRecord::Phone, 10},
    {PermanentRecord::Sex, 1},      {PermanentRecord::BirthDate, 8}, {PermanentRecord::SocialSecurityNo, 11},
    {PermanentRecord::Parent, 30},  {PermanentRecord::Parish, 20},
};

QString unsafeNameReport(int student, const QString& name, const QString& code) {
    return QStringLiteral("Student ") + numberText(student) + QStringLiteral(" - ") + name.trimmed()
        + QStringLiteral(": the code \"") + code.trimmed()
        + QStringLiteral("\" cannot name a folder or file, so this student was not transferred.");
}

QString sameNameReport(int student, const QString& name) {
    return QStringLiteral("Student ") + numberText(student) + QStringLiteral(" - ") + name.trimmed()
        + QStringLiteral(" has the same name as a student transferred before in this run and was not transferred.");
}
} // namespace

QString withoutInactiveMark(const QString& name30) {
    QString n = fitted(name30, 30);
    const qsizetype at = n.indexOf(u'@');
    if (at >= 0) {
        n.remove(at, 1);
        n += u' ';
    }
    return n;
}

QStringList readParishNames(const QString& storedPath) {
    QStringList names(101);
    if (!fileExists(storedPath))
        return names;
    const QStringList items = readCommaFields(readTextLines(storedPath));
    for (int k = 1; k <= 100 && k <= items.size(); ++k)
        names[k] = items[k - 1];
    return names;
}

int base_rows::recordField(int row) { return kBaseRows[row].field; }

QStringList base_rows::studentValues(const StudentDataRecord& sd, const QString& name30, const QStringList& parishNames) {
    using S = StudentDataRecord;
    const int parish = int(toInt16(numericValue(sd.text(S::ParishNo))));
    return {fitted(name30, 30),
            sd.text(S::Parent1Address),
            sd.text(S::Parent1City),
            sd.text(S::Parent1State),
            sd.text(S::Parent1Zip),
            sd.text(S::Parent1HomePhone),
            sd.text(S::Sex),
            sd.text(S::BirthDate),
            sd.text(S::SocialSecurityNo),
            sd.text(S::Parent1Name),
            fitted(parish >= 0 && parish <= 100 ? parishNames.value(parish) : QString(), 20)};
}

QStringList base_rows::recordValues(const PermanentRecord& r) {
    QStringList v;
    for (const BaseRowDef& d : kBaseRows)
        v << r.text(d.field).left(d.width);
    return v;
}

QVector<bool> base_rows::differing(const QStringList& studentValues, const PermanentRecord& r) {
    QVector<bool> out(kCount, false);
    for (int i = 0; i < kCount; ++i) {
        const QString field = r.text(kBaseRows[i].field);
        out[i] = !field.trimmed().isEmpty() && field.left(kBaseRows[i].width) != studentValues.value(i);
    }
    return out;
}

IndividualNameChoice chooseIndividualName(const QString& dataPath, const QString& key, const QString& part,
                                          const QString& name30, const QString& parent30) {
    const QByteArray wantName = toStored(fitted(name30, 30)), wantParent = toStored(fitted(parent30, 30));
    IndividualNameChoice choice;
    for (int i = -1; i < PermanentRecordCode::kSuffixes.size(); ++i) {
        const QString suffix = i < 0 ? QString() : PermanentRecordCode::kSuffixes.mid(i, 1);
        const QString path = PermanentRecordFile::folder(dataPath, key) + part + suffix + u'.' + key;
        if (IndividualRecordFile::isFree(path)) {
            choice.suffix = suffix;
            choice.found = true;
            return choice;
        }
        const IndividualRecordFile f = IndividualRecordFile::read(path);
        if (f.identityName() == wantName && f.identityParent() == wantParent) {
            choice.suffix = suffix;
            choice.ownFile = true;
            choice.found = true;
            return choice;
        }
    }
    return choice;
}

PermanentTransferSummary runBaseTransfer(const BaseTransferOptions& o, const BaseTransferHooks& h) {
    const FolderListingScope listings; // a new record's names are looked up in its class-year folder
    PermanentTransferSummary sum;
    QStringList parishes(101);
    RecordFile sdf;
    const QString sdfName = StudentDataRecord::fileName(o.dataPath, o.yearCode);
    if (guardedStep(h.onError, [&] {
            parishes = readParishNames(CodeListFile::fileName(o.dataPath, code_list_names::Parishes, o.yearCode));
            sdf.open(resolveFileName(sdfName), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        }) != TransferStepVerdict::Done) {
        sum.stopped = true;
        return sum;
    }
    ClassYearFiles years(o.dataPath);
    QSet<QString> seen; // key and name of every student of this run
    const int total = o.last - o.first + 1;
    for (int i = o.first; i <= o.last; ++i) {
        ++sum.handled;
        if (h.progress && !h.progress(sum.handled, total)) {
            sum.stopped = true;
            break;
        }
        const StudentDataRecord sd(sdf.read(i));
        const QString stored = sd.studentName();
        if (nameIsFree(stored) || (stored.contains(u'@') && !o.includeInactive))
            continue;
        const QString name = withoutInactiveMark(stored);
        const QString base = PermanentRecordCode::baseCode(o.schoolCode, sd.text(StudentDataRecord::Class), name);
        const QString key = PermanentRecordCode::key(base);
        if (!PermanentRecordCode::isUsable(base)) {
            if (h.report)
                h.report(unsafeNameReport(i, name, base));
            ++sum.skipped;
            continue;
        }
        if (seen.contains(key + name)) {
            if (h.report)
                h.report(sameNameReport(i, name));
            ++sum.skipped;
            continue;
        }
        seen.insert(key + name);

        PermanentRecordFile* file = nullptr;
        int k = 0;
        PermanentRecord rec;
        TransferStepVerdict v = guardedStep(h.onError, [&] {
            file = &years.open(key);
            k = file->findByName(name);
            if (k > 0)
                rec = file->read(k);
        });
        if (v == TransferStepVerdict::Stop) {
            sum.stopped = true;
            break;
        }
        if (v == TransferStepVerdict::Skip) {
            ++sum.skipped;
            continue;
        }
        const QString parent = sd.text(StudentDataRecord::Parent1Name);
        const QStringList values = base_rows::studentValues(sd, name, parishes);
        QString code;
        QVector<bool> keep(base_rows::kCount, false);
        if (k == 0) {
            // A new record: its individual record is made first, which completes the code.
            const QString part = base.mid(3).trimmed();
            IndividualNameChoice choice;
            v = guardedStep(h.onError, [&] {
                choice = chooseIndividualName(o.dataPath, key, part, name, parent);
                if (choice.found && !choice.ownFile) {
                    if (h.creating)
                        h.creating(i, name);
                    IndividualRecordFile::fromTemplate(name, parent)
                        .write(PermanentRecordFile::folder(o.dataPath, key) + part + choice.suffix + u'.' + key);
                }
            });
            if (v == TransferStepVerdict::Stop) {
                sum.stopped = true;
                break;
            }
            if (v == TransferStepVerdict::Skip || !choice.found) {
                if (!choice.found && h.report)
                    h.report(QStringLiteral("Student ") + numberText(i) + QStringLiteral(" - ") + name.trimmed()
                             + QStringLiteral(": every individual record name for the code ") + base.trimmed()
                             + QStringLiteral(" is taken, so this student was not transferred."));
                ++sum.skipped;
                continue;
            }
            code = PermanentRecordCode::withSuffix(base, choice.suffix);
        } else if (!(h.ignoreDifferences && h.ignoreDifferences())) {
            const QVector<bool> differs = base_rows::differing(values, rec);
            if (differs.contains(true) && h.differences) {
                const BaseChoice c = h.differences({i, name, values, base_rows::recordValues(rec), differs});
                if (c.action == BaseChoice::Skip) {
                    ++sum.skipped;
                    continue;
                }
                if (c.action == BaseChoice::QuitRemaining) {
                    sum.stopped = true;
                    break;
                }
                for (int r = 0; r < base_rows::kCount; ++r)
                    keep[r] = c.keepRecord.value(r, false);
            }
        }

        // Written under the record's lock from a fresh read, changing only this transfer's fields:
        // another machine's edit of the other fields stays.
        auto apply = [&](PermanentRecord& r) {
            if (!code.isEmpty())
                r.setText(PermanentRecord::Code, code);
            for (int row = 0; row < base_rows::kCount; ++row)
                if (!keep[row])
                    r.setText(base_rows::recordField(row), values[row]);
        };
        bool stop = false;
        v = guardedStep(h.onError, [&] {
            for (int attempt = 0; attempt < 1000; ++attempt) {
                const int n = k > 0 ? k : file->count() + 1;
                bool moved = false;
                file->updateLocked(n, [&](PermanentRecord& r) {
                    if (k > 0 ? r.name() != name : !r.isFree()) {
                        moved = true; // sorted or appended to on another machine since it was read
                        return false;
                    }
                    apply(r);
                    return true;
                });
                if (!moved)
                    return;
                k = file->findByName(name);
                if (k > 0)
                    code.clear(); // another machine made this student's record meanwhile
            }
            stop = true;
        });
        if (v == TransferStepVerdict::Stop || stop) {
            sum.stopped = true;
            break;
        }
        if (v == TransferStepVerdict::Skip) {
            ++sum.skipped;
            continue;
        }
        ++sum.written;
        if (!code.isEmpty())
            ++sum.created;
    }
    years.close();
    sdf.close();
    return sum;
}

PermanentTransferSummary runGradeTransfer(const GradeTransferOptions& o, const GradeTransferHooks& h) {
    const FolderListingScope listings;
    PermanentTransferSummary sum;
    GradeBoxCourses courses;
    RecordFile sdf, roster;
    if (guardedStep(h.onError, [&] {
            courses = GradeBoxCourses(CourseList::read(CourseList::fileName(o.dataPath, o.yearCode)));
            sdf.open(resolveFileName(StudentDataRecord::fileName(o.dataPath, o.yearCode)), StudentDataRecord::kLength,
                     RecordFile::Mode::ReadOnly);
            roster.open(resolveFileName(ReportCardRecord::fileName(o.dataPath, o.yearCode)), ReportCardRecord::kLength,
                        RecordFile::Mode::ReadOnly);
        }) != TransferStepVerdict::Done) {
        sum.stopped = true;
        return sum;
    }
    const int first = int(toInt16(o.first)), last = int(toInt16(o.last));
    const int count = int(toInt16(o.last - o.first + 1));
    ClassYearFiles years(o.dataPath);
    QSet<QString> seen;
    for (int s = first; s <= last; ++s) {
        ++sum.handled;
        if (h.progress && !h.progress(sum.handled, count)) {
            sum.stopped = true;
            break;
        }
        const StudentDataRecord sd(sdf.read(s));
        const QString stored = sd.studentName();
        if (nameIsFree(stored) || (stored.contains(u'@') && !o.includeInactive))
            continue;
        const QString name = withoutInactiveMark(stored);
        const QString key = ClassYearKey::fromStudent(o.box.schoolCode, sd.text(StudentDataRecord::Class));
        if (!isSafeNamePart(key)) {
            if (h.report)
                h.report(unsafeNameReport(s, name, key));
            ++sum.skipped;
            continue;
        }
        if (seen.contains(key + name)) {
            if (h.report)
                h.report(sameNameReport(s, name));
            ++sum.skipped;
            continue;
        }
        seen.insert(key + name);

        int k = 0;
        PermanentRecord rec;
        TransferStepVerdict v = guardedStep(h.onError, [&] {
            PermanentRecordFile& file = years.open(key);
            k = file.findByName(name);
            if (k > 0)
                rec = file.read(k);
        });
        if (v == TransferStepVerdict::Skip) {
            ++sum.skipped;
            continue;
        }
        if (v == TransferStepVerdict::Stop) {
            sum.stopped = true;
            break;
        }
        if (k == 0) {
            if (h.fatal)
                h.fatal(QStringLiteral("Student ") + numberText(s) + QStringLiteral(" - ") + name
                        + QStringLiteral(" not found.\r\nYou must first run TB"));
            sum.stopped = sum.fatal = true;
            break;
        }
        const ReportCardRecord rc(roster.read(s));
        const QString rosterName = withoutInactiveMark(rc.name());
        if (rosterName != name) {
            if (h.fatal)
                h.fatal(QStringLiteral("There is a name mismatch:\r\nReport card shows ") + rosterName.trimmed()
                        + QStringLiteral("\r\nPermanent record shows ") + name.trimmed()
                        + QStringLiteral(".  I cannot continue.\r\nRUN TB!"));
            sum.stopped = sum.fatal = true;
            break;
        }
        if (h.showName)
            h.showName(rec.name());

        const QString code = rec.code();
        if (!PermanentRecordCode::isUsable(code)) {
            if (h.report)
                h.report(unsafeNameReport(s, name, code));
            ++sum.skipped;
            continue;
        }
        const QString path = PermanentRecordCode::storedPath(o.dataPath, code);
        if (!staysInsideDataFolder(o.dataPath, path) || !fileExists(path)) {
            if (h.report)
                h.report(QStringLiteral("Student ") + numberText(s) + QStringLiteral(" - ") + name.trimmed()
                         + QStringLiteral(": the individual record ") + PermanentRecordCode::fileName(code)
                         + QStringLiteral(" was not found, so no grades were transferred."));
            ++sum.skipped;
            continue;
        }
        QByteArray before;
        IndividualRecordFile file;
        v = guardedStep(h.onError, [&] {
            before = IndividualRecordFile::readBytes(path);
            file = IndividualRecordFile::fromBytes(before);
        });
        if (v == TransferStepVerdict::Skip) {
            ++sum.skipped;
            continue;
        }
        if (v == TransferStepVerdict::Stop) {
            sum.stopped = true;
            break;
        }
        if (file.identityName() != rec.raw().mid(PermanentRecord::offset(PermanentRecord::Name), 30) && h.notice)
            h.notice(QStringLiteral("Mismatch in student name. check student ") + rec.name() + QStringLiteral("'s record."));

        const GradeBoxMarks marks = GradeBoxMarks::fromRecord(rc);
        const int year = grade_box::recordYearOfGradeCode(marks.gradeCode);
        if (year == 0)
            continue; // no high-school year: the record stays as it is
        if (!file.hasRoomForBox(year)) {
            if (h.report)
                h.report(QStringLiteral("Student ") + numberText(s) + QStringLiteral(" - ") + name.trimmed()
                         + QStringLiteral(": the grade lines of ") + PermanentRecordCode::fileName(code)
                         + QStringLiteral(" have no room for the year's box (sort the record's lines first), so no grades were transferred."));
            ++sum.skipped;
            continue;
        }
        const QList<QByteArray> box = grade_box::filled(marks, courses, o.box);
        QList<QByteArray> current;
        for (int b = 1; b <= IndividualRecordFile::kBoxLines; ++b)
            current << file.boxTextAt(year, b);
        QVector<bool> keepLine(IndividualRecordFile::kBoxLines, false);
        bool skip = false, quit = false;
        if (!(h.ignoreDifferences && h.ignoreDifferences())) {
            const QByteArray blanks(IndividualRecordFile::kBoxWidth, ' ');
            for (int b = 1; b <= IndividualRecordFile::kBoxLines && !skip && !quit; ++b) {
                const QByteArray& text = current[b - 1];
                if (text == box[b - 1] || !(text > blanks)) {
                    if (h.settle)
                        h.settle();
                    continue;
                }
                const GradeBoxAnswer a = h.ask ? h.ask({s, rec.name(), b, grade_box::differences(box, current)})
                                            : GradeBoxAnswer::UseReportCard;
                if (a == GradeBoxAnswer::SkipStudent)
                    skip = true;
                else if (a == GradeBoxAnswer::Quit)
                    quit = true;
                else if (a == GradeBoxAnswer::KeepRecord)
                    keepLine[b - 1] = true;
            }
        }
        if (quit) {
            sum.stopped = true;
            break;
        }
        if (skip) {
            ++sum.skipped;
            continue;
        }
        for (int b = 1; b <= IndividualRecordFile::kBoxLines; ++b)
            if (!keepLine[b - 1])
                file.placeBoxLine(year, b, box[b - 1]);
        bool written = false;
        v = guardedStep(h.onError, [&] {
            written = writeIfUnchanged(path, before, file, [&] { return h.replaceChanged && h.replaceChanged(rec.name()); });
        });
        if (v == TransferStepVerdict::Stop) {
            sum.stopped = true;
            break;
        }
        if (v == TransferStepVerdict::Skip || !written) {
            ++sum.skipped;
            continue;
        }
        ++sum.written;
    }
    years.close();
    sdf.close();
    roster.close();
    return sum;
}

} // namespace qm
