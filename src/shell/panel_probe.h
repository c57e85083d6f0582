#pragma once
// The sub-menu panels' file test (chkcolor): each panel names the files its steps need and what
// the presence of each, or of several together, turns green (or yellow) and enables. The test
// only turns areas on and enables buttons; a panel starts red each time it is loaded.
#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QFrame;
class QWidget;

namespace qm {

namespace panel_colours {
inline const QColor Red(255, 0, 0);
inline const QColor Green(0, 255, 0);
inline const QColor Yellow(255, 255, 0);
inline const QColor Cyan(0, 255, 255);
} // namespace panel_colours

// One file of the test: its stored path (folder, base name and year code) and the mark its
// presence sets; several files may set one mark (either of two years' files will do).
struct PanelProbe {
    QString file;
    QString mark;
};

// What the test turns on once every mark of `when` is set.
struct PanelEffect {
    PanelEffect(QStringList when_, QList<QWidget*> areas_, QColor colour_ = panel_colours::Green,
                QList<QWidget*> enable_ = {})
        : when(std::move(when_)), areas(std::move(areas_)), colour(colour_), enable(std::move(enable_)) {}
    QStringList when;
    QList<QWidget*> areas;
    QColor colour = panel_colours::Green;
    QList<QWidget*> enable;
};

// Present unless the file plainly does not exist: a file that is there but cannot be opened
// (in use, no access) still counts. Letter case does not matter. CurrentFileName takes the
// file's name.
bool panelFilePresent(const QString& storedPath);

// Runs the probes in order, then every effect whose marks are all set; returns the marks set.
QSet<QString> chkcolor(const QList<PanelProbe>& probes, const QList<PanelEffect>& effects);

// A coloured area of a panel, lying behind the buttons of one step.
QFrame* makePanelArea(QWidget* parent, const QString& name, const QColor& fill = panel_colours::Red);
void setAreaColour(QWidget* area, const QColor& colour);
QColor areaColour(const QWidget* area);

} // namespace qm
