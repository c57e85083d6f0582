#pragma once
// The two paged editors of billing's text files, configurations of the code-list screen:
// FRMBLEC, the billing codes (ten entries of code, amount and description a page), and
// FRMBLEM, the bill message of one billing cycle (ten lines a page).
#include "codelists/code_list_editor.h"

namespace qm {

class FRMBLEC : public CodeListScreen {
    Q_OBJECT
public:
    explicit FRMBLEC(QWidget* parent = nullptr);
protected:
    CodeListConfig configForLoad() const override;
};

class FRMBLEM : public CodeListScreen {
    Q_OBJECT
public:
    explicit FRMBLEM(QWidget* parent = nullptr);
    // The cycle chosen at the prompt ('\0' before).
    QChar cycle() const { return m_cycle; }
protected:
    void load() override;
    CodeListConfig configForLoad() const override;
private:
    QString m_answer;
    QChar m_cycle;
};

} // namespace qm
