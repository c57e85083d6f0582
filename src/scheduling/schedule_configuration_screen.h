#pragma once
// FRMSCSC: the shape of the schedule's week, days (ID item 22) and periods per day (item 23),
// and the sound setting (item 57). Save rewrites the ID file.
#include "shell/screen_base.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qm {

class FRMSCSC : public QepScreen {
    Q_OBJECT
public:
    explicit FRMSCSC(QWidget* parent = nullptr);

    QLineEdit* txtdays;
    QLineEdit* txtperiods;
    QRadioButton* Option1; // "&Sound"
    QRadioButton* Option2; // "&No sound"
    QLabel* lblwarn;
    QFrame* sspcontrol;
    QPushButton* sscsave;
    QPushButton* sscquit;

    // Whole numbers above 0, at most 15 days, 24 periods and 120 slots.
    static bool acceptable(const QString& days, const QString& periods);

    void Save();
    void Quit();

protected:
    void load() override;
};

} // namespace qm
