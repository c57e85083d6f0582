#pragma once
// The file-exists prompt FRMQEPFP: the output file is there already; add to it, destroy it and
// start over, or stop.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace qm {

class FRMQEPFP : public QDialog {
    Q_OBJECT
public:
    explicit FRMQEPFP(QWidget* parent = nullptr);
    QLabel* LBLMess = nullptr;
    std::array<QRadioButton*, 3> OPTPRto{};
    QPushButton* CMDCont = nullptr;
    // 0 add, 1 destroy, 2 stop: the option last clicked, Stop when none was.
    int answer() const { return m_answer; }

private:
    int m_answer = 2;
};

// Shows the prompt modally with the message; the answer as FRMQEPFP::answer().
int askFileExists(const QString& message, const QString& title);

} // namespace qm
