#pragma once
// The ID-file editor FRMUTEI: the 150 items of an ID file in 150 boxes; Save writes them to a
// file the user names, copies them into IdItems and refreshes what the program derives from
// them (folders, year codes, the main menu's caption and Year buttons).
#include "shell/screen_base.h"
#include <QVector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

// The editor's texts for item n: its caption (items 1 to 86, none for 20), its tool tip (most
// of items 1 to 73), and the most characters the user can type (0: no limit).
QString idItemCaption(int n);
QString idItemTip(int n);
int idItemMaxLength(int n);
// The item's name as its messages give it: its caption without the number ("School Name"), or
// "Item 120" for an item without one.
QString idItemField(int n);

// The file name rule of the load and the save: an empty answer is "QEP.DAT", and ".DAT" is
// appended unless the name ends with it (in any letter case).
QString idFileNameFromAnswer(const QString& answer);
// The folder items (37, 38, 53, 55) end with a backslash once left, unless empty.
bool isFolderItem(int n);
QString withFolderEnd(const QString& text);

class FRMUTEI : public QepScreen {
    Q_OBJECT
public:
    explicit FRMUTEI(QWidget* parent = nullptr);
    // txtbk[1] to txtbk[150]; element 0 is not used.
    QVector<QLineEdit*> txtbk;
    QLabel* lbldes = nullptr;
    QWidget* sspcontrol = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    int currentBox() const { return m_current; }
    QString fileName() const { return m_fileName; }

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gotFocus(int n);
    void clicked(int n);
    void lostFocus(int n);
    void moveTo(int n);
    bool keyPress(int n, QKeyEvent* ke);
    void save();
    int indexOf(QObject* o) const;

    int m_current = 1;
    QString m_fileName;
};

} // namespace qm
