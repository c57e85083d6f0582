/*
 * Shows and edits a page of text as a fixed grid of character cells, kept in one string with the
 * lines laid end to end and no line breaks. Keys and mouse clicks move a caret that is an index
 * into that string, and typing or deleting changes the string at the caret, reports the edit and
 * repaints. The string is held at exactly kPageChars characters and the caret inside it, which
 * lets the painting index every cell without checking. Cell size comes from the font, and
 * CharacterGridMapping turns it into the page's place and size.
 */
#include "userdb/character_page.h"
#include "userdb/data/user_database.h"
#include "shell/grid_cells.h"
#include <algorithm>
#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace qm {

namespace {
constexpr int kPageChars = UserDatabaseReport::kPageLength;
constexpr int kLineChars = UserDatabaseReport::kWidth;
} // namespace

// The grid needs every character to be equally wide. If the named font is missing and its
// substitute is proportional, the system's fixed font is used instead, with that font's own size.
QFont userDatabasePageFont() {
    QFont f(QStringLiteral("MS LineDraw"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(10);
    if (!QFontInfo(f).fixedPitch())
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return f;
}

CharacterPage::CharacterPage(QWidget* parent) : QWidget(parent), m_page(kPageChars, u' ') {
    setObjectName(QStringLiteral("txtbk"));
    setFont(userDatabasePageFont());
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    measure();
}

// Works out the cell from the font and fixes the widget to the page size that follows. It has to
// run again on each font change, or text and clicks would use the old cells. The minimum of 1
// keeps the divisions in mousePressEvent from dividing by zero.
void CharacterPage::measure() {
    const QFontMetrics fm(font());
    m_cellWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('M')));
    m_cellHeight = std::max(1, fm.height());
    const CharacterGridMapping m(QPoint(0, 0), m_cellWidth, m_cellHeight);
    setFixedSize(m.pageRect().size());
    updateGeometry();
}

void CharacterPage::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange)
        measure();
    QWidget::changeEvent(e);
}

QSize CharacterPage::sizeHint() const { return CharacterGridMapping(QPoint(0, 0), m_cellWidth, m_cellHeight).pageRect().size(); }

QPoint CharacterPage::textOrigin() const {
    // The first cell lies 45 units right of the page's left edge and 40 below its top.
    const CharacterGridMapping m(QPoint(0, 0), m_cellWidth, m_cellHeight);
    return -m.pageRect().topLeft();
}

// Gives the grid in another widget's coordinates, so that something placed on that widget can line
// up with the cells. For a null pointer or the page itself the origin stays in the page's own
// coordinates; any other widget must be an ancestor, as mapTo requires.
CharacterGridMapping CharacterPage::mappingIn(const QWidget* in) const {
    const QPoint origin = in && in != this ? mapTo(in, textOrigin()) : textOrigin();
    return {origin, m_cellWidth, m_cellHeight};
}

// Longer text is cut and shorter text filled with blanks, which keeps the page at its fixed
// length. The caret stays where it was and edited is not emitted, since the user changed nothing.
void CharacterPage::setPage(const QString& page) {
    m_page = page.left(kPageChars).leftJustified(kPageChars, u' ');
    update();
}

void CharacterPage::setEditable(bool on) {
    m_editable = on;
    update();
}

void CharacterPage::setColors(const QColor& text, const QColor& background) {
    m_text = text;
    m_background = background;
    update();
}

// Clamping here lets callers pass a position one step outside the page, as the Left and Right keys
// do at its ends.
void CharacterPage::setCaret(int at) {
    m_caret = std::clamp(at, 0, kPageChars - 1);
    update();
}

// The optional typedCharacter hook may replace the character before it is stored. On the last cell
// the caret stays put, so further typing replaces that cell.
void CharacterPage::typeChar(QChar c) {
    if (typedCharacter)
        c = typedCharacter(c);
    if (InsertMode::instance().isOn()) {
        // Inserting pushes the rest of the page on; what passes its end is lost.
        m_page.insert(m_caret, c);
        m_page.truncate(kPageChars);
    } else {
        m_page[m_caret] = c;
    }
    m_caret = std::min(m_caret + 1, kPageChars - 1);
    emit edited();
    update();
}

void CharacterPage::typeText(const QString& text) {
    for (QChar c : text)
        typeChar(c);
}

// Pulls all following text back by one cell, across line ends too, and adds a blank at the end so
// that the page keeps its length.
void CharacterPage::removeAt(int at) {
    m_page.remove(at, 1);
    m_page += u' ';
    emit edited();
    update();
}

// Caret keys are handled before the editable test, so a page that is not editable can still be
// moved through. Left and Right run on from one line to the next, while Up and Down keep the
// column and do nothing on the first or last line.
void CharacterPage::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const auto move = [this](int to) { setCaret(to); };
    switch (key) {
    case Qt::Key_Left: move(m_caret - 1); return;
    case Qt::Key_Right: move(m_caret + 1); return;
    case Qt::Key_Up: move(m_caret - kLineChars >= 0 ? m_caret - kLineChars : m_caret); return;
    case Qt::Key_Down: move(m_caret + kLineChars < kPageChars ? m_caret + kLineChars : m_caret); return;
    case Qt::Key_Home: move(m_caret / kLineChars * kLineChars); return;
    case Qt::Key_End: move(m_caret / kLineChars * kLineChars + kLineChars - 1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: return; // the page has no line breaks
    case Qt::Key_Insert: InsertMode::instance().toggle(); return;
    default: break;
    }
    if (!m_editable) {
        QWidget::keyPressEvent(e);
        return;
    }
    if (key == Qt::Key_Backspace) {
        if (m_caret > 0) {
            --m_caret;
            removeAt(m_caret);
        }
        return;
    }
    if (key == Qt::Key_Delete) {
        removeAt(m_caret);
        return;
    }
    const QString t = e->text();
    // Takes single printable characters only. Control and Alt combinations go on to the base
    // class, so shortcuts are not typed into the page.
    if (t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() != 127 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeChar(t[0]);
        return;
    }
    QWidget::keyPressEvent(e);
}

// Clicks in the margin count for the nearest line and column, because both are clamped before they
// are joined into an index.
void CharacterPage::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint() - textOrigin();
    const int line = std::clamp(p.y() / m_cellHeight, 0, UserDatabaseReport::kLines - 1);
    const int col = std::clamp(p.x() / m_cellWidth, 0, kLineChars - 1);
    setCaret(line * kLineChars + col);
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(e);
}

void CharacterPage::focusInEvent(QFocusEvent* e) {
    update();
    QWidget::focusInEvent(e);
}

void CharacterPage::focusOutEvent(QFocusEvent* e) {
    update();
    QWidget::focusOutEvent(e);
}

// Draws each character at its own cell instead of a line at a time, so columns stay straight even
// if a glyph's width differs from the cell. Blanks need no drawing, as the background is already
// filled.
void CharacterPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), isEnabled() ? m_background : palette().color(QPalette::Disabled, QPalette::Window));
    p.setPen(QPen(QColor(128, 128, 128)));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(font());
    const QPoint o = textOrigin();
    const int ascent = QFontMetrics(font()).ascent();
    p.setPen(isEnabled() ? m_text : palette().color(QPalette::Disabled, QPalette::Text));
    for (int line = 0; line < UserDatabaseReport::kLines; ++line)
        for (int col = 0; col < kLineChars; ++col) {
            const QChar c = m_page.at(line * kLineChars + col);
            if (c != u' ')
                p.drawText(o.x() + col * m_cellWidth, o.y() + line * m_cellHeight + ascent, QString(c));
        }
    if (hasFocus() && m_editable) {
        const QRect cell(o.x() + (m_caret % kLineChars) * m_cellWidth, o.y() + (m_caret / kLineChars) * m_cellHeight,
                         m_cellWidth, m_cellHeight);
        // The caret's shape tells the typing mode: a bar two pixels wide before the cell when
        // inserting, a see-through block over the cell when overwriting, so the character beneath
        // stays readable.
        if (InsertMode::instance().isOn())
            p.fillRect(QRect(cell.left(), cell.top(), 2, cell.height()), m_text);
        else
            p.fillRect(cell, QColor(m_text.red(), m_text.green(), m_text.blue(), 90));
    }
}

} // namespace qm
