#pragma once
// A colour key under a label: a patch of colour under each of the label's words named, placed
// by the label's font ("             Not Defined            Defined" with grey and red).
#include <QColor>
#include <QList>
#include <QPair>
#include <QWidget>

class QLabel;

namespace qm {

class ColourKey : public QWidget {
public:
    // Each word is looked for after the one before it.
    ColourKey(QLabel* caption, QList<QPair<QString, QColor>> patches, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_caption = nullptr;
    QList<QPair<QString, QColor>> m_patches;
};

} // namespace qm
