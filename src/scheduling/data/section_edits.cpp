/*
 * Builds the texts of the section set-up screens and stores their edits in the year's record
 * files. A save compares the values the screen read with those it holds now and puts only the
 * differences into the record as it stands. Section, slot and student records refer to each other,
 * so a changed meeting or request is also carried to the other side: the grid save edits slot
 * entries while it holds the section's lock, and the request save edits rosters after the
 * student's record is done. Record numbers count from 1, so list positions are one lower.
 */
#include "scheduling/data/section_edits.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/record_update.h"

namespace qm {

namespace {
QString editFile(const QString& dataPath, const QString& base, const QString& year) {
    return resolveFileName(DataFileName(dataPath, base, year));
}

const QString kPeriodHeader = QStringLiteral(
    "PERIOD   1      2     3      4      5      6      7      8      9      10    11    12    13    14    15    16    17    "
    "18    19    20    21    22    23    24    25");
} // namespace

QString sectionListEntry(int id, const SectionRecord& s) {
    return numberText(id) + u'-' + s.courseCode() + QStringLiteral(" c") + s.field(SectionRecord::CourseNumber)
           + QStringLiteral(" s") + s.sectionNumberText();
}

QString sectionInfoLine(int id, const SectionRecord& s, const CourseRecord& c) {
    return QStringLiteral("course ") + s.field(SectionRecord::CourseNumber) + QStringLiteral(" >> ") + c.code()
           + QStringLiteral(" | ") + c.subject() + QStringLiteral(" | section ") + s.sectionNumberText()
           + QStringLiteral(" >> ID # =") + numberText(id);
}

// Looks for the number after the last wanted period and cuts just before it, keeping the blank in
// front: for 7 periods the text ends ahead of the "8". Whole words are compared, so 1 does not
// match the start of 10. With 25 periods or more no such number exists and the full header is
// returned.
QString periodHeader(int periods) {
    const QString target = QString::number(periods + 1);
    for (qsizetype i = 0; i < kPeriodHeader.size(); ++i) {
        if (kPeriodHeader[i] != u' ' || i + 1 >= kPeriodHeader.size() || kPeriodHeader[i + 1] == u' ')
            continue;
        qsizetype e = i + 1;
        while (e < kPeriodHeader.size() && kPeriodHeader[e] != u' ')
            ++e;
        if (kPeriodHeader.mid(i + 1, e - i - 1) == target)
            return kPeriodHeader.left(i + 1);
    }
    return kPeriodHeader;
}

QString slotListText(const QList<SlotRecord>& slotList, const ScheduleShape& shape) {
    QString out;
    for (int d = 1; d <= shape.days(); ++d) {
        for (int p = 1; p <= shape.periods(); ++p) {
            // A slot number without a record in the list gives an empty entry text, so each day
            // and period still gets its line.
            const int k = shape.slot(d, p).number;
            const QString entries = k >= 1 && k <= slotList.size() ? slotList[k - 1].entriesText() : QString();
            out += QString(ScheduleShape::dayLetter(d)) + u' ' + QString::number(p) + QStringLiteral(" > ") + shownField(entries)
                   + u'\n';
        }
    }
    return out;
}

QString slotMarks(const SectionRecord& open, const QList<SectionRecord>& sections, const QList<ConflictRow>& matrix, int n) {
    QString marks(std::max(0, n), u'.');
    const int course = open.courseNumber();
    // Without a matrix row for the open course nothing can be compared, and the marks stay all
    // dots.
    if (course < 1 || course > matrix.size())
        return marks;
    const ConflictRow& row = matrix[course - 1];
    for (const SectionRecord& s : sections) {
        const int c = s.courseNumber();
        // The open course's own sections are skipped, and a course past the matrix has no row to
        // take a type letter from.
        if (c == course || !row.conflictsWith(c) || c > matrix.size())
            continue;
        const QChar type = matrix[c - 1].sectionType();
        if (type != u'S' && type != u'M' && type != u'-')
            continue;
        const MeetingGrid g = s.meetingGrid();
        // An S is never overwritten; between M and - the section later in the list wins. Sections
        // of types M, S and M meeting in slot 4 set its mark to M, then S, and it stays S. Slots
        // beyond the grid's width keep their dots even when n is larger.
        for (int k = 1; k <= std::min(n, MeetingGrid::kWidth); ++k)
            if (g.meets(k) && marks[k - 1] != u'S')
                marks[k - 1] = type;
    }
    return marks;
}

SectionDetails SectionDetails::of(const SectionRecord& s) {
    return {s.field(SectionRecord::PreferredSize), s.field(SectionRecord::MaximumSize), s.field(SectionRecord::Room),
            s.field(SectionRecord::Teacher)};
}

void SectionDetails::storeInto(SectionRecord& s) const {
    s.setField(SectionRecord::PreferredSize, preferred);
    s.setField(SectionRecord::MaximumSize, maximum);
    s.setField(SectionRecord::Room, room);
    s.setField(SectionRecord::Teacher, teacher);
}

void SectionDetails::storeChangedInto(SectionRecord& s, const SectionDetails& before) const {
    // Both texts are padded and cut to the field's width first, so "2" and "2  " count as equal,
    // and so do texts that differ only past the width.
    auto differs = [](const QString& a, const QString& b, int width) {
        return a.leftJustified(width, u' ', true) != b.leftJustified(width, u' ', true);
    };
    if (differs(preferred, before.preferred, 3))
        s.setField(SectionRecord::PreferredSize, preferred);
    if (differs(maximum, before.maximum, 3))
        s.setField(SectionRecord::MaximumSize, maximum);
    if (differs(room, before.room, 4))
        s.setField(SectionRecord::Room, room);
    if (differs(teacher, before.teacher, 14))
        s.setField(SectionRecord::Teacher, teacher);
}

GridSaveResult saveSectionGrid(const QString& dataPath, const QString& year, int id, const MeetingGrid& asRead,
                               const MeetingGrid& edited, int n, const SectionDetails& detailsRead,
                               const SectionDetails& detailsEdited) {
    GridSaveResult result;
    RecordFile sections(editFile(dataPath, QStringLiteral("MASTERC.L"), year), SectionRecord::kLength);
    if (id < 1 || id > sections.count())
        return result;
    RecordFile slotList(editFile(dataPath, QStringLiteral("MASTERP.L"), year), SlotRecord::kLength);
    n = std::clamp(n, 0, MeetingGrid::kWidth);

    // This lock is held until the function returns, so the section cannot change between the
    // reread, the slot updates and the write. The slot records are locked inside it, one at a
    // time.
    RecordLock lock(sections, id);
    SectionRecord s(sections.read(id));
    const MeetingGrid now = s.meetingGrid();
    QString cells = now.text();
    QList<int> gained, lost;
    for (int k = 1; k <= n; ++k) {
        QChar c = now.at(k);
        // The user's change wins, otherwise the record's present value stays. If the user checked
        // slot 3 while another machine checked slot 5, slot 3 becomes "1" and is gained, and slot
        // 5 keeps its "1" and appears in neither list.
        if (edited.at(k) != asRead.at(k))
            c = edited.meets(k) ? u'1' : u'0';
        else if (c != u'1')
            c = u'0'; // a box left unchecked saves "0"
        // Compared with the record as it stands, not with asRead: a slot that both users checked
        // is already met here, so its entry is not added a second time.
        if (c == u'1' && !now.meets(k))
            gained << k;
        if (c != u'1' && now.meets(k))
            lost << k;
        cells[k - 1] = c;
    }
    for (int k = n + 1; k <= MeetingGrid::kWidth; ++k) {
        if (now.meets(k))
            lost << k; // a slot the week no longer has keeps no entry
        cells[k - 1] = u' ';
    }
    const SlotEntry entry = s.slotEntry();

    // Entries are added before the section is written and removed after, so the slot file
    // never lacks a section that meets.
    for (const int k : gained) {
        updateRecordLocked(slotList, k, [&](QByteArray& raw) {
            // A slot past the end of the file has no stored bytes, so it starts as an empty slot
            // record before the entry goes in.
            if (k > slotList.count())
                raw = SlotRecord::empty().raw();
            SlotRecord r(raw);
            // A full slot does not stop the save: the section's grid still marks slot k as met,
            // and fullSlots tells the caller that the slot does not list it.
            if (!r.addEntry(entry)) {
                result.fullSlots << k;
                return false;
            }
            raw = r.raw();
            return true;
        });
    }
    s.setMeetingGrid(MeetingGrid(cells));
    detailsEdited.storeChangedInto(s, detailsRead);
    sections.write(id, s.raw());
    for (const int k : lost) {
        updateRecordLocked(slotList, k, [&](QByteArray& raw) {
            SlotRecord r(raw);
            if (!r.removeEntry(entry))
                return false;
            raw = r.raw();
            return true;
        });
    }
    result.saved = true;
    return result;
}

QList<DetailsRow> readDetailsRows(const QString& dataPath, const QString& year) {
    const QList<QByteArray> sections = readAllRecords(editFile(dataPath, QStringLiteral("MASTERC.L"), year), SectionRecord::kLength);
    const QList<QByteArray> courses = readAllRecords(editFile(dataPath, QStringLiteral("QEPCL.L"), year), CourseRecord::kLength);
    QList<DetailsRow> rows;
    for (const QByteArray& raw : sections) {
        const SectionRecord s(raw);
        DetailsRow row;
        const int c = s.courseNumber();
        // A section without a course still yields a row, with empty label and values, so that row
        // i stays section i; saveDetailsRows uses the row's position as the record number.
        if (c > 0) {
            const CourseRecord course = c <= courses.size() ? CourseRecord(courses[c - 1]) : CourseRecord();
            row.label = course.subject() + QStringLiteral(" -") + s.sectionNumberText();
            row.values = SectionDetails::of(s);
        }
        rows << row;
    }
    return rows;
}

int saveDetailsRows(const QString& dataPath, const QString& year, const QList<SectionDetails>& asRead,
                    const QList<SectionDetails>& edited, int lastRow) {
    RecordFile sections(editFile(dataPath, QStringLiteral("MASTERC.L"), year), SectionRecord::kLength);
    // The smallest limit wins: with lastRow 40, 35 sections in the file and 38 edited rows, rows 1
    // to 35 are looked at. If asRead is shorter, its missing rows count as empty details.
    const int last = std::min({lastRow, sections.count(), int(edited.size())});
    int written = 0;
    for (int i = 1; i <= last; ++i) {
        const SectionDetails before = asRead.value(i - 1);
        const SectionDetails& after = edited[i - 1];
        // Both versions are stored into the same scratch record and compared as bytes, so a
        // difference that the record's fields cannot hold causes no write.
        SectionRecord probe;
        before.storeInto(probe);
        SectionRecord wanted = probe;
        after.storeInto(wanted);
        if (probe.raw() == wanted.raw())
            continue;
        updateRecordLocked(sections, i, [&](QByteArray& raw) {
            SectionRecord s(raw);
            after.storeChangedInto(s, before);
            raw = s.raw();
            return true;
        });
        ++written;
    }
    return written;
}

QList<int> repeatedRequests(const StudentSchedule& s) {
    QList<int> seen, repeated;
    for (int k = 1; k <= StudentSchedule::kRequests; ++k) {
        const int c = s.requestedCourse(k);
        if (c <= 0)
            continue;
        // A course is listed once, when its second request is met: 5, 3, 5, 5 gives only 5, and 5,
        // 3, 3, 5 gives 3 before 5.
        if (seen.contains(c) && !repeated.contains(c))
            repeated << c;
        seen << c;
    }
    return repeated;
}

RequestSaveResult saveStudentRequests(const QString& dataPath, const QString& year, int n, const StudentSchedule& asRead,
                                      const StudentSchedule& edited, bool isNew) {
    RequestSaveResult result;
    RecordFile file(editFile(dataPath, QStringLiteral("SCHEDULE.L"), year), StudentSchedule::kLength);
    const RecordLayout& layout = StudentSchedule::layout();
    QList<int> changedCourse;
    for (int k = 1; k <= StudentSchedule::kRequests; ++k)
        if (asRead.requestedCourse(k) != edited.requestedCourse(k))
            changedCourse << k;

    // Only a new student whose number is taken goes round again, with the number after the file's
    // last record. The two variables below start afresh each time, so nothing of the refused
    // attempt carries over.
    for (;;) {
        bool taken = false;
        QList<QPair<int, int>> released; // (request, section)
        updateRecordLocked(file, n, [&](QByteArray& raw) {
            // A number past the end of the file starts from a record of zero bytes.
            if (n > file.count())
                raw = QByteArray(StudentSchedule::kLength, '\0');
            StudentSchedule now(raw);
            if (isNew && !now.isFree()) {
                taken = true; // another machine added a student under this number
                return false;
            }
            QByteArray bytes = now.raw();
            for (const char* field : {"Name", "Grade", "Homeroom"}) {
                const int i = layout.indexOf(QLatin1String(field));
                const FieldDef& f = layout.field(i);
                // Each field is compared and copied as bytes at its place in the layout, so a name
                // another machine changed stays when this user changed only the grade. A new
                // student gets all three.
                if (asRead.raw().mid(f.offset, f.width) != edited.raw().mid(f.offset, f.width) || isNew)
                    bytes.replace(f.offset, f.width, edited.raw().mid(f.offset, f.width));
            }
            now.setRaw(bytes);
            for (int k = 1; k <= StudentSchedule::kRequests; ++k) {
                if (isNew || asRead.request(k) != edited.request(k))
                    now.setRequest(k, edited.request(k));
            }
            // A new student's placements and grid come from edited as a whole; the loop below
            // still frees those whose course differs from asRead.
            if (isNew) {
                for (int k = 1; k <= StudentSchedule::kRequests; ++k)
                    now.setAssignment(k, edited.assignment(k));
                now.setScheduleGrid(edited.scheduleGrid());
            }
            for (const int k : changedCourse) {
                // Read from the record as it stands, so a placement another machine made meanwhile
                // for the old course is given up too. One without a section number is freed but
                // has no roster to correct.
                const Assignment a = now.assignmentOf(k);
                if (a.isBlank())
                    continue;
                if (a.sectionId() > 0)
                    released << qMakePair(k, a.sectionId());
                now.freeRequest(k);
            }
            raw = now.raw();
            return true;
        });
        if (taken) {
            n = file.count() + 1;
            continue;
        }
        result.student = n;
        // The rosters follow once the student's record is done, using the section numbers noted
        // before freeRequest cleared them.
        if (!released.isEmpty()) {
            RecordFile sections(editFile(dataPath, QStringLiteral("MASTERC.L"), year), SectionRecord::kLength);
            for (const auto& [k, id] : released) {
                result.givenUp << k;
                // The request is already reported as given up, though a section number past the
                // file has no roster to correct.
                if (id > sections.count())
                    continue;
                updateRecordLocked(sections, id, [&](QByteArray& raw) {
                    SectionRecord s(raw);
                    s.removeFromRoster(n);
                    // The count stops at 0, so a record that already reads 0 does not go negative.
                    s.setScheduled(std::max(0, s.scheduled() - 1));
                    raw = s.raw();
                    return true;
                });
            }
        }
        return result;
    }
}

ConflictBuild rebuildConflictMatrix(const QString& dataPath, const QString& year) {
    ConflictBuild b;
    const QList<QByteArray> courses = readAllRecords(editFile(dataPath, QStringLiteral("QEPCL.L"), year), CourseRecord::kLength);
    // Codes and types are gathered in record order, so course c is at position c - 1 in both,
    // matching its row in the matrix. The type letter comes from the course's section count.
    for (const QByteArray& raw : courses) {
        const CourseRecord c(raw);
        b.codes << c.code();
        b.sectionTypes << ConflictRow::sectionTypeFor(c.sectionCount());
    }
    QList<ConflictCounts::Requests> students;
    for (const QByteArray& raw : readAllRecords(editFile(dataPath, QStringLiteral("SCHEDULE.L"), year), StudentSchedule::kLength)) {
        const StudentSchedule s(raw);
        ConflictCounts::Requests r{};
        for (int k = 1; k <= StudentSchedule::kRequests; ++k)
            r[std::size_t(k - 1)] = s.requestedCourse(k);
        students << r;
    }
    b.counts = ConflictCounts::count(int(courses.size()), students);
    writeConflictMatrix(editFile(dataPath, QStringLiteral("MATRIX.L"), year), b.counts.rows(b.sectionTypes));
    return b;
}

} // namespace qm
