#pragma once
// The document editor FRMWPED: a document's text in a window that wraps at a fixed column,
// Enter ending a line with "\", menus to insert a control line or a variable, the spelling
// check, the recent documents, and the codes sheet beside the text.
#include "shell/screen_base.h"
#include <array>
#include <optional>

class QAction;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace qm {

class FRMWPED : public QepScreen {
    Q_OBJECT
public:
    explicit FRMWPED(QWidget* parent = nullptr);
    ~FRMWPED() override;

    QFrame* frminpst = nullptr;
    QListWidget* File2 = nullptr;
    QLineEdit* txtFLNA = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton *SSCsn = nullptr, *SSCExit = nullptr;
    QPlainTextEdit* TXTmulti = nullptr;
    QPushButton *sscsave = nullptr, *sscquit = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QLabel* QEPPIX = nullptr;
    std::array<QAction*, 4> mnuRecent{};

    void Edit();
    void New();
    void Save();
    void Quit();
    void Spelling();
    void insertControlLine();
    void insertVariable();
    // The text as the window shows it, one entry a displayed line.
    QStringList shownLines() const;

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openDocument();
    void fillList();
    void readRecent();
    void setTitle();
    std::optional<QByteArray> m_opened;
    bool m_utf8 = false;
};

} // namespace qm
