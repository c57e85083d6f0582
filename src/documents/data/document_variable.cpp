/*
 * Works out the text that replaces one "{" variable of a document and shapes it by its control
 * characters. EvaluateVariable reads the letter and the two characters after the brace, then takes
 * a numbered field from the MergeValues in the context or, when those characters give 0, a named
 * form built by billingForm, alumniForm, nameParts or salutation. ApplyControls is a separate step
 * on the resulting text. A field or form that is not known mostly gives kItemCodeError, while a
 * code without a name in its list gives the empty text.
 */
#include "documents/data/document_variable.h"
#include "base/encoding.h"
#include "base/runtime_numbers.h"
#include "documents/data/document_lines.h"
#include "documents/data/merge_values.h"
#include "students/data/student_data_record.h"
#include <QLocale>

namespace qm {

namespace {
// 1-based InStr over a text: 0 when not found.
int inStr(int start, const QString& text, const QString& what) {
    // A start below 1 is raised to 1, so the 0 of an earlier failed search can be passed on as a
    // start.
    if (start < 1)
        start = 1;
    const qsizetype at = text.indexOf(what, start - 1);
    return at < 0 ? 0 : int(at) + 1;
}
QString mid(const QString& text, int start, int length = -1) {
    // A negative length, the default, means the rest of the text.
    if (start < 1 || length == 0)
        return QString();
    return text.mid(start - 1, length < 0 ? -1 : length);
}

// Two characters read as the number: blanks, a sign, digits.
int twoCharNumber(QStringView two) {
    // Reading stops at the first character that does not fit: " 7" gives 7, "5x" gives 5, and
    // letters such as "P " give 0. EvaluateVariable relies on that 0 to tell named forms from
    // numbered fields.
    qsizetype i = 0;
    while (i < two.size() && two[i] == u' ')
        ++i;
    bool negative = false;
    if (i < two.size() && (two[i] == u'-' || two[i] == u'+'))
        negative = two[i++] == u'-';
    int n = 0;
    while (i < two.size() && two[i].isDigit())
        n = n * 10 + two[i++].digitValue();
    return negative ? -n : n;
}

// Tables count from 1: entry 0 is refused like a number past the end.
QString entry(const QVector<QString>& table, int n) { return n >= 1 && n < table.size() ? table[n] : kItemCodeError; }
QString codeName(const QStringList& names, int code) { return code >= 1 && code <= names.size() ? names[code - 1] : QString(); }

const QStringList& methodOfPaymentTexts() {
    static const QStringList t{QStringLiteral("NO METHOD OF PAYMENT RECORDED - Full amount due"),
                               QStringLiteral("M - 12 equal payments"),
                               QStringLiteral("N - 12 payments for T&F + full past yrs and penalties"),
                               QStringLiteral("T - 10 equal payments"),
                               QStringLiteral("W - 10 payments for T&F + full past yrs and penalties"),
                               QStringLiteral("Q - 4 equal payments"),
                               QStringLiteral("R - 4 payments for T&F + full past yrs and penalties"),
                               QStringLiteral("S - 2 equal payments"),
                               QStringLiteral("V - 2 payments for T&F + full past yrs and penalties"),
                               QStringLiteral("A - full amount due"),
                               QStringLiteral("F - Fees only/fill amount due"),
                               QStringLiteral("U - Manual entry")};
    return t;
}

// The letter's place in the string picks the result, so its order must match the case numbers
// below. The first seven places give student fields 2 to 8, or 14 to 20 when billing field 2
// rounds to 2: "N", place 1, reads field 2 or 14. A letter not in the string gets place 0 and ends
// in the default case.
QString billingForm(QChar named, const MergeValues& v) {
    const int pos = int(QStringLiteral("NACSZHWMFTPB").indexOf(named)) + 1;
    const auto& b = v.BillingFieldValues;
    auto num = [&](int n) { return float(numericValue(b[n])); };
    if (pos >= 1 && pos <= 7) {
        const bool second = roundHalfEven(numericValue(b[2])) == 2;
        return v.StudentDataFieldValues[second ? pos + 13 : pos + 1];
    }
    // Fees are the odd fields 7 to 17, payments the odd fields 23 to 53. The total adds fields 5,
    // 19 and 21 to the fees, and "B" is that total less the payments. The sums run in float and
    // are widened only for numberText.
    float fees = 0;
    for (int n = 7; n <= 17; n += 2)
        fees += num(n);
    const float total = num(19) + num(21) + num(5) + fees;
    float paid = 0;
    for (int n = 23; n <= 53; n += 2)
        paid += num(n);
    switch (pos) {
    case 8: {
        const QString plan = b[1].left(1);
        // A blank plan takes the first text of the table, so that entry must stay in front.
        if (plan.isEmpty() || plan == u" ")
            return methodOfPaymentTexts().first();
        for (const QString& t : methodOfPaymentTexts())
            if (t.startsWith(plan))
                return t;
        // A plan the table does not name: the letter as the account holds it.
        return plan;
    }
    case 9: return numberText(double(fees), true);
    case 10: return numberText(double(total), true);
    case 11: return numberText(double(paid), true);
    case 12: return numberText(double(total - paid), true);
    default: return kItemCodeError;
    }
}

QString alumniForm(const QString& text, int brace, QChar named, const VariableContext& ctx) {
    const MergeValues& v = *ctx.values;
    const QString& a1 = v.AlumniFieldValues[1];
    switch (named.unicode()) {
    case u'C': {
        // The first letter of the code numbers the category from "A" as 1, so "C" picks the third
        // name. Characters outside the list give the empty text.
        const QString c = a1.left(1);
        return c.isEmpty() ? QString() : codeName(ctx.alumniCategoryNames, c[0].unicode() - 64);
    }
    case u'N': {
        // The note's digit stands after the "N": "{AN2" reads field 29. Field 20 must be above 0,
        // or the answer is "no note" whatever the digit.
        const int d = brace + 3 < text.size() ? text[brace + 3].digitValue() : -1;
        if (numericValue(v.AlumniFieldValues[20]) <= 0)
            return QStringLiteral("no note");
        return d >= 1 && d <= 3 ? v.AlumniFieldValues[27 + d] : kItemCodeError;
    }
    case u'Y': return a1.mid(1, 2);
    case u'T': case u'F': case u'M': case u'L': case u'E': {
        // The parts are split anew for each variable, so a name that does not fit its code is
        // reported for every such variable evaluated, except in a sample.
        const NameParts p = nameParts(v.AlumniFieldValues[2], a1);
        if (!p.matchesCode && ctx.nameCodeError && !ctx.sample)
            ctx.nameCodeError(QStringLiteral("Error in name/code >>") + numberText(ctx.documentLineNo) + u' ' + a1 + u' '
                              + v.AlumniFieldValues[2]);
        switch (named.unicode()) {
        case u'T': return p.title;
        case u'F': return p.first;
        case u'M': return p.middle;
        case u'L': return p.last;
        default: return p.extension;
        }
    }
    default: return kItemCodeError;
    }
}
} // namespace

// Finds the parts by the code's letters: characters 4 and 5 begin the last name, 6 and 7 the first
// name, 8 the middle name, compared with letter case. For "Mr. John Paul Smith, Jr." and
// "A99SmJoP", p1 is 5, p2 is 9, p3 is 14 and the comma is at 20, giving "Mr.", "John", "Paul" and
// "Smith". Only a first name that is not found clears matchesCode.
NameParts nameParts(const QString& storedName, const QString& code) {
    NameParts r;
    const QString n = storedName.trimmed();
    const QString c = code.leftJustified(8, u' ', true);
    int p1 = inStr(1, u' ' + n, u' ' + c.mid(5, 2));
    if (p1 == 0) {
        p1 = 1;
        r.matchesCode = false;
    }
    // Without a middle letter the code ends in a blank, the search for two blanks normally fails,
    // and the first name ends at the next blank.
    int p2 = inStr(p1, n, u' ' + c.mid(7, 1));
    if (p2 == 0)
        p2 = inStr(p1, n + u' ', QStringLiteral(" "));
    // When the last name's letters are not found, whatever follows the first name is taken as the
    // last name.
    int p3 = inStr(p1 + 1, n, u' ' + c.mid(3, 2));
    if (p3 == 0)
        p3 = p2;
    int comma = inStr(p3, n, QStringLiteral(","));
    // Starting five past the blank keeps an early blank inside the name, as in "De Witt". The four
    // added blanks let even a one-letter last name find its end.
    if (comma == 0)
        comma = inStr(p3 + 5, n + QStringLiteral("    "), QStringLiteral(" "));
    r.title = p1 < 2 ? QString() : storedName.left(p1 - 2);
    r.first = mid(n, p1, p2 - p1);
    r.middle = p3 - p2 < 1 ? QString() : mid(n, p2 + 1, p3 - 1 - p2);
    r.last = comma - p3 - 1 < 1 ? QString() : mid(n, p3 + 1, comma - p3 - 1);
    const int e1 = inStr(p3 + 2, n + u' ', QStringLiteral(" "));
    r.extension = mid(n, e1 + 1, inStr(2, n + u' ', QStringLiteral(" ")));
    // True for an empty text and for one that starts with a blank.
    if (r.extension < QStringLiteral("!"))
        r.extension.clear();
    return r;
}

// Drops the word after the title: "Mr. & Mrs. John Smith" gives "Mr. & Mrs. Smith", and "Mrs. Ann
// Marie Lee" gives "Mrs. Marie Lee". Outside the couple's form the first word counts as the title,
// and a name with no blank from its sixth character on, such as "Mr. Lee", comes back unchanged.
QString salutation(const QString& d2) {
    int titleEnd; // the title's last character (its blank)
    if (d2.contains(QStringLiteral("Mr. & Mrs.")))
        titleEnd = int(d2.indexOf(QStringLiteral("Mr. & Mrs."))) + 11;
    else {
        if (inStr(6, d2, QStringLiteral(" ")) == 0)
            return d2;
        titleEnd = inStr(1, d2, QStringLiteral(" "));
    }
    const QString rest = d2.mid(titleEnd);
    const QString words = rest.trimmed();
    // A title and a last name alone: the name is already the salutation.
    if (!words.contains(u' '))
        return d2;
    // Skips extra blanks after the title, so the blank searched for next is the one behind the
    // first name.
    const int restStart = int(rest.indexOf(words));
    return d2.left(titleEnd) + rest.mid(rest.indexOf(u' ', restStart) + 1);
}

// brace is the 0-based place of the "{", and ctx.values must be set. Case does not matter: "{d02"
// reads student field 2, and "{DS" reads as number 0 and goes to the salutation.
QString EvaluateVariable(const QString& text, int brace, const VariableContext& ctx) {
    const MergeValues& v = *ctx.values;
    if (brace + 1 >= text.size())
        return kItemCodeError;
    const QChar letter = text[brace + 1].toUpper();
    const int number = twoCharNumber(QStringView(text).mid(brace + 2, 2));
    const QChar named = brace + 2 < text.size() ? text[brace + 2].toUpper() : QChar();
    switch (letter.unicode()) {
    case u'A':
        if (number == 0)
            return alumniForm(text, brace, named, ctx);
        return number >= 1 && number <= MergeValues::kAlumni ? v.AlumniFieldValues[number] : kItemCodeError;
    case u'B':
        if (number == 0)
            return billingForm(named, v);
        return number >= 1 ? entry(v.BillingFieldValues, number) : kItemCodeError;
    case u'D':
        if (number == 0) {
            switch (named.unicode()) {
            case u'P': return codeName(ctx.parishNames, toInt16(numericValue(v.StudentDataFieldValues[11])));
            case u'D': return codeName(ctx.districtNames, toInt16(numericValue(v.StudentDataFieldValues[9])));
            case u'A': return QLocale::system().toString(ctx.today, QLocale::ShortFormat);
            case u'S': return salutation(v.StudentDataFieldValues[2]);
            default: return kItemCodeError;
            }
        }
        // A sample skips dateenr and gets the entry's text as it is.
        if (number == 27 && !ctx.sample)
            return dateenr(v.StudentDataFieldValues[27]);
        return number >= 1 ? entry(v.StudentDataFieldValues, number) : kItemCodeError;
    case u'R':
        if (number == 0) {
            if (named != u'F')
                return kItemCodeError;
            const QString& r1 = v.ReportCardFieldValues[1];
            const qsizetype blank = r1.indexOf(u' ');
            return blank < 0 ? r1 : r1.mid(blank + 1);
        }
        return number >= 1 ? entry(v.ReportCardFieldValues, number) : kItemCodeError;
    case u'U': return number >= 1 ? entry(v.UserFieldValuesU, number) : kItemCodeError;
    case u'V': return number >= 1 ? entry(v.UserFieldValuesV, number) : kItemCodeError;
    // Number 0, a negative number or a missing hook gives the empty text here, not the error code.
    case u'Y': return number >= 0 && number <= 99 && ctx.idItem ? (number == 0 ? QString() : ctx.idItem(number)) : QString();
    case u'M': {
        const QString name = ctx.alumniDocument ? v.AlumniFieldValues[2] : v.ReportCardFieldValues[1];
        return ctx.manualEntry ? ctx.manualEntry(u'[' + name + QStringLiteral("]: manual entry")) : QString();
    }
    case u'T': {
        // With "{T10", a line width of 60 and 50 characters already out, the fill is 10 + 60 - 50
        // - 4 = 16. It is made of marks, not blanks, so trimming does not remove it; No255 turns
        // the marks into blanks.
        const int fill = number + ctx.lineWidth - ctx.outputLineLength - 4;
        if (ctx.outputLineLength >= number + ctx.lineWidth || fill <= 0)
            return QString();
        return QString(fill, kLeadingBlankMark);
    }
    case u'#':
        if (named == u'S')
            return QString::number(ctx.sequenceItemCount);
        if (named == u'T')
            return QString::number(ctx.printedItemCount);
        // The record number fills a column of five characters: alumni record 12 gives " 12  ".
        if (ctx.alumniDocument)
            return (u' ' + QString::number(ctx.loopRecord)).leftJustified(5, u' ', true);
        return ctx.recordListEntry.leftJustified(5, u' ', true);
    // These letters are accepted but yield no text, so they do not show the error code.
    case u'S': case u'P': case u'L': return QString();
    default: return kItemCodeError;
    }
}

// The order of the steps is fixed, whatever the order in ctl: trim, cut or pad, keep the right
// end, justify, then letter case. The control letters count only as capitals.
QString ApplyControls(const QString& value, const QString& ctl) {
    QString s = value;
    if (ctl.contains(u'~'))
        s = s.trimmed();
    if (const qsizetype at = ctl.indexOf(u'/'); at >= 0) {
        // "/05" makes "Ab" five characters long; a "/" without a number reads as 0 and empties the
        // text.
        const int n = qMax(0, twoCharNumber(QStringView(ctl).mid(at + 1, 2)));
        s = (s + QString(n, u' ')).left(n);
    }
    if (const qsizetype at = ctl.indexOf(u'`'); at >= 0) {
        // "`04" keeps the last four characters, "1234" of "555-1234"; a shorter text is not
        // padded.
        const int n = qMax(0, twoCharNumber(QStringView(ctl).mid(at + 1, 2)));
        if (s.size() > n)
            s = s.right(n);
    }
    // Justifying moves the text within the length it has now, so the length is taken before the
    // blanks come off. Without ">" or "^", leading blanks move to the end.
    const qsizetype length = s.size();
    const QString bare = s.trimmed();
    if (ctl.contains(u'>'))
        s = bare.rightJustified(length, u' ');
    else if (ctl.contains(u'^')) {
        // Halves go to the even number: three spare blanks give 1.5 and so 2 in front, while a
        // single spare blank gives 0 and leaves the text as it stands.
        const int p = int(roundHalfEven(double(length - bare.size()) / 2));
        if (p >= 1)
            s = (QString(p, u' ') + bare).leftJustified(length, u' ', true);
    } else
        s = bare.leftJustified(length, u' ');
    if (ctl.contains(u'U'))
        s = storedCapitals(s);
    if (ctl.contains(u'L'))
        s = s.toLower();
    if (ctl.contains(u'F')) {
        if (s.size() == 1)
            s = storedCapitals(s);
        else {
            // The trim also drops padding added by the steps above. "O'BRIEN-SMITH" becomes
            // "O'Brien-Smith".
            s = s.toLower().trimmed();
            for (qsizetype i = 0; i < s.size(); ++i)
                if (i == 0 || s[i - 1] == u' ' || s[i - 1] == u'\'' || s[i - 1] == u'-')
                    s[i] = storedCapital(s[i]);
            qsizetype from = 0;
            // "JOHN MCKAY" is "John Mckay" by now and becomes "John McKay". The search needs a
            // blank before "Mc" and treats at most two places.
            for (int k = 0; k < 2; ++k) {
                const qsizetype at = s.indexOf(QStringLiteral(" Mc"), from);
                if (at < 0)
                    break;
                if (at + 3 < s.size())
                    s[at + 3] = storedCapital(s[at + 3]);
                from = at + 1;
            }
        }
    }
    return s;
}

} // namespace qm
