/*
 * Checks words against a Hunspell dictionary and the words the user has accepted.
 * nextMisspelling() cuts a text into words and asks isCorrect() about those worth checking;
 * isCorrect() looks in the accepted set before it asks Hunspell. Personal words are read from a
 * file and go through accept() like the others. Without a dictionary every word counts as correct,
 * so a text shows no misspellings.
 */
#include "platform/spell_check.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTextStream>
#include <hunspell/hunspell.h>

namespace qm {

// Owns the Hunspell handle, which stays null when no dictionary was loaded.
struct SpellChecker::Impl {
    Hunhandle* h = nullptr;
    bool utf8 = true;
    QSet<QString> accepted;
    ~Impl() {
        if (h)
            Hunspell_destroy(h);
    }
    // Hunspell takes and gives bytes in the dictionary's own encoding; one that is not UTF-8 is
    // treated as Latin-1.
    QByteArray encode(const QString& w) const { return utf8 ? w.toUtf8() : w.toLatin1(); }
    QString decode(const char* s) const { return utf8 ? QString::fromUtf8(s) : QString::fromLatin1(s); }
};

QString SpellChecker::dictionaryFolder() {
    const QByteArray env = qgetenv("QM_HUNSPELL_DIR");
    return env.isEmpty() ? QStringLiteral("/usr/share/hunspell") : QString::fromLocal8Bit(env);
}

SpellChecker::SpellChecker(const QString& language)
    : SpellChecker(dictionaryFolder() + u'/' + language + QStringLiteral(".aff"), dictionaryFolder() + u'/' + language + QStringLiteral(".dic")) {}

SpellChecker::SpellChecker(const QString& affPath, const QString& dicPath) : d(std::make_unique<Impl>()) {
    // Hunspell_create() gives a handle even when the files are missing, so they are looked for
    // first; otherwise isLoaded() would be true with no words behind it.
    if (!QFileInfo::exists(affPath) || !QFileInfo::exists(dicPath))
        return;
    d->h = Hunspell_create(QFile::encodeName(affPath).constData(), QFile::encodeName(dicPath).constData());
    if (d->h) {
        const char* enc = Hunspell_get_dic_encoding(d->h);
        d->utf8 = enc && QByteArray(enc).toUpper() == "UTF-8";
    }
}

// Defined here because the unique_ptr needs the complete Impl to delete it.
SpellChecker::~SpellChecker() = default;

bool SpellChecker::isLoaded() const { return d->h != nullptr; }

bool SpellChecker::isCorrect(const QString& word) const {
    if (!d->h || d->accepted.contains(word))
        return true;
    return Hunspell_spell(d->h, d->encode(word).constData()) != 0;
}

QStringList SpellChecker::suggestions(const QString& word) const {
    QStringList out;
    if (!d->h)
        return out;
    char** list = nullptr;
    const int n = Hunspell_suggest(d->h, &list, d->encode(word).constData());
    for (int i = 0; i < n; ++i)
        out << d->decode(list[i]);
    // The list is Hunspell's memory and goes back to it with its count; the texts were copied out
    // by decode() above.
    if (list)
        Hunspell_free_list(d->h, &list, n);
    return out;
}

// The set matches the exact spelling, letter case included; adding the word to Hunspell as well
// lets its own rules apply to it.
void SpellChecker::accept(const QString& word) {
    d->accepted.insert(word);
    if (d->h)
        Hunspell_add(d->h, d->encode(word).constData());
}

void SpellChecker::usePersonalWords(const QString& path) {
    // Kept even if the file cannot be opened, so that addPersonalWord() can create it later.
    m_personal = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString w = in.readLine().trimmed();
        if (!w.isEmpty())
            accept(w);
    }
}

// The word is accepted first, so it holds for this session even when false is returned.
bool SpellChecker::addPersonalWord(const QString& word) {
    accept(word);
    if (m_personal.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(m_personal).absolutePath());
    QFile f(m_personal);
    if (!f.open(QIODevice::Append))
        return false;
    return f.write((word + QStringLiteral("\r\n")).toUtf8()) > 0;
}

// A start inside a word moves on to the next boundary: in "teh cat" from 1 goes to 3, and "teh" is
// passed over. To go on after a find, pass start + length.
SpellChecker::Word SpellChecker::nextMisspelling(const QString& text, int from) const {
    QTextBoundaryFinder bf(QTextBoundaryFinder::Word, text);
    bf.setPosition(std::clamp(from, 0, int(text.size())));
    if (!bf.isAtBoundary())
        bf.toNextBoundary();
    while (bf.position() >= 0 && bf.position() < text.size()) {
        const int start = int(bf.position());
        // Read before toNextBoundary(), which moves the finder on; that move also lets each
        // continue below go to the next piece.
        const bool wordStart = bf.boundaryReasons() & QTextBoundaryFinder::StartOfItem;
        const qsizetype end = bf.toNextBoundary();
        if (end < 0)
            break;
        if (!wordStart)
            continue;
        const QString w = text.mid(start, end - start);
        bool hasLetter = false, hasDigit = false;
        for (QChar c : w) {
            hasLetter |= c.isLetter();
            hasDigit |= c.isDigit();
        }
        // Numbers, codes with digits and single letters are not words to check.
        if (!hasLetter || hasDigit || w.size() < 2)
            continue;
        // In "Room 12b teh", with "Room" in the dictionary, "12b" is skipped for its digits and
        // the result is start 9, length 3.
        if (!isCorrect(w))
            return {start, int(end - start), w};
    }
    return {};
}

} // namespace qm
