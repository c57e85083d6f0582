/*
 * Runs what the detention entry screens share: a paged grid of cells on a drawn board, the names
 * beside its numbers, and the pick lists that feed the current row. A derived screen creates
 * m_grid first, then makes the board, sizes the cells, places them and calls arrangeGrid. Once its
 * lists are loaded it sets the checks and reserves the name columns before showing a page. Typing,
 * page turns and Apply then meet in setName, which lays the board out again only when a name
 * column's width changes. Before a save, entriesAcceptable checks the stored rows and turns to the
 * first one refused.
 */
#include "detention/detention_entry_base.h"
#include "base/encoding.h"
#include "platform/prompts.h"
#include "base/runtime_numbers.h"
#include "detention/data/detention_entry.h"
#include "detention/detention_lists.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/grid_cells.h"
#include "shell/paged_grid.h"
#include "shell/widget_helpers.h"
#include <QSet>
#include <QComboBox>
#include <algorithm>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace qm {

namespace {
int detentionEntryValue(const QString& text) { return toInt32(numericValue(text)); }

// A widget's size in a grid layout: a spacer would be left out of the spacing between rows.
struct StandIn : QSpacerItem {
    using QSpacerItem::QSpacerItem;
    bool isEmpty() const override { return false; }
};
} // namespace

DetentionEntryBase::DetentionEntryBase(int cellsPerRow, QWidget* parent) : QepScreen(parent), m_cellsPerRow(cellsPerRow) {}

int DetentionEntryBase::nst(int student) const { return studentListPosition(Cmbs, StudentCount, student); }

// Must run before the cells are sized or any item is placed, since both work on m_board. The
// headings take layout rows 0 and 1, so a screen's entries start at row 2.
CellBoard* DetentionEntryBase::makeGridBoard(const QString& minutesHead, const QString& dateHead, int lastSpan) {
    m_board = new CellBoard(this);
    m_board->setObjectName(QStringLiteral("gridBoard"));
    // Its only boxes are the grid's own cells, which keep their tab order.
    m_board->setFocusPolicy(Qt::NoFocus);
    const auto heading = [this](const QString& text, int row, int column, int span) {
        const int k = m_board->addCell(CellBoard::Kind::Label, QRect());
        m_board->setText(k, text);
        placeLabel(k, row, column, span, 0);
    };
    heading(QStringLiteral(" Student #"), 0, 0, 2);
    heading(QStringLiteral("Offense Code"), 0, 2, 2);
    heading(minutesHead, 0, 4, lastSpan);
    heading(QStringLiteral(" Explanatory Text"), 1, 0, 2);
    heading(QStringLiteral("Assigned By"), 1, 2, 2);
    heading(dateHead, 1, 4, lastSpan);
    return m_board;
}

// Only records the item; its geometry comes later from arrangeGrid. A minWidth above 0 marks a
// name label, whose column can widen, while headings pass 0 and stay out of the column widths.
void DetentionEntryBase::placeLabel(int boardIndex, int row, int column, int columnSpan, int minWidth) {
    GridItem it;
    it.label = boardIndex;
    it.row = row;
    it.column = column;
    it.columnSpan = columnSpan;
    it.minWidth = minWidth;
    it.textWidth = labelWidth(m_board->text(boardIndex));
    m_items.push_back(it);
}

// The cell's width is read in arrangeGrid, not here, so sizeCellsAndMakeNames has to run before
// that pass.
void DetentionEntryBase::placeCell(int cell, int row, int column, int columnSpan) {
    GridItem it;
    it.box = m_grid->txtbk[cell];
    it.row = row;
    it.column = column;
    it.columnSpan = columnSpan;
    m_items.push_back(it);
}

// Needs sizeCellsAndMakeNames to have run: it adds the labels and sets m_nameWidth. With a width
// of 0 the label would be treated as a heading and its column would not grow with a longer name.
void DetentionEntryBase::placeName(const BoardCells<QLabel>& names, int screenRow, int row, int column) {
    const int k = names.boardIndex(screenRow);
    placeLabel(k, row, column, 1, m_nameWidth);
}

void DetentionEntryBase::setGapRow(int row, int height) { m_gapRows.emplace_back(row, height); }

// What a label of this text asks for across.
int DetentionEntryBase::labelWidth(const QString& text) const {
    // An empty name asks for no width, which leaves its column to minWidth and the floor.
    if (text.isEmpty())
        return 0;
    return QFontMetrics(m_board->font()).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::TextExpandTabs, text).width();
}

// The places a grid layout of the board would give its items, worked out once on stand-ins of
// their sizes: a layout over the widgets themselves asked each for its size at every pass.
void DetentionEntryBase::arrangeGrid() {
    const QStyle* st = m_board->style();
    QGridLayout g;
    g.setContentsMargins(st->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, m_board),
                         st->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, m_board),
                         st->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, m_board),
                         st->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, m_board));
    g.setHorizontalSpacing(st->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, m_board));
    g.setVerticalSpacing(1);
    const int labelHeight = QFontMetrics(m_board->font()).height();
    int boxHeight = -1;
    std::vector<StandIn*> stand;
    for (const GridItem& it : m_items) {
        StandIn* s = nullptr;
        if (it.box) {
            // The first cell's height hint is used for the other cells too, so the cells must
            // share one font and style.
            if (boxHeight < 0)
                boxHeight = it.box->sizeHint().height();
            s = new StandIn(it.box->width(), boxHeight, QSizePolicy::Fixed, QSizePolicy::Fixed);
        } else {
            // The floor applies to name labels alone; a heading in the same column asks for just
            // its text. The size test covers the first pass, when m_columnFloor is still empty.
            const int floor = it.minWidth > 0 && size_t(it.column) < m_columnFloor.size() ? m_columnFloor[size_t(it.column)] : 0;
            s = new StandIn(std::max({it.minWidth, it.textWidth, floor}), labelHeight, QSizePolicy::Minimum, QSizePolicy::Minimum);
        }
        g.addItem(s, it.row, it.column, 1, it.columnSpan);
        stand.push_back(s);
    }
    for (const auto& [row, height] : m_gapRows)
        g.setRowMinimumHeight(row, height);
    // The items are laid out at exactly the size the grid asks for, and the board gets that same
    // size as its extent.
    const QSize size = g.sizeHint();
    g.setGeometry(QRect(QPoint(0, 0), size));
    for (size_t i = 0; i < m_items.size(); ++i) {
        const GridItem& it = m_items[i];
        const QRect r = stand[i]->geometry();
        if (it.box)
            it.box->setGeometry(QRect(r.topLeft(), QSize(it.box->width(), boxHeight)));
        else
            m_board->setCellRect(it.label, r);
    }
    m_board->setExtent(size);
    // labelColumnWidths starts from the old floor, so the floor taken from it can only grow. The
    // copy in m_columnWidths is what setName and reserveNameColumns compare with to see whether
    // another pass is needed.
    m_columnWidths = labelColumnWidths();
    // A column a longer name widened keeps its width when the name goes: the cells beside it
    // stay where they are from page to page.
    m_columnFloor = m_columnWidths;
}

// Begins with the floor and raises a column to its widest name or its minWidth, skipping cells and
// headings. With a floor and minWidth of 162 in column 1 and a name 190 wide there, column 1 comes
// out at 190; a column without name labels keeps its floor or 0.
std::vector<int> DetentionEntryBase::labelColumnWidths() const {
    std::vector<int> widths = m_columnFloor;
    for (const GridItem& it : m_items) {
        if (it.label < 0 || it.minWidth == 0)
            continue;
        if (widths.size() <= size_t(it.column))
            widths.resize(size_t(it.column) + 1);
        widths[size_t(it.column)] = std::max(widths[size_t(it.column)], std::max(it.minWidth, it.textWidth));
    }
    return widths;
}

// The recorded text width has to change together with the text, because the column widths are
// worked out from m_items and not from the board. A shorter name leaves the widths equal thanks to
// the floor, so only a name that outgrows its column costs a layout pass.
void DetentionEntryBase::setName(const BoardCells<QLabel>& names, int screenRow, const QString& text) {
    const int k = names.boardIndex(screenRow);
    m_board->setText(k, text);
    for (GridItem& it : m_items)
        if (it.label == k)
            it.textWidth = labelWidth(text);
    if (labelColumnWidths() != m_columnWidths)
        arrangeGrid();
}

QString DetentionEntryBase::nameText(const BoardCells<QLabel>& names, int screenRow) const {
    return m_board->text(names.boardIndex(screenRow));
}

void DetentionEntryBase::wireGrid() {
    // The same slotInUse test decides in entriesAcceptable and reserveNameColumns, so the grid and
    // those two agree on which rows hold an entry.
    m_grid->rowInUse = [this](int k) { return slotInUse(m_grid->row(k)); };
    const int perRow = m_cellsPerRow;
    m_grid->filterTyped = [perRow](int cell, const QString& typed) -> QString {
        // Field 1 of a row is the offense letter: with six cells to a row, cell 13 gives 13 % 6 =
        // 1. The typed text must not be empty, as its first character is read; that one capital is
        // kept if it is in the list, and otherwise the result is empty.
        if (cell % perRow != 1)
            return typed;
        const QChar up = storedCapital(typed.at(0));
        return QStringLiteral("LTWIORFCDSXBAM").contains(up) ? QString(up) : QString();
    };
    connect(m_grid, &PagedGrid::keyReleased, this, [this](int cell, QKeyEvent*) { showTypedName(cell); });
    connect(m_grid, &PagedGrid::edited, this, [this] { sscsave->setEnabled(true); });
}

// A check's position is its field's position in the row, so the order here must follow the cells.
// The limits come from StudentCount and CMBT, so call this after the lists are filled.
QVector<EntryCheck> DetentionEntryBase::entryChecks() const {
    QStringList letters;
    for (QChar c : QStringLiteral("LTWIORFCDSXBAM"))
        letters << QString(c);
    // The highest teacher number is the list's last index: 41 items allow 1 to 40. A missing or
    // empty list still gives 1 to 1 and not a range whose end lies below its start.
    const int teachers = std::max(1, CMBT ? CMBT->count() - 1 : 1);
    return {EntryCheck::whole(1, std::max(1, StudentCount), QStringLiteral("Student #")).required(),
            EntryCheck::code(letters, QStringLiteral("an offense letter from the list"), QStringLiteral("Offense Code")).required(),
            EntryCheck::whole(0, 9999, QStringLiteral("Minutes")),
            EntryCheck::text(33, QStringLiteral("Explanatory Text")),
            EntryCheck::whole(1, teachers, QStringLiteral("Assigned By")).required(),
            EntryCheck::date().required()};
}

// Cells whose field lies past the last check get none, so a screen with longer rows must pass
// checks for its extra fields as well.
void DetentionEntryBase::checkCells(const QVector<EntryCheck>& checks) {
    for (int cell = 0; cell < m_grid->cellCount(); ++cell) {
        const int f = cell % m_cellsPerRow;
        if (f < checks.size()) {
            EntryCheck c = checks[f];
            checkEntryOn(m_grid->txtbk[cell], c.whenTyped());
        }
    }
    leaveUnchecked(sscquit);
}

bool DetentionEntryBase::entriesAcceptable(const QVector<EntryCheck>& checks, const QVector<QStringList>& asRead) {
    // What is typed on the page on view sits in the cells until it is stored; without this the
    // rows read below could miss it.
    m_grid->storePage();
    // The first page shows its offense letters in capitals: an entry read so is as read.
    const auto key = [&checks](QStringList row) {
        // Only the checked fields are compared, so a change in a later field alone leaves the row
        // counted as read. Joining with a null character keeps the fields apart: "1","23" and
        // "12","3" give different keys.
        row = row.mid(0, checks.size());
        if (row.size() > 1)
            row[1] = row[1].toUpper();
        return row.join(QChar(0));
    };
    QSet<QString> read;
    for (const QStringList& r : asRead)
        read.insert(key(r));
    // Rows that are blank or as read are left out, so positions in used no longer match grid rows.
    // rowOf holds the grid row for each position.
    QVector<QStringList> used;
    QVector<int> rowOf;
    for (int k = 1; k <= m_grid->lastUsedRow(); ++k)
        if (slotInUse(m_grid->row(k)) && !read.contains(key(m_grid->row(k)))) {
            used << m_grid->row(k);
            rowOf << k;
        }
    // refused.row counts from 1 within used, and 0 means that nothing was refused. If entries 1
    // and 2 are as read and entry 3 is refused, refused.row is 1 and rowOf[0] gives 3.
    const RefusedField refused = firstRefusedField(used, checks);
    if (refused.row == 0)
        return true;
    const int k = rowOf[refused.row - 1];
    prompts().message(QStringLiteral("Entry %1: ").arg(k) + refused.message, MsgButtons::Ok, MsgIcon::Exclamation,
                      QStringLiteral("Quillmere"));
    const int perPage = m_grid->rowsPerPage();
    // Page tops count from 0 while entries count from 1. With five rows to a page, entry 13 gives
    // a top of 12 / 5 * 5 = 10 and screen row 12 % 5 = 2; with six cells to a row and field 2
    // refused, the focus goes to cell 14.
    m_grid->setPageTop((k - 1) / perPage * perPage);
    m_grid->showPage();
    m_grid->updatePageLabel();
    m_grid->focusCell((k - 1) % perPage * m_cellsPerRow + refused.field);
    return false;
}

// cellChars must hold one width for each of the m_cellsPerRow fields, and makeGridBoard must have
// run, as the cells and labels go onto its board.
void DetentionEntryBase::sizeCellsAndMakeNames(const int* cellChars, int nameChars) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int charW = QFontMetrics(fixed).horizontalAdvance(u'W');
    for (int r = 0; r < m_grid->rowsPerPage(); ++r) {
        for (int c = 0; c < m_cellsPerRow; ++c) {
            QLineEdit* e = m_grid->txtbk[r * m_cellsPerRow + c];
            e->setFont(fixed);
            e->setFixedWidth(charW * cellChars[c] + 12);
            e->setStyle(CachedPanelStyle::shared());
            // On the board the cells share its coordinates, which are the ones arrangeGrid hands
            // out.
            e->setParent(m_board);
        }
        lblstud.append(m_board, m_board->addCell(CellBoard::Kind::Label, QRect(), QStringLiteral("lblstud")));
        lbloff.append(m_board, m_board->addCell(CellBoard::Kind::Label, QRect(), QStringLiteral("lbloff")));
        lblteach.append(m_board, m_board->addCell(CellBoard::Kind::Label, QRect(), QStringLiteral("lblteach")));
    }
    m_nameWidth = charW * nameChars;
    const int first = lblstud.boardIndex(0);
    // The loop adds three labels for each screen row, so an index counted from the first student
    // label and divided by 3 gives the row. With first at 6, label 10 gives (10 - 6) / 3 = 1.
    // Adding a fourth label to the loop would need the divisor changed too.
    m_board->setMaker([first](int k, QWidget* made) { made->setProperty("index", (k - first) / 3); });
}

void DetentionEntryBase::addPickLists(QVBoxLayout* side, int pickedWidth, const QString& applyTip) {
    Cmbs = new QComboBox(this);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Students"));
    CMBT = new QComboBox(this);
    CMBT->setObjectName(QStringLiteral("CMBT"));
    CMBT->setPlaceholderText(QStringLiteral("Teachers"));
    cmbO = new QComboBox(this);
    cmbO->setObjectName(QStringLiteral("cmbO"));
    cmbO->setPlaceholderText(QStringLiteral("Offenses"));
    // As wide as a name field, not as the longest of a school's names: measuring them all was
    // most of the screen's opening.
    Cmbs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (QComboBox* c : {Cmbs, CMBT, cmbO}) {
        c->setMinimumContentsLength(26);
        side->addWidget(c);
        // activated comes from a choice by the user, even of the item already chosen, and not from
        // code filling the list, so loading the lists leaves lblsn alone.
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, c](int i) { pick(c, i); });
    }
    auto* applyRow = new QHBoxLayout;
    lblsn = namedLabel(this, QString(), QStringLiteral("lblsn"));
    lblsn->setMinimumWidth(pickedWidth);
    lblsn->setFrameShape(QFrame::Panel);
    lblsn->setFrameShadow(QFrame::Sunken);
    SSCsn = namedButton(this, QStringLiteral("SSCsn"), QStringLiteral("&Apply"), applyTip);
    applyRow->addWidget(lblsn);
    applyRow->addWidget(SSCsn);
    side->addLayout(applyRow);
    connect(SSCsn, &QPushButton::clicked, this, &DetentionEntryBase::Apply);
}

void DetentionEntryBase::fitPickLists() {
    FitComboDropWidth(this, Cmbs);
    FitComboDropWidth(this, CMBT);
    FitComboDropWidth(this, cmbO);
}

// Each widget is put right after the one before it, so the lists and Apply must already exist and
// the order in the braces is the order of the Tab key.
void DetentionEntryBase::tabThroughPickLists() {
    QWidget* prev = m_grid->txtbk.last();
    for (QWidget* w : {static_cast<QWidget*>(Cmbs), static_cast<QWidget*>(CMBT), static_cast<QWidget*>(cmbO),
                       static_cast<QWidget*>(SSCsn), static_cast<QWidget*>(m_grid->SSCNEXT)}) {
        QWidget::setTabOrder(prev, w);
        prev = w;
    }
}

// Fields 0, 1 and 4 give the student, offense and teacher in that order. The offense entry loses
// its first two characters here, while showTypedName and Apply show it whole.
std::array<QString, 3> DetentionEntryBase::rowNames(const QStringList& f) const {
    return {rosterName(Cmbs, detentionEntryValue(f[0])), listEntry(cmbO, FNO(f[1].trimmed())).mid(2),
            listEntry(CMBT, detentionEntryValue(f[4]))};
}

// Each setName may cause a layout pass of its own; reserveNameColumns, run before the first page,
// spares that for names already in the rows.
void DetentionEntryBase::showRowNames(int screenRow, const QStringList& f) {
    const std::array<QString, 3> names = rowNames(f);
    setName(lblteach, screenRow, names[2]);
    setName(lblstud, screenRow, names[0]);
    setName(lbloff, screenRow, names[1]);
}

void DetentionEntryBase::reserveNameColumns() {
    // Entries share their students, teachers and offenses: each name is looked at once, by the
    // sum of its letters' advances (no shaping, so no kerning, which only narrows a name). A
    // name whose sum falls short of the widest sum's shaped width cannot be wider than that
    // name; only the others are measured as a label is.
    const QFontMetricsF fm(m_board->font());
    QHash<char16_t, qreal> letter;
    const auto roughWidth = [&](const QString& name) {
        qreal w = 0;
        for (QChar c : name) {
            auto it = letter.constFind(c.unicode());
            if (it == letter.cend())
                it = letter.insert(c.unicode(), fm.horizontalAdvance(c));
            w += *it;
        }
        return w;
    };
    // For each of the three kinds of name, rough keeps every distinct name once with its summed
    // width, and most keeps the one with the largest sum.
    std::array<QHash<QString, qreal>, 3> rough;
    std::array<std::pair<qreal, QString>, 3> most{};
    const int last = m_grid->lastUsedRow();
    for (int k = 1; k <= last; ++k) {
        if (!slotInUse(m_grid->row(k)))
            continue;
        const std::array<QString, 3> names = rowNames(m_grid->row(k));
        for (size_t n = 0; n < 3; ++n)
            if (!names[n].isEmpty() && !rough[n].contains(names[n])) {
                const qreal w = roughWidth(names[n]);
                rough[n].insert(names[n], w);
                if (w > most[n].first)
                    most[n] = {w, names[n]};
            }
    }
    std::array<int, 3> widest{};
    for (size_t n = 0; n < 3; ++n) {
        // The name with the largest sum is measured properly, and names whose sum comes within 4
        // of that width or above it are then measured as labels. With a width of 150, a sum of 145
        // is passed over and one of 146 is measured.
        const qreal shaped = most[n].second.isEmpty() ? 0 : fm.horizontalAdvance(most[n].second);
        for (auto it = rough[n].cbegin(); it != rough[n].cend(); ++it)
            if (it.value() >= shaped - 4)
                widest[n] = std::max(widest[n], labelWidth(it.key()));
    }
    // Only screen row 0's labels are looked up, so a screen must give a kind of name the same
    // column on each of its rows. Where two kinds share a column, the larger width wins.
    const int labels[3] = {lblstud.boardIndex(0), lbloff.boardIndex(0), lblteach.boardIndex(0)};
    for (const GridItem& it : m_items)
        for (size_t n = 0; n < 3; ++n)
            if (it.label == labels[n]) {
                if (m_columnFloor.size() <= size_t(it.column))
                    m_columnFloor.resize(size_t(it.column) + 1);
                m_columnFloor[size_t(it.column)] = std::max(m_columnFloor[size_t(it.column)], widest[n]);
            }
    // The raised floor shows up in labelColumnWidths, so the board is laid out again only if a
    // column really grew.
    if (labelColumnWidths() != m_columnWidths)
        arrangeGrid();
}

// Reads the cell itself, since the typed text may not be stored in the row yet. With six cells to
// a row, cell 16 is row 2, field 4, so the teacher name changes; fields without a name return at
// once.
void DetentionEntryBase::showTypedName(int cell) {
    const int r = cell / m_cellsPerRow;
    const QString text = m_grid->txtbk[cell]->text();
    const BoardCells<QLabel>* names = nullptr;
    QString shown;
    switch (cell % m_cellsPerRow) {
    case 0: names = &lblstud, shown = rosterName(Cmbs, detentionEntryValue(text)); break;
    case 1: names = &lbloff, shown = listEntry(cmbO, FNO(text)); break;
    case 4: names = &lblteach, shown = listEntry(CMBT, detentionEntryValue(text)); break;
    default: return;
    }
    (*names)[r]; // the row typed in has its label made
    setName(*names, r, shown);
}

// lblsn is the only place the pick is kept, and Apply reads it back by its first letter and the
// text from the third character on. "S 123" holds a student number from the item's data, "T 4" a
// list index used as the teacher number, and "O-T" an offense letter. Changing these forms means
// changing Apply.
void DetentionEntryBase::pick(QComboBox* list, int index) {
    if (index < 0)
        return;
    if (list == Cmbs)
        lblsn->setText(QStringLiteral("S ") + QString::number(Cmbs->itemData(index).toInt()));
    else if (list == CMBT)
        lblsn->setText(QStringLiteral("T ") + QString::number(index));
    else
        lblsn->setText(QStringLiteral("O-") + cmbO->itemText(index).left(1));
    SSCsn->setEnabled(true);
}

void DetentionEntryBase::Apply() {
    if (!m_grid)
        return;
    const QString pending = lblsn->text();
    // The whole row of the current cell takes the pick, whichever of its cells is current: with
    // six cells to a row, cell 14 gives row 2, whose cells start at 12.
    const int r = m_grid->currentCell() / m_cellsPerRow;
    QVector<QLineEdit*>& t = m_grid->txtbk;
    const int b = r * m_cellsPerRow;
    // Rows past the old entries' table take nothing.
    if (m_grid->isCellLocked(b))
        return;
    if (pending.startsWith(u'S')) {
        t[b]->setText(pending.mid(2));
        setName(lblstud, r, rosterName(Cmbs, detentionEntryValue(pending.mid(2))));
    } else if (pending.startsWith(u'T')) {
        t[b + 4]->setText(pending.mid(2));
        setName(lblteach, r, listEntry(CMBT, detentionEntryValue(pending.mid(2))));
    } else if (pending.startsWith(u'O')) {
        t[b + 1]->setText(pending.mid(2));
        // lblsn holds only the offense letter, so the name and the minutes come from the list's
        // current item.
        const QString text = cmbO->currentText();
        setName(lbloff, r, text);
        // What follows the first ">" replaces the minutes, so an entry ending in ">15" puts 15
        // there, and an entry without ">" empties the cell. An entry ending in "?" leaves the
        // minutes as they were.
        if (!text.endsWith(u'?'))
            t[b + 2]->setText(text.section(u'>', 1));
    } else {
        return;
    }
    // Reached only when a pick was put in; an empty lblsn or a locked row has returned above.
    sscsave->setEnabled(true);
}

QFrame* DetentionEntryBase::makeControlBar(bool quitFirst, QHBoxLayout** layoutOut) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("sspcontrol"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(panel);
    QEPPIX = makeLogo(panel);
    installLogo(QEPPIX);
    layout->addWidget(QEPPIX);
    const auto makeSave = [&] {
        sscsave = namedButton(panel, QStringLiteral("sscsave"), QStringLiteral("&Save"),
                              QStringLiteral("Click here to exit this routine, recording/saving the data."));
    };
    const auto makeQuit = [&] {
        sscquit = namedButton(panel, QStringLiteral("sscquit"), QStringLiteral("&Quit"),
                              QStringLiteral("Click here to exit this routine abandoning any changes."));
    };
    if (quitFirst) {
        makeQuit();
        makeSave();
        layout->addWidget(sscquit);
        layout->addWidget(sscsave);
    } else {
        makeSave();
        makeQuit();
        layout->addWidget(sscsave);
        layout->addWidget(sscquit);
    }
    // The layout belongs to the panel, so the caller may add to it but must not delete it.
    if (layoutOut)
        *layoutOut = layout;
    return panel;
}

// An empty list shows nothing, so a screen can call this after a save without testing for
// conflicts first.
void DetentionEntryBase::tellNotApplied(const QString& shownFile, const QStringList& lines) {
    if (lines.isEmpty())
        return;
    prompts().message(shownFile
                          + QStringLiteral(" was changed on another machine while you worked, and its changes are kept.  "
                                           "These entries of yours changed entries that machine had served or changed, "
                                           "and were not saved:\n")
                          + lines.join(u'\n'),
                      MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
}

} // namespace qm
