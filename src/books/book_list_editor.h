#pragma once
// FRMBKEB: the book list editor. Five books to a page, seven cells each; Insert puts a blank
// book before the current one and Delete takes the current one out, both after a warning that
// the books after it change their numbers (the courses keep the numbers they hold).
#include "books/data/book_record.h"
#include "books/list_editor.h"

namespace qm {

class FRMBKEB : public ListEditorScreen {
    Q_OBJECT
public:
    explicit FRMBKEB(QWidget* parent = nullptr);

    // The book numbers beside the rows.
    QVector<QLabel*> lblbk;
    const BookTable& books() const { return m_books; }

protected:
    void load() override;
    void refuseFullInsert() override;
    bool confirmChange() override;
    bool writeFiles() override;
    void rowShown(int row, int book) override;

private:
    BookTable m_books;
};

} // namespace qm
