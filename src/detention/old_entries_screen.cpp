#include "detention/old_entries_screen.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_save.h"
#include "detention/detention_lists.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/paged_grid.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
int oldEntryValue(const QString& text) { return toInt32(numericValue(text)); }
} // namespace

FRMDTEO::FRMDTEO(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMDTEO"));
    setClosePrompt(ClosePrompt::AskSave);
    auto* outer = new QVBoxLayout(this);
    auto* middle = new QHBoxLayout;
    m_gridArea = new QWidget(this);
    m_gridLayout = new QGridLayout(m_gridArea);
    m_gridLayout->setVerticalSpacing(1);
    const QString bar = QString(QChar(0xA6));
    m_gridLayout->addWidget(namedLabel(m_gridArea, QStringLiteral(" Student #")), 0, 0, 1, 2);
    m_gridLayout->addWidget(namedLabel(m_gridArea, QStringLiteral("Offense Code")), 0, 2, 1, 2);
    m_gridLayout->addWidget(namedLabel(m_gridArea, QStringLiteral("Minutes: Assigned ") + bar + QStringLiteral(" Fulfilled")), 0, 4, 1, 2);
    m_gridLayout->addWidget(namedLabel(m_gridArea, QStringLiteral(" Explanatory Text")), 1, 0, 1, 2);
    m_gridLayout->addWidget(namedLabel(m_gridArea, QStringLiteral("Assigned By")), 1, 2, 1, 2);
    m_gridLayout->addWidget(namedLabel(m_gridArea, QStringLiteral("Date: Committed ") + bar + QStringLiteral(" Fulfilled")), 1, 4, 1, 2);
    middle->addWidget(m_gridArea);

    auto* side = new QVBoxLayout;
    Cmbs = new QComboBox(this);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Students"));
    CMBT = new QComboBox(this);
    CMBT->setObjectName(QStringLiteral("CMBT"));
    CMBT->setPlaceholderText(QStringLiteral("Teachers"));
    cmbO = new QComboBox(this);
    cmbO->setObjectName(QStringLiteral("cmbO"));
    cmbO->setPlaceholderText(QStringLiteral("Offenses"));
    for (QComboBox* c : {Cmbs, CMBT, cmbO}) {
        c->setMinimumContentsLength(26);
        side->addWidget(c);
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, c](int i) { pick(c, i); });
    }
    auto* applyRow = new QHBoxLayout;
    lblsn = namedLabel(this, QString(), QStringLiteral("lblsn"));
    lblsn->setMinimumWidth(80);
    lblsn->setFrameShape(QFrame::Panel);
    lblsn->setFrameShadow(QFrame::Sunken);
    SSCsn = namedButton(this, QStringLiteral("SSCsn"), QStringLiteral("&Apply"));
    applyRow->addWidget(lblsn);
    applyRow->addWidget(SSCsn);
    side->addLayout(applyRow);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(namedLabel(this, QStringLiteral("Entries:")));
    lblcount = namedLabel(this, QString(), QStringLiteral("lblcount"));
    countRow->addWidget(lblcount);
    countRow->addStretch();
    side->addLayout(countRow);
    side->addStretch();
    middle->addLayout(side);
    outer->addLayout(middle);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("sspcontrol"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* barLayout = new QHBoxLayout(panel);
    QEPPIX = makeLogo(panel);
    installLogo(QEPPIX);
    barLayout->addWidget(QEPPIX);
    sscquit = namedButton(panel, QStringLiteral("sscquit"), QStringLiteral("&Quit"),
                          QStringLiteral("Click here to exit this routine abandoning any changes."));
    sscsave = namedButton(panel, QStringLiteral("sscsave"), QStringLiteral("&Save"),
                          QStringLiteral("Click here to exit this routine, recording/saving the data."));
    sscsave->setEnabled(false);
    barLayout->addWidget(sscquit);
    barLayout->addWidget(sscsave);
    m_bar = panel;
    outer->addWidget(panel);
    connect(SSCsn, &QPushButton::clicked, this, &FRMDTEO::Apply);
    connect(sscsave, &QPushButton::clicked, this, &FRMDTEO::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMDTEO::Quit);
}

FRMDTEO::~FRMDTEO() = default;

void FRMDTEO::buildGrid() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int charW = QFontMetrics(fixed).horizontalAdvance(u'W');
    const QVector<int> widths{kOldEditorFieldWidths, kOldEditorFieldWidths + 8};
    m_grid = new PagedGrid(this, {ListCapacity, RowsPerPage, widths, {}, cell_colors::DarkCyan});
    m_grid->pagePrefix = QStringLiteral("pg. ");
    m_grid->homeEndPaging = true;
    m_grid->keyboardFocusColor = cell_colors::Cyan;
    m_grid->leftCellColor = cell_colors::DarkCyan;
    m_grid->rowInUse = [this](int k) { return slotInUse(m_grid->row(k)); };
    m_grid->filterTyped = [](int cell, const QString& typed) -> QString {
        if (cell % CellsPerRow != 1)
            return typed;
        const QChar up = QChar(typed.at(0).unicode() & 95);
        return QStringLiteral("LTWIORFCDSXBAM").contains(up) ? QString(up) : QString();
    };
    connect(m_grid, &PagedGrid::rowShown, this, &FRMDTEO::rowShown);
    connect(m_grid, &PagedGrid::keyReleased, this, [this](int cell, QKeyEvent*) { keyReleasedInCell(cell); });
    connect(m_grid, &PagedGrid::edited, this, [this] { sscsave->setEnabled(true); });
    const int cellChars[8] = {4, 2, 5, 34, 4, 11, 4, 11};
    for (int r = 0; r < RowsPerPage; ++r) {
        for (int c = 0; c < CellsPerRow; ++c) {
            QLineEdit* e = m_grid->txtbk[r * CellsPerRow + c];
            e->setFont(fixed);
            e->setFixedWidth(charW * cellChars[c] + 12);
        }
        auto* stud = namedLabel(m_gridArea, QString(), QStringLiteral("lblstud"));
        auto* off = namedLabel(m_gridArea, QString(), QStringLiteral("lbloff"));
        auto* teach = namedLabel(m_gridArea, QString(), QStringLiteral("lblteach"));
        for (QLabel* l : {stud, off, teach}) {
            l->setProperty("index", r);
            l->setMinimumWidth(charW * 16);
        }
        lblstud << stud;
        lbloff << off;
        lblteach << teach;
        const int row = 2 + 3 * r;
        QVector<QLineEdit*>& t = m_grid->txtbk;
        const int b = r * CellsPerRow;
        m_gridLayout->addWidget(t[b + 0], row, 0);
        m_gridLayout->addWidget(stud, row, 1);
        m_gridLayout->addWidget(t[b + 1], row, 2);
        m_gridLayout->addWidget(off, row, 3);
        m_gridLayout->addWidget(t[b + 2], row, 4);
        m_gridLayout->addWidget(t[b + 6], row, 5);
        m_gridLayout->addWidget(t[b + 3], row + 1, 0, 1, 2);
        m_gridLayout->addWidget(t[b + 4], row + 1, 2);
        m_gridLayout->addWidget(teach, row + 1, 3);
        m_gridLayout->addWidget(t[b + 5], row + 1, 4);
        m_gridLayout->addWidget(t[b + 7], row + 1, 5);
        m_gridLayout->setRowMinimumHeight(row + 2, 6);
    }
    auto* barLayout = static_cast<QHBoxLayout*>(m_bar->layout());
    for (QPushButton* b : {m_grid->SSCNEXT, m_grid->SSCBACK, m_grid->ssclast, m_grid->sscfirst, m_grid->sscdelete, m_grid->sscinsert})
        barLayout->insertWidget(1, b);
    barLayout->addStretch();
    auto* side = m_grid->lblpage;
    barLayout->addWidget(side);
    // Tab order: Quit, the cells, Next and the other buttons, Save, Apply, the lists.
    QWidget::setTabOrder(sscquit, m_grid->txtbk.first());
    QWidget* prev = m_grid->SSCNEXT;
    for (QWidget* w : {static_cast<QWidget*>(m_grid->sscfirst), static_cast<QWidget*>(m_grid->ssclast),
                       static_cast<QWidget*>(m_grid->SSCBACK), static_cast<QWidget*>(m_grid->sscdelete),
                       static_cast<QWidget*>(m_grid->sscinsert), static_cast<QWidget*>(sscsave), static_cast<QWidget*>(SSCsn),
                       static_cast<QWidget*>(CMBT), static_cast<QWidget*>(cmbO), static_cast<QWidget*>(Cmbs)}) {
        QWidget::setTabOrder(prev, w);
        prev = w;
    }
}

void FRMDTEO::load() {
    ProgramState& s = qep();
    YearCode = s.CurrentYearCode.str();
    s.CurrentFileName = QStringLiteral("DETOLD.L");
    setWindowTitle(QStringLiteral("QEP - Old Detentions '") + YearCode);
    fillOffenseList(cmbO);
    runStep(4, [&] { fillDetentionTeacherList(CMBT, s.DataPath, YearCode); });
    runStep(5, [&] { StudentCount = fillRosterList(Cmbs, s.DataPath, YearCode); });
    QVector<QStringList> entries;
    s.CurrentFileName = oldDetentionShownName(YearCode);
    runStep(6, [&] { entries = readOldEntrySlots(DataFileName(s.DataPath, QStringLiteral("DETOLD.L"), YearCode)); });
    EntriesRead = int(entries.size());
    ListCapacity = EntriesRead + 100;
    lblcount->setText(QString::number(EntriesRead));
    buildGrid();
    for (int k = 1; k <= EntriesRead; ++k)
        for (int f = 0; f < CellsPerRow; ++f)
            m_grid->setField(k, f, entries[k - 1][f]);
    for (int k = 1; k <= RowsPerPage && k <= EntriesRead; ++k)
        m_grid->setField(k, 1, m_grid->row(k)[1].toUpper());
    if (EntriesRead > 4500)
        prompts().message(QStringLiteral("Warning: You now have ") + numberText(EntriesRead)
                              + QStringLiteral(" entries--there is a 5000 entry limit"),
                          MsgButtons::Ok, MsgIcon::None, QStringLiteral("Quillmere"));
    m_grid->setPageTop(0);
    m_grid->showPage();
    m_grid->updatePageLabel();
    if (EntriesRead > 0) {
        m_grid->sscfirst->setEnabled(true);
        m_grid->ssclast->setEnabled(true);
    }
    m_grid->SSCNEXT->setEnabled(true);
    FitComboDropWidth(this, Cmbs);
    FitComboDropWidth(this, CMBT);
    FitComboDropWidth(this, cmbO);
    sscquit->setFocus();
}

void FRMDTEO::unload() {
    if (m_grid)
        m_grid->clearRows();
}

int FRMDTEO::nst(int student) const { return studentListPosition(Cmbs, StudentCount, student); }

void FRMDTEO::rowShown(int screenRow, int row) {
    // Rows past the table take no typing.
    for (int c = 0; c < CellsPerRow; ++c)
        m_grid->setCellLocked(screenRow * CellsPerRow + c, row > ListCapacity);
    if (row > ListCapacity) {
        lblteach[screenRow]->clear();
        lblstud[screenRow]->clear();
        lbloff[screenRow]->clear();
        return;
    }
    const QStringList& f = m_grid->row(row);
    lblteach[screenRow]->setText(listEntry(CMBT, oldEntryValue(f[4])));
    lblstud[screenRow]->setText(listEntry(Cmbs, nst(oldEntryValue(f[0]))));
    lbloff[screenRow]->setText(listEntry(cmbO, FNO(f[1].trimmed())).mid(2));
}

void FRMDTEO::keyReleasedInCell(int cell) {
    const int r = cell / CellsPerRow;
    const QString text = m_grid->txtbk[cell]->text();
    switch (cell % CellsPerRow) {
    case 0: lblstud[r]->setText(listEntry(Cmbs, nst(oldEntryValue(text)))); break;
    case 1: lbloff[r]->setText(listEntry(cmbO, FNO(text))); break;
    case 4: lblteach[r]->setText(listEntry(CMBT, oldEntryValue(text))); break;
    default: break;
    }
}

void FRMDTEO::pick(QComboBox* list, int index) {
    if (index < 0)
        return;
    if (list == Cmbs)
        lblsn->setText(QStringLiteral("S ") + QString::number(Cmbs->itemData(index).toInt()));
    else if (list == CMBT)
        lblsn->setText(QStringLiteral("T ") + QString::number(index));
    else
        lblsn->setText(QStringLiteral("O-") + cmbO->itemText(index).left(1));
}

void FRMDTEO::Apply() {
    if (!m_grid)
        return;
    const QString pending = lblsn->text();
    const int r = m_grid->currentCell() / CellsPerRow;
    QVector<QLineEdit*>& t = m_grid->txtbk;
    const int b = r * CellsPerRow;
    if (m_grid->isCellLocked(b))
        return;
    if (pending.startsWith(u'S')) {
        t[b]->setText(pending.mid(2));
        lblstud[r]->setText(listEntry(Cmbs, nst(oldEntryValue(pending.mid(2)))));
    } else if (pending.startsWith(u'T')) {
        t[b + 4]->setText(pending.mid(2));
        lblteach[r]->setText(listEntry(CMBT, oldEntryValue(pending.mid(2))));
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

void FRMDTEO::Save() {
    ProgramState& s = qep();
    CountSave();
    m_grid->storePage();
    const int n = m_grid->lastUsedRow();
    QVector<QStringList> entries;
    for (int k = 1; k <= n; ++k)
        entries << m_grid->row(k);
    s.CurrentFileName = oldDetentionShownName(YearCode);
    if (runStep(5, [&] { SaveOldEntries(s.DataPath, YearCode, entries); }) != StepOutcome::Done)
        return;
    Quit();
}

void FRMDTEO::Quit() {
    if (m_grid)
        m_grid->clearRows();
    CloseFormToMenu(this);
}

} // namespace qm
