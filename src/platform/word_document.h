#pragma once
// The word processor's stand-in: an OpenDocument text file written with Qt. It offers the
// commands the output device and the merge use (open, create, go to the end, font, insert,
// page break); the document is written when the run ends and opened with the desktop's word
// processor. A document that exists is read back from its content.xml (paragraph texts, their
// fonts and page breaks), so a run adds to what the document holds, also after the user has
// edited it elsewhere.
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QTextDocument;
class QTextCursor;

namespace qm {

class WordDocument {
public:
    // Error numbers of fileOpen, as the old word processor gave them.
    static constexpr int FileNotFound = 78; // the document does not exist: create it
    static constexpr int NotReadable = 75;  // it exists but cannot be read as a document

    WordDocument();
    ~WordDocument();
    WordDocument(const WordDocument&) = delete;
    WordDocument& operator=(const WordDocument&) = delete;

    // The commands.
    void appShow();                          // show the document on the desktop once it is saved
    int fileOpen(const QString& path);       // 0 when opened
    void fileCreate(const QString& path);    // a new, empty document of that name
    void fileNewDefault();                   // a new document without a name
    void endOfDocument();                    // QepError when no document is open
    void font(const QString& family);        // the font of what follows
    void fontSize(double points);
    void insert(const QString& text);        // CR LF (or LF) ends a paragraph; tab stays a tab
    void insertPageBreak();
    // Writes the document to its file; false when it cannot be written or has no name.
    bool fileSave();
    bool fileSaveAs(const QString& path);
    void fileClose();                        // drops the document without saving

    bool isOpen() const;
    QString path() const;
    // The text: paragraphs joined by "\n"; a paragraph that starts a page begins with "\f".
    QString text() const;
    QTextDocument* document() const;
    // Shows the saved document with the desktop's word processor (when appShow was given).
    bool showOnDesktop() const;
    // Tests turn the desktop off, so that no program is started.
    static void setDesktopEnabled(bool on);

    // The paragraphs of an OpenDocument text file; nothing when it is not one.
    struct Paragraph {
        QString text;
        QString fontFamily;
        bool pageBreakBefore = false;
    };
    static std::optional<QList<Paragraph>> readParagraphs(const QString& path);

private:
    void startEmpty();
    QTextCursor& cursor();
    std::unique_ptr<QTextDocument> m_doc;
    std::unique_ptr<QTextCursor> m_cursor;
    QString m_path;
    bool m_open = false;
    bool m_show = false;
    bool m_pageBreakPending = false;
};

} // namespace qm
