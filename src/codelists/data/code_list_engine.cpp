/*
 * Describes each code list by a set of parameters and runs the paged table those parameters shape.
 * The table holds numberItems items; a load fills it from the file's lines, cellTexts gives out a
 * row's texts for the page, collectRow takes them back, and saveLines turns the items into lines
 * again. The engine sees typed text only through collectRow, so a page has to be collected before
 * it is turned, changed by an insert or delete, or saved. Items count from 1, but rows, cells and
 * m_items count from 0; s, the number of items before the page, links them. The used-item tests
 * decide where the list ends for Last, Insert and Save.
 */
#include "codelists/data/code_list_engine.h"
#include "base/encoding.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"

namespace qm {

// The first differing character decides. Against a limit of blanks ending in '!', a text of blanks
// fails, and one whose first other character is above the blank passes if that character stands
// before the '!'.
bool sortsAfter(const QString& a, const QString& b) { return toStored(a) > toStored(b); }

namespace {
using C = CodeListConfig;
const QStringList kButtonsCourse{"sscfirst", "SSCNEXT", "ssclast", "SSCBACK", "sscdelete", "sscinsert", "sscsave"};

// Only the first character other than a blank counts: "  x" gives true, a tab before the x gives
// false, and so does an empty or all-blank text.
bool firstNonBlankAbove32(const QString& t) {
    for (QChar c : t)
        if (c != u' ')
            return c.unicode() > 32;
    return false;
}
} // namespace

// Both used-item limits stay empty here, so firstNonBlankAbove32 decides, and saveMayBeEmpty stays
// false: an empty list is saved as the one line ",,,,".
CodeListConfig courseListConfig() {
    C c;
    c.formName = QStringLiteral("FRMEEEC");
    c.optionCode = QStringLiteral("EEEC");
    c.baseName = QStringLiteral("COURSE.L");
    c.caption = QStringLiteral("QEP - Courses '");
    c.numberItems = 500;
    c.itemsPerPage = 10;
    c.cellsPerRow = 5;
    c.pageStep = 10;
    c.widths = {12, 14, 4, 20, 20};
    c.headings = {QStringLiteral("Subject"), QStringLiteral("Teacher"), QStringLiteral("Credits"), QStringLiteral("Schedule"),
                  QStringLiteral("Books")};
    c.form = C::LineForm::CommaFields;
    c.warningLine = QStringLiteral(" your course numbers.");
    // loadMissing puts this into item 1 itself, so it is saved like a typed entry.
    c.newListFirstItem = QStringLiteral("Attendance");
    c.firstCellLock = true;
    c.missingFileEnablesSave = true;
    c.tabOrder = QStringList{QStringLiteral("quit"), QStringLiteral("cells")} + kButtonsCourse;
    return c;
}

// 250 items do not fill the last page: at s = 240 only items 241 to 250 exist, and rowShown is
// false for the remaining 30 rows.
CodeListConfig homeroomListConfig() {
    C c;
    c.formName = QStringLiteral("FRMEEEF");
    c.optionCode = QStringLiteral("EEEF");
    c.baseName = QStringLiteral("HOMEROOM.L");
    c.caption = QStringLiteral("QEP - Faculty '");
    c.numberItems = 250;
    c.itemsPerPage = 40;
    c.cellsPerRow = 2;
    c.pageStep = 40;
    c.widths = {3, 8};
    c.headings = {QStringLiteral(" HR.       Last Name")};
    c.fieldNames = {QStringLiteral("HR."), QStringLiteral("Last Name")};
    c.form = C::LineForm::HomeroomLine;
    c.rowLabels = C::RowLabels::PageLabel;
    c.tabOrder = {QStringLiteral("quit"), QStringLiteral("cells"), QStringLiteral("SSCNEXT"), QStringLiteral("sscsave"),
                  QStringLiteral("sscinsert"), QStringLiteral("sscdelete"), QStringLiteral("sscfirst"),
                  QStringLiteral("ssclast"), QStringLiteral("SSCBACK")};
    return c;
}

CodeListConfig commentListConfig() {
    C c;
    c.formName = QStringLiteral("FRMEEEE");
    c.optionCode = QStringLiteral("EEEE");
    c.baseName = QStringLiteral("COMMENTS.L");
    c.caption = QStringLiteral("QEP - Effort and Conduct Comments '");
    c.numberItems = 52;
    c.itemsPerPage = 10;
    c.cellsPerRow = 2;
    c.pageStep = 10;
    c.widths = {1, 77};
    c.headings = {QStringLiteral("Code  Comment")};
    c.fieldNames = {QStringLiteral("Code"), QStringLiteral("Comment")};
    c.form = C::LineForm::CommentLine;
    c.rowLabels = C::RowLabels::PageLabel;
    c.autoPageOnClickOnly = true;
    // An item's text is the code followed by the comment at its full width of 77, so the 51 blanks
    // cover the code and the first 50 characters of the comment.
    c.usedAfterForLast = c.usedAfterForSave = QString(51, u' ') + u'!';
    c.tabOrder = {QStringLiteral("quit"), QStringLiteral("cells"), QStringLiteral("SSCNEXT"), QStringLiteral("sscfirst"),
                  QStringLiteral("ssclast"), QStringLiteral("SSCBACK"), QStringLiteral("sscdelete"),
                  QStringLiteral("sscinsert"), QStringLiteral("sscsave")};
    return c;
}

CodeListConfig progressCommentConfig() {
    C c;
    c.formName = QStringLiteral("FRMSPEC1");
    c.optionCode = QStringLiteral("SPEC");
    c.baseName = QStringLiteral("PROGCOMM.l");
    c.year = C::Year::Current;
    c.caption = QStringLiteral("QEP - Progress Report Eff/Conduct '");
    c.numberItems = 99;
    c.itemsPerPage = 10;
    c.cellsPerRow = 2;
    c.pageStep = 10;
    c.widths = {38, 38};
    c.form = C::LineForm::SplitLine;
    c.warningLine = QStringLiteral(" your codes.");
    c.selectOnFocus = false;
    c.insertOnLastItem = true;
    c.overtypeExactlyOne = true;
    c.keysEnableFirstLast = true;
    c.nextEnablesFirst = true;
    c.firstLastAtLoad = C::FirstLastAtLoad::DisabledWhenOneLine;
    // The limit covers the first 75 characters of the line, so text in the second box alone, which
    // starts at character 39, also makes the item used.
    c.usedAfterForLast = c.usedAfterForSave = QString(75, u' ') + u'!';
    c.saveMayBeEmpty = true;
    c.cellColor = 0x800000;    // maroon
    c.currentColor = 0x000080; // navy
    c.textColor = 0xFFFF00;    // yellow
    c.cellName = QStringLiteral("txtpar");
    c.labelName = QStringLiteral("lblpar");
    c.panelClearsToolTip = false;
    c.tabOrder = {QStringLiteral("quit"),      QStringLiteral("cellsButLast"), QStringLiteral("sscfirst"),
                  QStringLiteral("ssclast"),   QStringLiteral("SSCNEXT"),      QStringLiteral("SSCBACK"),
                  QStringLiteral("sscdelete"), QStringLiteral("sscinsert"),    QStringLiteral("sscsave"),
                  QStringLiteral("lastCell")};
    return c;
}

// Only the first four characters count. The first two choose the year and the last two the list,
// so BKED gives the districts of the books year; DTET and ALEC are matched whole and bring their
// own year. A code shorter than four characters ends at the parishes.
CodeListConfig simpleListConfig(const QString& optionCode) {
    C c;
    c.formName = QStringLiteral("FRMQEPPA");
    c.optionCode = optionCode;
    const QString code = optionCode.left(4);
    const QString tail = code.mid(2, 2);
    const C::Year schoolYear = code.left(2) == u"BK" ? C::Year::Books : C::Year::ReportCard;
    int width = 30;
    if (code == u"DTET") {
        c.baseName = QStringLiteral("teachers.l");
        c.year = C::Year::Current;
        c.numberItems = 150;
        width = 20;
        c.caption = QStringLiteral("QEP - Teachers '");
        c.newListScreenPlaceholder = QStringLiteral("Office");
    } else if (code == u"ALEC") {
        c.baseName = QStringLiteral("alumcode.l");
        c.folder = C::Folder::Alumni;
        c.year = C::Year::Alumni;
        c.numberItems = 26;
        width = 31;
        c.caption = QStringLiteral("QEP - Alumni Codes '");
        c.rowLabels = C::RowLabels::Letters;
    } else if (tail == u"ED") {
        c.baseName = QStringLiteral("district.l");
        c.year = schoolYear;
        c.numberItems = 50;
        c.caption = QStringLiteral("QEP - Districts '");
    } else { // "EP" and anything unknown: the parishes
        c.baseName = QStringLiteral("parishes.l");
        c.year = schoolYear;
        c.numberItems = 100;
        c.caption = QStringLiteral("QEP - Parishes '");
    }
    c.itemsPerPage = 20;
    c.cellsPerRow = 1;
    // The step is half a page, so neighbouring pages overlap: s = 0 shows items 1 to 20 and Next
    // shows 11 to 30. The key moves therefore work with pageStep and not with itemsPerPage.
    c.pageStep = 10;
    c.widths = {width};
    c.form = C::LineForm::WholeLine;
    c.warningLine = QStringLiteral(" your codes.");
    c.selectOnFocus = false;
    c.insertOnLastItem = true;
    c.overtypeExactlyOne = true;
    c.keysEnableFirstLast = true;
    c.trimOnLoadShow = true;
    c.nextEnablesFirst = true;
    c.lastEnablesFirst = true;
    c.hiddenMove = C::HiddenMove::FirstCell;
    c.firstLastAtLoad = C::FirstLastAtLoad::DisabledWhenNoLine;
    // The limits differ: "  Smith", with two leading blanks, does not count as used for Last and
    // Insert but does for Save.
    c.usedAfterForLast = QStringLiteral(" !");
    c.usedAfterForSave = QString(29, u' ') + u'!';
    c.saveMayBeEmpty = true;
    c.cellName = QStringLiteral("txtpar");
    c.labelName = QStringLiteral("lblpar");
    c.tabOrder = {QStringLiteral("cells"),   QStringLiteral("SSCNEXT"), QStringLiteral("sscquit"),
                  QStringLiteral("sscfirst"), QStringLiteral("ssclast"), QStringLiteral("SSCBACK"),
                  QStringLiteral("sscdelete"), QStringLiteral("sscinsert"), QStringLiteral("sscsave")};
    c.focusFirstCellAtOpen = true;
    return c;
}

CodeListConfig billingCodesConfig(const QString& optionCode) {
    C c;
    c.formName = QStringLiteral("FRMBLEC");
    c.optionCode = optionCode;
    const bool tuition = optionCode.left(4) == u"BLEC";
    c.baseName = tuition ? QStringLiteral("BILLCOMM.L") : QStringLiteral("ASBILCOM.L");
    c.caption = tuition ? QStringLiteral("QEP - Edit Billing Codes '") : QStringLiteral("QEP - Edit After School Billing Codes '");
    c.folder = C::Folder::Bills;
    c.year = C::Year::Current;
    c.numberItems = 52;
    c.itemsPerPage = 10;
    c.cellsPerRow = 3;
    c.pageStep = 10;
    // The columns stand side by side with no separator: the code is character 1, the amount 2 to
    // 8, the description 9 to 78. Changing a width changes how existing files are read.
    c.widths = {1, 7, 70};
    c.headings = {QStringLiteral("Code  Amount                      Description")};
    c.fieldNames = {QStringLiteral("Code"), QStringLiteral("Amount"), QStringLiteral("Description")};
    c.amountColumn = 1;
    c.form = C::LineForm::FixedColumns;
    c.rowLabels = C::RowLabels::PageLabel;
    c.autoPageOnClickOnly = true;
    c.lastEnablesFirst = true;
    c.firstLastAtLoad = C::FirstLastAtLoad::DisabledWhenNoLine;
    c.typedTextRed = true;
    c.advanceAtFullCell = true;
    // An entry is in use when any of its characters is: one written only at its right is kept.
    c.usedAfterForLast.clear();
    c.usedAfterForSave.clear();
    c.tabOrder = {QStringLiteral("quit"), QStringLiteral("cells"), QStringLiteral("SSCNEXT"), QStringLiteral("sscfirst"),
                  QStringLiteral("ssclast"), QStringLiteral("SSCBACK"), QStringLiteral("sscdelete"),
                  QStringLiteral("sscinsert"), QStringLiteral("sscsave")};
    return c;
}

// The cycle goes into the file name, so each cycle has its own file: cycle '2' gives BILLMES2.L or
// ASBILME2.L. The answer goes into the caption only.
CodeListConfig billMessageConfig(const QString& optionCode, const QString& answer, QChar cycle) {
    C c;
    c.formName = QStringLiteral("FRMBLEM");
    c.optionCode = optionCode;
    const bool afterSchool = optionCode.left(4) == u"ASEM";
    c.baseName = (afterSchool ? QStringLiteral("ASBILME") : QStringLiteral("BILLMES")) + cycle + QStringLiteral(".L");
    c.caption = (afterSchool ? QStringLiteral("QEP - After School Billing Message #") : QStringLiteral("QEP - Billing Message #"))
                + answer + QStringLiteral(" - '");
    c.folder = C::Folder::Bills;
    c.year = C::Year::Current;
    c.numberItems = 25;
    c.itemsPerPage = 10;
    c.cellsPerRow = 1;
    c.pageStep = 10;
    c.widths = {70};
    c.headings = {QStringLiteral("Text")};
    c.form = C::LineForm::FixedColumns;
    c.rowLabels = C::RowLabels::PageLabel;
    c.lastEnablesFirst = true;
    c.nextFocusPages = false;
    // A comma can stay in the text because FixedColumns cuts a line by widths, not at commas.
    c.commasStay = true;
    c.firstLastAtLoad = C::FirstLastAtLoad::FirstOnLastWhenRead;
    c.usedAfterForLast.clear();
    c.usedAfterForSave.clear();
    c.cellColor = 0x00FF00;
    c.tabOrder = {QStringLiteral("quit"), QStringLiteral("cells"), QStringLiteral("SSCNEXT"), QStringLiteral("sscfirst"),
                  QStringLiteral("ssclast"), QStringLiteral("SSCBACK"), QStringLiteral("sscdelete"),
                  QStringLiteral("sscinsert"), QStringLiteral("sscsave")};
    return c;
}

// The table has its full size from here on; later operations overwrite or shift items but never
// change their number.
CodeListEngine::CodeListEngine(CodeListConfig config) : m_cfg(std::move(config)) {
    m_items.fill(blankItem(), m_cfg.numberItems);
}

// Column forms get blanks at full width so that each field keeps its position in the joined text,
// which the used-item limits rely on.
QStringList CodeListEngine::blankItem() const {
    using F = CodeListConfig::LineForm;
    if (m_cfg.form == F::WholeLine || m_cfg.form == F::SplitLine)
        return {QString()};
    QStringList f;
    for (int w : m_cfg.widths)
        f << QString(w, u' ');
    return f;
}

// A number out of range is ignored and a field missing from the list counts as empty. The
// whole-line forms keep field 0 only, so the two boxes of a SplitLine must be joined first, as
// collectRow does.
void CodeListEngine::setItem(int k, const QStringList& fields) {
    if (k < 1 || k > m_cfg.numberItems)
        return;
    using F = CodeListConfig::LineForm;
    if (m_cfg.form == F::WholeLine || m_cfg.form == F::SplitLine) {
        m_items[k - 1] = {fields.value(0)};
        return;
    }
    QStringList f;
    for (int i = 0; i < m_cfg.widths.size(); ++i)
        f << fitText(fields.value(i), m_cfg.widths[i]);
    m_items[k - 1] = f;
}

int CodeListEngine::loadLines(const QStringList& lines) {
    using F = CodeListConfig::LineForm;
    // Blanking first keeps items of an earlier, longer list from showing behind the new lines.
    m_items.fill(blankItem(), m_cfg.numberItems);
    int k = 0;
    switch (m_cfg.form) {
    case F::CommaFields:
    case F::HomeroomLine:
        for (const QStringList& fields : readCommaItems(lines, m_cfg.cellsPerRow, m_cfg.numberItems))
            setItem(++k, fields);
        break;
    case F::CommentLine:
        for (const QString& l : lines) {
            if (k >= m_cfg.numberItems)
                break;
            const CommentLine c = CommentLine::fromLine(l);
            setItem(++k, {c.code, c.comment});
        }
        break;
    case F::WholeLine:
    case F::SplitLine:
        for (const QString& l : lines) {
            if (k >= m_cfg.numberItems)
                break;
            // The line is stored at its own length, without fitText. Here k is the index before it
            // is raised; the cases using setItem raise it first, as that counts from 1.
            m_items[k++] = {l};
        }
        break;
    case F::FixedColumns:
        for (const QString& l : lines) {
            if (k >= m_cfg.numberItems)
                break;
            QStringList fields;
            int at = 0;
            for (int w : m_cfg.widths) {
                // A short line gives short or empty fields, which setItem then fits: with widths
                // 1, 7 and 70, a line of 5 characters gives 1, 4 and 0.
                fields << l.mid(at, w);
                at += w;
            }
            setItem(++k, fields);
        }
        break;
    }
    m_linesRead = k;
    return k;
}

void CodeListEngine::loadMissing() {
    m_items.fill(blankItem(), m_cfg.numberItems);
    // The count stays 0 even when a first item is put in below, so linesRead still tells a new
    // list from one that was read.
    m_linesRead = 0;
    if (!m_cfg.newListFirstItem.isEmpty()) {
        QStringList first = blankItem();
        first[0] = m_cfg.newListFirstItem;
        setItem(1, first);
    }
}

// For an item out of range the column forms return an empty list, so the result must not be
// indexed unchecked.
QStringList CodeListEngine::cellTexts(int k, bool loadShowing) const {
    using F = CodeListConfig::LineForm;
    const QStringList it = item(k);
    switch (m_cfg.form) {
    case F::WholeLine:
        return {loadShowing && m_cfg.trimOnLoadShow ? it.value(0).trimmed() : it.value(0)};
    case F::SplitLine: {
        const int w = m_cfg.widths.value(0);
        // The second box gets everything past the first width, however long, so no part of the
        // line is dropped here.
        return {it.value(0).left(w), it.value(0).mid(w)};
    }
    default: {
        QStringList t;
        for (const QString& f : it)
            t << f.trimmed();
        return t;
    }
    }
}

void CodeListEngine::collectRow(int k, const QStringList& cells) {
    using F = CodeListConfig::LineForm;
    if (k < 1 || k > m_cfg.numberItems)
        return;
    if (m_cfg.form == F::SplitLine)
        m_items[k - 1] = {fitText(cells.value(0), m_cfg.widths.value(0)) + cells.value(1)};
    else
        setItem(k, cells);
}

QString CodeListEngine::itemText(int k) const { return item(k).join(QString()); }

bool CodeListEngine::isUsedForLast(int k) const {
    const QString t = itemText(k);
    return m_cfg.usedAfterForLast.isEmpty() ? firstNonBlankAbove32(t) : sortsAfter(t, m_cfg.usedAfterForLast);
}

bool CodeListEngine::isUsedForSave(int k) const {
    const QString t = itemText(k);
    return m_cfg.usedAfterForSave.isEmpty() ? firstNonBlankAbove32(t) : sortsAfter(t, m_cfg.usedAfterForSave);
}

// The search runs from the end, so blank items between used ones do not end the list. The 1 for an
// empty list keeps the arithmetic in last() valid.
int CodeListEngine::findLastUsedItem() const {
    for (int k = m_cfg.numberItems; k >= 1; --k)
        if (isUsedForLast(k))
            return k;
    return 1;
}

int CodeListEngine::lastItemToSave() const {
    for (int k = m_cfg.numberItems; k >= 1; --k)
        if (isUsedForSave(k))
            return k;
    // With 0, saveLines returns no lines at all; with 1, it writes item 1 although it is blank.
    return m_cfg.saveMayBeEmpty ? 0 : 1;
}

QStringList CodeListEngine::saveLines() const {
    using F = CodeListConfig::LineForm;
    QStringList lines;
    const int k = lastItemToSave();
    // Blank items before the last used one are written too, so an entry keeps its item number on
    // the next load.
    for (int i = 1; i <= k; ++i) {
        const QStringList it = item(i);
        switch (m_cfg.form) {
        case F::CommaFields: {
            QStringList t;
            for (const QString& f : it)
                t << f.trimmed();
            // Nothing here escapes a comma, so a field must not hold one; commasStay is false for
            // the course list, which has typed commas stored as backslashes.
            lines << t.join(u',');
            break;
        }
        case F::HomeroomLine: lines << HomeroomLine{it.value(0), it.value(1)}.lineText(); break;
        case F::CommentLine: lines << CommentLine{it.value(0), it.value(1)}.lineText(); break;
        case F::WholeLine: lines << it.value(0).trimmed(); break;
        case F::SplitLine: lines << it.value(0); break;
        case F::FixedColumns: lines << it.join(QString()); break;
        }
    }
    return lines;
}

QString CodeListEngine::rowLabel(int r) const {
    const int k = itemOfRow(r);
    switch (m_cfg.rowLabels) {
    case CodeListConfig::RowLabels::Numbers: return QString::number(k);
    // 64 + k gives A for item 1 and Z for item 26, so this labelling suits lists of at most 26
    // items.
    case CodeListConfig::RowLabels::Letters: return QString(QChar(64 + k));
    case CodeListConfig::RowLabels::PageLabel: break;
    }
    return {};
}

QString CodeListEngine::pageLabel() const {
    return QStringLiteral("Page ") + numberText(s / m_cfg.itemsPerPage + 1);
}

// Call this only while nextEnabled() holds; otherwise s can pass the end and curitem turn
// negative. With 52 items of 2 cells, going from s = 40 with curitem 13 gives s = 50 and item 57,
// so curitem becomes (52 - 50 - 1) * 2 = 2, the first cell of item 52.
void CodeListEngine::next() {
    s += m_cfg.pageStep;
    if (currentItem() > m_cfg.numberItems)
        curitem = (m_cfg.numberItems - s - 1) * m_cfg.cellsPerRow;
}

// With a step of 40 and 2 cells a row, last used item 95 gives s = 80 and cell 28. curitem is left
// alone; moving to the returned cell is up to the caller.
int CodeListEngine::last() {
    const int k = findLastUsedItem();
    s = ((k - 1) / m_cfg.pageStep) * m_cfg.pageStep;
    return (k - s - 1) * m_cfg.cellsPerRow;
}

void CodeListEngine::insertAt(int a) {
    if (a < 1 || a > m_cfg.numberItems)
        return;
    // Going from the end down copies each item before it is overwritten; upwards, item a would
    // spread over all that follow. The last item drops out, which is why canInsert is to be asked
    // first.
    for (int j = m_cfg.numberItems; j >= a + 1; --j)
        m_items[j - 1] = m_items[j - 2];
    m_items[a - 1] = blankItem();
}

void CodeListEngine::deleteAt(int a) {
    if (a < 1 || a > m_cfg.numberItems)
        return;
    for (int j = a; j <= m_cfg.numberItems - 1; ++j)
        m_items[j - 1] = m_items[j];
    // Without this the last item would stand twice after the shift.
    m_items[m_cfg.numberItems - 1] = blankItem();
}

// Only describes the move; the caller turns the page and then passes the target to landing. With
// act false the cell is at the end and nothing happens.
KeyMove CodeListEngine::stepMove(int cell, int step) const {
    KeyMove m;
    const int t = cell + step;
    if (t < m_cfg.cellsPerPage()) {
        m.act = true;
        m.target = t;
    } else if (nextEnabled()) {
        m.act = true;
        m.page = KeyMove::Page::Next;
        // Counts the target from the new page's start. With 20 single-cell rows and a step of 10,
        // Enter in cell 19 at s = 0 gives cell 10 at s = 10: item 21 after item 20.
        m.target = t - m_cfg.pageStep * m_cfg.cellsPerRow;
    }
    return m;
}

KeyMove CodeListEngine::upMove(int cell) const {
    KeyMove m;
    const int t = cell - m_cfg.cellsPerRow;
    if (t >= 0) {
        m.act = true;
        m.target = t;
    } else if (backEnabled()) {
        m.act = true;
        m.page = KeyMove::Page::Back;
        // The column is kept across the turn: with 10 rows of 2 cells, Up from cell 1 gives -1 +
        // 20 = 19, the second cell of the bottom row.
        m.target = t + m_cfg.pageStep * m_cfg.cellsPerRow;
    }
    return m;
}

// Needs s as it is after the page turn, since cellShown depends on it. In the 26-item alumni list
// at s = 10, Down from item 26 aims at cell 16, which would be item 27, so the move goes to cell
// 0.
int CodeListEngine::landing(int target) const {
    if (target >= 0 && target < m_cfg.cellsPerPage() && cellShown(target))
        return target;
    return m_cfg.hiddenMove == CodeListConfig::HiddenMove::FirstCell ? 0 : -1;
}

} // namespace qm
