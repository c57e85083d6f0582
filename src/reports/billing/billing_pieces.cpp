/*
 * Builds the text pieces the billing printouts share and runs their loop over a range of accounts.
 * Amounts pass through moneyIn, which holds a cell at its width, so the cells of chargesTable stay
 * under the borders that rule draws. A printout hands forEachOfRange the work for one student and
 * learns from the result whether a cancel cut the run short. The headings and the cancel flag both
 * come from the shared state behind qep().
 */
#include "base/field_format.h"
#include "base/file_names.h"
#include "base/text_file.h"
#include "output/output_layer.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_printouts.h"
#include "reports/billing/billing_print.h"
#include "shell/globals.h"

namespace qm {

QString moneyIn(Cents amount, const QString& picture, int width) {
    const QString t = FormatNumberPicture(double(amount) / 100.0, picture);
    if (t.size() <= width)
        return t.rightJustified(width, u' ');
    // The blanks a picture ends in stay blanks.
    qsizetype trailing = 0;
    // The stop at width keeps the count of stars below from going negative. A picture ending in
    // one blank, in width 9, gives eight stars and that blank.
    while (trailing < picture.size() && trailing < width && picture.at(picture.size() - 1 - trailing) == u' ')
        ++trailing;
    return QString(width - trailing, u'*') + QString(trailing, u' ');
}

QString codeDescription(const QVector<BillingCode>& codes, const QString& code) {
    for (const BillingCode& c : codes)
        if (c.code == code)
            return c.description;
    return {};
}

QVector<BillingCode> readBillingCodes(const QString& storedPath) {
    QVector<BillingCode> codes;
    if (!fileExists(storedPath))
        return codes;
    for (const QString& line : readTextLines(storedPath).mid(0, billing_files::kCodeLines)) {
        // The description is everything from column 9 (at most 72 characters).
        BillingCode c;
        // The fields lie by column: "A 350.00Books" gives code "A", amount " 350.00" and
        // description "Books". A short or blank line still makes an entry, with the fields it
        // lacks empty.
        c.code = line.left(1);
        c.amount = line.mid(1, 7);
        c.description = line.mid(8, 72);
        codes << c;
    }
    return codes;
}

namespace billing_print {

void printLiteral(const QString& line, bool fixedPitch) {
    // A line of data that ends in "+" would otherwise run on into the next one.
    const bool plusAtEnd = line.endsWith(u'+');
    const QString text = plusAtEnd ? line + u'+' : line;
    if (fixedPitch)
        PrintLineFixedPitch(text);
    else
        PrintLine(text);
    // The added "+" has left the line open; this empty print ends it.
    if (plusAtEnd)
        PrintLine(QString());
}

QString rule(QChar left, const QList<int>& runs, const QString& joins, QChar right) {
    QString out(left);
    for (qsizetype i = 0; i < runs.size(); ++i) {
        // With more than one run, joins must hold at least one character. The width is the runs,
        // the joins between them and the two ends: seven runs of 71 in all make 71 + 6 + 2 = 79.
        if (i > 0)
            out += joins.at(std::min<qsizetype>(i - 1, joins.size() - 1));
        out += QString(runs[i], u'─');
    }
    return out + right;
}

QString lettersIn(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

bool forEachOfRange(const BillingRun& run, const std::function<void(int)>& work) {
    for (int n : run.range.numbers()) {
        // Looked at before each number only, so a student already begun is finished; an empty
        // range returns true.
        if (qep().PrintAborted == -1)
            return false;
        if (run.showProgress)
            run.showProgress(n);
        reportStep(1, [&] { work(n); });
    }
    return true;
}

} // namespace billing_print

QStringList chargesTable(const BillingAccount& a, BillingProgram program) {
    using namespace billing_print;
    const ProgramState& s = qep();
    const QList<int> runs{11, 11, 10, 9, 10, 10, 10};
    // An empty code becomes a blank, which keeps the first heading at its 11 columns.
    const QString code = a.fields.tuitionCode.isEmpty() ? QStringLiteral(" ") : a.fields.tuitionCode.left(1);
    const QString amounts = QStringLiteral("##,###.00");
    const QString headings = program == BillingProgram::AfterSchool
                                 ? QStringLiteral("│ASP Tuition│fees/grants│past amn't│penalties│ total    │ paid     │ balance  │")
                                 : u'│' + QStringLiteral(" tuition ") + code + u' ' + u'│' + lettersIn(s.item(65), 11) + u'│'
                                       + lettersIn(s.item(61), 10) + u'│' + lettersIn(s.item(62), 9)
                                       + QStringLiteral("│ total    │ paid     │ balance  │");
    return {rule(u'┌', runs, QStringLiteral("┬"), u'┐'), headings,
            QStringLiteral("│ ") + moneyIn(a.tuitionCharge, amounts, 9) + QStringLiteral(" │ ")
                + moneyIn(a.totals.feesAndGrants, amounts, 9) + QStringLiteral(" │") + moneyIn(a.fields.pastYears, amounts, 9)
                + QStringLiteral(" │") + moneyIn(a.fields.penalty, QStringLiteral("#####.00"), 8) + QStringLiteral(" │")
                + moneyIn(a.totals.total, amounts, 9) + QStringLiteral(" │") + moneyIn(a.totals.paid, amounts, 9)
                + QStringLiteral(" │") + moneyIn(a.totals.balance, amounts, 9) + QStringLiteral(" │"),
            rule(u'└', runs, QStringLiteral("┴"), u'┘')};
}

QStringList schoolHeading() {
    const ProgramState& s = qep();
    const QStringList texts{s.item(1), s.item(12), s.item(13).trimmed() + QStringLiteral(", ") + s.item(14).trimmed() + u' ' + s.item(15),
                            s.item(11)};
    QStringList out;
    for (const QString& t : texts)
        out << (s.item(58) == u"W" ? QString(12, u' ') + t : CenterIn80(t));
    return out;
}

} // namespace qm
