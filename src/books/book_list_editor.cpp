#include "books/book_list_editor.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/grid_cells.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kBooksPerPage = 5;
const int kBookCellWidths[BookRecord::kFields] = {18, 33, 20, 16, 4, 5, 14};
const char* const kBookHeadings[BookRecord::kFields] = {"Subject", "Title", "Author", "Publisher", "Edition", "Price",
                                                        "Catalog Reference"};
const QString kEditTitle = QStringLiteral("QEP - Edit");
} // namespace

FRMBKEB::FRMBKEB(QWidget* parent)
    : ListEditorScreen(m_books,
                       {kBooksPerPage, BookRecord::kFields,
                        QVector<int>(std::begin(kBookCellWidths), std::end(kBookCellWidths)), cell_colors::Cyan,
                        &BookRecord::layout()},
                       parent) {
    setObjectName(QStringLiteral("FRMBKEB"));
    setClosePrompt(ClosePrompt::AskSave);
    m_messageTitle = kEditTitle;
    m_entriesName = QStringLiteral("books");

    // Each book on two lines: subject, title and author; then, set in, publisher, edition,
    // price and catalog reference.
    const int charWidth = QFontMetrics(font()).averageCharWidth();
    auto widthOf = [charWidth](int chars) { return charWidth * (chars + 2) + 8; };
    const int numberWidth = widthOf(4), indent = widthOf(6);
    auto* grid = new QVBoxLayout;
    grid->setSpacing(2);
    // A line of the grid: the number column (or its room), then what follows, then stretch.
    auto addLine = [&](QWidget* first, int firstWidth, const QList<QWidget*>& items) {
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        if (first) {
            first->setFixedWidth(firstWidth);
            line->addWidget(first);
        } else {
            line->addSpacing(firstWidth + 4);
        }
        for (QWidget* w : items)
            line->addWidget(w);
        line->addStretch(1);
        grid->addLayout(line);
    };
    auto fieldSized = [&](QWidget* w, int field) {
        w->setFixedWidth(widthOf(kBookCellWidths[field]));
        return w;
    };
    QList<QWidget*> headings;
    for (int f = 0; f < BookRecord::kFields; ++f)
        headings << fieldSized(new QLabel(QLatin1String(kBookHeadings[f]), this), f);
    // The last heading of the second line is longer than its field: it takes the room beside.
    headings.last()->setMaximumWidth(QWIDGETSIZE_MAX);
    addLine(namedLabel(this, QStringLiteral("Ref #"), QStringLiteral("Label1")), numberWidth, headings.mid(0, 3));
    addLine(nullptr, indent, headings.mid(3));
    for (int r = 0; r < kBooksPerPage; ++r) {
        QLabel* number = namedLabel(this, QString(), QStringLiteral("lblbk"));
        number->setProperty("index", r);
        lblbk << number;
        QList<QWidget*> cells;
        for (int f = 0; f < BookRecord::kFields; ++f)
            cells << fieldSized(txtbk[r * BookRecord::kFields + f], f);
        addLine(number, numberWidth, cells.mid(0, 3));
        addLine(nullptr, indent, cells.mid(3));
        grid->addSpacing(8);
    }
    grid->addStretch(1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(grid, 1);
    all->addWidget(sspcontrol);

    // A price is an amount; every other field is text that stops at its width, the cut said.
    // Only what is typed is checked: an entry whose first character is a control character is a
    // free one, and is shown and kept as read.
    for (int i = 0; i < txtbk.size(); ++i) {
        const int f = i % BookRecord::kFields;
        const QString heading = QLatin1String(kBookHeadings[f]);
        checkEntryOn(txtbk[i], f == BookRecord::Price ? EntryCheck::money(0, 999.99, heading).whenTyped()
                                                      : EntryCheck::text(kBookCellWidths[f], heading).whenTyped());
    }
    leaveUnchecked(sscquit);
}

void FRMBKEB::load() {
    ProgramState& st = qep();
    const QString year = st.BooksYearCode.str();
    setWindowTitle(QStringLiteral("QEP - BOOK LIST '") + year);
    m_path = BookRecord::fileName(st.DataPath, year);
    m_shownName = QStringLiteral("BOOK.L") + year;
    if (!loadList(3))
        return;
    showPage();
    ssclast->setEnabled(m_books.recordsRead() > 1);
    SSCNEXT->setEnabled(true);
    sscquit->setFocus();
}

void FRMBKEB::rowShown(int row, int book) { lblbk[row]->setText(QString::number(book)); }

void FRMBKEB::refuseFullInsert() {
    prompts().message(QStringLiteral("CAUTION - you cannot insert since\r\n your file is filled."), MsgButtons::Ok,
                      MsgIcon::Critical, kEditTitle);
}

bool FRMBKEB::confirmChange() {
    return prompts().message(QStringLiteral("CAUTION - continuing will change\r\n your codes."), MsgButtons::OkCancel,
                             MsgIcon::Exclamation, kEditTitle, 1) == MsgOk;
}

bool FRMBKEB::writeFiles() {
    qep().CurrentFileName = m_shownName;
    bool written = false;
    return runStep(4, [&] { written = m_books.save(m_path, m_shownName, [this] { return askReplaceChanged(); }); }) ==
               StepOutcome::Done &&
           written;
}

} // namespace qm
