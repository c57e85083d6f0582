#include "reports/billing/bill_message.h"
#include "base/file_names.h"
#include "base/text_file.h"
#include "billing/data/billing_files.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/screen_services.h"

namespace qm {

namespace {
constexpr int kMessageLinesRead = 50;

// The text with each line end as the two characters it was typed as.
QString typedLineEnds(const QString& boxText) {
    QString t = boxText;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// Pieces that still hold line ends print as one line each.
QStringList splitPieces(const QStringList& pieces) {
    QStringList out;
    for (const QString& p : pieces)
        out << p.split(QStringLiteral("\r\n"));
    return out;
}

// The 1-based column of the last blank from 78 down to 40, 0 when there is none.
int lastBreakBlank(const QString& t) {
    for (int p = 78; p >= 40; --p)
        if (p <= t.size() && t.at(p - 1) == u' ')
            return p;
    return 0;
}
} // namespace

QString noMessagePlaceholder() { return QString(20, u' ') + QStringLiteral("*** NO MESSAGE ***"); }

QString billMessageFileName(const QString& billsPath, QChar cycle, const QString& yearCode) {
    return billsPath + billMessageBaseName(false, cycle) + yearCode;
}

std::optional<QStringList> readBillMessage(const QString& storedPath) {
    if (!fileExists(storedPath))
        return std::nullopt;
    return readTextLines(storedPath).mid(0, kMessageLinesRead);
}

QString billMessageBoxText(const QStringList& lines) { return lines.join(u'\n'); }

bool isBillMessage(const QString& boxText) {
    return boxText != noMessagePlaceholder() && !boxText.trimmed().isEmpty();
}

QStringList billMessageLinesOf(const QString& boxText) {
    QString t = boxText;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    while (t.endsWith(u'\n'))
        t.chop(1);
    return t.split(u'\n');
}

// Cuts the text into print lines: at a line end within the first 77 columns, else at the last
// blank of columns 40 to 78.
QStringList billMessagePrintLines(const QString& boxText) {
    QString t = typedLineEnds(boxText);
    QStringList pieces;
    while (t.size() > 78) {
        const qsizetype cr = t.indexOf(u'\r');
        if (cr >= 0 && cr < 77) {
            pieces << t.left(cr);
            t = t.mid(cr + 2);
            continue;
        }
        const int p = lastBreakBlank(t);
        if (p == 0)
            break;
        pieces << t.left(p - 1);
        t = t.mid(p);
    }
    pieces << t;
    return splitPieces(pieces);
}

BillMessageSave saveBillMessageBox(const QString& path, QChar cycle, const QString& boxText, BillMessageAsRead& asRead) {
    // The placeholder is no message: with no file there is nothing to save.
    if (boxText == noMessagePlaceholder() && !fileExists(path))
        return BillMessageSave::Saved;
    CountSave();
    std::optional<QStringList> now;
    if (runStep(12, [&] { now = readBillMessage(path); }) != StepOutcome::Done)
        return BillMessageSave::NotSaved;
    // Another machine's message saved since this screen read it is not written over unseen.
    if (cycle == asRead.cycle && (now.has_value() != asRead.exists || now.value_or(QStringList()) != asRead.lines)) {
        const int answer = prompts().message(QStringLiteral("The message of billing period ") + cycle
                                                 + QStringLiteral(" was changed on another machine since it was read.  Replace it?"),
                                             MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Quillmere"), 1);
        if (answer != MsgYes)
            return BillMessageSave::Reload;
    }
    const QStringList lines = boxText == noMessagePlaceholder() ? QStringList() : billMessageLinesOf(boxText);
    if (runStep(13, [&] { writeTextLines(path, lines); }) != StepOutcome::Done)
        return BillMessageSave::NotSaved;
    asRead = {cycle, true, lines};
    return BillMessageSave::Saved;
}

} // namespace qm
