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

    QLineEdit* txtdays = nullptr;
    QLineEdit* txtperiods = nullptr;
    QRadioButton* Option1 = nullptr; // "&Sound"
    QRadioButton* Option2 = nullptr; // "&No sound"
    QLabel* lblwarn = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;

    // Whole numbers above 0, at most 15 days, 24 periods and 120 slots.
    static bool acceptable(const QString& days, const QString& periods);

    void Save();
    void Quit();

protected:
    void load() override;
};

} // namespace qm
