/*
 * Drives a text window that takes report output and lets the user edit it, split it into columns,
 * mark page breaks and print it. appendOutput queues text in m_pending, and flushOutput moves it
 * into scrtext, from a timer and ahead of the menu commands. The caption of MNUNoCol holds the
 * column count, which decides whether most commands work on scrtext or on the TXTS boxes. Continue
 * deals the text of scrtext round those boxes at its column markers, and VSc1 then scrolls them
 * together. Widget places are kept in twips and scaled to the window by relayout.
 */
#include "output/screen_window.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/spell_check_dialog.h"
#include "platform/prompts.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace qm {
namespace {
// The client area of the window's design, in twips; the controls keep these proportions.
constexpr int kDesignWidth = 9990;
constexpr int kDesignHeight = 4335;
// The window's outer width of the design, borders included, from which column widths follow.
constexpr int kDesignOuterWidth = 10110;
// The line numbers the labels show at scroll position 0, counted from 1. scrollChanged adds the
// position, so at 20 the first two labels read 21 and 25.
const int kLabelLines[9] = {1, 5, 10, 15, 20, 25, 30, 35, 40};

const QString pageMarker() { return QString::fromUtf16(kPageBreakMarker); }
const QString columnMarker() { return QString::fromUtf16(kColumnBreakMarker); }

int lineCount(const QPlainTextEdit* box) { return box->document()->blockCount(); }

// The offset of the first character of line n (from 0), -1 when the box has no such line.
int lineStart(const QPlainTextEdit* box, int n) {
    const QTextBlock b = box->document()->findBlockByNumber(n);
    return b.isValid() ? b.position() : -1;
}

int caretLineStart(const QPlainTextEdit* box) { return box->textCursor().block().position(); }

// The vertical scroll bar of a QPlainTextEdit counts lines, not pixels, and without wrapping one
// line is one block, so its value is the number of the top line, from 0.
int firstVisibleLine(const QPlainTextEdit* box) { return box->verticalScrollBar()->value(); }

QString sizeText(double points) { return QString::number(points, 'g', 7); }

// Programmatic edits reach the text whether the box is locked or not.
void replaceText(QPlainTextEdit* box, const QString& text) {
    // setPlainText puts the view back to the top and drops the undo history. The position is kept
    // aside and set again; the scroll bar limits it by itself when the new text is shorter.
    const int v = box->verticalScrollBar()->value();
    box->setPlainText(text);
    box->verticalScrollBar()->setValue(v);
}

// An answer of an input box as a whole number of lines; nothing when it is none.
std::optional<int> wholeNumber(const QString& answer) {
    bool ok = false;
    const double v = answer.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v > 1e9 || v < -1e9)
        return std::nullopt;
    return toInt32(v);
}
} // namespace

FRMSCR::FRMSCR(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FRMSCR"));
    setWindowTitle(QStringLiteral("QEP - Scrolling Form"));
    m_area = new QWidget(this);
    setCentralWidget(m_area);

    auto makeBox = [this](const QString& name) {
        auto* b = new QPlainTextEdit(m_area);
        b->setObjectName(name);
        b->setLineWrapMode(QPlainTextEdit::NoWrap);
        b->setReadOnly(true);
        b->setUndoRedoEnabled(true);
        QPalette pal = b->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        b->setPalette(pal);
        return b;
    };
    // The labels and the first box have to exist before the first setDesignRect, because that call
    // runs relayout and, through it, placeLineLabels, which reads TXTS[0] and all nine labels.
    for (int k = 0; k < 9; ++k) {
        auto* l = new QLabel(QString::number(kLabelLines[k]), m_area);
        l->setObjectName(QStringLiteral("LBLSLine"));
        l->setProperty("index", k);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        LBLSLine[size_t(k)] = l;
    }
    for (int k = 0; k < 5; ++k) {
        QPlainTextEdit* b = makeBox(QStringLiteral("TXTS"));
        b->setProperty("index", k);
        b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        b->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        b->installEventFilter(this);
        TXTS[size_t(k)] = b;
        setDesignRect(b, QRect(400 + k * 1900, 0, 1900, kDesignHeight));
        connect(b, &QPlainTextEdit::textChanged, this, [this, k] { columnBoxChanged(k); });
        b->hide();
    }
    VSc1 = new QScrollBar(Qt::Vertical, m_area);
    VSc1->setObjectName(QStringLiteral("VSc1"));
    VSc1->setRange(0, 1);
    VSc1->setValue(0);
    VSc1->setFocusPolicy(Qt::StrongFocus);
    VSc1->installEventFilter(this);
    setDesignRect(VSc1, QRect(9720, 0, 255, kDesignHeight));
    connect(VSc1, &QScrollBar::valueChanged, this, &FRMSCR::scrollChanged);

    scrtext = makeBox(QStringLiteral("scrtext"));
    scrtext->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrtext->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setDesignRect(scrtext, QRect(-15, 0, 10005, kDesignHeight));
    // Lies above the column boxes, so with one column it covers them and the line labels;
    // continueClick hides it to bring the boxes into view.
    scrtext->raise();

    // Menus, in their order on the bar.
    QMenuBar* bar = menuBar();
    auto act = [](QWidget* owner, const char* name, const QString& caption, const QKeySequence& key = {}) {
        auto* a = new QAction(caption, owner);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        owner->addAction(a);
        return a;
    };
    auto menu = [bar](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    mnuedit = menu("mnuedit", QStringLiteral("&Edit"));
    mnuundo = act(mnuedit, "mnuundo", QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")));
    mnuedit->addSeparator();
    mnucut = act(mnuedit, "mnucut", QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")));
    mnucopy = act(mnuedit, "mnucopy", QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")));
    mnupaste = act(mnuedit, "mnupaste", QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")));
    mnuselall = act(mnuedit, "mnuselall", QStringLiteral("Select A&ll"));
    mnudelete = act(mnuedit, "mnudelete", QStringLiteral("&Delete"));
    mnuedit->addSeparator();
    mnuspell = act(mnuedit, "mnuspell", QStringLiteral("&Spelling"));
    // The edit shortcuts belong to the boxes themselves; the menu only shows them.
    for (QAction* a : {mnuundo, mnucut, mnucopy, mnupaste})
        a->setShortcutContext(Qt::WidgetShortcut);
    MNUsmaller = act(bar, "MNUsmaller", QStringLiteral("<"));
    bar->addAction(MNUsmaller);
    MNUFontName = act(bar, "MNUFontName", QStringLiteral("&FontName"));
    bar->addAction(MNUFontName);
    MNUbigger = act(bar, "MNUbigger", QStringLiteral(">"));
    bar->addAction(MNUbigger);
    MNULessCol = act(bar, "MNULessCol", QStringLiteral("&<"));
    bar->addAction(MNULessCol);
    // This item, the Columns menu and Continue start disabled to agree with the caption "1 &>" of
    // MNUNoCol, that is, one column. moreColumnsClick enables them on the step to two.
    MNULessCol->setEnabled(false);
    mnucolumns = menu("mnucolumns", QStringLiteral("&Columns"));
    mnucolumns->menuAction()->setEnabled(false);
    MNUnewCol = act(mnucolumns, "MNUnewCol", QStringLiteral("Insert Column Break"), QKeySequence(QStringLiteral("Ctrl+I")));
    MNUnewCol->setEnabled(false);
    Mnumulcol = act(mnucolumns, "Mnumulcol", QStringLiteral("Multiple Columns"), QKeySequence(QStringLiteral("Ctrl+M")));
    mnucolumns->addSeparator();
    mnudelallcol = act(mnucolumns, "mnudelallcol", QStringLiteral("Delete all Column Breaks"), QKeySequence(QStringLiteral("Ctrl+D")));
    MNUNoCol = act(bar, "MNUNoCol", QStringLiteral("1 &>"));
    bar->addAction(MNUNoCol);
    MNUContinue = act(bar, "MNUContinue", QStringLiteral("C&ontinue"));
    bar->addAction(MNUContinue);
    MNUContinue->setEnabled(false);
    mnuPage = menu("mnuPage", QStringLiteral("Pa&ge"));
    MnuNewPg = act(mnuPage, "MnuNewPg", QStringLiteral("Add Page Break"), QKeySequence(QStringLiteral("Ctrl+A")));
    mnumulipg = act(mnuPage, "mnumulipg", QStringLiteral("Multiple Page Breaks"));
    mnuPage->addSeparator();
    mnudelallpg = act(mnuPage, "mnudelallpg", QStringLiteral("Remove all Page Breaks"), QKeySequence(QStringLiteral("Ctrl+R")));
    mnuPrinter = menu("mnuPrinter", QStringLiteral("&Printer"));
    mnuPrinter->menuAction()->setEnabled(false);
    MnuSetPrint = act(mnuPrinter, "MnuSetPrint", QStringLiteral("Setup Printer"));
    mnuPrint = act(mnuPrinter, "mnuPrint", QStringLiteral("&Print"));
    MNUPause = act(bar, "MNUPause", QStringLiteral("P&ause"));
    bar->addAction(MNUPause);
    MNUClear = act(bar, "MNUClear", QStringLiteral("C&lear"));
    bar->addAction(MNUClear);
    MnuNextBl = act(bar, "MnuNextBl", QStringLiteral("Next &Block"));
    bar->addAction(MnuNextBl);
    MnuNextBl->setVisible(false);
    MnuQuit = act(bar, "MnuQuit", QStringLiteral("&Quit"));
    bar->addAction(MnuQuit);
    MNULock = act(bar, "MNULock", QStringLiteral("&Locked"));
    bar->addAction(MNULock);

    connect(mnuedit, &QMenu::aboutToShow, this, [this] {
        flushOutput();
        editMenuOpening();
    });
    // One shot, so a burst of appended lines goes into the document in a single insertion about a
    // tenth of a second after the first of them, once the event loop runs.
    m_flushTimer = new QTimer(this);
    m_flushTimer->setSingleShot(true);
    m_flushTimer->setInterval(100);
    connect(m_flushTimer, &QTimer::timeout, this, &FRMSCR::flushOutput);
    on(mnuundo, &FRMSCR::undoClick);
    on(mnucut, &FRMSCR::cutClick);
    on(mnucopy, &FRMSCR::copyClick);
    on(mnupaste, &FRMSCR::pasteClick);
    on(mnuselall, &FRMSCR::selectAllClick);
    on(mnudelete, &FRMSCR::deleteClick);
    on(mnuspell, &FRMSCR::spellingClick);
    on(MNUsmaller, &FRMSCR::smallerClick);
    on(MNUFontName, &FRMSCR::fontNameClick);
    on(MNUbigger, &FRMSCR::biggerClick);
    on(MNULessCol, &FRMSCR::fewerColumnsClick);
    on(MNUnewCol, &FRMSCR::insertColumnBreakClick);
    on(Mnumulcol, &FRMSCR::multipleColumnsClick);
    on(mnudelallcol, &FRMSCR::deleteAllColumnBreaksClick);
    on(MNUNoCol, &FRMSCR::moreColumnsClick);
    on(MNUContinue, &FRMSCR::continueClick);
    on(MnuNewPg, &FRMSCR::addPageBreakClick);
    on(mnumulipg, &FRMSCR::multiplePageBreaksClick);
    on(mnudelallpg, &FRMSCR::removeAllPageBreaksClick);
    on(MnuSetPrint, &FRMSCR::setupPrinterClick);
    on(mnuPrint, &FRMSCR::printClick);
    on(MNUPause, &FRMSCR::pauseClick);
    on(MNUClear, &FRMSCR::clearAll);
    on(MnuNextBl, &FRMSCR::nextBlockClick);
    on(MnuQuit, &FRMSCR::quitClick);
    on(MNULock, &FRMSCR::lockClick);

    // Load.
    ProgramState& s = qep();
    const double size = s.ScreenFontSize > 0 ? s.ScreenFontSize : 9;
    QFont f(QStringLiteral("Terminal"));
    f.setPointSizeF(size);
    f.setBold(false);
    scrtext->setFont(f);
    applyFontToAll();
    setFontMenuCaption();
    int width = 900;
    if (QScreen* scr = QApplication::primaryScreen()) {
        const QRect g = scr->availableGeometry();
        if (g.width() * kTwipsPerPixel < 10000)
            width = g.width();
        width = std::min(width, g.width());
    }
    // Never wider than its frame leaves of the work area.
    width = std::min(width, roomOnScreen(this).width());
    resize(width, width * 45 / 100);
    relayout();
}

// The menu commands are connected through here, so that a handler finds the queued report lines
// already in scrtext. Without the flush, text still in m_pending would miss a page break or the
// print.
void FRMSCR::on(QAction* action, void (FRMSCR::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] {
        flushOutput();
        (this->*handler)();
    });
}

// m_design keeps the rectangle in twips, not pixels, so a later resize starts from the exact
// design again and rounding errors do not add up. A second call for the same widget replaces its
// rectangle.
void FRMSCR::setDesignRect(QWidget* w, const QRect& twips) {
    m_design[w] = twips;
    relayout();
}

QRect FRMSCR::designRect(QWidget* w) const { return m_design.value(w); }

void FRMSCR::relayout() {
    if (!m_area)
        return;
    // Both scales are pixels per twip. An area 999 pixels wide gives 0.1, which puts the scroll
    // bar designed at 9720 at pixel 972; sizes are held to at least one pixel.
    const double sx = m_area->width() / double(kDesignWidth);
    const double sy = m_area->height() / double(kDesignHeight);
    for (auto it = m_design.cbegin(); it != m_design.cend(); ++it) {
        const QRect& r = it.value();
        it.key()->setGeometry(int(std::lround(r.x() * sx)), int(std::lround(r.y() * sy)),
                              std::max(1, int(std::lround(r.width() * sx))), std::max(1, int(std::lround(r.height() * sy))));
    }
    placeLineLabels();
}

void FRMSCR::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    relayout();
}

void FRMSCR::placeLineLabels() {
    // Each label stands beside its line of the column boxes.
    QPlainTextEdit* box = TXTS[0];
    const QFontMetrics fm(box->font());
    const int h = fm.lineSpacing();
    const int top = box->y() + box->frameWidth() + int(box->document()->documentMargin());
    const double sx = m_area->width() / double(kDesignWidth);
    for (int k = 0; k < 9; ++k) {
        QLabel* l = LBLSLine[size_t(k)];
        QFont lf = box->font();
        lf.setBold(false);
        l->setFont(lf);
        l->setGeometry(0, top + h * (kLabelLines[k] - 1), std::max(1, int(std::lround(400 * sx)) - 2), h);
    }
}

// The column count is kept in the caption itself: "3 &>" is read up to the blank and gives 3.
// setColumnCaption writes that form, so the two must change together. Anything that yields less
// than 1 counts as one column.
int FRMSCR::columnCount() const {
    const QString c = MNUNoCol->text();
    return std::max(1, truncateToInt(numericValue(c.left(c.indexOf(u' ')))));
}

QPlainTextEdit* FRMSCR::currentBox() const {
    // With several columns the box that last had the focus takes the edit commands, as eventFilter
    // noted it; the clamp keeps the index inside the five boxes.
    if (columnCount() > 1)
        return TXTS[size_t(std::clamp(ActiveColumnBox, 0, 4))];
    return scrtext;
}

// --- What the output layer and the print screens use -------------------------------------

void FRMSCR::appendOutput(const QString& body, bool lineEnd) {
    const QTextDocument* doc = scrtext->document();
    // characterCount includes the paragraph mark every document ends with, hence the 1 taken off:
    // an empty document holds 0. Queued text counts too, or a fast report could pass the capacity
    // before a flush.
    const qsizetype held = doc->characterCount() - 1 + m_pending.size();
    const int add = int(body.size()) + (lineEnd ? 1 : 0);
    // An empty window takes any line, so a line longer than the whole room still gets out.
    if (held > 0 && held + add > screenTextCapacity())
        throw QepError(err::OutOfScreenRoom, {}, QStringLiteral("Out of memory"));
    m_pending += body;
    if (lineEnd)
        m_pending += u'\n';
    // A running timer is left alone. Restarting it with each line would put the flush off for as
    // long as lines keep coming less than 100 milliseconds apart.
    if (!m_flushTimer->isActive())
        m_flushTimer->start();
}

void FRMSCR::flushOutput() {
    m_flushTimer->stop();
    // This early return matters: switching undo off below empties the undo history, and on()
    // flushes ahead of its commands, Undo included. Without it Undo would find nothing to take
    // back.
    if (m_pending.isEmpty())
        return;
    QTextDocument* doc = scrtext->document();
    // Report lines are not the user's edits: they stay out of the undo history.
    doc->setUndoRedoEnabled(false);
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    c.insertText(m_pending);
    doc->setUndoRedoEnabled(true);
    m_pending.clear();
}

bool FRMSCR::holdsNothing() const {
    if (!m_pending.isEmpty() || !scrtext->document()->isEmpty())
        return false;
    return std::all_of(TXTS.begin(), TXTS.end(), [](const QPlainTextEdit* b) { return !b || b->document()->isEmpty(); });
}

void FRMSCR::clearAll() {
    // The queue is emptied too, otherwise a running timer would put the old lines into the cleared
    // box.
    m_pending.clear();
    scrtext->clear();
    for (QPlainTextEdit* b : TXTS)
        b->clear();
}

void FRMSCR::setTextFont(const QString& family, double points) {
    QFont f = scrtext->font();
    if (!family.isEmpty())
        f.setFamily(family);
    if (points > 0)
        f.setPointSizeF(points);
    scrtext->setFont(f);
    setFontMenuCaption();
    placeLineLabels();
}

void FRMSCR::setFontMenuCaption() {
    const QFont f = scrtext->font();
    // At most ten characters of the name are used: "MS LineDraw" at 9 points shows as "MS LineDra
    // - 9".
    MNUFontName->setText(f.family().left(10) + QStringLiteral(" - ") + sizeText(f.pointSizeF()));
}

void FRMSCR::applyFontToAll() {
    for (QPlainTextEdit* b : TXTS) {
        QFont f = scrtext->font();
        f.setBold(false);
        b->setFont(f);
    }
}

void FRMSCR::showNextBlock() {
    MnuNextBl->setVisible(true);
    MnuNextBl->setEnabled(true);
}

// --- Font menus -----------------------------------------------------------------------------

namespace {
void afterFontChange(FRMSCR* w) {
    qep().ScreenFontSize = w->scrtext->font().pointSizeF();
    for (QPlainTextEdit* b : w->TXTS) {
        QFont f = b->font();
        f.setPointSizeF(w->scrtext->font().pointSizeF());
        b->setFont(f);
    }
    w->setFontMenuCaption();
    w->placeLineLabels();
}

// The sizes a font offers, smallest first; a scalable font offers the usual sizes up to 72.
QList<double> sizesOf(const QString& family) {
    QList<double> sizes;
    const QString installed = installedFontFamily(family);
    const QList<int> own = QFontDatabase::pointSizes(installed.isEmpty() ? family : installed);
    const QList<int> base = (own.isEmpty() || QFontDatabase::isSmoothlyScalable(installed)) ? QFontDatabase::standardSizes() : own;
    for (int s : base)
        sizes << s;
    // Fills the gaps between the usual sizes with every whole point up to 72, so biggerClick goes
    // from 12 to 13 where the usual list jumps to 14. A bitmap font with sizes of its own keeps to
    // them.
    for (int s = 1; s <= 72; ++s)
        if (QFontDatabase::isSmoothlyScalable(installed) && !sizes.contains(s))
            sizes << s;
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}
} // namespace

void FRMSCR::smallerClick() {
    const double s = scrtext->font().pointSizeF();
    if (s > 4) {
        QFont f = scrtext->font();
        f.setPointSizeF(s - 1);
        scrtext->setFont(f);
    }
    afterFontChange(this);
}

void FRMSCR::biggerClick() {
    const double s0 = scrtext->font().pointSizeF();
    // The next size the font offers; at its largest the size stays.
    for (double s : sizesOf(scrtext->font().family())) {
        if (s > s0) {
            QFont f = scrtext->font();
            f.setPointSizeF(s);
            scrtext->setFont(f);
            break;
        }
    }
    afterFontChange(this);
}

void FRMSCR::fontNameClick() {
    const QFont initial = scrtext->font();
    const std::optional<QFont> chosen = outputDialogs().chooseFont(initial, false, this);
    // A cancelled dialog falls back on the font in use, so the lines below write the current
    // values again and need no separate way out.
    const QFont f = chosen.value_or(initial);
    if (!f.family().isEmpty()) {
        QFont g = scrtext->font();
        g.setFamily(f.family());
        if (f.pointSizeF() > 0)
            g.setPointSizeF(f.pointSizeF());
        scrtext->setFont(g);
        qep().ScreenFontName = f.family();
        for (QPlainTextEdit* b : TXTS) {
            QFont bf = g;
            bf.setBold(false);
            b->setFont(bf);
        }
    }
    qep().ScreenFontSize = f.pointSizeF() > 0 ? f.pointSizeF() : scrtext->font().pointSizeF();
    MNUFontName->setText(qep().ScreenFontName.left(10) + QStringLiteral(" - ") + sizeText(qep().ScreenFontSize));
    placeLineLabels();
}

// --- Lock, clear, edit ------------------------------------------------------------------------

void FRMSCR::lockClick() {
    // The caption holds the state: "&Locked", ampersand included, means the boxes are read-only
    // and this click frees them. New wording for the caption has to go into the constructor as
    // well.
    const bool unlock = MNULock->text() == u"&Locked";
    MNULock->setText(unlock ? QStringLiteral("Un&Locked") : QStringLiteral("&Locked"));
    scrtext->setReadOnly(!unlock);
    for (QPlainTextEdit* b : TXTS)
        b->setReadOnly(!unlock);
}

void FRMSCR::editMenuOpening() {
    QPlainTextEdit* box = currentBox();
    // spellingClick checks scrtext only, so the item is offered while there is one column.
    mnuspell->setEnabled(columnCount() == 1);
    const bool canUndo = box->document()->isUndoAvailable();
    mnuundo->setEnabled(canUndo);
    mnupaste->setEnabled(canUndo);
    const bool selected = box->textCursor().hasSelection();
    mnucut->setEnabled(selected);
    mnucopy->setEnabled(selected);
    mnudelete->setEnabled(selected);
    mnuselall->setEnabled(!box->toPlainText().trimmed().isEmpty());
}

void FRMSCR::undoClick() { currentBox()->undo(); }

void FRMSCR::cutClick() {
    QPlainTextEdit* box = currentBox();
    if (box->isReadOnly())
        box->copy();
    else
        box->cut();
}

void FRMSCR::copyClick() { currentBox()->copy(); }

void FRMSCR::pasteClick() {
    QPlainTextEdit* box = currentBox();
    if (!box->isReadOnly())
        box->paste();
}

void FRMSCR::selectAllClick() {
    QPlainTextEdit* box = currentBox();
    box->setFocus();
    box->selectAll();
}

void FRMSCR::deleteClick() {
    QPlainTextEdit* box = currentBox();
    if (!box->isReadOnly())
        box->textCursor().removeSelectedText();
}

// --- Pause, quit, next block, printer -----------------------------------------------------------

void FRMSCR::pauseClick() {
    ProgramState& s = qep();
    if (s.OutputPaused == -1) {
        MNUPause->setText(QStringLiteral("P&ause"));
        s.OutputPaused = 0;
    } else {
        MNUPause->setText(QStringLiteral("&Continue"));
        s.OutputPaused = -1;
    }
    // The wait happens inside this handler, so whatever let the click through stays held beneath
    // it. Events must keep running here, or no click could end the pause: a second click enters
    // this method again and sets OutputPaused to 0, as nextBlockClick does too, and the loop then
    // ends.
    while (qep().OutputPaused == -1)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

void FRMSCR::quitClick() {
    qep().PrintAborted = -1;
    prompts().message(QStringLiteral("Printout terminated."), MsgButtons::Ok, MsgIcon::None, QStringLiteral("Quillmere"));
}

void FRMSCR::nextBlockClick() {
    m_pending.clear();
    scrtext->clear();
    MnuNextBl->setEnabled(false);
    qep().OutputPaused = 0;
}

void FRMSCR::setupPrinterClick() { PrinterSetupDialog(this); }

// --- Column boxes and their scroll bar --------------------------------------------------------

bool FRMSCR::eventFilter(QObject* watched, QEvent* event) {
    // The filter reacts to the focus and still passes the event on, so the widgets handle it as
    // usual. ActiveColumnBox stays as it is when the focus goes to a menu, which lets a command
    // find the box last used.
    if (event->type() == QEvent::FocusIn) {
        if (watched == VSc1)
            scrollGotFocus();
        else
            for (int k = 0; k < 5; ++k)
                if (watched == TXTS[size_t(k)])
                    ActiveColumnBox = k;
    }
    return QMainWindow::eventFilter(watched, event);
}

void FRMSCR::columnBoxChanged(int k) {
    // m_dealing is set while the window itself clears the boxes or swaps their text; following
    // those changes would push the shared scroll bar along.
    if (m_dealing)
        return;
    QPlainTextEdit* box = TXTS[size_t(k)];
    QPlainTextEdit* ref = k == 0 ? TXTS[1] : TXTS[0];
    // Typing that scrolls a box further down than the first one (box 0 is held against box 1)
    // moves the shared bar on by a line. The maximum has to grow first, since a scroll bar limits
    // its value: at 40 of 40 it becomes 41 of 41.
    if (firstVisibleLine(box) > firstVisibleLine(ref)) {
        if (VSc1->maximum() < VSc1->value() + 1)
            VSc1->setMaximum(VSc1->maximum() + 1);
        VSc1->setValue(VSc1->value() + 1);
    }
    if (VSc1->maximum() < lineCount(box))
        VSc1->setMaximum(lineCount(box));
    VSc1->update();
}

void FRMSCR::scrollChanged(int value) {
    for (int k = 0; k < 9; ++k)
        LBLSLine[size_t(k)]->setText(QString::number(value + kLabelLines[k]));
    const int f = firstVisibleLine(TXTS[0]);
    for (QPlainTextEdit* b : TXTS) {
        QScrollBar* sb = b->verticalScrollBar();
        sb->setValue(sb->value() + (value - f));
    }
}

void FRMSCR::scrollGotFocus() {
    const int n = columnCount();
    QList<int> counts;
    for (int k = 0; k < n && k < 5; ++k)
        counts << lineCount(TXTS[size_t(k)]);
    for (int k = 0; k < n && k < 5; ++k) {
        QPlainTextEdit* b = TXTS[size_t(k)];
        // Read afresh for each box, because the insertion below fires columnBoxChanged, which may
        // raise it. A box with no more lines than the maximum is filled up to one more: 8 lines
        // under a maximum of 10 get 3 line ends and make 11.
        const int m = VSc1->maximum();
        if (counts[k] > m)
            continue;
        QTextCursor c(b->document());
        c.movePosition(QTextCursor::End);
        c.insertText(QString(m - counts[k] + 1, u'\n'));
    }
}

// --- Columns and pages --------------------------------------------------------------------------

void FRMSCR::setColumnCaption(int n) { MNUNoCol->setText(QString::number(n) + QStringLiteral(" &>")); }

void FRMSCR::placeText(bool narrow) {
    // The raised scrtext would cover the line labels; starting at 400 twips leaves their strip
    // free while there are several columns.
    setDesignRect(scrtext, narrow ? QRect(400, 0, 9605, kDesignHeight) : QRect(0, 0, 10005, kDesignHeight));
}

void FRMSCR::moreColumnsClick() {
    int n = columnCount() + 1;
    MNULessCol->setEnabled(true);
    // Four columns is the limit: a click at 4 leaves 4 and disables the item, which
    // fewerColumnsClick enables again.
    if (n > 4) {
        n = 4;
        MNUNoCol->setEnabled(false);
    }
    setColumnCaption(n);
    int answer = MsgOk;
    if (n == 2) {
        mnucolumns->menuAction()->setEnabled(true);
        MNUnewCol->setEnabled(true);
        answer = prompts().message(QStringLiteral("You are about to change the number of columns.\r\n"
                                                  "  1) Select the correct number of columns.\r\n"
                                                  "  2) Place \"New Col\" marks where you want a column shift.\r\n"
                                                  "  3) Press Continue.\r\n"
                                                  "(NOTE: All page breaks will be removed.)"),
                                   MsgButtons::OkCancel, MsgIcon::None, QStringLiteral("QEP"));
    }
    placeText(true);
    if (answer == MsgCancel) {
        setColumnCaption(1);
        mnucolumns->menuAction()->setEnabled(false);
        return;
    }
    // Must come before removeAllPageBreaksClick: with a caption of 2 that method takes an enabled
    // Continue as the sign to work on scrtext, and would otherwise search the column boxes.
    MNUContinue->setEnabled(true);
    mnuPage->menuAction()->setEnabled(false);
    removeAllPageBreaksClick();
}

void FRMSCR::fewerColumnsClick() {
    int n = columnCount() - 1;
    MNUNoCol->setEnabled(true);
    if (n <= 1) {
        n = 1;
        MNULessCol->setEnabled(false);
        MNUContinue->setEnabled(false);
        mnuPage->menuAction()->setEnabled(true);
    } else {
        MNUContinue->setEnabled(true);
        mnuPage->menuAction()->setEnabled(false);
    }
    setColumnCaption(n);
    // continueClick may have hidden scrtext. It still holds the whole text, so showing it again is
    // enough to return to one column.
    if (n == 1)
        scrtext->show();
    placeText(n >= 2);
}

void FRMSCR::insertLineAt(QPlainTextEdit* box, int position, const QString& line) {
    QTextCursor c(box->document());
    c.setPosition(position);
    c.insertText(line + u'\n');
}

void FRMSCR::insertColumnBreakClick() {
    const int p = caretLineStart(scrtext);
    insertLineAt(scrtext, p, columnMarker());
    QTextCursor c = scrtext->textCursor();
    c.setPosition(p);
    scrtext->setTextCursor(c);
}

int FRMSCR::askLineCount(const QString& question) {
    const QString answer = prompts().input(question, QStringLiteral("QEP"));
    const std::optional<int> n = wholeNumber(answer);
    // Cancel, no number or fewer than one line ends the command.
    return n && *n >= 1 ? *n : 0;
}

void FRMSCR::multipleColumnsClick() {
    const int n = askLineCount(QStringLiteral("After how many lines should I insert a Column Break?"));
    if (n < 1)
        return;
    for (int L = n; L < lineCount(scrtext); L += n + 1)
        insertLineAt(scrtext, lineStart(scrtext, L), columnMarker());
}

void FRMSCR::deleteAllColumnBreaksClick() {
    QString t = scrtext->toPlainText();
    const QString m = columnMarker();
    bool changed = false;
    for (qsizetype pos = t.indexOf(m); pos >= 0; pos = t.indexOf(m)) {
        // The marker was put in as a line of its own, so the line end after it goes too and no
        // blank line stays behind; the bounds test covers a marker at the very end.
        t.remove(pos, m.size() + (pos + m.size() < t.size() && t[pos + m.size()] == u'\n' ? 1 : 0));
        changed = true;
    }
    if (changed)
        replaceText(scrtext, t);
}

void FRMSCR::continueClick() {
    ProgramState& s = qep();
    s.PrintAborted = 0;
    s.OutputPaused = 0;
    outputState().PageCount = 0;
    const int n = std::clamp(columnCount(), 1, 4);
    // Only the clearing is hidden from columnBoxChanged. The filling at the end is not, and that
    // is how VSc1 gets a maximum at least as large as the longest box.
    m_dealing = true;
    for (QPlainTextEdit* b : TXTS)
        b->clear();
    m_dealing = false;
    MNUnewCol->setEnabled(false);
    mnucolumns->menuAction()->setEnabled(false);

    const int W = kDesignOuterWidth;
    const int S = designRect(VSc1).width();
    const int M = n == 4 ? 100 : 500;
    // For three columns this is (10110 - 255 - 500) / 3, so 3118 twips each, and the boxes start
    // at 400, 3518 and 6636.
    const int w = toInt32(double(W - S - M) / n);
    for (int k = 0; k < 5; ++k) {
        QPlainTextEdit* b = TXTS[size_t(k)];
        int left = 400;
        if (k > 0)
            left = n == 4 ? k * w : k * w + 400;
        setDesignRect(b, QRect(left, 0, w, kDesignHeight));
        b->setVisible(k < n);
    }
    MNUContinue->setEnabled(false);
    mnuPage->menuAction()->setEnabled(true);
    scrtext->hide();

    // Deal the pieces between column breaks round the boxes.
    QStringList texts(n);
    // scrtext stays the source: its text is read, not changed, so Continue after another column
    // choice deals the whole afresh and replaces what the boxes held.
    QString t = scrtext->toPlainText();
    const QString m = columnMarker();
    int k = 0;
    // The pieces go round in turn: with two columns, pieces A, B and C put A and C in box 0 and B
    // in box 1. The extra 1 in mid skips the line end behind the marker.
    for (qsizetype pos = t.indexOf(m); pos >= 0; pos = t.indexOf(m)) {
        texts[k] += t.left(pos);
        k = (k + 1) % n;
        t = t.mid(pos + m.size() + 1);
    }
    texts[k] += t;
    for (int i = 0; i < n; ++i)
        TXTS[size_t(i)]->setPlainText(texts[i]);
    relayout();
}

void FRMSCR::addPageBreakClick() {
    const int n = columnCount();
    if (n <= 1) {
        const int p = caretLineStart(scrtext);
        insertLineAt(scrtext, p, pageMarker());
        QTextCursor c = scrtext->textCursor();
        c.setPosition(p);
        scrtext->setTextCursor(c);
        return;
    }
    QPlainTextEdit* active = currentBox();
    const int line = active->textCursor().blockNumber();
    // Noted before the insertions, which would carry the caret of the active box past the marker;
    // the end of the method sets the caret back to this place.
    const int p = caretLineStart(active);
    // The other boxes get their marker at the same line, so the printed rows break together;
    // a box without that line gets none.
    for (int c = 0; c < n && c < 5; ++c) {
        QPlainTextEdit* b = TXTS[size_t(c)];
        const int at = b == active ? p : lineStart(b, line);
        if (at >= 0)
            insertLineAt(b, at, pageMarker());
    }
    QTextCursor cur = active->textCursor();
    cur.setPosition(p);
    active->setTextCursor(cur);
}

void FRMSCR::multiplePageBreaksClick() {
    const int n = askLineCount(QStringLiteral("After how many lines should I insert a Page Break?"));
    if (n < 1)
        return;
    const int cols = columnCount();
    if (cols <= 1) {
        for (int L = n; L < lineCount(scrtext); L += n + 1)
            insertLineAt(scrtext, lineStart(scrtext, L), pageMarker());
        return;
    }
    const int total = lineCount(scrtext);
    for (int L = n; L < total; L += n + 1) {
        for (int c = 0; c < cols && c < 5; ++c) {
            QPlainTextEdit* b = TXTS[size_t(c)];
            const int at = lineStart(b, L);
            if (at >= 0)
                insertLineAt(b, at, pageMarker());
        }
    }
}

namespace {
// Cuts every page-break line out of a text, with the line end that separated it from the line
// before it; a marker that opens the text goes with the line end after it.
bool removePageMarkers(QString& t) {
    const QString m = pageMarker();
    bool changed = false;
    for (qsizetype pos = t.indexOf(m); pos >= 0; pos = t.indexOf(m)) {
        // Taking the line end before the marker leaves the one after it to part the neighbours:
        // "A", marker, "B" become the two lines "A" and "B". A marker in the middle of a line goes
        // alone, and the line stays one.
        if (pos > 0 && t[pos - 1] == u'\n')
            t.remove(pos - 1, m.size() + 1);
        else if (pos == 0)
            t.remove(0, m.size() + (t.size() > m.size() && t[m.size()] == u'\n' ? 1 : 0));
        else
            t.remove(pos, m.size());
        changed = true;
    }
    return changed;
}
} // namespace

void FRMSCR::removeAllPageBreaksClick() {
    const int n = columnCount();
    // Two columns with Continue enabled means the text is yet to be dealt from scrtext, so the
    // markers are taken out there. In the other cases with several columns the boxes are searched.
    if (n == 1 || (n == 2 && MNUContinue->isEnabled())) {
        QString t = scrtext->toPlainText();
        if (removePageMarkers(t))
            replaceText(scrtext, t);
        return;
    }
    for (QPlainTextEdit* b : TXTS) {
        QString t = b->toPlainText();
        if (removePageMarkers(t)) {
            m_dealing = true;
            replaceText(b, t);
            m_dealing = false;
        }
    }
}

// --- Printing and spelling ----------------------------------------------------------------------

namespace {
QString cellText(QPlainTextEdit* box, int row) {
    const QTextBlock b = box->document()->findBlockByNumber(row);
    return b.isValid() ? b.text() : QString();
}
} // namespace

void FRMSCR::printClick() {
    ProgramState& s = qep();
    MnuQuit->setEnabled(true);
    MNUPause->setEnabled(true);
    s.PrintAborted = 0;
    s.OutputPaused = 0;
    outputState().PageCount = 0;

    PaperJob job;
    if (!job.begin()) {
        prompts().message(QStringLiteral("The printer could not be started."), MsgButtons::Ok, MsgIcon::Exclamation,
                          QStringLiteral("QEP"));
        return;
    }
    PageRenderer& pr = systemPrinter();
    pr.setSink(&job);
    pr.home();
    const QString screenFont = scrtext->font().family();
    if (screenFont == u"MS LineDraw" || screenFont == u"Terminal")
        pr.setFontName(QStringLiteral("MS LineDraw"));
    // Paper text is three points larger than screen text: a screen size of 9 prints at 12.
    pr.setFontSize((s.ScreenFontSize > 0 ? s.ScreenFontSize : scrtext->font().pointSizeF()) + 3);

    const int n = columnCount();
    const QString marker = pageMarker();
    if (n <= 1) {
        // A line wider than the paper goes on on the next line rather than past the edge.
        auto printLines = [&pr](const QString& text) {
            for (const QString& line : text.split(u'\n'))
                for (const QString& piece : pr.wrapped(line))
                    pr.print(piece, true);
        };
        QString t = scrtext->toPlainText();
        for (qsizetype pos = t.indexOf(marker); pos >= 0; pos = t.indexOf(marker)) {
            printLines(t.left(pos));
            pr.newPage();
            t = t.mid(pos + marker.size() + 1);
        }
        printLines(t);
    } else {
        const int cols = std::min(n, 5);
        auto joined = [&](int r) {
            QString j;
            for (int c = 0; c < cols; ++c)
                j += cellText(TXTS[size_t(c)], r);
            return j;
        };
        int last = VSc1->maximum();
        // scrollGotFocus pads boxes with empty lines, so the last row to print is sought from the
        // bottom. A row counts when its joined cells sort after five blanks; an empty row or one
        // of up to five blanks does not. If no row counts, last stays at the scroll bar's maximum.
        for (int r = VSc1->maximum(); r >= 0; --r) {
            if (joined(r).compare(QLatin1String("     ")) > 0) {
                last = r;
                break;
            }
        }
        // The width of a cell in characters. At size 12 with two columns it is 960 / 24 - 1 = 39,
        // so cells are cut at 39 and the second one starts from tab 41; a larger font or more
        // columns make the cells narrower.
        const int w = toInt32(960.0 / (pr.fontSize() * cols) - 1);
        for (int r = 0; r <= last; ++r) {
            bool pageEnd = false;
            QStringList cells;
            for (int c = 0; c < cols; ++c) {
                QString cell = cellText(TXTS[size_t(c)], r);
                if (cell == marker) {
                    pageEnd = true;
                    cell = QString(16, u' ');
                }
                cells << cell;
            }
            // A row of markers and blanks alone is not printed. If some box has text in that row,
            // the row goes out first and the page ends after it.
            if (!(pageEnd && cells.join(QString()).trimmed().isEmpty())) {
                pr.print(cells[0].left(w), false);
                for (int c = 1; c < cols; ++c) {
                    pr.tabTo(c * (w + 2));
                    pr.print(cells[c].left(w), false);
                }
                pr.lineEnd();
            }
            if (pageEnd)
                pr.newPage();
        }
    }
    job.end();
    // job lives only until this method returns, and the renderer would otherwise be left pointing
    // at it.
    pr.setSink(nullptr);
    MnuQuit->setEnabled(false);
    MNUPause->setEnabled(false);
}

void FRMSCR::spellingClick() { spellCheckWholeBox(scrtext, this); }

} // namespace qm
