/*
 * Prints three plain listings from the files of a school year, one row per record, with a running
 * number in front. Each listing sets the window caption, gets its path from listingFile, and then
 * reads and prints in file order. The section and scheduler course lists read fixed-length records
 * by number, counting from 1, while the report-card course list reads text lines split into comma
 * items. The two course lists also stop when printing is aborted and report their progress to the
 * caller.
 */
#include "reports/lists/course_listings.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "output/output_layer.h"
#include "reports/report_text.h"
#include "scheduling/data/scheduler_files.h"
#include "shell/globals.h"

namespace qm {

namespace {
// Besides returning the resolved path, this leaves the bare file name in the shared program state,
// so each call replaces the name set by the one before.
QString listingFile(const QString& base, const QString& year) {
    ProgramState& s = qep();
    s.CurrentFileName = base + year;
    return resolveFileName(s.DataPath + s.CurrentFileName);
}

// A whole number an ID item must hold; anything else is the runtime's type mismatch.
int wholeItem(int n) {
    // An empty item fails the conversion too, so it raises the mismatch error and is not taken as
    // zero.
    const QString t = qep().item(n).trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw QepError(13, QString(), QStringLiteral("Type mismatch"));
    return toInt16(v);
}
} // namespace

void PrintSectionList() {
    const QString year = qep().SchedulingYearCode.str();
    SetScreenWindowCaption(QStringLiteral("QEP - Schedule Sections - ") + year);
    RecordFile file(listingFile(QStringLiteral("MASTERC.L"), year), SectionRecord::kLength);
    const int count = file.count();
    PrintLineFixedPitch(QStringLiteral("ID#│Course  sec│size│Max│# in│times"));
    const int days = wholeItem(22);
    const int periods = wholeItem(23);
    const QString rule = QString(3, u'─') + u'┼' + QString(11, u'─') + u'┼' + QString(4, u'─') + u'┼' + QString(3, u'─') + u'┼'
                       + QString(4, u'─') + u'┼' + QString(48, u'─');
    for (int id = 1; id <= count; ++id) {
        const SectionRecord s(file.read(id));
        PrintLineFixedPitch(rightIn(QString::number(id), 3) + u'│' + s.field(SectionRecord::CourseNumber) + u'-' + s.courseCode() + u' '
                            + s.sectionNumberText() + QStringLiteral("│ ") + s.field(SectionRecord::PreferredSize) + u'│'
                            + s.field(SectionRecord::MaximumSize) + QStringLiteral("│ ") + s.field(SectionRecord::Scheduled)
                            + QStringLiteral("│+"));
        const QString grid = s.field(SectionRecord::MeetingGridField);
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p) {
                // The grid is one string of flags, day after day. With 8 periods, day 2 period 3
                // is at 1*8+2=10 and prints as "B3/". The bounds test covers a grid shorter than
                // days times periods, whose absent positions count as not meeting.
                const int at = (d - 1) * periods + p - 1;
                if (at >= 0 && at < grid.size() && grid.at(at) == u'1')
                    PrintLineFixedPitch(QChar(64 + d) + QString::number(p) + QStringLiteral("/+"));
            }
        // The pieces of a row end in "+" to keep the line open; this empty print ends it, even for
        // a section without meeting times.
        PrintLine(QString());
        if (id % 3 == 0)
            PrintLineFixedPitch(rule);
    }
}

void PrintSchedulerCourseList(const ListProgress& showProgress) {
    const QString year = qep().SchedulingYearCode.str();
    SetScreenWindowCaption(QStringLiteral("QEP - Schedule Courses - ") + year);
    const QString path = listingFile(QStringLiteral("QEPCL.L"), year);
    PrintLine(QStringLiteral("     code - course") + QString(7, u' ') + QStringLiteral("crs  gr books") + QString(31, u' ')
              + QStringLiteral("#sec   ID# "));
    RecordFile file(path, CourseRecord::kLength);
    const int count = file.count();
    for (int c = 1; c <= count; ++c) {
        const CourseRecord r(file.read(c));
        PrintLineFixedPitch(rightIn(QString::number(c), 3) + QStringLiteral(") ") + r.code() + QStringLiteral(" - ") + r.subject() + u'│'
                            + r.credits() + u'│' + r.field(CourseRecord::Gradeable) + u'│' + r.books().left(37) + u'│'
                            + r.field(CourseRecord::SectionCount) + u'│' + r.field(CourseRecord::FirstSection));
        if (qep().PrintAborted == -1)
            return;
        // The callback may be empty, and calling an empty std::function throws.
        if (showProgress)
            showProgress(c);
    }
}

void PrintCourseFileList(const ListProgress& showProgress) {
    ProgramState& s = qep();
    SetScreenWindowCaption(QStringLiteral("QEP - Courses - ") + s.ReportCardYearCode.str());
    const QStringList lines = CodeListFile::readLines(listingFile(QStringLiteral("COURSE.L"), s.ReportCardYearCode.str()));
    PrintLine(QString());
    PrintLine(QStringLiteral("Courses - '") + s.CurrentYearCode.str());
    PrintLine(QString());
    int n = 0;
    // The row uses items 0 to 4, so kFields must not fall below five.
    for (const QStringList& item : readCommaItems(lines, CourseLine::kFields)) {
        ++n;
        PrintLineFixedPitch(rightIn(QString::number(n), 3) + u'│' + leftIn(item[0], 12) + u'│' + leftIn(item[1], 14) + u'│'
                            + leftIn(item[2], 5) + QStringLiteral(" │") + leftIn(item[3], 27) + u'│' + leftIn(item[4], 13));
        if (s.PrintAborted == -1)
            return;
        if (showProgress)
            showProgress(n);
    }
}

} // namespace qm
