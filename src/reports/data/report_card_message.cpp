/*
 * Stores the report-card message as text lines and cuts it for printing. In memory its lines are
 * parted by a bare LF; a file that cannot be read counts as an empty message.
 */
#include "reports/data/report_card_message.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/text_file.h"

namespace qm {

QString reportCardMessageFileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("RCMESS.L"), yearCode);
}

QString readReportCardMessage(const QString& storedPath) {
    try {
        return readTextLines(storedPath).join(u'\n');
    } catch (const QepError&) {
        return {};
    }
}

void writeReportCardMessage(const QString& storedPath, const QString& message) {
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    writeTextLines(storedPath, text.split(u'\n'));
}

QStringList wrapMessageLines(const QString& message) {
    if (message.isEmpty())
        return {};
    // The box's line ends are printed as line ends.
    QString text = message;
    // CR LF is reduced to LF first, or an existing pair would gain a second CR.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    QStringList lines(6);
    lines[1] = text;
    int count = 5;
    for (int i = 1; i <= 4; ++i) {
        if (lines[i].size() <= 78) {
            count = i;
            break;
        }
        for (int j = 78; j >= 40; --j) {
            // Index j - 1 is column j: a blank in column 60 leaves 59 characters here and carries
            // on from column 61.
            if (lines[i].at(j - 1) == u' ') {
                lines[i + 1] = lines[i].mid(j);
                lines[i] = lines[i].left(j - 1);
                break;
            }
        }
    }
    return lines.mid(1, count);
}

} // namespace qm
