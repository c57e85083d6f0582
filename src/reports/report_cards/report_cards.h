#pragma once
// Report cards ("PRPR"): one box-drawn card per student with the course rows, the summary box
// of averages, absences and tardies, the detention summary, the message and the legends; and
// the marking rules that derive the card's figures. ID items choose the client-school
// variants: 27 label scheme, 29 heading, 30 averaging, 31 decimals, 32 legend, 34 pass/fail,
// 39 student number, 52 detention lines.
#include "reports/report_card_fields.h"
#include "reports/report_run.h"
#include <QString>
#include <array>

namespace qm {

// The figures of one card: quarter averages, the final average, the credits; reset per card.
class ReportCardMarking {
public:
    ReportCardMarking(const ReportTables& tables, int reportQuarter);
    void reset();

    // A 3-character mark whose first two characters are blank is centred ("  A" -> " A ").
    static QString NormaliseMark(const QString& mark);
    // Grade points of a letter mark (A 4 .. D 1; minus grades, F, P and numbers 0).
    static float LetterGradePoints(const QString& mark);
    // Adds a quarter mark of a course with credits cr to the quarter's average.
    void AccumulateQuarterMark(int q, const QString& mark, float cr);
    // The final average of a pass/fail course as " P " or " F " (or unchanged).
    QString ApplyPassFail(const QString& finalAverage, bool holdsCourse, float cr) const;
    void AccumulateFinalAverage(const QString& finalAverage, float cr);
    // Whether the credits column shows the course's credits; when it does they count in the total.
    bool CreditsCellShown(const QString& finalAverage, float cr);
    void FinishAverages();
    // Decimals of the averages: 0, 1 or 2 by ID item 31.
    static int AverageDecimals();
    // The average formatted with the picture of item 31 ("##0 ", "##0.0", "##0.00").
    static QString formatAverage(double v);
    // The sum of four quarter counts, rounded to a whole number.
    static int AttendanceTotal(const QString& q1, const QString& q2, const QString& q3, const QString& q4);
    // Passed: the numeric value reaches the pass mark, or the mark is a credit-earning letter.
    bool passed(const QString& finalAverage) const;

    std::array<float, 5> QuarterWeight{}, QuarterSum{}, QuarterAverage{};
    float FinalSum = 0, FinalWeight = 0, FinalAverage = 0, TotalCredits = 0;
    // The effort and conduct codes of the card's rows, for its legend.
    void noteEffortCodes(QStringView codes) {
        for (const QChar c : codes) {
            if (const char16_t u = c.unicode(); u < 128)
                m_asciiCodes[u / 64] |= quint64(1) << (u % 64);
            else
                noteOtherCode(c);
        }
    }
    bool effortCodeSeen(QChar c) const;

private:
    // The schemes of ID items 27, 30 and 34, read once a card rather than once a mark.
    enum class Scheme : unsigned char { Other, QV, YK, ZW, KX };
    static Scheme schemeOf(int item);
    void noteOtherCode(QChar c);

    const ReportTables& m_t;
    int m_quarter;
    Scheme m_finalScheme, m_averaging, m_passFail;
    std::array<quint64, 2> m_asciiCodes{}; // codes below 128, a bit each
    QString m_otherCodes;
};

// The card of the report-card print screen, or the Quick View's: no school heading, no page of
// its own, the summary box unspaced and a line of tildes after each card.
enum class ReportCardLayout { PrintScreen, QuickView };

// The run over the range; returns when done or cancelled.
void PrintReportCards(ReportRun& run, ReportCardLayout layout = ReportCardLayout::PrintScreen);
// One card: reads, unpacks and prints student n (nothing for a skipped student).
void PrintReportCard(ReportRun& run, int n, ReportCardLayout layout = ReportCardLayout::PrintScreen);

} // namespace qm
