#pragma once
// Colours that text reads on: at least 4.5 to 1 against what is behind it.
#include <QColor>
#include <QString>

class QWidget;

namespace qm {

// The application's selection and placeholder colours. The style's own selection blue gives
// the white of a selected text 3.7 to 1, its half-transparent placeholder grey 4 to 1 on white:
// the blue is darkened and the grey made solid and darker. Once per run; calling it again does
// nothing.
void useReadableColours();

// A text colour of the given hue that reads on the background: the hue darkened (or, on a
// dark background, lightened) step by step until it does. A colour that reads already is
// given back as it is. Small print, whose thin strokes are drawn lighter than their colour,
// asks a higher ratio.
QColor readableOn(const QColor& hue, const QColor& background, double ratio = 4.5);
// A style sheet's text colour ("color: #b00000;") of the hue, readable on the window colour
// behind the widget's text.
QString readableTextStyle(const QWidget* w, const QColor& hue);

} // namespace qm
