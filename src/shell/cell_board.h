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
#include <QRect>
#include <QString>
#include <QWidget>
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
    void focusInEvent(QFocusEvent* event) override;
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
        QPointer<QWidget> made;
    };
    Cell& cell(int k) { return m_cells[size_t(k)]; }
    const Cell& cell(int k) const { return m_cells[size_t(k)]; }
    int cellAt(const QPoint& p) const;
    bool takesFocus(int k) const;
    void paintBox(class QPainter& p, const Cell& c);
    void paintLabel(QPainter& p, const Cell& c);
    const QPixmap& boxPanel(const QSize& size, const QPalette& palette, bool enabled);
    void focusBox(int k, Qt::FocusReason reason);
    void focusOutside(bool next);

    std::vector<Cell> m_cells;
    std::function<void(int, QWidget*)> m_maker;
    QHash<QString, QPixmap> m_panels;
    QHash<const QObject*, int> m_madeIndex;
    QPointer<QWidget> m_pressed;
    QRect m_bounds;
};

// A screen's array of a board's boxes or labels (its txtbk or lblbk): element k is the real
// widget, made at the first asking.
template <class W>
class BoardCells {
public:
    void append(CellBoard* board, int index) {
        m_board = board;
        m_index.push_back(index);
    }
    W* operator[](qsizetype k) const { return static_cast<W*>(m_board->widget(m_index[size_t(k)])); }
    qsizetype size() const { return qsizetype(m_index.size()); }
    bool isEmpty() const { return m_index.empty(); }
    int boardIndex(qsizetype k) const { return m_index[size_t(k)]; }
    CellBoard* board() const { return m_board; }
    // The element whose widget this is (made or not, an unmade cell has none), or -1.
    qsizetype indexOf(const QObject* w) const {
        const int b = m_board ? m_board->indexOf(w) : -1;
        for (size_t k = 0; b >= 0 && k < m_index.size(); ++k)
            if (m_index[k] == b)
                return qsizetype(k);
        return -1;
    }

private:
    CellBoard* m_board = nullptr;
    std::vector<int> m_index;
};

} // namespace qm
