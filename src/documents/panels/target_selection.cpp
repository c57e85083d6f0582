/*
 * Builds and runs the controls for choosing a target: the type buttons, the panel for picking a
 * list or rule by name, and the grid of conditions. A screen derives from TargetSelection, calls
 * the build methods with its own parents and callbacks, and can then use showTargetType and
 * putConditions, which take it for granted that the controls exist. A change in a grid cell leads
 * to refreshGrid, which works out from the first row's text what is visible.
 */
#include "documents/panels/target_selection.h"
#include "base/encoding.h"
#include "documents/data/distribution_rule.h"
#include "shell/checked_entry.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace qm {

namespace {
QString targetText(const char* text) { return QCoreApplication::translate("TargetSelection", text); }

// Array members share one object name, so the index property is what tells them apart; with the
// default of -1 no property is set.
template <class W>
W* targetNamed(W* w, const char* name, int index = -1) {
    w->setObjectName(QString::fromLatin1(name));
    if (index >= 0)
        w->setProperty("index", index);
    return w;
}
} // namespace

// Deletes nothing itself: the controls are made with Qt parents, which own them.
TargetSelection::~TargetSelection() = default;

// The buttons share a parent, so Qt keeps them exclusive. The callback hangs on clicked, which
// setChecked does not emit, so neither the starting choice here nor showTargetType calls it.
void TargetSelection::buildTargetTypes(QWidget* parent, QBoxLayout* row, const std::function<void(int)>& clicked) {
    const char* captions[4] = {"No target", "Use Target Code", "Use Distribution List", "Use Distribution Rule"};
    for (int i = 0; i < 4; ++i) {
        QRadioButton* b = targetNamed(new QRadioButton(targetText(captions[i]), parent), "OPTtys", i);
        OPTtys[std::size_t(i)] = b;
        row->addWidget(b);
        QObject::connect(b, &QRadioButton::clicked, b, [clicked, i] { clicked(i); });
    }
    OPTtys[0]->setChecked(true);
}

void TargetSelection::buildListRulePanel(QWidget* parent, const QString& caption, const std::function<void(const QString&)>& picked) {
    picrl = targetNamed(new QFrame(parent), "picrl");
    auto* l = new QVBoxLayout(picrl);
    LbLTyp = targetNamed(new QLabel(caption, picrl), "LbLTyp");
    txtrl = targetNamed(new QLineEdit(picrl), "txtrl");
    FilRL = targetNamed(new QListWidget(picrl), "FilRL");
    FilRL->setMaximumHeight(110);
    l->addWidget(LbLTyp);
    l->addWidget(txtrl);
    l->addWidget(FilRL);
    QObject::connect(FilRL, &QListWidget::itemClicked, FilRL, [picked](QListWidgetItem* item) { picked(item->text()); });
    picrl->hide();
}

QGridLayout* TargetSelection::buildTargetGrid(QWidget* parent, const GridLook& look) {
    Pictarget = new QFrame(parent);
    Pictarget->setObjectName(look.objectName);
    auto* g = new QGridLayout(Pictarget);
    const QString heads[4] = {QStringLiteral(" Code"), QStringLiteral("Rel"), look.targetHead, QStringLiteral("Join ")};
    for (int c = 0; c < 4; ++c)
        g->addWidget(new QLabel(heads[c], Pictarget), 0, c);
    for (int i = 0; i < 20; ++i) {
        QLineEdit* cell = targetNamed(new QLineEdit(Pictarget), "TxtTar", i);
        const int col = i % 4;
        cell->setMaximumWidth(look.widths[std::size_t(col)]);
        if (look.oneCharacterRelJoin && (col == 1 || col == 3))
            cell->setMaxLength(1);
        if (col == 1)
            checkEntryOn(cell, EntryCheck::whole(0, 9, targetText("Rel")));
        TxtTar[std::size_t(i)] = cell;
        // Cells run row by row: cell 6 goes to grid row 1 + 6 / 4 = 2 and column 6 % 4 = 2, the
        // target of the second condition.
        g->addWidget(cell, 1 + i / 4, col);
        // The cell is the connection's context because TargetSelection is no QObject. The call is
        // virtual, so it reaches a screen's own refreshGrid.
        QObject::connect(cell, &QLineEdit::textChanged, cell, [this] { refreshGrid(); });
        // setText does not emit editingFinished, so this touches what the user types and not what
        // putConditions fills in.
        if (col == 0 || col == 3)
            QObject::connect(cell, &QLineEdit::editingFinished, cell, [cell] { cell->setText(storedCapitals(cell->text())); });
    }
    // This setText already fires refreshGrid, before the sequence controls exist; the null test on
    // chkseq makes it return. Keep chkseq the last of them to be made.
    TxtTar[3]->setText(QStringLiteral("L"));
    const char* seqCaptions[2] = {"Starting seq #", "Ending seq #"};
    for (int i = 0; i < 2; ++i) {
        lbltarn[std::size_t(i)] = targetNamed(new QLabel(targetText(seqCaptions[i]), Pictarget), "lbltarn", i);
        TXTTarN[std::size_t(i)] = targetNamed(new QLineEdit(Pictarget), "TXTTarN", i);
        TXTTarN[std::size_t(i)]->setMaximumWidth(60);
        checkEntryOn(TXTTarN[std::size_t(i)], EntryCheck::whole(-32768, 32767, targetText(seqCaptions[i])));
        g->addWidget(lbltarn[std::size_t(i)], 7, 2 * i);
        g->addWidget(TXTTarN[std::size_t(i)], 7, 2 * i + 1);
    }
    chkseq = targetNamed(new QCheckBox(targetText("insert sequence # if using a sequence"), Pictarget), "chkseq");
    g->addWidget(chkseq, 8, 0, 1, look.sequenceCheckSpan);
    Pictarget->hide();
    return g;
}

// The index must be 0 to 3, as it goes straight into OPTtys; 2 and 3 share the default branch and
// differ in the caption.
void TargetSelection::showTargetType(int index, QWidget* codes) {
    OPTtys[std::size_t(index)]->setChecked(true);
    switch (index) {
    case 0:
        picrl->hide();
        Pictarget->hide();
        codes->hide();
        break;
    case 1:
        picrl->hide();
        Pictarget->show();
        codes->show();
        refreshGrid();
        break;
    default:
        // A name typed for a list must not carry over to a rule.
        txtrl->clear();
        picrl->show();
        Pictarget->hide();
        codes->hide();
        LbLTyp->setText(index == 2 ? targetText("Enter List name or Select from list.") : targetText("Enter Rule name or Select from list."));
        break;
    }
}

void TargetSelection::refreshGrid() {
    if (!chkseq)
        return;
    // With "L" and "SEQ" in the first row, cells 4 to 19 hide and the sequence controls show.
    // Change the join to "A" and the cells come back with their text kept, while the sequence
    // controls go.
    const bool last = TxtTar[3]->text().toUpper() == u"L";
    const bool seq = TxtTar[2]->text().toUpper() == u"SEQ";
    for (int i = 4; i < 20; ++i)
        TxtTar[std::size_t(i)]->setVisible(!last);
    for (QWidget* w : {static_cast<QWidget*>(TXTTarN[0]), static_cast<QWidget*>(TXTTarN[1]), static_cast<QWidget*>(lbltarn[0]),
                       static_cast<QWidget*>(lbltarn[1]), static_cast<QWidget*>(chkseq)})
        w->setVisible(last && seq);
}

void TargetSelection::putConditions(const QList<RuleCondition>& conditions) {
    // Clearing first leaves no old text in rows beyond the new list. An empty list also loses the
    // first "L", so all five rows are then unhidden.
    for (QLineEdit* cell : TxtTar)
        cell->clear();
    // Condition k fills cells 4k to 4k + 3: k = 2 takes cells 8 to 11.
    for (qsizetype k = 0; k < conditions.size() && k < 5; ++k) {
        const RuleCondition& c = conditions[k];
        TxtTar[std::size_t(4 * k)]->setText(c.Item);
        TxtTar[std::size_t(4 * k + 1)]->setText(QString::number(c.Relation));
        TxtTar[std::size_t(4 * k + 2)]->setText(c.Target);
        TxtTar[std::size_t(4 * k + 3)]->setText(c.Join);
    }
}

} // namespace qm
