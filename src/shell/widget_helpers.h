#pragma once
// Small constructors the screens share: a control carrying the name the screens give it.
#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace qm {

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip = {});
QLabel* namedLabel(QWidget* parent, const QString& text, const QString& name = {});
// A spin control's arrow pair, stacked: the widget `name` holding `<name>Up` and `<name>Down`;
// side by side (Horizontal), `<name>Left` in up and `<name>Right` in down.
QWidget* makeSpinArrows(QWidget* parent, const QString& name, QToolButton** up, QToolButton** down,
                        Qt::Orientation orientation = Qt::Vertical);
// Where typing lands in a line edit: the selection's start, else the caret.
int caretOf(const QLineEdit* e);

} // namespace qm
