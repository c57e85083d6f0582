/*
 * Builds small named controls whose parent owns them, and reports where typed text would land in a
 * line edit.
 */
#include "shell/widget_helpers.h"
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qm {

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QLabel* namedLabel(QWidget* parent, const QString& text, const QString& name) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// Typing replaces a selection, so its start counts wherever the cursor sits: with "cd" selected in
// "abcdef" the result is 2, though the cursor may be at 4.
int caretOf(const QLineEdit* e) { return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition(); }

QWidget* makeSpinArrows(QWidget* parent, const QString& name, QToolButton** up, QToolButton** down,
                        Qt::Orientation orientation) {
    const bool across = orientation == Qt::Horizontal;
    auto* pair = new QWidget(parent);
    pair->setObjectName(name);
    // The cast gives both branches of the conditional one common type, QBoxLayout.
    QBoxLayout* spin = across ? static_cast<QBoxLayout*>(new QHBoxLayout(pair)) : new QVBoxLayout(pair);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    *up = new QToolButton(pair);
    (*up)->setObjectName(name + (across ? QStringLiteral("Left") : QStringLiteral("Up")));
    (*up)->setArrowType(across ? Qt::LeftArrow : Qt::UpArrow);
    *down = new QToolButton(pair);
    (*down)->setObjectName(name + (across ? QStringLiteral("Right") : QStringLiteral("Down")));
    (*down)->setArrowType(across ? Qt::RightArrow : Qt::DownArrow);
    // The first arrow goes on top or at the left, matching the direction it was given above.
    spin->addWidget(*up);
    spin->addWidget(*down);
    return pair;
}

} // namespace qm
