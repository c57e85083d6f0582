#pragma once
// The designed page as a grid of 17 lines of 80 character cells (txtbk of the designer and the
// entry screen): typing overtypes the character at the caret unless Insert is on, Backspace and
// Delete pull the rest of the page back, Enter does nothing, so the page never holds a line
// break and its lines stay 80 characters. Its cells give the design grid's logical units.
#include "userdb/data/design_grid.h"
#include <QColor>
#include <QWidget>
#include <functional>

namespace qm {

class CharacterPage : public QWidget {
    Q_OBJECT
public:
    explicit CharacterPage(QWidget* parent = nullptr);
    void setPage(const QString& page);
    const QString& page() const { return m_page; }
    void setEditable(bool on);
    bool isEditable() const { return m_editable; }
    void setColors(const QColor& text, const QColor& background);
    // What a typed character becomes ("Draw Lines"); unset: itself.
    std::function<QChar(QChar)> typedCharacter;
    int caret() const { return m_caret; }
    void setCaret(int at);

    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    // The logical units of the widget `in` (this page's parent, or an ancestor): the page's
    // first character cell sits where column 1 of row 3 lies.
    CharacterGridMapping mappingIn(const QWidget* in) const;
    QSize sizeHint() const override;

    // Typing as a key press would (tests and the screens' own filters use it).
    void typeText(const QString& text);

signals:
    void edited();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void measure();
    QPoint textOrigin() const;
    void typeChar(QChar c);
    void removeAt(int at);

    QString m_page;
    int m_caret = 0;
    bool m_editable = true;
    int m_cellWidth = 8;
    int m_cellHeight = 16;
    QColor m_text = Qt::black;
    QColor m_background = Qt::white;
};

// The fixed-pitch line-drawing font of the pages and their item boxes.
QFont userDatabasePageFont();

} // namespace qm
