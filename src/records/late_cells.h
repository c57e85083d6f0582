#pragma once
// A screen's grid cells made at their first use rather than with the screen: a screen that opens
// on a chooser standing over its grid shows none of them, and making a few hundred text boxes
// was most of its opening. Reads as the vector of cells it stands for; any read makes them.
#include <QVector>
#include <functional>

class QLineEdit;

namespace qm {

class LateCells {
public:
    explicit LateCells(std::function<QVector<QLineEdit*>()> make) : m_make(std::move(make)) {}
    bool made() const { return m_made; }
    const QVector<QLineEdit*>& all() const {
        if (!m_made) {
            m_made = true;
            m_cells = m_make();
        }
        return m_cells;
    }
    operator const QVector<QLineEdit*>&() const { return all(); }
    QLineEdit* operator[](qsizetype i) const { return all()[i]; }
    QLineEdit* value(qsizetype i) const { return all().value(i); }
    qsizetype size() const { return all().size(); }
    auto begin() const { return all().begin(); }
    auto end() const { return all().end(); }

private:
    std::function<QVector<QLineEdit*>()> m_make;
    mutable QVector<QLineEdit*> m_cells;
    mutable bool m_made = false;
};

} // namespace qm
