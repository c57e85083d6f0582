#pragma once
// FRMASP: the after-school panel. The program's work drawn as a chart of coloured areas, red
// until the files each area needs exist, then green (or yellow where a file alone is not yet
// enough), with a button for every option; each button opens its screen and leaves the panel,
// which comes back, freshly coloured, when that screen closes.
#include "shell/screen_base.h"
#include <QColor>
#include <QVector>

class QFrame;
class QLabel;
class QPushButton;

namespace qm {

class FRMASP : public QepScreen {
    Q_OBJECT
public:
    explicit FRMASP(QWidget* parent = nullptr);

    QPushButton *CMDASEC, *CMDASEO, *CMDASEA, *CMDASED, *CMDASES, *CMDASEP, *CMDASEM, *CMDASEY, *CMDASPD, *CMDASPC,
        *CMDASPA, *CMDASPS, *CMDASPL, *CMDASPM, *CMDASPE, *CMDASPB, *CMDASPT, *CMDASPP, *CMDASBB, *CMDASCF, *CMDRet;
    QVector<QPushButton*> CMDASEB; // an array of one
    // Shape1 .. Shape12 (element 0 unused).
    QVector<QFrame*> Shape;
    QLabel* Image1 = nullptr;

    // The fill of an area.
    QColor shapeColor(int n) const;
    // Looks for the files each area needs and colours the areas.
    void chkcolor();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    QPushButton* optionButton(const char* name, const QString& caption, const QString& code, const QString& form, QRect at);
    void openOption(const QString& code, const QString& form, const QString& caption);
    void returnToMenu();

    bool m_leaving = false;
};

} // namespace qm
