// The payment and pledge modes: the log chosen when the screen opens, one amount per alumnus
// shown, the running counters and the pledge totals kept from one visit to the next.
#include "alumni/alumni_editor.h"
#include "alumni/data/gift_logs.h"
#include "base/runtime_numbers.h"
#include "base/file_names.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/tool_tips.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// A payment or pledge as typed: an amount of up to six characters' worth; a pledge may also be
// undisclosed or refused. A negative amount backs out an earlier one.
EntryCheck giftCheck(bool pledge) {
    // The two limits differ because the minus sign takes one of the six characters: -99999 and
    // 999999 both fill the field exactly.
    EntryCheck c = EntryCheck::money(-99999, 999999, QStringLiteral("Amount"));
    if (pledge)
        c.orCodes({QStringLiteral("?"), QStringLiteral("U"), QStringLiteral("R")}, QStringLiteral("? or U (undisclosed), R (refused)"));
    // The same rule is attached to the boxes in buildGiftFrames and applied again when an entry is
    // made, so both places must keep using this function.
    return c;
}

// An amount held for the retry of its save is not typed over, and its box does not look as if
// it could be: white is where the keys go.
void setAmountEditable(QLineEdit* box, bool on) {
    box->setReadOnly(!on);
    QPalette p = box->palette();
    // The colour comes from the application's palette, not from the box's own, because an earlier
    // call may have put the Window colour into the box's Base. Reading it back from there would
    // leave the box grey after it is editable again.
    p.setColor(QPalette::Base, QApplication::palette(box).color(on ? QPalette::Base : QPalette::Window));
    box->setPalette(p);
}

// The text of such a label is the counter itself, not a copy of one: the entry methods read it,
// add to it and write it back, and shownTotals collects the pledge labels for the file. A change
// of text format here therefore changes the data.
QLabel* counter(QWidget* parent, const QString& name, const QString& text) {
    auto* l = namedLabel(parent, text, name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(70);
    return l;
}
} // namespace

// Builds the log, payment and pledge frames whatever the mode, and leaves them hidden with the
// entry controls off. Methods for one mode can therefore touch the other mode's widgets without
// testing for null; showGiftControls later picks the frame to show.
void FRMALEA::buildGiftFrames() {
    FRMLOG = new QGroupBox(this);
    FRMLOG->setObjectName(QStringLiteral("FRMLOG"));
    auto* lg = new QVBoxLayout(FRMLOG);
    LBLTYPE = namedLabel(FRMLOG, QString(), QStringLiteral("LBLTYPE"));
    LBLTYPE->setStyleSheet(QStringLiteral("font-weight: bold;"));
    OPTNEW = new QRadioButton(QStringLiteral("Create New Log"), FRMLOG);
    OPTNEW->setObjectName(QStringLiteral("OPTNEW"));
    OPTOLD = new QRadioButton(QStringLiteral("Use Current Log"), FRMLOG);
    OPTOLD->setObjectName(QStringLiteral("OPTOLD"));
    OPTOLD->setChecked(true);
    SSCCONT = namedButton(FRMLOG, QStringLiteral("SSCCONT"), QStringLiteral("&Continue"));
    SSCNO = namedButton(FRMLOG, QStringLiteral("SSCNO"), QStringLiteral("&Quit"));
    lg->addWidget(LBLTYPE);
    lg->addWidget(OPTNEW);
    lg->addWidget(OPTOLD);
    auto* lb = new QHBoxLayout;
    lb->addWidget(SSCCONT);
    lb->addWidget(SSCNO);
    lg->addLayout(lb);
    SSCCONT->setAutoDefault(true);
    leaveUnchecked(SSCNO);
    connect(SSCCONT, &QPushButton::clicked, this, &FRMALEA::ContinueLog);
    connect(SSCNO, &QPushButton::clicked, this, &FRMALEA::exitScreen);
    connect(OPTNEW, &QRadioButton::clicked, this, [this] { setToolTipLabel(OPTNEW->toolTip()); });
    // With a new log chosen, Enter must not press Continue: the wipe is started only by hand.
    connect(OPTNEW, &QRadioButton::toggled, this, [this](bool fresh) {
        // This hangs on toggled, not clicked, so that it also runs when sureToStartNewLog puts the
        // choice back to the current log by code. Continue then gets its Enter key back.
        SSCCONT->setAutoDefault(!fresh);
        // Taking autoDefault away does not move the focus, and a focused button can still be
        // pressed from the keyboard with Space. The focus is therefore moved off Continue as well.
        if (fresh && SSCCONT->hasFocus())
            OPTNEW->setFocus();
    });

    FRMPAY = new QGroupBox(QStringLiteral("Payments"), this);
    FRMPAY->setObjectName(QStringLiteral("FRMPAY"));
    auto* pg = new QGridLayout(FRMPAY);
    txbpayam = new QLineEdit(FRMPAY);
    txbpayam->setObjectName(QStringLiteral("txbpayam"));
    // Ten characters is only what the box lets in. The range in giftCheck is what limits the
    // amount, so lengthening the box does not allow larger gifts.
    txbpayam->setMaxLength(10);
    cmbpayen = namedButton(FRMPAY, QStringLiteral("cmbpayen"), QStringLiteral("&Enter"));
    cmbpayfu = namedButton(FRMPAY, QStringLiteral("cmbpayfu"), QStringLiteral("&Full Edit"));
    cmbpaycr = namedButton(FRMPAY, QStringLiteral("cmbpaycr"), QStringLiteral("&Crossref."));
    cmbqpay = namedButton(FRMPAY, QStringLiteral("cmbqpay"), QStringLiteral("&Quit"));
    lblpayen = counter(FRMPAY, QStringLiteral("lblpayen"), QString());
    lblpayto = counter(FRMPAY, QStringLiteral("lblpayto"), QString());
    pg->addWidget(namedLabel(FRMPAY, QStringLiteral("Amount")), 0, 0);
    pg->addWidget(txbpayam, 1, 0);
    pg->addWidget(cmbpayen, 1, 1);
    pg->addWidget(cmbpayfu, 1, 2);
    pg->addWidget(cmbpaycr, 1, 3);
    pg->addWidget(cmbqpay, 1, 4);
    pg->addWidget(namedLabel(FRMPAY, QStringLiteral("Entries")), 2, 0);
    pg->addWidget(lblpayen, 2, 1);
    pg->addWidget(namedLabel(FRMPAY, QStringLiteral("Total")), 2, 2);
    pg->addWidget(lblpayto, 2, 3);

    frmpledge = new QGroupBox(QStringLiteral("Pledges"), this);
    frmpledge->setObjectName(QStringLiteral("frmpledge"));
    auto* lgp = new QGridLayout(frmpledge);
    txbplam = new QLineEdit(frmpledge);
    txbplam->setObjectName(QStringLiteral("txbplam"));
    txbplam->setMaxLength(10);
    cmbplen = namedButton(frmpledge, QStringLiteral("cmbplen"), QStringLiteral("&Enter"));
    cmbplful = namedButton(frmpledge, QStringLiteral("cmbplful"), QStringLiteral("&Full Edit"));
    cmbplcro = namedButton(frmpledge, QStringLiteral("cmbplcro"), QStringLiteral("&Crossref."));
    cmbqpl = namedButton(frmpledge, QStringLiteral("cmbqpl"), QStringLiteral("&Quit"));
    cmdreset = namedButton(frmpledge, QStringLiteral("cmdreset"), QStringLiteral("&reset"));
    lblplent = counter(frmpledge, QStringLiteral("lblplent"), QStringLiteral(" "));
    lblpltot = counter(frmpledge, QStringLiteral("lblpltot"), QStringLiteral(" "));
    lblplque = counter(frmpledge, QStringLiteral("lblplque"), QString());
    lblplref = counter(frmpledge, QStringLiteral("lblplref"), QString());
    lgp->addWidget(namedLabel(frmpledge, QStringLiteral("Amount")), 0, 0);
    lgp->addWidget(namedLabel(frmpledge, QStringLiteral("?  U=Undisclosed ")), 0, 1);
    lgp->addWidget(namedLabel(frmpledge, QStringLiteral(" R = Refusal")), 0, 2);
    lgp->addWidget(txbplam, 1, 0);
    lgp->addWidget(cmbplen, 1, 1);
    lgp->addWidget(cmbplful, 1, 2);
    lgp->addWidget(cmbplcro, 1, 3);
    lgp->addWidget(cmbqpl, 1, 4);
    lgp->addWidget(namedLabel(frmpledge, QStringLiteral("Entries")), 2, 0);
    lgp->addWidget(lblplent, 2, 1);
    lgp->addWidget(namedLabel(frmpledge, QStringLiteral("Total $'s")), 2, 2);
    lgp->addWidget(lblpltot, 2, 3);
    lgp->addWidget(namedLabel(frmpledge, QStringLiteral("# of ?'s")), 3, 0);
    lgp->addWidget(lblplque, 3, 1);
    lgp->addWidget(namedLabel(frmpledge, QStringLiteral("# Ref's")), 3, 2);
    lgp->addWidget(lblplref, 3, 3);
    lgp->addWidget(cmdreset, 3, 4);

    checkEntryOn(txbpayam, giftCheck(false));
    checkEntryOn(txbplam, giftCheck(true));
    for (QLineEdit* box : {txbpayam, txbplam})
        box->installEventFilter(this);
    // GiftQuit and ResetCounters do not use the amount in the box, so these three are kept apart
    // from the entry buttons below.
    for (QPushButton* b : {cmbqpay, cmbqpl, cmdreset})
        leaveUnchecked(b);
    // Each entry button writes the amount being typed: it is left and checked first, as Save's.
    for (QPushButton* b : {cmbpayen, cmbpayfu, cmbpaycr, cmbplen, cmbplful, cmbplcro})
        checkEntriesOnPress(b);
    for (QPushButton* b : {cmbpayen, cmbpayfu, cmbpaycr})
        connect(b, &QPushButton::clicked, this, [this, b] { PaymentEntry(b); });
    for (QPushButton* b : {cmbplen, cmbplful, cmbplcro})
        connect(b, &QPushButton::clicked, this, [this, b] { PledgeEntry(b); });
    connect(cmbqpay, &QPushButton::clicked, this, &FRMALEA::GiftQuit);
    connect(cmbqpl, &QPushButton::clicked, this, &FRMALEA::GiftQuit);
    connect(cmdreset, &QPushButton::clicked, this, &FRMALEA::ResetCounters);
    // The entry methods return at once while their amount box is disabled, so no entry can be made
    // until showGiftControls has enabled it for a record on view.
    enableGiftControls(false);
    FRMLOG->hide();
    FRMPAY->hide();
    frmpledge->hide();
}

// Returns true to swallow a key and false to let it reach the box. Only key presses in the two
// amount boxes are looked at; everything else passes through.
bool FRMALEA::giftEvent(QObject* watched, QEvent* event) {
    if ((watched != txbpayam && watched != txbplam) || event->type() != QEvent::KeyPress)
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        // Enter goes through the button's click, so it takes the same path as the mouse:
        // PaymentEntry or PledgeEntry with the Enter button as argument, which decides what
        // follows the save.
        QPushButton* enter = watched == txbpayam ? cmbpayen : cmbplen;
        if (enter->isEnabled())
            enter->click();
        // The key is swallowed even when the button is disabled, so Enter typed during a save
        // cannot go on to press some other button.
        return true;
    }
    return ke->text() == u","; // amounts are written without commas
}

// ---- The log ----------------------------------------------------------------------------

void FRMALEA::ContinueLog() {
    // Opens the chosen log and moves on from the log frame to the lookup. Nothing of the screen
    // changes until the log step has succeeded, so after a refusal or a failure the frame is still
    // up and the choice can be made again.
    ProgramState& s = qep();
    const bool payments = m_mode == u"ALEP";
    const QString path = GiftLog::fileName(payments ? GiftLog::Payments : GiftLog::Pledges, s.AlumniPath, m_year);
    const bool fresh = OPTNEW->isChecked();
    if (fresh && !sureToStartNewLog(path, payments))
        return;
    // Earlier totals are read only for pledges carried on in the current log. Payments keep no
    // totals file, and a new pledge log must not start from old counts; in both cases totalsRead
    // stays false.
    PledgeTotals totals;
    bool totalsRead = false;
    const bool opened = guardedStep(1, [&] {
        if (fresh)
            GiftLog::startNew(path);
        else
            GiftLog::append(path, {}); // a missing log is made
        if (!payments && !fresh)
            totalsRead = PledgeTotals::read(PledgeTotals::fileName(s.AlumniPath, m_year), totals);
    });
    if (!opened)
        return;
    // From here on WritePledgeTotals may write in pledge mode. While the path is empty it leaves
    // the totals file alone, so quitting without a log cannot overwrite it.
    m_logPath = path;
    FRMLOG->hide();
    sscnn->setEnabled(false);
    frminpst->setEnabled(true);
    if (payments) {
        lblpayen->clear();
        lblpayto->clear();
    } else if (totalsRead) {
        lblplent->setText(totals.entries);
        lblplque->setText(totals.undisclosed);
        lblplref->setText(totals.refusals);
        lblpltot->setText(totals.total);
    }
    // The baseline is taken from the labels after they are filled, because later writes compare
    // the labels with it. Taken before, the counts just read from the file would look like new
    // ones and be added twice.
    m_totalsSince = shownTotals();
    m_totalsReplace = fresh;
    txtstnu->setFocus();
    txtstnu->setSelection(0, 3);
}

// Emptying a log that holds entries is asked a second time, No the default.
bool FRMALEA::sureToStartNewLog(const QString& path, bool payments) {
    // A log that does not exist keeps the count at 0 and is started without a question. If the log
    // cannot be read the answer is false, so a log whose entries could not be counted is never
    // emptied.
    int entries = 0;
    if (!guardedStep(1, [&] {
            if (fileExists(path))
                entries = int(GiftLog::read(path).size());
        }))
        return false;
    if (entries == 0)
        return true;
    const QString text = QStringLiteral("The %1 log holds %2 %3.  Start an empty log?  Print it first with PD.")
                             .arg(payments ? QStringLiteral("payments") : QStringLiteral("pledges"), QString::number(entries),
                                  entries == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
    if (prompts().message(text, MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("QEP"), 1) == MsgYes)
        return true;
    // Checking this button unchecks OPTNEW, whose toggled handler makes Continue answer Enter
    // again. With the focus on Continue, a further Enter goes on with the existing log and not
    // with the wipe.
    OPTOLD->setChecked(true);
    SSCCONT->setFocus();
    return false;
}

// ---- Entries ----------------------------------------------------------------------------

void FRMALEA::enableGiftControls(bool on) {
    // Switches the controls of both frames together, whichever is visible. The reset button is not
    // in the list and keeps its state.
    for (QWidget* w : {static_cast<QWidget*>(txbpayam), static_cast<QWidget*>(cmbpayen), static_cast<QWidget*>(cmbpayfu),
                       static_cast<QWidget*>(cmbpaycr), static_cast<QWidget*>(cmbqpay), static_cast<QWidget*>(txbplam),
                       static_cast<QWidget*>(cmbplen), static_cast<QWidget*>(cmbplful), static_cast<QWidget*>(cmbplcro),
                       static_cast<QWidget*>(cmbqpl)})
        w->setEnabled(on);
    // The loop has just enabled the two cross-reference buttons too, so they are corrected
    // afterwards: a link number of 0 means there is no linked alumnus to go on to.
    if (on) {
        const bool linked = toInt32(numericValue(txtbk[AlumnusRecord::CrossRefNo]->text())) != 0;
        cmbpaycr->setEnabled(linked);
        cmbplcro->setEnabled(linked);
    }
}

void FRMALEA::showGiftControls() {
    const bool payments = m_mode == u"ALEP";
    FRMPAY->setVisible(payments);
    frmpledge->setVisible(!payments);
    // Enabling comes before setFocus, since a disabled box does not accept the focus.
    enableGiftControls(true);
    QLineEdit* box = payments ? txbpayam : txbplam;
    // The box may still be read-only and grey from an entry whose save was left unfinished, so it
    // is made editable for each record shown.
    setAmountEditable(box, true);
    box->clear();
    box->setFocus();
    box->setCursorPosition(0);
}

// The record's part of an entry: the gift and its log line under the record's lock, with the
// error screen's retry; a refusal or a failure says what stands.
bool FRMALEA::runGift(bool payment, const GiftEntry& entry, AlumnusRecord& written) {
    GiftOutcome outcome = GiftOutcome::Done;
    // Kept from before the step because the step itself can set the flag. The messages below need
    // both values to tell an entry that never reached the log from one logged on an earlier try.
    const bool wasLogged = m_progress.logged;
    const bool ran = guardedStep(payment ? 8 : 9, [&] {
        outcome = payment ? enterPayment(m_files, entry, m_progress, &written) : enterPledge(m_files, entry, m_progress, &written);
    });
    // An amount that does not fit is an ordinary result and not an error, so the step counts as
    // run and the outcome has to be looked at separately. For example, a payment of 1000 on top of
    // 999500 would make 1000500, seven characters. A pledge is judged by its own length alone.
    if (ran && outcome == GiftOutcome::DoesNotFit) {
        prompts().message(payment ? QStringLiteral("A payment of %1 would bring this year's payment of alumnus %2 past the six "
                                                   "characters it is kept in.\nNothing was logged or saved.")
                                        .arg(entry.amount.trimmed())
                                        .arg(entry.number)
                                  : QStringLiteral("A pledge of %1 is longer than the six characters it is kept in.\n"
                                                   "Nothing was logged or saved.")
                                        .arg(entry.amount),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return false;
    }
    if (ran)
        return true;
    // m_progress survives the failure, and that makes a second Enter safe to offer: the next run
    // gets the same progress and finishes the entry. Nothing may clear it between the two tries
    // except leaving the entry.
    if (m_progress.logged)
        prompts().message(QStringLiteral("The entry of %1 for alumnus %2 is saved but not yet finished on the disk.\n"
                                         "Press Enter again to finish it; it will not be entered twice.")
                              .arg(entry.amount.trimmed())
                              .arg(entry.number),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    else if (!wasLogged)
        prompts().message(QStringLiteral("Nothing was logged or saved for alumnus %1.").arg(entry.number), MsgButtons::Ok,
                          MsgIcon::Exclamation, QStringLiteral("QEP"));
    return false;
}

// Makes one payment: takes the amount, locks the controls, saves the record with runGift as its
// writer, updates the counters, and then either offers a retry or hands over to giftFollowUp.
// PledgeEntry follows the same course.
void FRMALEA::PaymentEntry(QPushButton* button) {
    if (!txbpayam->isEnabled())
        return;
    // Once an entry is logged, a retry has to use the amount that was logged, whatever the box
    // holds. It passed the check the first time and is not checked again.
    const QString amount = m_progress.logged ? m_pendingAmount : txbpayam->text();
    if (!m_progress.logged && !acceptEntry(amount, giftCheck(false)))
        return;
    // Messages shown during the save let events through, so the controls are off for its whole
    // length; a second click then ends at the test above.
    enableGiftControls(false);
    const GiftEntry entry{shownNumber(), amount, txtbk[AlumnusRecord::Code]->text(), txtbk[AlumnusRecord::Name]->text(),
                          m_logPath, GiftLog::dateText(QDate::currentDate())};
    // An entry is counted in the run that logs it, even when the rest of that save fails. If 50 is
    // logged and the disk then fails, the total rises by 50 now; on the retry this flag is already
    // true and nothing is added again.
    const bool counted = m_progress.logged;
    const bool saved = SaveAlumnusRecord([&](const AlumnusRecord&, AlumnusRecord& w) { return runGift(true, entry, w); });
    if (m_progress.logged && !counted) {
        lblpayto->setText(gift_counters::sumOn(lblpayto->text(), amount));
        // The entry count moves by the sign of the amount, so a negative payment that backs out an
        // earlier one lowers the count along with the total.
        lblpayen->setText(gift_counters::countOn(lblpayen->text(), gift_counters::signOf(amount)));
    }
    if (!saved) {
        m_pendingAmount = amount;
        enableGiftControls(true);
        // Before logging, the amount may still be corrected and is open for typing. After logging
        // it is fixed, and the box only shows what the next Enter will finish.
        setAmountEditable(txbpayam, !m_progress.logged);
        txbpayam->setFocus();
        txbpayam->selectAll();
        return;
    }
    giftFollowUp(button);
}

void FRMALEA::PledgeEntry(QPushButton* button) {
    if (!txbplam->isEnabled())
        return;
    const QString typed = m_progress.logged ? m_pendingAmount : txbplam->text();
    if (!m_progress.logged && !acceptEntry(typed, giftCheck(true)))
        return;
    enableGiftControls(false);
    const PledgeKind kind = pledgeKindOf(typed);
    // The question is left out on a retry, whose pledge is already logged, and for Full Edit.
    if (!m_progress.logged && kind == PledgeKind::Amount && button != cmbplful && isLargePledge(typed)) {
        // No is the default: an Enter meant for another box never records a large pledge.
        if (prompts().message(QStringLiteral("Are you sure you wanted to enter ") + typed, MsgButtons::YesNo, MsgIcon::Question,
                              QStringLiteral("QEP"), 1)
            != MsgYes) {
            // Nothing has been logged or saved at this point, so emptying the box drops the pledge
            // completely. The controls were switched off above and must be on again before the box
            // can take the focus.
            txbplam->clear();
            enableGiftControls(true);
            txbplam->setFocus();
            return;
        }
    }
    // The log never holds an empty code, name or pledge.
    for (QLineEdit* c : {txtbk[AlumnusRecord::Code], txtbk[AlumnusRecord::Name]})
        if (c->text().isEmpty())
            c->setText(QStringLiteral(" "));
    QString pledge = pledgeTextOf(typed);
    if (pledge.isEmpty())
        pledge = QStringLiteral(" ");
    // The log gets the text from pledgeTextOf, while m_pendingAmount keeps what was typed. A retry
    // therefore works out the same kind and the same text again.
    const GiftEntry entry{shownNumber(), pledge, txtbk[AlumnusRecord::Code]->text(), txtbk[AlumnusRecord::Name]->text(),
                          m_logPath, GiftLog::dateText(QDate::currentDate())};
    const bool counted = m_progress.logged;
    const bool saved = SaveAlumnusRecord([&](const AlumnusRecord&, AlumnusRecord& w) { return runGift(false, entry, w); });
    if (m_progress.logged && !counted) {
        // Undisclosed and refused pledges have counters of their own and change neither the
        // entries nor the total; only an amount moves those two.
        switch (kind) {
        case PledgeKind::Undisclosed: lblplque->setText(gift_counters::countOn(lblplque->text(), 1)); break;
        case PledgeKind::Refused: lblplref->setText(gift_counters::countOn(lblplref->text(), 1)); break;
        case PledgeKind::Amount:
            lblpltot->setText(gift_counters::sumOn(lblpltot->text(), typed));
            lblplent->setText(gift_counters::countOn(lblplent->text(), gift_counters::signOf(typed)));
            break;
        }
    }
    if (!saved) {
        m_pendingAmount = typed;
        enableGiftControls(true);
        setAmountEditable(txbplam, !m_progress.logged);
        txbplam->setFocus();
        txbplam->selectAll();
        return;
    }
    giftFollowUp(button);
}

QAbstractButton* FRMALEA::unsavedWorkButton() const {
    const bool payments = m_mode == u"ALEP";
    if (payments || m_mode == u"ALEL") {
        const QLineEdit* box = payments ? txbpayam : txbplam;
        // isVisibleTo asks whether the box would show if the screen did, so a typed amount is
        // still found while the screen itself is hidden. A logged entry waiting for its retry
        // counts as unsaved whatever the box holds; blanks alone do not.
        if (box->isVisibleTo(this) && box->isEnabled() && (m_progress.logged || !box->text().trimmed().isEmpty()))
            return payments ? cmbpayen : cmbplen;
    }
    return QepScreen::unsavedWorkButton();
}

void FRMALEA::giftFollowUp(QPushButton* button) {
    // The entry is finished. Progress left standing here would make the next alumnus's gift look
    // like a retry of this one, with the old amount.
    m_progress = {};
    m_pendingAmount.clear();
    // The cells show the record as it now stands (the save left it in m_shown), for Full Edit
    // to go on from.
    fillCells(m_shown);
    // Packed again from the cells, so that m_shown matches what is on view and only later edits
    // differ from it.
    m_shown.setFromCells(cellTexts());
    // Enter ends the visit and returns to the lookup, Full Edit stays on the record and loads its
    // note, and Crossref. goes to the linked alumnus. The last two do not write the pledge totals;
    // the counts stay in the labels and go out with the next WritePledgeTotals.
    if (button == cmbpayen || button == cmbplen) {
        WritePledgeTotals();
    } else if (button == cmbpayfu || button == cmbplful) {
        LoadAlumniNote();
    } else {
        ShowAlumnusByNumber();
    }
}

void FRMALEA::GiftQuit() {
    enableGiftControls(false);
    sscnn->setEnabled(false);
    m_progress = {};
    WritePledgeTotals();
}

// Only the labels and a flag change here; the file keeps its old totals until the next
// WritePledgeTotals.
void FRMALEA::ResetCounters() {
    for (QLabel* l : {lblplent, lblplque, lblplref, lblpltot})
        l->clear();
    // Without the flag, the emptied counters would be taken as a change since the last read and
    // worked into the file's totals instead of replacing them.
    m_totalsReplace = true;
}

// The values are matched by position: entries, undisclosed, refusals, total. The members of
// PledgeTotals must stay in this order.
PledgeTotals FRMALEA::shownTotals() const { return {lblplent->text(), lblplque->text(), lblplref->text(), lblpltot->text()}; }

void FRMALEA::WritePledgeTotals() {
    if (m_mode == u"ALEL" && !m_logPath.isEmpty()) {
        guardedStep(10, [&] {
            // What is added is the difference between the labels and the baseline. With 12 entries
            // at the last read and 15 shown now, 3 are added; if another machine has meanwhile
            // brought the file to 14, it ends at 17.
            const PledgeTotals written = PledgeTotals::writeAdding(PledgeTotals::fileName(qep().AlumniPath, m_year), m_totalsSince,
                                                                   shownTotals(), m_totalsReplace);
            // The baseline and the flag change only after the write has succeeded, because an
            // error leaves the step before this line. The same counts are then still due at the
            // next write, and none is added twice.
            m_totalsSince = written;
            m_totalsReplace = false;
            // The counters show what the office entered, other machines' entries included.
            lblplent->setText(written.entries);
            lblplque->setText(written.undisclosed);
            lblplref->setText(written.refusals);
            lblpltot->setText(written.total);
        });
    }
    // This runs in payment mode and after a failed write too, so it is the common way back to the
    // lookup for both desks.
    resetToLookup();
}

} // namespace qm
