#pragma once
// The spelling dialog: each word the dictionary does not know is shown with suggestions, and
// Change, Change All, Ignore, Ignore All or Add act on it; changes go into the text at once.
#include <QDialog>
#include <QHash>
#include "platform/spell_check.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qm {

class SpellCheckDialog : public QDialog {
    Q_OBJECT
public:
    // Checks the stretch [from, from + length) of the box's text.
    SpellCheckDialog(SpellChecker& checker, QPlainTextEdit* box, int from, int length, QWidget* parent = nullptr);
    QLabel* lblWord = nullptr;
    QLabel* lblContext = nullptr;
    QLineEdit* txtChangeTo = nullptr;
    QListWidget* lstSuggestions = nullptr;
    QPushButton *cmdIgnore = nullptr, *cmdIgnoreAll = nullptr, *cmdAdd = nullptr, *cmdChange = nullptr, *cmdChangeAll = nullptr, *cmdClose = nullptr;

    // Goes to the next unknown word; false (and the dialog closes) when there is none.
    bool findNext();
    QString currentWord() const { return m_word.text; }

private:
    void change(const QString& to);
    void showWord();
    SpellChecker& m_checker;
    QPlainTextEdit* m_box = nullptr;
    int m_pos;
    int m_end;
    SpellChecker::Word m_word;
    QHash<QString, QString> m_changeAll;
};

// The personal word list of the data folder.
QString personalWordListPath();
// Runs the check on a stretch of the box's text; false when no dictionary could be loaded (the
// user is told so).
bool runSpellCheck(QPlainTextEdit* box, int from, int length, QWidget* parent);
// Checks the box's text less its leading and trailing blanks, correcting it in place (what
// surrounds that stretch stays), then says "Spell Check Completed".
void spellCheckWholeBox(QPlainTextEdit* box, QWidget* parent);

} // namespace qm
