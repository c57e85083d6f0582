#pragma once
// Small constructors the screens share: a control carrying the name the screens give it.
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qm {

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip = {});
QLabel* namedLabel(QWidget* parent, const QString& text, const QString& name = {});
// Where typing lands in a line edit: the selection's start, else the caret.
int caretOf(const QLineEdit* e);

} // namespace qm
