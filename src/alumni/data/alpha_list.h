#pragma once
// The alphabetical index ALPHA.L of an alumni year and the alpha key rule `alpha` that orders
// it: 14-byte entries (the alumnus's reference number, then a 12-character key: last name, a
// blank, first name), ascending by key in character-code order. The editor, the name search,
// the alumni utilities, the alumni print screens, the documents and the merge all take the
// key from here.
#include "base/record.h"
#include <QString>
#include <QStringView>
#include <QVector>
#include <functional>

namespace qm {

class RecordFile;

class AlphaEntry : public TypedRecord<AlphaEntry> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 14;
    static constexpr int kKeyWidth = 12;
    enum Field { AlumnusNo, Key };
    static const RecordLayout& layout();
    static AlphaEntry make(int alumnusNo, const QString& key);

    int alumnusNo() const { return m_rec.int16(AlumnusNo); }
    QString key() const { return m_rec.text(Key); }
};

// Keys, codes and names compare by the code of their stored characters, exactly.
int compareStored(QStringView a, QStringView b);

// What the key rule finds in a name: the key and the two name parts it is made of.
struct AlphaKey {
    QString key;   // 12 characters
    QString first; // the first-name part
    QString last;  // the last-name part
    QString middle; // what stands between the first-name word and the last name
    bool firstFound = false;
    bool lastFound = false;
    // A part whose end lies before its start (a blank name, a name of one word): the list
    // utility gives such a record no key at all.
    bool failed = false;
    bool found() const { return firstFound && lastFound; }
};
// The key rule: the first-name word starts with the code's characters 6-7 and ends at the blank
// before the middle initial (character 8) or at its word's end; the last name starts with
// characters 4-5 after it and ends at a comma or at the first blank four or more characters
// into it (so a short first word of a surname takes the next word too). A part not found
// leaves the key built from what was found.
AlphaKey alphaKeyOf(const QString& name, const QString& code);
// "Error in name/code >>" with the record number (leading blank), the code (8) and name (30).
QString alphaKeyMessage(int recordNo, const QString& code, const QString& name);

// The name/code message is shown at most once until the gate is re-armed. The editor re-arms
// it whenever it shows a record; the print screens and documents share oncePerRun(), which
// nothing re-arms, so they show it once while the program runs.
class AlphaMessageGate {
public:
    using Show = std::function<void(const QString& text)>;
    explicit AlphaMessageGate(Show show = {}) : m_show(std::move(show)) {}
    void setShow(Show show) { m_show = std::move(show); }
    void rearm() { m_shown = false; }
    bool isShut() const { return m_shown; }
    // How often the message has been shown through this gate.
    int timesShown() const { return m_times; }
    void offer(const QString& text);
    static AlphaMessageGate& oncePerRun();

private:
    Show m_show;
    bool m_shown = false;
    int m_times = 0;
};

// `alpha`: the key of record recordNo (the number only goes into the message), offering the
// name/code message to the gate when the code's letters are not found in the name.
QString alpha(int recordNo, const QString& name, const QString& code, AlphaMessageGate& gate);

class AlphaList {
public:
    // AlumniPath & "ALPHA.L" & alumni year code.
    static QString fileName(const QString& alumniPath, const QString& yearCode);
    enum class Replace { Moved, NotFound };
    // Moves alumnusNo's entry with oldKey to where newKey belongs: before the first key not
    // below it when the key goes down, after the last key not above it when it goes up; every
    // other entry keeps its order. NotFound (nothing changed) when the list lacks that entry or
    // a place for it. from and to get the entry's old and new places.
    static Replace replaceIn(QVector<AlphaEntry>& entries, int alumnusNo, const QString& oldKey, const QString& newKey,
                             int* from = nullptr, int* to = nullptr);
    // The same on the file, under the list's whole-file lock (FileLock), which every writer of
    // the list holds; only the entries that move are written. A missing file is a list without
    // entries (and is not created).
    static Replace replace(const QString& storedPath, int alumnusNo, const QString& oldKey, const QString& newKey);

    static QVector<AlphaEntry> read(const QString& storedPath);
};

} // namespace qm
