#pragma once
// The paged code-list editor without its widgets: the list's parameters, the table of items
// held in memory, the page offset and the current cell, and the operations every list's
// screen shares (load, collect and show a page, first, last, back, next, insert, delete, the
// moves of the keys, save). Each list is one CodeListConfig.
#include <QString>
#include <QStringList>
#include <QVector>

namespace qm {

struct CodeListConfig {
    // How an item is stored in a line.
    enum class LineForm {
        CommaFields,  // fields joined by commas, each trimmed (course list)
        HomeroomLine, // the first field at its full width, a comma, the second trimmed
        CommentLine,  // code character, ") ", the comment trimmed
        WholeLine,    // the line as typed, any length, trimmed when written
        SplitLine,    // two boxes: the first filled to its width, the second as typed; written unchanged
        FixedColumns, // the fields side by side at their full widths (billing codes, bill messages)
    };
    enum class Folder { Data, Alumni, Bills };
    enum class Year { ReportCard, Books, Current, Alumni };
    enum class RowLabels { Numbers, Letters, PageLabel };
    // Where a key's move into a hidden cell (past the list's end) goes.
    enum class HiddenMove { Stay, FirstCell };
    // When First and Last start disabled.
    enum class FirstLastAtLoad { Enabled, DisabledWhenNoLine, DisabledWhenOneLine, FirstOnLastWhenRead };

    QString formName;
    QString optionCode;
    QString baseName;
    Folder folder = Folder::Data;
    Year year = Year::ReportCard;
    QString caption; // the year code follows it
    int numberItems = 0;
    int itemsPerPage = 10;
    int cellsPerRow = 1;
    int pageStep = 10;
    QVector<int> widths; // per cell of a row
    QStringList headings;
    // The name each cell of a row goes by in a message ("Subject: ..."): the headings when there
    // is one a cell.
    QStringList fieldNames;
    // The cell of a row that holds an amount, checked as one when typed; -1 for none.
    int amountColumn = -1;
    LineForm form = LineForm::CommaFields;
    QString warningLine; // empty: Insert and Delete do not warn
    QString newListFirstItem;       // "Attendance": item 1's first field of a new list
    QString newListScreenPlaceholder; // "Office": shown in box 0 of a new list, not held
    bool firstCellLock = false;
    RowLabels rowLabels = RowLabels::Numbers;
    bool missingFileEnablesSave = false;
    bool selectOnFocus = true;         // the focused cell's whole text is selected
    bool insertOnLastItem = false;     // Insert stays enabled in the row of the last item
    bool overtypeExactlyOne = false;   // overtype selects one character even over a selection
    bool autoPageOnClickOnly = false;  // the focus alone does not arm the keyboard page turn
    bool keysEnableFirstLast = false;  // a key above 32 in any cell but 0 enables First and Last
    bool trimOnLoadShow = false;       // the load's showing trims each line (not later showings)
    bool nextEnablesFirst = false;     // Next with s > 0 enables First
    bool nextFocusPages = true;        // Next taking the focus may turn the page (the page-forward flag)
    bool commasStay = false;           // else a typed comma is stored as a backslash
    bool typedTextRed = false;         // a typed character or Backspace turns the cell's text red
    bool advanceAtFullCell = false;    // a key released with the caret at the cell's width moves on as Enter
    bool lastEnablesFirst = false;     // Last with s > 0 enables First
    HiddenMove hiddenMove = HiddenMove::Stay;
    FirstLastAtLoad firstLastAtLoad = FirstLastAtLoad::Enabled;
    // The used-item tests: an item is used when its text sorts after this (empty: its first
    // character other than a blank has a code above 32). Save may use its own test, and may
    // write nothing when no item is used.
    QString usedAfterForLast;
    QString usedAfterForSave;
    bool saveMayBeEmpty = false;
    // Colours as 0xRRGGBB: the cells at rest, the current cell, the text.
    quint32 cellColor = 0x00FFFF;
    quint32 currentColor = 0xFFFFFF;
    quint32 textColor = 0x000000;
    QString cellName = QStringLiteral("txtbk");
    QString labelName = QStringLiteral("lblbk");
    // Tab order after Quit (or from the first cell): tokens "quit", "cells", "cellsButLast",
    // "lastCell" and button names.
    QStringList tabOrder;
    bool focusFirstCellAtOpen = false; // else Quit
    bool panelClearsToolTip = true;    // the mouse over the button panel clears the tool tip

    int cellsPerPage() const { return itemsPerPage * cellsPerRow; }
};

// The configurations of the five screens (the one of FRMQEPPA chosen by the option code).
CodeListConfig courseListConfig();
CodeListConfig homeroomListConfig();
CodeListConfig commentListConfig();
CodeListConfig progressCommentConfig();
CodeListConfig simpleListConfig(const QString& optionCode);
// The billing codes editor: "BLEC" the tuition codes, any other code the after-school ones.
CodeListConfig billingCodesConfig(const QString& optionCode);
// The bill message editor of one cycle: "BLEM" the tuition messages, "ASEM" the after-school
// ones; answer is the cycle prompt's answer as typed (the caption shows it), cycle its cycle.
CodeListConfig billMessageConfig(const QString& optionCode, const QString& answer, QChar cycle);

// What a key asks the editor to do.
struct KeyMove {
    enum class Page { None, Next, Back, First, Last };
    Page page = Page::None;
    int target = -1; // the cell to move to after the page turn; -1 no move
    bool act = false;
};

class CodeListEngine {
public:
    explicit CodeListEngine(CodeListConfig config);
    const CodeListConfig& config() const { return m_cfg; }

    // Load: the lines read (empty when the file was missing, missing() true). Returns the
    // number of lines read, at most numberItems.
    int loadLines(const QStringList& lines);
    void loadMissing();
    int linesRead() const { return m_linesRead; }

    // Item k (1..numberItems) as held: its fields (one for the whole-line forms).
    QStringList item(int k) const { return m_items.value(k - 1); }
    void setItem(int k, const QStringList& fields);
    QStringList blankItem() const;

    // The texts of an item's cells as the page shows them, and the taking back of cell texts.
    QStringList cellTexts(int k, bool loadShowing = false) const;
    void collectRow(int k, const QStringList& cellTexts);

    // The used-item tests and the searches built on them.
    bool isUsedForLast(int k) const;
    bool isUsedForSave(int k) const;
    int findLastUsedItem() const;  // 1 when none
    int lastItemToSave() const;    // 0 or 1 when none, by the list
    QStringList saveLines() const;

    // Page offset and current cell.
    int s = 0;
    int curitem = 0;
    bool nextEnabled() const { return s < m_cfg.numberItems - m_cfg.itemsPerPage; }
    bool backEnabled() const { return s > 0; }
    bool rowShown(int r) const { return s + r + 1 <= m_cfg.numberItems; }
    bool cellShown(int cell) const { return rowShown(cell / m_cfg.cellsPerRow); }
    int currentItem() const { return s + curitem / m_cfg.cellsPerRow + 1; }
    int itemOfRow(int r) const { return s + r + 1; }
    QString rowLabel(int r) const;
    QString pageLabel() const;
    bool insertAllowedHere() const { return m_cfg.insertOnLastItem || currentItem() < m_cfg.numberItems; }

    void first() { s = 0; }
    void back() { s = std::max(0, s - m_cfg.pageStep); }
    // Turns the page; a current cell past the end moves to the row of the last item.
    void next();
    // Shows the page of the last used item; returns the cell of its row's first box.
    int last();

    // Insert at the current item: false when the list is full (the last item is used).
    bool canInsert() const { return findLastUsedItem() < m_cfg.numberItems; }
    void insertAt(int item);
    void deleteAt(int item);

    // The key moves: Enter, Down and Up from a cell, with the page turns they need.
    KeyMove enterMove(int cell) const { return stepMove(cell, 1); }
    KeyMove downMove(int cell) const { return stepMove(cell, m_cfg.cellsPerRow); }
    KeyMove upMove(int cell) const;
    // After a page turn: the cell a move lands on, or -1 when it stays.
    int landing(int target) const;

private:
    KeyMove stepMove(int cell, int step) const;
    QString itemText(int k) const;
    CodeListConfig m_cfg;
    QVector<QStringList> m_items;
    int m_linesRead = 0;
};

// Compares as the stored single-byte text does, character code by character code.
bool sortsAfter(const QString& a, const QString& b);

} // namespace qm
