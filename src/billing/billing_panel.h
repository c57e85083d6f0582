#pragma once
// The billing panel FRMBILL: the billing work drawn as a small chart of coloured steps, each
// step's buttons inside its box, lines from the steps that must come first. Boxes turn green
// (or yellow) as the files of their steps appear; the buttons of a step open when its
// prerequisites exist. Every button opens its screen and leaves the panel, which comes back
// when that screen closes.
#include "shell/sub_menu_panel.h"
#include <QHash>
#include <QRect>
#include <QVector>

class QFrame;
class QLabel;
class QPushButton;

namespace qm {

class FRMBILL : public SubMenuPanel {
    Q_OBJECT
public:
    explicit FRMBILL(QWidget* parent = nullptr);

    // Shape1 .. Shape9 (element 0 unused).
    QVector<QFrame*> Shape;
    QPushButton *CMDBLEC, *CMDBLPC, *CMDEEEP, *CMDEEED, *CMDATES, *CMDBLEI, *CMDBLEP, *CMDBLEM, *CMDBLPB, *CMDBLPL,
        *CMDBLPD, *CMDBLZA, *CMDBLBB, *CMDBLPM, *CMDBLPS, *CMDRet;
    QLabel* Image1 = nullptr;

    // The fill of a box as RGB.
    QColor shapeColor(int n) const;
    // Looks for the files of the earlier steps and colours and enables what they allow.
    void chkcolor() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QPushButton* stepButton(const char* name, const QString& caption, const QString& code, const QString& form, QRect at,
                            bool bold = false);
    void place(QWidget* w, QRect design);
    qreal scaleX() const;
    qreal scaleY() const;

    QWidget* m_canvas = nullptr;
    QWidget* m_lines = nullptr; // the flow lines drawn over the boxes
    QHash<QWidget*, QRect> m_design;
};

} // namespace qm
