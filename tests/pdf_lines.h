#pragma once
// The lines of text a PDF shows, read with pdftotext: page by page and top to bottom, each left
// to right with its left and right edge in points.
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cmath>

namespace qm::test {

struct PdfLine {
    QString text;
    double left = 0, right = 0;
};

// The lines of text a PDF shows, page by page and top to bottom, each left to right.
inline QList<PdfLine> pdfLines(const QString& pdf, double* pageWidth) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\""));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>|</page>"));
    *pageWidth = page.match(html).captured(1).toDouble();
    struct Word {
        int page;
        double top, left, right;
        QString text;
    };
    QList<Word> words;
    int pageNo = 0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == u"</page>")
            ++pageNo;
        else
            words << Word{pageNo, m.captured(2).toDouble(), m.captured(1).toDouble(), m.captured(3).toDouble(),
                          m.captured(4).replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                              .replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"))};
    }
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return a.page != b.page ? a.page < b.page : std::abs(a.top - b.top) > 2 ? a.top < b.top : a.left < b.left;
    });
    QList<PdfLine> lines;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        if (i > 0 && words[i - 1].page == w.page && std::abs(words[i - 1].top - w.top) <= 2) {
            lines.last().text += u' ' + w.text;
            lines.last().right = w.right;
        } else {
            lines << PdfLine{w.text, w.left, w.right};
        }
    }
    return lines;
}

} // namespace qm::test
