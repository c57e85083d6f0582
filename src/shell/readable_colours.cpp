#include "shell/readable_colours.h"
#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <cmath>

namespace qm {

namespace {
double luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

QColor readableOn(const QColor& hue, const QColor& background, double ratio) {
    const bool lighten = luminance(background) < 0.18;
    QColor c = hue.toHsl();
    for (int step = 0; step < 255 && contrast(c, background) < ratio; ++step) {
        const int l = c.lightness() + (lighten ? 1 : -1);
        if (l < 0 || l > 255)
            break;
        c.setHsl(c.hslHue(), c.hslSaturation(), l);
    }
    return c.toRgb();
}

QString readableTextStyle(const QWidget* w, const QColor& hue) {
    // With some room: a panel behind may be a shade darker than the window, and a letter's thin
    // strokes are drawn lighter than their colour.
    return QStringLiteral("color: %1;").arg(readableOn(hue, w->palette().color(QPalette::Window), 5.5).name());
}

void useReadableColours() {
    static bool done = false;
    if (done || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    done = true;
    QPalette p = QApplication::palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = p.color(g, QPalette::HighlightedText);
        // The edges of a selected text's strokes blend into the blue: it is made dark enough
        // for them too.
        p.setColor(g, QPalette::Highlight, readableOn(p.color(g, QPalette::Highlight), text, 5.5));
        const QColor base = p.color(g, QPalette::Base);
        QColor placeholder = p.color(g, QPalette::PlaceholderText);
        // A half-transparent grey is drawn lighter than it reads here: it is made solid first.
        const double a = placeholder.alphaF();
        placeholder = QColor::fromRgbF(float(placeholder.redF() * a + base.redF() * (1 - a)),
                                       float(placeholder.greenF() * a + base.greenF() * (1 - a)),
                                       float(placeholder.blueF() * a + base.blueF() * (1 - a)));
        // It stands in boxes and on list buttons alike.
        p.setColor(g, QPalette::PlaceholderText, readableOn(readableOn(placeholder, base, 5), p.color(g, QPalette::Button), 5));
    }
    QApplication::setPalette(p);
}

} // namespace qm
