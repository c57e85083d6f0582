#pragma once
// Spelling on the system's Hunspell dictionary, with a personal word list kept as a text file
// (one word a line) that the user adds to.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace qm {

class SpellChecker {
public:
    // The dictionary of the language ("en_US") from the system's dictionary folder.
    explicit SpellChecker(const QString& language = QStringLiteral("en_US"));
    // A dictionary given by its two files.
    SpellChecker(const QString& affPath, const QString& dicPath);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    bool isLoaded() const;
    bool isCorrect(const QString& word) const;
    QStringList suggestions(const QString& word) const;
    // Accepts the word for this session.
    void accept(const QString& word);
    // Reads the personal word list (a missing file is an empty list) and accepts its words.
    void usePersonalWords(const QString& path);
    // Accepts the word and adds it to the personal word list; false when the list cannot be written.
    bool addPersonalWord(const QString& word);
    QString personalWordsPath() const { return m_personal; }

    // The words of a text that are not in the dictionary, in order.
    struct Word {
        int start = 0;
        int length = 0;
        QString text;
    };
    // The next misspelt word at or after position from; length 0 when there is none.
    Word nextMisspelling(const QString& text, int from) const;

    static QString dictionaryFolder();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_personal;
};

} // namespace qm
