#pragma once
// FRMUTTF: the course transfer file. For each of this year's courses (COURSE.L) the office names
// the scheduler course of the new list (QEPCL.L) that takes its place, 15 rows a page; Save
// writes TRANSL.L for the roll-over.
#include "shell/checked_entry.h"
#include "shell/screen_base.h"
#include <QByteArray>
#include <QStringList>
#include <QVector>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class FRMUTTF : public QepScreen {
    Q_OBJECT
public:
    explicit FRMUTTF(QWidget* parent = nullptr);
    static constexpr int kRows = 15;

    QLabel* Label1 = nullptr;
    std::vector<QLabel*> lbloldn, lbloldna, lblnewna; // rows 1..15 at index 0..14
    QVector<QLineEdit*> txtbk;
    QComboBox* cmbt = nullptr;
    QLabel* lblcono = nullptr;
    QLabel* MhState4 = nullptr;
    QPushButton *SSCapply = nullptr, *sscsave = nullptr, *sscquit = nullptr, *sscfirst = nullptr, *ssclast = nullptr, *SSCBACK = nullptr, *SSCNEXT = nullptr;
    QLabel* QEPPIX = nullptr;

    // The working state.
    int oldCourseCount() const { return m_oldCount; }
    int pageTop() const { return m_page; }
    int currentRow() const { return m_row; }
    const QStringList& table() const { return m_table; }
    QString transferFileName() const;

    void Apply();
    void Save();
    void Quit();
    void pageBack();
    void pageNext();
    void pageFirst();
    void pageLast();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage();
    void takeBackPage();
    void lookUp(int row);
    void afterPaging();
    void focusRow(int row);
    int shownRows() const;
    int lastFilledEntry() const;
    bool cellKey(int row, QKeyEvent* e);
    EntryCheck cellCheck(const QString& field = {}) const;
    void typedInCell(int row);
    bool allCellsAcceptable();
    QStringList m_oldNames;
    QStringList m_table; // entries 1..500 at index 0..499
    QStringList m_newNames; // the drop-down's entries, the empty one first
    int m_oldCount = 0;
    int m_newCount = 0;
    std::optional<QByteArray> m_opened; // TRANSL.L as read on opening; none when missing
    int m_page = 0;
    int m_row = 1;
    bool m_hadFocus = false;
    bool m_showing = false;
};

} // namespace qm
