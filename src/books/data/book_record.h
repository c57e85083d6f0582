#pragma once
// The book list BOOK.L: one 128-byte record per book, record number = the book's number
// (1 to 300), seven text fields and 18 bytes no reader looks at.
#include "base/record.h"
#include "books/data/record_table.h"

namespace qm {

class BookRecord : public TypedRecord<BookRecord> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 128;
    static constexpr int kMaxBooks = 300;
    static constexpr int kFields = 7;
    // The bytes of the seven fields; the rest of the record carries nothing.
    static constexpr int kFieldBytes = 110;

    enum Field : int { Subject, Title, Author, Publisher, Edition, Price, CatalogReference };
    static const RecordLayout& layout();
    // DataPath & "BOOK.L" & year code.
    static QString fileName(const QString& dataPath, const QString& yearCode);

    QString field(Field f) const { return m_rec.text(f); }
    void setField(Field f, const QString& v) { m_rec.setText(f, v); }
    QString subject() const { return field(Subject); }
    QString title() const { return field(Title); }
    QString author() const { return field(Author); }
    QString publisher() const { return field(Publisher); }
    QString edition() const { return field(Edition); }
    QString price() const { return field(Price); }
    QString catalogReference() const { return field(CatalogReference); }

    // In use when the first character of the seven fields that is not a blank is above the blank.
    bool isInUse() const;
};

// The book list as its editor holds it: books 1 to 300.
class BookTable : public RecordTable {
public:
    BookTable() : RecordTable(BookRecord::kLength, BookRecord::kMaxBooks, 0, BookRecord::kFieldBytes) {}
    BookRecord book(int n) const { return BookRecord(entry(n)); }
    void setBook(int n, const BookRecord& b) { setEntry(n, b.raw()); }
};

} // namespace qm
