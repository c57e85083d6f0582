#pragma once
// The progress gauge the alumni utility screens show, 0 to 100, under its screen name.
#include <QProgressBar>

namespace qm {

inline QProgressBar* namedGauge(QWidget* parent, const QString& name) {
    auto* g = new QProgressBar(parent);
    g->setObjectName(name);
    g->setRange(0, 100);
    g->setValue(0);
    return g;
}

} // namespace qm
