#pragma once
// A screen of hundreds of boxes: one widget draws them all as their boxes and labels look, and
// makes one a real QLineEdit or QLabel only when it is needed: asked for by the screen's code,
// clicked, or reached with the keyboard. Making a box costs many times drawing one, and most
// boxes of such a screen are never touched while it is open.
#include <QFont>
#include <QHash>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;

namespace qm {

class CellBoard : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Box, Label };

    explicit CellBoard(QWidget* parent = nullptr);
    ~CellBoard() override;

    // A cell at r, in the board's coordinates; its index. name becomes the made widget's
    // object name.
    int addCell(Kind kind, const QRect& r, const QString& name = {});
    int count() const { return int(m_cells.size()); }
    QRect cellRect(int k) const { return m_cells[size_t(k)].rect; }
    // Moves the cell (and its widget, once made): for a screen whose columns follow a text that
    // changes after the cells are placed.
    void setCellRect(int k, const QRect& r);
    // The board's least size, for widgets a screen places on it beside the cells.
    void setExtent(const QSize& size);
    Kind cellKind(int k) const { return m_cells[size_t(k)].kind; }
    QString cellName(int k) const { return m_cells[size_t(k)].name; }

    // Runs on each widget as it is made, after the board has given it the cell's state and
    // before it is shown: the screen's own set-up of that box (event filters, connections).
    void setMaker(std::function<void(int index, QWidget* made)> maker) { m_maker = std::move(maker); }

    // The cell's widget, made now if it was not yet.
    QWidget* widget(int k);
    QWidget* madeWidget(int k) const { return m_cells[size_t(k)].made; }
    // The cell whose widget this is, or -1.
    int indexOf(const QObject* w) const;

    // The cell's state: kept by the board until the cell is made, then the widget's.
    QString text(int k) const;
    void setText(int k, const QString& text);
    QPalette cellPalette(int k) const;
    void setCellPalette(int k, const QPalette& palette);
    void setCellFont(int k, const QFont& font);
    bool isCellShown(int k) const;
    void setCellShown(int k, bool shown);
    bool isCellEnabled(int k) const;
    void setCellEnabled(int k, bool enabled);
    void setCellMaxLength(int k, int length);
    // The text's place across the cell (left, centre or right); a box's text stays centred in
    // height, a label's as the alignment says.
    void setCellAlignment(int k, Qt::Alignment alignment);
    // A label's frame, as QFrame::setFrameStyle takes it (a shape and a shadow); the text keeps
    // the indent a framed label gives it.
    void setCellFrameStyle(int k, int frameStyle);
    // A label that paints its background in its palette's window colour, as a label with
    // autoFillBackground does.
    void setCellFilled(int k, bool filled);

    // What a line edit, or a label of this text, asks for in this font under the board's style.
    QSize boxSizeHint(const QFont& font) const;
    QSize labelSizeHint(const QFont& font, const QString& text) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Cell {
        Kind kind = Kind::Box;
        QRect rect;
        QString name;
        QString text;
        QPalette palette;
        QFont font;
        bool ownPalette = false;
        bool ownFont = false;
        bool shown = true;
        bool enabled = true;
        bool filled = false;
        int maxLength = 32767;
        Qt::Alignment alignment;
        int frameStyle = 0;
        QPointer<QWidget> made;
    };
    Cell& cell(int k) { return m_cells[size_t(k)]; }
    const Cell& cell(int k) const { return m_cells[size_t(k)]; }
    int cellAt(const QPoint& p) const;
    bool takesFocus(int k) const;
    // Each draws the cell at the painter's origin, as its widget would paint itself.
    void paintBox(class QPainter& p, const Cell& c);
    void paintLabel(QPainter& p, const Cell& c);
    int labelFrameWidth(int frameStyle);
    void focusBox(int k, Qt::FocusReason reason);
    void focusOutside(bool next);
    void chainBoxes();

    std::vector<Cell> m_cells;
    std::function<void(int, QWidget*)> m_maker;
    QHash<const QObject*, int> m_madeIndex;
    QHash<int, int> m_frameWidths;
    QPointer<QWidget> m_pressed;
    QWidget* m_end = nullptr;
    mutable QRect m_bounds;
    mutable bool m_boundsStale = false;
    QSize m_extent;
};

// A line edit's panel drawn once for each size, state and set of colours, then copied: the
// style's antialiased frame costs many times the copy, and a screen's boxes share a handful.
// The board draws its boxes through it; a screen whose many boxes stay real line edits sets it
// as their style.
class CachedPanelStyle : public QProxyStyle {
public:
    static CachedPanelStyle* shared();
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    struct PanelKey {
        QSize size;
        int state = 0, direction = 0, lineWidth = 0, midLineWidth = 0, features = 0;
        qreal dpr = 1;
        std::array<QRgb, 10> colours{};
        bool operator==(const PanelKey&) const = default;
    };

private:
    explicit CachedPanelStyle(const QString& baseKey) : QProxyStyle(baseKey) {}
    mutable QHash<PanelKey, QPixmap> m_panels;
};
size_t qHash(const CachedPanelStyle::PanelKey& key, size_t seed = 0);

// A screen's array of a board's boxes or labels (its txtbk or lblbk): element k is the real
// widget, made at the first asking.
template <class W>
class BoardCells {
public:
    void append(CellBoard* board, int index) {
        m_board = board;
        m_index.push_back(index);
    }
    // An element that is a widget of its own elsewhere on the screen, not on the board.
    void append(W* widget) {
        m_own.resize(m_index.size() + 1, nullptr);
        m_own.back() = widget;
        m_index.push_back(-1);
    }
    W* operator[](qsizetype k) const {
        const int b = m_index[size_t(k)];
        return b < 0 ? m_own[size_t(k)] : static_cast<W*>(m_board->widget(b));
    }
    qsizetype size() const { return qsizetype(m_index.size()); }
    bool isEmpty() const { return m_index.empty(); }
    // The element's cell on the board, or -1 for a widget of its own.
    int boardIndex(qsizetype k) const { return m_index[size_t(k)]; }
    CellBoard* board() const { return m_board; }
    // The element whose widget this is (made or not, an unmade cell has none), or -1.
    qsizetype indexOf(const QObject* w) const {
        for (size_t k = 0; w && k < m_own.size(); ++k)
            if (m_own[k] == w)
                return qsizetype(k);
        const int b = m_board ? m_board->indexOf(w) : -1;
        for (size_t k = 0; b >= 0 && k < m_index.size(); ++k)
            if (m_index[k] == b)
                return qsizetype(k);
        return -1;
    }

private:
    CellBoard* m_board = nullptr;
    std::vector<int> m_index;
    std::vector<W*> m_own; // by element, null for the board's cells
};

} // namespace qm
