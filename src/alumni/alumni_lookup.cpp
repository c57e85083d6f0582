// The editor's lookup frame: a reference number, or a name found in the alpha list or in the
// whole alumni file.
#include "alumni/alumni_editor.h"
#include "base/encoding.h"
#include "alumni/data/name_search.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qm {

// Gets a reference number from the user and hands it to ShowRecord. A typed number, a match chosen
// in Cmbs and a hit in the whole-file search each put the number in lblstn before ShowRecord is
// called. Find tries the alpha list first and offers the whole-file search only when that gives no
// match; FullNameSearch goes to the whole file at once. lookupEvent adds the keyboard and
// double-click ways to the same methods, and clears the number when focus moves to the match list.
void FRMALEA::buildLookup() {
    frminpst = new QGroupBox(this);
    frminpst->setObjectName(QStringLiteral("frminpst"));
    auto* g = new QGridLayout(frminpst);
    txtstnu = new QLineEdit(frminpst);
    txtstnu->setObjectName(QStringLiteral("txtstnu"));
    txtstnu->setMaxLength(6);
    txtstnu->setMaximumWidth(70);
    txbalum = new QLineEdit(frminpst);
    txbalum->setObjectName(QStringLiteral("txbalum"));
    txbalum->setMinimumWidth(180);
    Cmbs = new QComboBox(frminpst);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Alumni"));
    Cmbs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Cmbs->setMinimumContentsLength(30);
    sscfind = namedButton(frminpst, QStringLiteral("sscfind"), QStringLiteral("&Find"));
    SSCFNS = namedButton(frminpst, QStringLiteral("SSCFNS"), QStringLiteral("full name &Search"));
    SSCsn = namedButton(frminpst, QStringLiteral("SSCsn"), QStringLiteral("&Edit"));
    sscnn = namedButton(frminpst, QStringLiteral("sscnn"), QStringLiteral("&Add new alumnus"));
    SSCExit = namedButton(frminpst, QStringLiteral("SSCExit"), QStringLiteral("&Quit"));
    lblmax = namedLabel(frminpst, QString(), QStringLiteral("lblmax"));
    g->addWidget(namedLabel(frminpst, QStringLiteral("Ref. #   Last name first no comma")), 0, 0, 1, 3);
    g->addWidget(txtstnu, 1, 0);
    g->addWidget(txbalum, 1, 1, 1, 2);
    g->addWidget(sscfind, 1, 3);
    g->addWidget(SSCFNS, 1, 4);
    g->addWidget(Cmbs, 2, 0, 1, 3);
    g->addWidget(lblmax, 2, 3);
    g->addWidget(SSCsn, 3, 0);
    g->addWidget(sscnn, 3, 1, 1, 2);
    g->addWidget(SSCExit, 3, 3);
    SSCsn->setEnabled(false);
    leaveUnchecked(SSCExit);

    txtstnu->installEventFilter(this);
    txbalum->installEventFilter(this);
    Cmbs->installEventFilter(this);
    // Clicks in the open list reach the view's viewport, not the combo box, so the double-click
    // needs this separate filter.
    Cmbs->view()->viewport()->installEventFilter(this);
    // textEdited fires for typing only. The setText in chooseMatch and the clear in lookupEvent do
    // not come through here, so both set lblstn and SSCsn themselves.
    connect(txtstnu, &QLineEdit::textEdited, this, [this](const QString& t) {
        lblstn->setText(t);
        SSCsn->setEnabled(numericValue(t) > 0);
    });
    connect(txbalum, &QLineEdit::textChanged, this, [this](const QString& t) { sscfind->setEnabled(findOffered(t, m_count)); });
    // activated fires only on a user's choice, so the clear and setCurrentIndex(-1) in Find do not
    // pick an alumnus.
    connect(Cmbs, qOverload<int>(&QComboBox::activated), this, &FRMALEA::chooseMatch);
    connect(SSCsn, &QPushButton::clicked, this, &FRMALEA::ShowRecord);
    connect(sscnn, &QPushButton::clicked, this, &FRMALEA::AddNewAlumnus);
    connect(SSCExit, &QPushButton::clicked, this, &FRMALEA::exitScreen);
    connect(sscfind, &QPushButton::clicked, this, &FRMALEA::Find);
    connect(SSCFNS, &QPushButton::clicked, this, &FRMALEA::FullNameSearch);
}

// Returning true keeps the event from the widget; false lets the widget handle it as usual, which
// the overtyping below depends on.
bool FRMALEA::lookupEvent(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (watched == txtstnu) {
        if (t == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                ShowRecord();
                return true;
            }
            if (ke->key() == Qt::Key_Insert) {
                InsertMode::instance().toggle();
                return true;
            }
            // Typing overwrites the character after the caret unless Insert is on.
            const int code = keyPressCode(ke);
            // Selecting one character lets the box's own key handling replace it: with 1234 and
            // the caret after the 1, typing 9 gives 1934. An existing selection is left alone
            // because typing replaces it anyway, and at the end of the text there is nothing to
            // overwrite.
            if (code >= 32 && !InsertMode::instance().isOn() && !txtstnu->hasSelectedText()
                && txtstnu->cursorPosition() < txtstnu->text().size())
                txtstnu->setSelection(txtstnu->cursorPosition(), 1);
        } else if (t == QEvent::MouseButtonDblClick) {
            ShowRecord();
            return true;
        }
        return false;
    }
    if (watched == txbalum) {
        if (t == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Find();
                return true;
            }
        } else if (t == QEvent::MouseButtonDblClick) {
            Find();
            return true;
        }
        return false;
    }
    // A number left from before must not stay open to editing while a match is being chosen, so
    // the number goes and Edit turns grey until chooseMatch sets both again.
    if (watched == Cmbs && t == QEvent::FocusIn) {
        txtstnu->clear();
        lblstn->clear();
        SSCsn->setEnabled(false);
        return false;
    }
    if (watched == Cmbs->view()->viewport() && t == QEvent::MouseButtonDblClick) {
        // The position is relative to the viewport, which is what indexAt expects. A double-click
        // below the last row gives an invalid index and is passed on.
        const QModelIndex i = Cmbs->view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (i.isValid()) {
            // Closed before the choice: should closing give the box focus and clear the number,
            // chooseMatch still writes it afterwards.
            Cmbs->hidePopup();
            chooseMatch(i.row());
            ShowRecord();
            return true;
        }
    }
    return false;
}

QString FRMALEA::foundCaption(int matches) {
    if (matches == 0)
        return QStringLiteral("No alumnus found");
    return matches == 1 ? QStringLiteral("1 alumnus found: choose it here") : QStringLiteral("%1 alumni found: choose one here").arg(matches);
}

// The record number travels as item data, put there by Find. An index without data reads as 0 and
// changes nothing.
void FRMALEA::chooseMatch(int index) {
    const int n = Cmbs->itemData(index).toInt();
    if (n < 1)
        return;
    lblstn->setText(numberText(n));
    txtbk[AlumnusRecord::Name]->setText(Cmbs->itemText(index));
    SSCsn->setEnabled(true);
    txtstnu->setText(QString::number(n));
}

// Returns false and leaves f unopened when the year has no alpha list, so the caller can tell a
// missing list from an opened one.
bool FRMALEA::alphaFile(RecordFile& f) {
    const QString path = resolveFileName(AlphaList::fileName(qep().AlumniPath, m_year));
    if (!QFileInfo::exists(path))
        return false;
    f.open(path, AlphaEntry::kLength, RecordFile::Mode::ReadOnly);
    return true;
}

// Works in three stages: scan, fill the list, then ask. The box is cleared first, so a failed scan
// leaves it empty rather than showing the matches of an earlier search.
void FRMALEA::Find() {
    Cmbs->clear();
    const QString text = findText(txbalum->text());
    AlphaFind found;
    bool stale = false;
    qep().CurrentFileName = QStringLiteral("ALPHA.L") + m_year;
    const bool ran = guardedStep(1, [&] {
        RecordFile list;
        const bool hasList = alphaFile(list);
        // A missing list is passed as null. The callback only notes a stale entry, so the message
        // and WritePledgeTotals wait until the scan is over and the local list file is gone.
        found = findInAlphaList(hasList ? &list : nullptr, m_files.alumni(), text, m_gate, StaleEntries::EndScan,
                                [&](int) { stale = true; });
    });
    if (!ran)
        return;
    for (const AlumnusMatch& m : found.matches)
        Cmbs->addItem(m.name, m.number);
    // No entry is current, so the closed box shows the caption set below, and even a single match
    // has to be chosen.
    Cmbs->setCurrentIndex(-1);
    FitComboDropWidth(this, Cmbs);
    if (stale) {
        prompts().message(name_search::kStaleList, MsgButtons::Ok, MsgIcon::Critical);
        WritePledgeTotals();
    }
    // The list says what it holds, so a Find is never silent.
    Cmbs->setPlaceholderText(foundCaption(Cmbs->count()));
    // Moving focus here triggers the FocusIn branch of lookupEvent, which drops the earlier
    // reference number.
    if (Cmbs->count() > 0) {
        Cmbs->setEnabled(true);
        Cmbs->setFocus();
        return;
    }
    if (prompts().message(name_search::kTotalSearchQuestion, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP")) != MsgYes)
        return;
    runWholeFileSearch(wholeFileSearchText(text));
}

void FRMALEA::FullNameSearch() {
    const QString typed = prompts().input(name_search::kAskPart, QStringLiteral("QEP"));
    runWholeFileSearch(wholeFileSearchText(storedCapitals(typed)));
}

// The search asks about hits through the callback while the guarded step is still running. Any
// answer other than Yes or No, such as closing the box, counts as Cancel.
void FRMALEA::runWholeFileSearch(const QString& text) {
    WholeFileSearch s;
    qep().CurrentFileName = QStringLiteral("ALUMNI.L") + m_year;
    const bool ran = guardedStep(2, [&] {
        s = searchWholeFile(m_files.alumni(), text, [](const QString& question, int) {
            switch (prompts().message(question, MsgButtons::YesNoCancel, MsgIcon::Question)) {
            case MsgYes: return HitAnswer::Yes;
            case MsgNo: return HitAnswer::No;
            default: return HitAnswer::Cancel;
            }
        });
    });
    if (!ran)
        return;
    // A chosen hit opens at once without passing through Cmbs. When nothing was chosen and
    // noMatch() is false, the search ends without a message.
    if (s.chosen > 0) {
        lblstn->setText(numberText(s.chosen));
        ShowRecord();
    } else if (s.noMatch()) {
        prompts().message(name_search::kNoMatch, MsgButtons::Ok, MsgIcon::None);
    }
}

} // namespace qm
