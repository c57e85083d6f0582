/*
 * Picks the students of a print run, puts them in order and hands each one's unpacked fields to
 * the chosen print type; the small text helpers those print types share are here too. Both run
 * functions load the district, parish and calendar lists into a StudentDataContext, then take an
 * order from studentDataOrder, in which a position and a student's record number are different
 * things. Each record is read, unpacked into the fields of the screen state, filtered, and then
 * printed. Those fields are one shared buffer that the next student overwrites.
 */
#include "reports/student_data/student_data_run.h"
#include "base/encoding.h"
#include "afterschool/data/after_school_student.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/field_format.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "output/output_layer.h"
#include "reports/data/alpha_order_list.h"
#include "reports/report_run.h"
#include "reports/report_text.h"
#include "shell/globals.h"
#include "students/data/student_data_record.h"

namespace qm {

namespace {
const QString kCrLfSd = QStringLiteral("\r\n");

// Codes count from 1, so "3" gives list[2]. Comparing v with its whole part turns away a code such
// as 2.5; that, 0 or a code past the end of the list gives an empty string.
QString sdListEntry(const QStringList& list, const QString& numberText) {
    const double v = numericValue(numberText);
    const int k = int(v);
    return v == k && k >= 1 && k <= list.size() ? list[k - 1] : QString();
}

// Besides returning the lines, this leaves the name of the list in the shared CurrentFileName. The
// year code is appended directly, so base has to end where the year belongs, as "DISTRICT.L" does.
QStringList sdReadListLines(const QString& base, int maxLines) {
    ProgramState& s = qep();
    s.CurrentFileName = base + s.ReportCardYearCode.str();
    return CodeListFile::readLines(s.DataPath + s.CurrentFileName, maxLines);
}

// The family rule: one entry per first-parent address among five neighbouring positions. A
// blank address names no family, so it never matches.
class SdFamilyRule {
public:
    // The search comes before the store, so position 7 is still compared with what position 2 left
    // in slot 2 and then replaces it. A repeated address is stored too, which lets a family at
    // positions 1, 5 and 9 keep matching: at 9 the entry from 5 is still there.
    bool skip(const StudentDataFields& f, int position) {
        // Two addresses that agree in their first 15 characters count as one family; the padding
        // lets shorter ones compare at the same length.
        const QString key = f[3].left(15).leftJustified(15, u' ');
        if (key.trimmed().isEmpty())
            return false;
        const bool seen = std::find(m_slots.begin(), m_slots.end(), key) != m_slots.end();
        // The second remainder keeps the index within 0 to 4 even for a negative position: -2
        // leaves -2, plus 5 is 3.
        m_slots[std::size_t(((position % 5) + 5) % 5)] = key;
        return seen;
    }

private:
    std::array<QString, 5> m_slots{QString(15, u' '), QString(15, u' '), QString(15, u' '), QString(15, u' '),
                                   QString(15, u' ')};
};
} // namespace

// Element 0 is not written here; the runs put the student's number there after the call, so that
// order matters.
void CVSDF(const QByteArray& raw, StudentDataFields& fields) {
    const StudentDataRecord r(raw);
    for (int i = 0; i < StudentDataRecord::kFieldCount; ++i) {
        const QString t = r.text(StudentDataRecord::Field(i));
        fields[i + 1] = t.isEmpty() ? QStringLiteral(" ") : t;
    }
}

// The value of enum position i lands in element i + 1, and the print types read elements by
// number, so a field added before Homeroom would shift what they print.
void cvasd(const QByteArray& raw, StudentDataFields& fields) {
    const AfterSchoolStudent r(raw);
    for (int i = 0; i <= AfterSchoolStudent::Homeroom; ++i) {
        const QString t = r.text(AfterSchoolStudent::Field(i));
        fields[i + 1] = t.isEmpty() ? QStringLiteral(" ") : t;
    }
}

QString StudentDataContext::districtName(const QString& numberText) const { return sdListEntry(districtNames, numberText); }
QString StudentDataContext::parishName(const QString& numberText) const { return sdListEntry(parishNames, numberText); }

QString AlphaOrderKey(const StudentDataFields& f, int n) {
    QString name = f[1];
    // A name that sorts before "@", such as a blank one, gets the z's in place of its first five
    // letters and so goes to the end of the list.
    if (QString::compare(name, QStringLiteral("@"), Qt::CaseSensitive) < 0)
        name = QStringLiteral("zzzzz") + QString(25, u' ');
    // Adding 1000 gives the numbers up to 8999 four digits, so they sort as text in numeric order:
    // student 7 becomes 1007 and student 12 becomes 1012. It also keeps the keys of two students
    // with like names apart.
    return storedCapitals(name.left(5) + f[2].mid(3, 3) + numberText(n + 1000));
}

// Entry i - 1 of the result is the student number at position i. After-school runs stay in number
// order even when alphaOrder is set.
QList<int> studentDataOrder(const StudentDataRun& run, int count) {
    QList<int> order;
    for (int i = 1; i <= count; ++i)
        order << i;
    if (!run.alphaOrder || run.afterSchool)
        return order;
    reportStep(4, [&] {
        ProgramState& s = qep();
        const QString year = s.ReportCardYearCode.str();
        s.CurrentFileName = QStringLiteral("ALPHADAT.L") + year;
        StudentDataFields kf;
        // The callback is given a student number, reads that record and returns its key; kf is a
        // scratch buffer, so the fields of the screen state are not disturbed by the sorting.
        order = AlphaOrderList::build(
            AlphaOrderList::fileName(s.DataPath, year), count,
            [&](int n) {
                CVSDF(run.studentFile->read(n), kf);
                return AlphaOrderKey(kf, n);
            },
            run.showPause);
    });
    return order;
}

int billablePeriodsPerHour() {
    const int p = toInt16(numericValue(qep().item(59)));
    return p > 0 ? p : 4;
}

// Two-digit classes thus cover 1985 to 2084: "85" gives "1985" and "84" gives "2084".
QString classYearText(const QString& classField) {
    return (numericValue(classField) >= 85 ? QStringLiteral("19") : QStringLiteral("20")) + classField;
}

// Cutting at two blanks drops the padding of a fixed-width city but keeps single blanks inside a
// name: "New York    ", "NY" and "10001" with ", " give "New York, NY 10001".
QString cityLine(const QString& city, const QString& state, const QString& zip, const QString& separator) {
    if ((city + state + zip).trimmed().isEmpty())
        return {};
    const qsizetype gap = city.indexOf(QStringLiteral("  "));
    return (gap < 0 ? city : city.left(gap)) + separator + state + u' ' + zip;
}

QStringList attsum(const QString& dayString, const QStringList& calendarLines, bool afterSchool, int periodsPerHour) {
    const auto date = [&](int d) { return FormatTextField(calendarLines.value(d), QStringLiteral("!@@@@@")); };
    QString t;
    int n = 0;
    if (!afterSchool) {
        int absent = 0, late = 0, truant = 0;
        for (int d = 1; d <= 185; ++d) {
            const QChar c = d <= dayString.size() ? dayString[d - 1] : QChar(u' ');
            // Every character from "A" up is listed, whether or not it is counted below; a V shows
            // with its date but adds to none of the three totals. With a five-character date an
            // entry is 8 wide, so ten fill 80 columns.
            if (c >= u'A') {
                t += date(d) + u' ' + FormatTextField(QString(c), QStringLiteral("@")) + QChar(0x2502);
                if (++n == 10) {
                    n = 0;
                    t += kCrLfSd;
                }
            }
            if (QStringLiteral("AaSsIiFfWwUuSsLl").contains(c))
                ++absent;
            else if (c == u'R' || c == u'r')
                ++truant;
            else if (c == u'T' || c == u't')
                ++late;
        }
        t += kCrLfSd + QString(27, u' ') + QStringLiteral("Absent") + numberText(absent) + QStringLiteral("  Late")
             + numberText(late) + QStringLiteral("  Truant") + numberText(truant);
    } else {
        t = QStringLiteral(" ") + QChar(0x2502);
        int days = 0;
        double hours = 0;
        for (int d = 1; d <= 185; ++d) {
            const QChar c = d <= dayString.size() ? dayString[d - 1] : QChar(u' ');
            // This test decides which days are listed and counted as attended. Seven entries of 5
            // + 1 + 4 + 1 characters and the two opening ones make 79 columns.
            if (hoursCharCode(c) > 35) {
                ++days;
                t += date(d) + u':' + FormatTextField(FNV(c, periodsPerHour), QStringLiteral("@@@@")) + QChar(0x2502);
                if (++n == 7) {
                    n = 0;
                    t += kCrLfSd + QStringLiteral(" ") + QChar(0x2502);
                }
            }
            // Summed exactly and rounded once at the end: rounding each day drifts.
            hours += hoursOf(c, periodsPerHour);
        }
        // Fewer than four characters means that no day was added and just the opening blank and
        // bar are there, so they are dropped.
        if (t.size() < 4)
            t.clear();
        // An exact half goes to the even number: 2.5 hours print as 2 and 3.5 as 4.
        t += kCrLfSd + QString(29, u' ') + QStringLiteral("Days Attended") + numberText(days) + QStringLiteral("  Hours")
             + numberText(int(roundHalfEven(hours)));
    }
    // Both branches put a line break before the totals, so there are at least two lines; with no
    // day listed the first one is empty.
    return t.split(kCrLfSd);
}

// Entries keep their places, gaps included: "1", "", "5" give v[1] = 1, v[2] = -999, v[3] = 5 and
// lastItem 3. Element 0 is not used for an entry.
FreeFormItems BuildFreeFormItems(const QStringList& parameters) {
    FreeFormItems items;
    items.lastItem = 0;
    for (int k = 1; k <= 50; ++k) {
        const QString t = parameters.value(k - 1);
        // An empty entry or one of up to three blanks compares no higher than three blanks and
        // becomes -999, while a digit sorts above a blank and is read as a number.
        items.v[std::size_t(k)] = QString::compare(t, QStringLiteral("   "), Qt::CaseSensitive) <= 0
                                      ? -999
                                      : int(roundHalfEven(numericValue(t)));
        if (items.v[std::size_t(k)] >= -998)
            items.lastItem = k;
    }
    if (items.lastItem == 0)
        items.lastItem = 1;
    return items;
}

void PrintStudentData(StudentDataRun& run) {
    ProgramState& s = qep();
    StudentDataScreenState& st = *run.state;
    const QString year = s.ReportCardYearCode.str();
    SetScreenWindowCaption((run.afterSchool ? QStringLiteral("QEP - Print After School Student Data - ")
                                            : QStringLiteral("QEP - Student Data - "))
                           + year);
    if (run.exportLine)
        MarkOutputAsDataExport();
    if (run.printType == MailingLabelsType) {
        st.PFontSize = 10;
        s.ScreenFontSize = 6;
        SetOutputFontSize(st.PFontSize);
        SetScreenWindowFont(s.ScreenFontName, s.ScreenFontSize);
    }
    StudentDataContext c;
    c.run = &run;
    reportStep(1, [&] { c.districtNames = sdReadListLines(QStringLiteral("DISTRICT.L"), 50); });
    reportStep(2, [&] { c.parishNames = sdReadListLines(QStringLiteral("PARISHES.L"), 100); });
    reportStep(3, [&] {
        c.calendarLines = sdReadListLines(run.afterSchool ? QStringLiteral("DAYCDATE.L") : QStringLiteral("DAYDATE.L"), 501);
    });
    FreeFormItems items;
    if (run.printType == FreeFormType || run.printType == AttendanceRegisterType)
        items = BuildFreeFormItems(run.parameters);

    // Target and sequence. The bounds are 32-bit, so zip codes can run as a sequence.
    bool includeSeq = false;
    int targetItem = toInt16(numericValue(run.targetItemText));
    QString targetText;
    int32_t seqStart = 0, seqEnd = 0;
    // Without a target item the text becomes "!", which the filter below takes as matching every
    // student, and the sequence stays at 0 to 0.
    if (targetItem < 1) {
        targetText = QStringLiteral("!");
        targetItem = 1;
    } else {
        targetText = run.targetText;
        if (run.sequenceAllowed) {
            seqStart = toInt32(numericValue(run.sequenceStartText));
            seqEnd = toInt32(numericValue(run.sequenceEndText));
            includeSeq = run.includeSequenceNumber;
        }
    }
    // Items 10, 12 and 24 are the district, parish and class in elements 9, 11 and 23. Turning the
    // target into a one-value sequence makes the match exact: as text, "1" would also be found in
    // "10" and "21". A target that reads as 0 stays a text search. The sum is taken in 64 bits so
    // that two large bounds can't overflow.
    if (seqStart + int64_t(seqEnd) == 0 && (targetItem == 10 || targetItem == 12 || targetItem == 24))
        seqStart = seqEnd = toInt32(numericValue(targetText));

    RecordFile& file = *run.studentFile;
    const QList<int> order = studentDataOrder(run, file.count());

    MailingLabels labels(run);
    SdFamilyRule family;
    // Item 1 is looked at just for the two print types that filled items; for the others the array
    // holds zeros.
    const bool familyActive = ((run.printType == FreeFormType || run.printType == AttendanceRegisterType) && items.v[1] == 26)
                              || (run.printType == MailingLabelsType && (s.item(27) == u"YK" || s.item(27) == u"KX"));
    // The screen state outlives the run, so row positions from the last Print have to go first.
    st.placedRowTops.clear();
    const int seqStep = seqEnd < seqStart ? -1 : 1;
    const int rangeStart = toInt16(numericValue(run.range.startText));
    const int rangeEnd = toInt16(numericValue(run.range.endText));
    const int rangeStep = rangeEnd < rangeStart ? -1 : 1;
    const int tin = toInt16(numericValue(run.targetItemText));
    // Leaving the loop at the bottom, on equality, includes both ends and lets 0 to 0 make one
    // pass without a number filter. The 64-bit counter can step past a 32-bit bound without
    // overflow.
    for (int64_t sv = seqStart;; sv += seqStep) {
        const int32_t seqValue = int32_t(sv);
        if (seqStart + int64_t(seqEnd) > 0 && includeSeq) {
            QString heading = numberText(int(seqValue)).mid(1);
            PrintLine(QString());
            PrintLine(QString());
            if (tin == 10)
                heading += QStringLiteral("   ") + c.districtName(QString::number(seqValue));
            else if (tin == 12)
                heading += QStringLiteral("   ") + c.parishName(QString::number(seqValue));
            PrintLine(heading);
            PrintLine(QString());
            PrintLine(QString());
            PrintLine(QString());
        }
        if (rangeStart != 0 || rangeEnd != 0) {
            for (int i = rangeStart;; i += rangeStep) {
                // An abort leaves the whole run at once, so the label flush and the end of the
                // label run are not reached.
                if (s.PrintAborted == -1)
                    return;
                if (run.showProgress)
                    run.showProgress(i);
                if (i >= 1 && i <= order.size()) {
                    // i is the place in the print order and n the record number. The family rule
                    // and the labels work with i, the file and the printed number with n.
                    const int n = order[i - 1];
                    reportStep(i, [&] {
                        StudentDataFields& f = st.fields;
                        if (run.afterSchool)
                            cvasd(file.read(n), f);
                        else
                            CVSDF(file.read(n), f);
                        f[0] = numberText(n);
                        c.student = n;
                        // A return in here ends this student alone; the loop goes on with the next
                        // position.
                        if (run.skipInactive && f[1].contains(u'@'))
                            return;
                        // Items past the fields have no text to match, so they never print another field.
                        const QString field = targetItem >= 1 && targetItem <= 29 ? f[targetItem - 1] : QString();
                        // A sequence value takes the place of the text test. An empty target text
                        // is contained in any field, so it lets every student through.
                        const bool textOk = targetText == u"!" || seqValue != 0 || field.contains(targetText);
                        const bool seqOk = seqValue == 0 || numericValue(field) == double(seqValue);
                        if (!textOk || !seqOk)
                            return;
                        if (run.printType == DesignedType) {
                            PrintStudentDataSheet(c, f);
                            return;
                        }
                        // The rule comes after the filters, so a student who was filtered out does
                        // not claim the address and suppress a brother or sister who should print.
                        if (familyActive && family.skip(f, i))
                            return;
                        if (run.printType == AttendanceRegisterType)
                            PrintAttendanceRegister(c, f);
                        else if (run.printType == MailingLabelsType)
                            labels.AddMailingLabel(f, i, rangeEnd);
                        else
                            PrintFreeFormEntry(c, f, items);
                    });
                }
                if (i == rangeEnd)
                    break;
            }
        }
        // Flushing after each sequence value keeps the labels of two values from sharing a row.
        if (run.printType == MailingLabelsType)
            labels.FlushLabelRow();
        if (seqValue == seqEnd)
            break;
    }
    if (run.printType == MailingLabelsType)
        labels.EndLabelRun();
}

void PrintQuickViewStudentData(StudentDataRun& run, int studentCount) {
    ProgramState& s = qep();
    const QString year = s.ReportCardYearCode.str();
    SetScreenWindowCaption(QStringLiteral("QEP - Student Data - ") + year);
    StudentDataContext c;
    c.run = &run;
    reportStep(1, [&] { c.districtNames = sdReadListLines(QStringLiteral("DISTRICT.L"), 50); });
    reportStep(2, [&] { c.parishNames = sdReadListLines(QStringLiteral("PARISHES.L"), 100); });
    reportStep(3, [&] { c.calendarLines = sdReadListLines(QStringLiteral("DAYDATE.L"), 501); });
    RecordFile& file = *run.studentFile;
    const QList<int> order = studentDataOrder(run, studentCount);
    // "One" prints the student whose number is in the box, in either order; a range runs over
    // the positions of the order.
    QList<int> students;
    if (run.range.one) {
        const int n = run.range.first();
        if (n >= 1 && n <= studentCount)
            students << n;
    } else {
        // Positions outside the order are dropped here, so a range typed too wide prints the
        // students there are.
        for (const int i : run.range.numbers())
            if (i >= 1 && i <= order.size())
                students << order[i - 1];
    }
    for (const int n : students) {
        // This leaves the loop but not the function, so the closing tildes are printed after an
        // abort too.
        if (s.PrintAborted == -1)
            break;
        if (run.showProgress)
            run.showProgress(n);
        reportStep(n, [&] {
            StudentDataFields& f = run.state->fields;
            CVSDF(file.read(n), f);
            f[0] = numberText(n);
            c.student = n;
            if (run.skipInactive && f[1].contains(u'@'))
                return;
            PrintQuickViewDataSheet(c, f);
        });
    }
    printClosingTildes();
}

} // namespace qm
