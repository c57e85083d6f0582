/*
 * Two editors built on the shared code list screen, which differ from it in the configuration they
 * supply. The constructors pass a fixed starting configuration, and configForLoad builds the one
 * that fits the current option code. The bill message editor must also know a billing cycle, so
 * its load asks for one before the shared load runs.
 */
#include "billing/billing_editors.h"
#include "billing/data/billing_files.h"
#include "platform/prompts.h"
#include "shell/globals.h"
#include "shell/screen_services.h"

namespace qm {

FRMBLEC::FRMBLEC(QWidget* parent) : CodeListScreen(billingCodesConfig(QStringLiteral("BLEC")), parent) {}

CodeListConfig FRMBLEC::configForLoad() const { return billingCodesConfig(qep().OptionCode); }

FRMBLEM::FRMBLEM(QWidget* parent)
    : CodeListScreen(billMessageConfig(QStringLiteral("BLEM"), QStringLiteral("0"), u'0'), parent) {}

CodeListConfig FRMBLEM::configForLoad() const { return billMessageConfig(qep().OptionCode, m_answer, m_cycle); }

void FRMBLEM::load() {
    ProgramState& s = qep();
    for (;;) {
        const QString answer = prompts().input(QStringLiteral("Enter billing cycle number (0123456789ABCDEF)"), QStringLiteral("QEP"));
        if (answer.isEmpty()) {
            // No cycle: the editor does not stay; the panel or menu that opened it comes back.
            s.CurrentFileName.clear();
            CloseFormToMenu(this);
            return;
        }
        // The answer names the file: only the sixteen cycles are taken.
        if (const auto c = billingCycleOf(answer)) {
            // Both forms are kept because configForLoad passes on the text as typed and the cycle
            // character taken from it. They must be set before CodeListScreen::load.
            m_answer = answer;
            m_cycle = *c;
            break;
        }
        prompts().message(QStringLiteral("The billing cycle is one of 0123456789ABCDEF.\nPlease enter one of these."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP - Edit"));
    }
    CodeListScreen::load();
    s.CurrentFileName = billMessageBaseName(s.OptionCode.str() == u"ASEM", m_cycle) + s.CurrentYearCode.str();
}

} // namespace qm
