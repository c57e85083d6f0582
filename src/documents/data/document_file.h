#pragma once
// Documents as the editor keeps them: one line a text line, CR LF after each, a line the user
// ended with Enter ending in "\", every line trimmed, from the first line to the last that
// holds text. Windows-1252, or UTF-8 when the file was read as UTF-8.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qm {

class DocumentFile {
public:
    static constexpr int kMaxLines = 500;
    // The editor's text wraps at this column, whatever the window's width.
    static constexpr int kWrapColumn = 75;

    // The lines a save writes from the lines the editor shows.
    static QStringList savedLines(const QStringList& shownLines);
    static QByteArray bytes(const QStringList& lines, bool utf8);
    // The recent documents after a save of name: newest first, each once, four at most.
    static QStringList recentAfterSave(const QStringList& recent, const QString& name);
};

} // namespace qm
