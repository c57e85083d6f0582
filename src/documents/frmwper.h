#pragma once
// The distribution rule editor FRMWPER: a rule's eight conditions (item, relation, target,
// join) in a grid beside the codes sheet, opened from and saved into the documents folder.
#include "documents/data/distribution_rule.h"
#include "shell/screen_base.h"
#include <QVector>
#include <optional>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QLineEdit;
class QFrame;

namespace qm {

class FRMWPER : public QepScreen {
    Q_OBJECT
public:
    explicit FRMWPER(QWidget* parent = nullptr);
    ~FRMWPER() override;

    QFrame* frminpst = nullptr;
    QListWidget* File1 = nullptr;
    QLineEdit* txtFLNA = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* SSCExit = nullptr;
    QFrame* editFace = nullptr;
    QVector<QLineEdit*> txtbk;
    QPushButton *sscsave = nullptr, *sscquit = nullptr, *sscinsert = nullptr, *sscdelete = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QLabel* QEPPIX = nullptr;
    int currentCell = 0;

    void Edit();
    void Save();
    void Quit();
    void Insert();
    void Delete();
    // The eight conditions as the grid shows them.
    DistributionRule gridRule() const;

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList();
    void showRule(const DistributionRule& rule);
    void setEditing(bool on);
    QString m_name;                     // the rule's name in the folder
    std::optional<QByteArray> m_opened; // its bytes when opened
};

} // namespace qm
