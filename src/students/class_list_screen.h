#pragma once
// FRMEEEL: rebuilds the year's class lists from the roster, the homeroom list and the course
// list. Opened by "EEEL" (the report-card year) and by pack and sort as "UTPS" (the current year).
#include "shell/screen_base.h"
#include <QVector>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qm {

struct ClassListResult;
class ProgressPanel;

class FRMEEEL : public QepScreen {
    Q_OBJECT
public:
    explicit FRMEEEL(QWidget* parent = nullptr);

    QVector<QRadioButton*> optorder;
    QGroupBox* Frame1 = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* SSCQUIT = nullptr;
    ProgressPanel* ptboutput = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;

    const QString& yearCode() const { return m_year; }
    bool isRunning() const { return m_running; }

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    void unload() override;

private:
    void run();
    // The end of a run: the panel's last line and the message; every end but a completed one
    // says that the class lists were left as they were.
    void reportRun(const ClassListResult& result, bool failed);
    static void tellClassListsKept(const QString& why);
    void printLine(const QString& text);
    void terminate();

    QString m_year;
    int m_lines = 0;
    bool m_running = false;
    bool m_stop = false;
};

} // namespace qm
