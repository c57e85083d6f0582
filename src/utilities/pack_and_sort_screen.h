#pragma once
// FRMUTPS ("UTPS"): pack and sort of one of the two school years. Begin drops the free student
// records, renumbers every per-student file of the year in grade and name order, and hands over
// to the class-list screen, which builds the year's class lists again.
#include "shell/screen_base.h"
#include <QVector>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qm {

class FRMUTPS : public QepScreen {
    Q_OBJECT
public:
    explicit FRMUTPS(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;
    QVector<QRadioButton*> OPTYR;
    QLabel* Label1 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton *sscsave = nullptr, *sscquit = nullptr;
    QLabel* QEPPIX = nullptr;
    QFrame* Shape1 = nullptr;

    void PackAndSortAll();
    bool running() const { return m_running; }

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    void stopToMenu(const QString& message);
    bool m_running = false;
};

} // namespace qm
