#pragma once
// The distribution list editor FRMWPDL: a list of student or alumni record numbers edited ten
// to a page, each with its name beside it, filled by typing, from the student list or through
// the alumni name search, and saved into the documents folder.
#include "base/record_file.h"
#include "shell/screen_base.h"
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qm {

struct EntryCheck;

class FRMWPDL : public QepScreen {
    Q_OBJECT
public:
    static constexpr int kCells = 10;
    explicit FRMWPDL(QWidget* parent = nullptr);
    ~FRMWPDL() override;

    QFrame* frminpst = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QListWidget* File2 = nullptr;
    QLineEdit* txtFLNA = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton *SSCEDIT = nullptr, *SSCExit = nullptr;
    QVector<QLineEdit*> txtbk;
    QVector<QLabel*> lblstud;
    QLabel* lblpage = nullptr;
    QComboBox* Cmbs = nullptr;
    QFrame* PICALUM = nullptr;
    QLineEdit* txbalum = nullptr;
    QPushButton *sscfind = nullptr, *SSCFNS = nullptr;
    QComboBox* CMBALUM = nullptr;
    QLabel* lblsn = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton *sscsave = nullptr, *sscquit = nullptr, *sscinsert = nullptr, *sscdelete = nullptr;
    QPushButton *sscfirst = nullptr, *ssclast = nullptr, *SSCBACK = nullptr, *SSCNEXT = nullptr;
    QLabel* QEPPIX = nullptr;

    QStringList entries; // entry k at index k - 1, 500 of them
    int pageStart = 0;
    int currentCell = 0;

    bool alumni() const;
    void Edit();
    void Save();
    void Apply();
    void Insert();
    void Delete();
    void First();
    void Last();
    void Back();
    void Next();
    void Find();
    void FullNameSearch();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFiles();
    void storeCells();
    void showPage();
    QString nameOf(const QString& entry) const;
    int lastNonBlank() const;
    void afterPaging();
    void focusCell(int i);
    void wholeFileSearch(const QString& target);
    // A list names records that exist: from 1 to the roster's (or the alumni file's) last.
    EntryCheck entryCheck() const;
    // Why an entry cannot be saved, empty when it can (a blank entry can).
    QString entryRefusal(const QString& entry) const;
    int m_studentCount = 0;
    QString m_name;
    std::optional<QByteArray> m_opened;
    RecordFile m_alumni;
    int m_alumniCount = 0;
};

} // namespace qm
