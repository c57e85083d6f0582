#pragma once
// The paged code-list editor: one screen class serving every code list, shaped by the list's
// CodeListConfig. FRMEEEC (courses), FRMEEEF (homerooms), FRMEEEE (effort and conduct
// comments), FRMSPEC1 (progress-report comments) and FRMQEPPA (parishes, districts, teachers,
// alumni codes, chosen by the option code) are its configurations.
#include "codelists/data/code_list_engine.h"
#include "shell/screen_base.h"
#include <QLineEdit>
#include <QVector>
#include <memory>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;

namespace qm {

// A grid cell of the code lists: it keeps its text unselected on focus where the list asks so.
class CodeListCell : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    bool selectOnFocus = true;
protected:
    void focusInEvent(QFocusEvent* e) override;
};

class CodeListScreen : public QepScreen {
    Q_OBJECT
public:
    explicit CodeListScreen(CodeListConfig config, QWidget* parent = nullptr);
    ~CodeListScreen() override;

    CodeListEngine& engine() { return *m_engine; }
    const CodeListConfig& config() const { return m_engine->config(); }
    // The list file this screen reads and writes (folder, base name, year code).
    QString listFileName() const { return m_fileName; }

    QVector<QLineEdit*> txtbk; // the cells (named txtbk or txtpar)
    QVector<QLabel*> lblbk;    // the row labels (lblbk or lblpar)
    QVector<QLabel*> headings;
    QLabel* lblpage = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QPushButton* sscinsert = nullptr;
    QPushButton* sscdelete = nullptr;
    QPushButton* sscfirst = nullptr;
    QPushButton* ssclast = nullptr;
    QPushButton* SSCBACK = nullptr;
    QPushButton* SSCNEXT = nullptr;
    QLabel* MhState4 = nullptr;
    QLabel* QEPPIX = nullptr;
    QFrame* sspcontrol = nullptr;
    // "YES" arms the page turn of a keyboard move onto Next; "NO" after a mouse press on it.
    QString AutoPageFlag;

    // The operations, as the buttons and keys run them.
    void First();
    void Last();
    void Back();
    void Next();
    void Insert();
    void Delete();
    void Save();
    void Quit();

protected:
    void load() override;
    // The configuration a load uses; FRMQEPPA picks it by the option code.
    virtual CodeListConfig configForLoad() const { return m_engine->config(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid();
    void clearGrid();
    void collectPage();
    void showPage(bool loadShowing = false);
    void pageButtons();
    void moveTo(int cell);
    void focusCell(int cell);
    void setCellColor(int cell, quint32 rgb);
    void cellFocused(int cell);
    void cellClicked(int cell);
    bool cellKey(int cell, class QKeyEvent* e);
    void applyKeyMove(const KeyMove& m);
    void applyTabOrder();
    // The cell's length and check, by its column: an amount is checked as one, a text of more
    // than one character says a cut; a one-character code holds any character.
    void checkCell(QLineEdit* cell, int column, int length);
    bool readList(QStringList& lines, bool& missing);

    std::unique_ptr<CodeListEngine> m_engine;
    QString m_fileName;
    QWidget* m_gridHost = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_keyCell = -1; // the cell the last key was pressed in
};

class FRMEEEC : public CodeListScreen {
    Q_OBJECT
public:
    explicit FRMEEEC(QWidget* parent = nullptr);
};

class FRMEEEF : public CodeListScreen {
    Q_OBJECT
public:
    explicit FRMEEEF(QWidget* parent = nullptr);
};

class FRMEEEE : public CodeListScreen {
    Q_OBJECT
public:
    explicit FRMEEEE(QWidget* parent = nullptr);
};

class FRMSPEC1 : public CodeListScreen {
    Q_OBJECT
public:
    explicit FRMSPEC1(QWidget* parent = nullptr);
};

class FRMQEPPA : public CodeListScreen {
    Q_OBJECT
public:
    explicit FRMQEPPA(QWidget* parent = nullptr);
protected:
    CodeListConfig configForLoad() const override;
};

// The key code the old keyboard events carried (65 for A, 13 Enter, 37 to 40 the arrows, ...).
int legacyKeyCode(int qtKey);

} // namespace qm
