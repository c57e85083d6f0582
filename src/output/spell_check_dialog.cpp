/*
 * Leads the user through a stretch of a text box from one unknown word to the next and puts each
 * change into the text at once. runSpellCheck makes the checker and the dialog, and findNext
 * drives the rest: it asks the checker for the next word from m_pos, then shows it, replaces it
 * from the Change All table, or closes the dialog. The word buttons act on m_word and call
 * findNext again. So m_word, m_pos and m_end have to describe the text as it stands after the last
 * edit.
 */
#include "output/spell_check_dialog.h"
#include "base/file_names.h"
#include "platform/prompts.h"
#include "shell/globals.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qm {

QString personalWordListPath() { return resolveFileName(qep().DataPath + QStringLiteral("PERSONAL.DIC")); }

SpellCheckDialog::SpellCheckDialog(SpellChecker& checker, QPlainTextEdit* box, int from, int length, QWidget* parent)
    : QDialog(parent), m_checker(checker), m_box(box), m_pos(from), m_end(from + length) {
    setObjectName(QStringLiteral("SpellCheckDialog"));
    setWindowTitle(QStringLiteral("Spelling"));
    auto* grid = new QGridLayout(this);
    lblWord = new QLabel(this);
    lblWord->setObjectName(QStringLiteral("lblWord"));
    lblContext = new QLabel(this);
    lblContext->setObjectName(QStringLiteral("lblContext"));
    lblContext->setTextFormat(Qt::PlainText);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    lblContext->setFont(mono);
    txtChangeTo = new QLineEdit(this);
    txtChangeTo->setObjectName(QStringLiteral("txtChangeTo"));
    lstSuggestions = new QListWidget(this);
    lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    // Auto-default is turned off because a dialog would otherwise let a focused button take over
    // the Enter key from Change.
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdIgnore = button("cmdIgnore", QStringLiteral("&Ignore"));
    cmdIgnoreAll = button("cmdIgnoreAll", QStringLiteral("I&gnore All"));
    cmdAdd = button("cmdAdd", QStringLiteral("&Add"));
    cmdChange = button("cmdChange", QStringLiteral("&Change"));
    cmdChangeAll = button("cmdChangeAll", QStringLiteral("Change A&ll"));
    cmdClose = button("cmdClose", QStringLiteral("Close"));
    cmdChange->setDefault(true);
    grid->addWidget(new QLabel(QStringLiteral("Not in dictionary:"), this), 0, 0);
    grid->addWidget(lblWord, 0, 1);
    grid->addWidget(lblContext, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Change to:"), this), 2, 0);
    grid->addWidget(txtChangeTo, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Suggestions:"), this), 3, 0);
    grid->addWidget(lstSuggestions, 4, 0, 6, 2);
    auto* col = new QVBoxLayout;
    for (QPushButton* b : {cmdIgnore, cmdIgnoreAll, cmdAdd, cmdChange, cmdChangeAll, cmdClose})
        col->addWidget(b);
    col->addStretch();
    grid->addLayout(col, 2, 2, 8, 1);

    connect(lstSuggestions, &QListWidget::currentTextChanged, txtChangeTo, &QLineEdit::setText);
    connect(lstSuggestions, &QListWidget::itemDoubleClicked, this, [this] { cmdChange->click(); });
    // Ignore passes this one occurrence by moving m_pos behind it; the same word further on stops
    // the check again.
    connect(cmdIgnore, &QPushButton::clicked, this, [this] {
        m_pos = m_word.start + m_word.length;
        findNext();
    });
    // m_pos stays where it is, so getting past the word depends on the checker no longer reporting
    // it once accepted.
    connect(cmdIgnoreAll, &QPushButton::clicked, this, [this] {
        m_checker.accept(m_word.text);
        findNext();
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        if (!m_checker.addPersonalWord(m_word.text))
            prompts().message(QStringLiteral("The word could not be added to the personal word list."), MsgButtons::Ok,
                              MsgIcon::Exclamation, QStringLiteral("QEP"));
        findNext();
    });
    connect(cmdChange, &QPushButton::clicked, this, [this] {
        change(txtChangeTo->text());
        findNext();
    });
    connect(cmdChangeAll, &QPushButton::clicked, this, [this] {
        // The key is the exact spelling, so an entry for "teh" does not serve "Teh". findNext
        // applies the entry to the occurrences it meets from here on.
        m_changeAll.insert(m_word.text, txtChangeTo->text());
        change(txtChangeTo->text());
        findNext();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 320);
}

// Replaces the current word and shifts the limits to match. With a word of 3 characters at 10, a
// replacement of 5 and m_end at 40, m_end becomes 42 and m_pos 15.
void SpellCheckDialog::change(const QString& to) {
    // Edits made by the check reach the text whether the box is locked or not.
    QTextCursor c(m_box->document());
    c.setPosition(m_word.start);
    c.setPosition(m_word.start + m_word.length, QTextCursor::KeepAnchor);
    c.insertText(to);
    m_end += int(to.size()) - m_word.length;
    // The search resumes behind the replacement, which is not checked itself; otherwise a Change
    // All whose replacement is also unknown could repeat without end.
    m_pos = m_word.start + int(to.size());
}

bool SpellCheckDialog::findNext() {
    for (;;) {
        // The text is read afresh on each pass because change() edits it. Cutting it at m_end
        // hides later words while offsets still count from the start of the box.
        const QString text = m_box->document()->toPlainText().left(m_end);
        m_word = m_checker.nextMisspelling(text, m_pos);
        // A word of length zero means that nothing unknown is left.
        if (m_word.length == 0) {
            accept();
            return false;
        }
        const auto it = m_changeAll.constFind(m_word.text);
        if (it == m_changeAll.cend())
            break;
        change(*it);
    }
    showWord();
    return true;
}

void SpellCheckDialog::showWord() {
    lblWord->setText(m_word.text);
    const QTextBlock b = m_box->document()->findBlock(m_word.start);
    lblContext->setText(b.text().trimmed().left(80));
    lstSuggestions->clear();
    const QStringList s = m_checker.suggestions(m_word.text);
    lstSuggestions->addItems(s);
    // Set after the list is cleared, since clearing can send an empty text through the connection
    // to this field. Without suggestions the word itself is offered for editing.
    txtChangeTo->setText(s.isEmpty() ? m_word.text : s.first());
    if (!s.isEmpty())
        lstSuggestions->setCurrentRow(0);
    QTextCursor c(m_box->document());
    c.setPosition(m_word.start);
    c.setPosition(m_word.start + m_word.length, QTextCursor::KeepAnchor);
    m_box->setTextCursor(c);
    m_box->ensureCursorVisible();
}

// True means that a dictionary was there and the check ran, including when the user closed the
// dialog early.
bool runSpellCheck(QPlainTextEdit* box, int from, int length, QWidget* parent) {
    SpellChecker checker;
    if (!checker.isLoaded()) {
        prompts().message(QStringLiteral("The spelling dictionary is not installed, so the text could not be checked."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return false;
    }
    checker.usePersonalWords(personalWordListPath());
    SpellCheckDialog dlg(checker, box, from, length, parent);
    // The first search runs before the dialog opens, so a text without unknown words shows no
    // dialog.
    if (dlg.findNext())
        dlg.exec();
    QTextCursor c = box->textCursor();
    c.clearSelection();
    box->setTextCursor(c);
    return true;
}

// For "  ab c " the stretch starts at 2 and has length 4. In a box of blanks alone both ends meet
// at the text's size and the length is 0.
void spellCheckWholeBox(QPlainTextEdit* box, QWidget* parent) {
    const QString all = box->toPlainText();
    qsizetype from = 0;
    while (from < all.size() && all[from].isSpace())
        ++from;
    qsizetype to = all.size();
    while (to > from && all[to - 1].isSpace())
        --to;
    if (runSpellCheck(box, int(from), int(to - from), parent))
        prompts().message(QStringLiteral("Spell Check Completed"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
}

} // namespace qm
