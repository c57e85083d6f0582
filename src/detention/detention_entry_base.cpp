#include "detention/detention_entry_base.h"
#include "platform/prompts.h"
#include "base/runtime_numbers.h"
#include "detention/data/detention_entry.h"
#include "detention/detention_lists.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/grid_cells.h"
#include "shell/paged_grid.h"
#include "shell/widget_helpers.h"
#include <QComboBox>
#include <algorithm>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
int detentionEntryValue(const QString& text) { return toInt32(numericValue(text)); }
} // namespace

DetentionEntryBase::DetentionEntryBase(int cellsPerRow, QWidget* parent) : QepScreen(parent), m_cellsPerRow(cellsPerRow) {}

int DetentionEntryBase::nst(int student) const { return studentListPosition(Cmbs, StudentCount, student); }

void DetentionEntryBase::addGridHeadings(QGridLayout* g, QWidget* area, const QString& minutesHead, const QString& dateHead,
                                         int lastSpan) {
    g->setVerticalSpacing(1);
    g->addWidget(namedLabel(area, QStringLiteral(" Student #")), 0, 0, 1, 2);
    g->addWidget(namedLabel(area, QStringLiteral("Offense Code")), 0, 2, 1, 2);
    g->addWidget(namedLabel(area, minutesHead), 0, 4, 1, lastSpan);
    g->addWidget(namedLabel(area, QStringLiteral(" Explanatory Text")), 1, 0, 1, 2);
    g->addWidget(namedLabel(area, QStringLiteral("Assigned By")), 1, 2, 1, 2);
    g->addWidget(namedLabel(area, dateHead), 1, 4, 1, lastSpan);
}

void DetentionEntryBase::wireGrid() {
    m_grid->rowInUse = [this](int k) { return slotInUse(m_grid->row(k)); };
    const int perRow = m_cellsPerRow;
    m_grid->filterTyped = [perRow](int cell, const QString& typed) -> QString {
        if (cell % perRow != 1)
            return typed;
        const QChar up = QChar(typed.at(0).unicode() & 95);
        return QStringLiteral("LTWIORFCDSXBAM").contains(up) ? QString(up) : QString();
    };
    connect(m_grid, &PagedGrid::keyReleased, this, [this](int cell, QKeyEvent*) { showTypedName(cell); });
    connect(m_grid, &PagedGrid::edited, this, [this] { sscsave->setEnabled(true); });
}

QVector<EntryCheck> DetentionEntryBase::entryChecks() const {
    QStringList letters;
    for (QChar c : QStringLiteral("LTWIORFCDSXBAM"))
        letters << QString(c);
    const int teachers = std::max(1, CMBT ? CMBT->count() - 1 : 1);
    return {EntryCheck::whole(1, std::max(1, StudentCount), QStringLiteral("Student #")).required(),
            EntryCheck::code(letters, QStringLiteral("an offense letter from the list"), QStringLiteral("Offense Code")).required(),
            EntryCheck::whole(0, 9999, QStringLiteral("Minutes")),
            EntryCheck::text(33, QStringLiteral("Explanatory Text")),
            EntryCheck::whole(1, teachers, QStringLiteral("Assigned By")).required(),
            EntryCheck::date().required()};
}

void DetentionEntryBase::checkCells(const QVector<EntryCheck>& checks) {
    for (int cell = 0; cell < m_grid->cellCount(); ++cell) {
        const int f = cell % m_cellsPerRow;
        if (f < checks.size()) {
            EntryCheck c = checks[f];
            checkEntryOn(m_grid->txtbk[cell], c.whenTyped());
        }
    }
    leaveUnchecked(sscquit);
}

bool DetentionEntryBase::entriesAcceptable(const QVector<EntryCheck>& checks) {
    m_grid->storePage();
    QVector<QStringList> used;
    QVector<int> rowOf;
    for (int k = 1; k <= m_grid->lastUsedRow(); ++k)
        if (slotInUse(m_grid->row(k))) {
            used << m_grid->row(k);
            rowOf << k;
        }
    const RefusedField refused = firstRefusedField(used, checks);
    if (refused.row == 0)
        return true;
    const int k = rowOf[refused.row - 1];
    prompts().message(QStringLiteral("Entry %1: ").arg(k) + refused.message, MsgButtons::Ok, MsgIcon::Exclamation,
                      QStringLiteral("Quillmere"));
    const int perPage = m_grid->rowsPerPage();
    m_grid->setPageTop((k - 1) / perPage * perPage);
    m_grid->showPage();
    m_grid->updatePageLabel();
    m_grid->focusCell((k - 1) % perPage * m_cellsPerRow + refused.field);
    return false;
}

void DetentionEntryBase::sizeCellsAndMakeNames(QWidget* area, const int* cellChars, int nameChars) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int charW = QFontMetrics(fixed).horizontalAdvance(u'W');
    for (int r = 0; r < m_grid->rowsPerPage(); ++r) {
        for (int c = 0; c < m_cellsPerRow; ++c) {
            QLineEdit* e = m_grid->txtbk[r * m_cellsPerRow + c];
            e->setFont(fixed);
            e->setFixedWidth(charW * cellChars[c] + 12);
        }
        auto* stud = namedLabel(area, QString(), QStringLiteral("lblstud"));
        auto* off = namedLabel(area, QString(), QStringLiteral("lbloff"));
        auto* teach = namedLabel(area, QString(), QStringLiteral("lblteach"));
        for (QLabel* l : {stud, off, teach}) {
            l->setProperty("index", r);
            l->setMinimumWidth(charW * nameChars);
        }
        lblstud << stud;
        lbloff << off;
        lblteach << teach;
    }
}

void DetentionEntryBase::addPickLists(QVBoxLayout* side, int pickedWidth, const QString& applyTip) {
    Cmbs = new QComboBox(this);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Students"));
    CMBT = new QComboBox(this);
    CMBT->setObjectName(QStringLiteral("CMBT"));
    CMBT->setPlaceholderText(QStringLiteral("Teachers"));
    cmbO = new QComboBox(this);
    cmbO->setObjectName(QStringLiteral("cmbO"));
    cmbO->setPlaceholderText(QStringLiteral("Offenses"));
    // As wide as a name field, not as the longest of a school's names: measuring them all was
    // most of the screen's opening.
    Cmbs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (QComboBox* c : {Cmbs, CMBT, cmbO}) {
        c->setMinimumContentsLength(26);
        side->addWidget(c);
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, c](int i) { pick(c, i); });
    }
    auto* applyRow = new QHBoxLayout;
    lblsn = namedLabel(this, QString(), QStringLiteral("lblsn"));
    lblsn->setMinimumWidth(pickedWidth);
    lblsn->setFrameShape(QFrame::Panel);
    lblsn->setFrameShadow(QFrame::Sunken);
    SSCsn = namedButton(this, QStringLiteral("SSCsn"), QStringLiteral("&Apply"), applyTip);
    applyRow->addWidget(lblsn);
    applyRow->addWidget(SSCsn);
    side->addLayout(applyRow);
    connect(SSCsn, &QPushButton::clicked, this, &DetentionEntryBase::Apply);
}

void DetentionEntryBase::fitPickLists() {
    FitComboDropWidth(this, Cmbs);
    FitComboDropWidth(this, CMBT);
    FitComboDropWidth(this, cmbO);
}

void DetentionEntryBase::tabThroughPickLists() {
    QWidget* prev = m_grid->txtbk.last();
    for (QWidget* w : {static_cast<QWidget*>(Cmbs), static_cast<QWidget*>(CMBT), static_cast<QWidget*>(cmbO),
                       static_cast<QWidget*>(SSCsn), static_cast<QWidget*>(m_grid->SSCNEXT)}) {
        QWidget::setTabOrder(prev, w);
        prev = w;
    }
}

void DetentionEntryBase::showRowNames(int screenRow, const QStringList& f) {
    lblteach[screenRow]->setText(listEntry(CMBT, detentionEntryValue(f[4])));
    lblstud[screenRow]->setText(rosterName(Cmbs, detentionEntryValue(f[0])));
    lbloff[screenRow]->setText(listEntry(cmbO, FNO(f[1].trimmed())).mid(2));
}

void DetentionEntryBase::showTypedName(int cell) {
    const int r = cell / m_cellsPerRow;
    const QString text = m_grid->txtbk[cell]->text();
    switch (cell % m_cellsPerRow) {
    case 0: lblstud[r]->setText(rosterName(Cmbs, detentionEntryValue(text))); break;
    case 1: lbloff[r]->setText(listEntry(cmbO, FNO(text))); break;
    case 4: lblteach[r]->setText(listEntry(CMBT, detentionEntryValue(text))); break;
    default: break;
    }
}

void DetentionEntryBase::pick(QComboBox* list, int index) {
    if (index < 0)
        return;
    if (list == Cmbs)
        lblsn->setText(QStringLiteral("S ") + QString::number(Cmbs->itemData(index).toInt()));
    else if (list == CMBT)
        lblsn->setText(QStringLiteral("T ") + QString::number(index));
    else
        lblsn->setText(QStringLiteral("O-") + cmbO->itemText(index).left(1));
    SSCsn->setEnabled(true);
}

void DetentionEntryBase::Apply() {
    if (!m_grid)
        return;
    const QString pending = lblsn->text();
    const int r = m_grid->currentCell() / m_cellsPerRow;
    QVector<QLineEdit*>& t = m_grid->txtbk;
    const int b = r * m_cellsPerRow;
    // Rows past the old entries' table take nothing.
    if (m_grid->isCellLocked(b))
        return;
    if (pending.startsWith(u'S')) {
        t[b]->setText(pending.mid(2));
        lblstud[r]->setText(rosterName(Cmbs, detentionEntryValue(pending.mid(2))));
    } else if (pending.startsWith(u'T')) {
        t[b + 4]->setText(pending.mid(2));
        lblteach[r]->setText(listEntry(CMBT, detentionEntryValue(pending.mid(2))));
    } else if (pending.startsWith(u'O')) {
        t[b + 1]->setText(pending.mid(2));
        const QString text = cmbO->currentText();
        lbloff[r]->setText(text);
        if (!text.endsWith(u'?'))
            t[b + 2]->setText(text.section(u'>', 1));
    } else {
        return;
    }
    sscsave->setEnabled(true);
}

QFrame* DetentionEntryBase::makeControlBar(bool quitFirst, QHBoxLayout** layoutOut) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("sspcontrol"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(panel);
    QEPPIX = makeLogo(panel);
    installLogo(QEPPIX);
    layout->addWidget(QEPPIX);
    const auto makeSave = [&] {
        sscsave = namedButton(panel, QStringLiteral("sscsave"), QStringLiteral("&Save"),
                              QStringLiteral("Click here to exit this routine, recording/saving the data."));
    };
    const auto makeQuit = [&] {
        sscquit = namedButton(panel, QStringLiteral("sscquit"), QStringLiteral("&Quit"),
                              QStringLiteral("Click here to exit this routine abandoning any changes."));
    };
    if (quitFirst) {
        makeQuit();
        makeSave();
        layout->addWidget(sscquit);
        layout->addWidget(sscsave);
    } else {
        makeSave();
        makeQuit();
        layout->addWidget(sscsave);
        layout->addWidget(sscquit);
    }
    if (layoutOut)
        *layoutOut = layout;
    return panel;
}

void DetentionEntryBase::tellNotApplied(const QString& shownFile, const QStringList& lines) {
    if (lines.isEmpty())
        return;
    prompts().message(shownFile
                          + QStringLiteral(" was changed on another machine while you worked, and its changes are kept.  "
                                           "These entries of yours changed entries that machine had served or changed, "
                                           "and were not saved:\n")
                          + lines.join(u'\n'),
                      MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
}

} // namespace qm
