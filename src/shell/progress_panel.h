#pragma once
// The text panel in which a long run shows what it is doing. It keeps only the lines that fit
// in it and paints them when events run, so a run may print thousands of lines: each costs
// storing a string, not a layout of the whole panel.
#include <QFrame>
#include <QStringList>

namespace qm {

class ProgressPanel : public QFrame {
    Q_OBJECT
public:
    // lines: how many lines the panel is made high enough for.
    explicit ProgressPanel(int lines, QWidget* parent = nullptr);

    void appendLine(const QString& text);
    void clear();
    // The lines kept, oldest first: the last ones printed, as many as fit.
    const QStringList& lines() const { return m_lines; }
    // How many lines the panel keeps: the lines it was made for, or more when it is taller.
    int capacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_designLines;
    QStringList m_lines;
};

} // namespace qm
