// Every text of every menu screen reads against its own background, measured on the screen's
// rendering as the office sees it: captions, boxes, grid cells (locked ones too), coloured and
// warning texts, and a box's text while it is selected. Nothing under 4.5:1, the ratio the web's
// accessibility guide asks of text. The measure itself is first shown to fail on pictures made
// to read badly.
#include "app/register_all.h"
#include "sample_menu_start.h"
#include "shell/cell_board.h"
#include "shell/lockable_cell.h"
#include "scheduling/manual_entry_screen.h"
#include "students/grade_entry.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <vector>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextEdit>
#include <QListWidget>
#include <QToolButton>

using namespace qm;
using namespace qm::test;

namespace {

constexpr double kReadable = 4.5;

// A text's contrast as drawn: what lies behind it is the commonest colour of the picture's edge
// (a text seldom touches it); the text's colour is that of the pixels that stand out most from
// it (the strokes' full colour; their edges blend it into what is behind). Every other colour covering
// a good part of the picture is a background the text must read on too (a hatch behind the
// digits, a selection's band).
struct Reading {
    bool hasText = false;
    double ratio = 0;
    QColor text, back;
};

Reading readText(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    Reading r;
    if (img.width() < 3 || img.height() < 3)
        return r;
    QHash<QRgb, int> counts, edge;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x] | 0xff000000u;
            ++counts[c];
            if (x == 0 || y == 0 || x == img.width() - 1 || y == img.height() - 1)
                ++edge[c];
        }
    }
    QRgb common = 0;
    int most = 0;
    for (auto it = edge.cbegin(); it != edge.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    // The strokes' fullest pixels: the second that stands out most, so one stray pixel does not
    // count, while a small letter, whose strokes' pixels each differ a little, and a "..", do.
    std::vector<std::pair<double, QRgb>> standing;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        standing.insert(standing.end(), std::min(it.value(), 2), {contrastRatio(QColor(it.key()), QColor(common)), it.key()});
    std::sort(standing.begin(), standing.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const auto second = standing.size() >= 2 ? standing[1] : std::pair<double, QRgb>{1, common};
    const double best = second.first;
    const QRgb text = second.second;
    if (best < 1.2)
        return r; // nothing drawn on the background
    r.hasText = true;
    r.text = QColor(text);
    r.back = QColor(common);
    r.ratio = best;
    const int sizeable = std::max(16, int(img.width() * img.height() * 0.06));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.key() == text || it.value() < sizeable)
            continue;
        const double c = contrastRatio(QColor(it.key()), r.text);
        if (c < r.ratio) {
            r.ratio = c;
            r.back = QColor(it.key());
        }
    }
    return r;
}

QString describe(const Reading& r) {
    return QStringLiteral("%1 on %2, %3:1").arg(r.text.name(), r.back.name()).arg(r.ratio, 0, 'f', 2);
}

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A widget on view whole: one partly under another (a label behind a screen's year chooser)
// shows the other's border where its text would be read.
bool shows(const QWidget* w, const QWidget* window) {
    return w->isVisible() && w->window() == window && w->width() > 4 && w->height() > 4
        && (QRegion(w->rect()) - w->visibleRegion()).isEmpty();
}

// Where a widget draws its text, in its own coordinates; empty when it draws none to measure.
QRect textArea(QWidget* w) {
    QStyle* st = w->style();
    // A label stands on its parent's background, which runs on past its edges.
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text().trimmed().isEmpty() ? QRect() : l->contentsRect().adjusted(-2, -2, 2, 2);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->text().trimmed().isEmpty())
            return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        if (qobject_cast<QCheckBox*>(w))
            return st->subElementRect(QStyle::SE_CheckBoxContents, &opt, w);
        if (qobject_cast<QRadioButton*>(w))
            return st->subElementRect(QStyle::SE_RadioButtonContents, &opt, w);
        if (qobject_cast<QPushButton*>(w))
            return st->subElementRect(QStyle::SE_PushButtonContents, &opt, w).adjusted(1, 1, -1, -1);
        return w->rect().adjusted(3, 3, -3, -3);
    }
    // An empty box's placeholder ("Students") is read as its text is.
    // A box's selected text is read with the selections, below.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->hasSelectedText() ? QRect()
             : e->displayText().trimmed().isEmpty() && e->placeholderText().trimmed().isEmpty() ? QRect()
                                                                                             : e->rect().adjusted(3, 3, -3, -3);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QString shown = c->currentIndex() < 0 ? c->placeholderText() : c->currentText();
        if (shown.trimmed().isEmpty() || c->isEditable())
            return {};
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        return st->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, w).adjusted(1, 1, -1, -1);
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().trimmed().isEmpty())
            return {};
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel;
        return st->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, w);
    }
    return {};
}

// A widget that is turned off draws its text greyed, as every program does for what cannot be
// used now; a locked cell is turned off too, but its text is still there to be read.
bool readWhenOff(const QWidget* w) { return dynamic_cast<const LockableCell*>(w); }

class Reader {
public:
    explicit Reader(QWidget* window) : m_window(window), m_shot(window->grab().toImage()) {}

    QStringList unreadable() const { return m_unreadable; }
    int measured() const { return m_measured; }

    void readAll() {
        for (QWidget* w : m_window->findChildren<QWidget*>()) {
            // A board taller than the room its screen has scrolls: its cells are read where they
            // are in view.
            if (auto* board = qobject_cast<CellBoard*>(w)) {
                if (board->isVisible() && board->window() == m_window && board->isEnabled())
                    readBoard(board);
                continue;
            }
            if (!shows(w, m_window) || (!w->isEnabled() && !readWhenOff(w)))
                continue;
            if (auto* tabs = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    read(w, tabs->tabRect(i).adjusted(4, 4, -4, -4), nameOf(w) + u' ' + tabs->tabText(i));
                continue;
            }
            // A list's items each on its own, the chosen one in its selection's colours.
            if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
                const QAbstractItemModel* model = view->model();
                for (int row = 0; model && row < std::min(model->rowCount(view->rootIndex()), 60); ++row)
                    for (int col = 0; col < model->columnCount(view->rootIndex()); ++col) {
                        const QModelIndex i = model->index(row, col, view->rootIndex());
                        QRect r = view->visualRect(i) & view->viewport()->rect();
                        // An item's picture (a folder's) stands before its text.
                        if (i.data(Qt::DecorationRole).isValid())
                            r.setLeft(r.left() + std::max(16, view->iconSize().width()) + 4);
                        if (r.height() > 4)
                            read(view->viewport(), r, nameOf(w) + u' ' + i.data().toString());
                    }
                continue;
            }
            if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
                auto* area = static_cast<QAbstractScrollArea*>(w);
                read(area->viewport(), area->viewport()->rect().adjusted(2, 2, -2, -2), nameOf(w));
                continue;
            }
            const QRect area = textArea(w);
            if (!area.isEmpty())
                read(w, area, nameOf(w));
        }
    }

    // Each box with text, its whole text selected as a cell selects it when it takes the focus.
    void readSelections() {
        for (QLineEdit* e : m_window->findChildren<QLineEdit*>()) {
            if (!shows(e, m_window) || !e->isEnabled() || e->text().trimmed().isEmpty() || e->echoMode() != QLineEdit::Normal)
                continue;
            const QSignalBlocker quiet(e);
            const int cursor = e->cursorPosition();
            e->deselect();
            const QImage plain = e->grab().toImage();
            e->selectAll();
            const QImage selected = e->grab().toImage();
            e->deselect();
            e->setCursorPosition(cursor);
            // The band the selection paints: where the two pictures differ in the band's own
            // colour (a cursor drawn in one of them is not the band).
            QHash<QRgb, int> changed;
            for (int y = 0; y < plain.height() && y < selected.height(); ++y)
                for (int x = 0; x < plain.width() && x < selected.width(); ++x)
                    if (plain.pixel(x, y) != selected.pixel(x, y))
                        ++changed[selected.pixel(x, y)];
            QRgb fill = 0;
            int most = 0;
            for (auto it = changed.cbegin(); it != changed.cend(); ++it)
                if (it.value() > most) {
                    most = it.value();
                    fill = it.key();
                }
            QRect band;
            for (int y = 0; y < plain.height() && y < selected.height(); ++y)
                for (int x = 0; x < plain.width() && x < selected.width(); ++x)
                    if (plain.pixel(x, y) != selected.pixel(x, y) && selected.pixel(x, y) == fill)
                        band |= QRect(x, y, 1, 1);
            if (band.width() < 3 || band.height() < 3)
                continue;
            judge(readText(selected.copy(band)), nameOf(e) + QStringLiteral(" selected: ") + e->text().trimmed());
        }
    }

private:
    void readBoard(CellBoard* board) {
        for (int k = 0; k < board->count(); ++k) {
            QWidget* made = board->madeWidget(k);
            if (!board->isCellShown(k) || !board->isCellEnabled(k) || board->text(k).trimmed().isEmpty() || (made && made->isVisible()))
                continue;
            const int inset = board->cellKind(k) == CellBoard::Kind::Box ? 2 : 1;
            read(board, board->cellRect(k).adjusted(inset, inset, -inset, -inset),
                 nameOf(board) + u' ' + board->cellName(k) + u' ' + board->text(k).trimmed());
        }
    }

    void read(QWidget* w, const QRect& wanted, const QString& what) {
        // Only what shows of it: a part its parents cut off is not drawn.
        const QRect area = wanted & w->visibleRegion().boundingRect().adjusted(-2, -2, 2, 2);
        if (area.isEmpty())
            return;
        const QRect inWindow(w->mapTo(m_window, area.topLeft()), area.size());
        // What another widget covers is that widget's to read.
        if (QWidget* top = m_window->childAt(inWindow.center()); top && top != w && !w->isAncestorOf(top))
            return;
        // A place too narrow for a letter shows none. The picture is in the screen's own pixels.
        const qreal dpr = m_shot.devicePixelRatio();
        const QRect clipped = QRectF(QPointF(inWindow.topLeft()) * dpr, QSizeF(inWindow.size()) * dpr).toAlignedRect() & m_shot.rect();
        if (clipped.width() < 6 || clipped.height() < 6)
            return;
        judge(readText(m_shot.copy(clipped)), what);
    }

    void judge(const Reading& r, const QString& what) {
        if (!r.hasText)
            return;
        ++m_measured;
        if (r.ratio < kReadable)
            m_unreadable << what + QStringLiteral(": ") + describe(r);
    }

    QWidget* m_window;
    QImage m_shot;
    QStringList m_unreadable;
    int m_measured = 0;
};

// What a screen shows only once the user has gone on a step: a class's grades with their
// locked columns, a student's schedule with a request chosen.
void goOnAStep(const QString& code, QWidget* screen) {
    if (auto* g = qobject_cast<FRMEEEG*>(screen); g && code == u"EEEG" && g->flbteas->count() > 0) {
        g->flbteas->setCurrentRow(0);
        g->SSCsn->click();
        if (g->lstcour->count() > 1) {
            g->lstcour->setCurrentRow(1);
            g->sscedits->click();
        }
    } else if (auto* m = qobject_cast<FRMSTMA*>(screen); m && code == u"SLME") {
        m->TXTstnu->setText(QStringLiteral("1"));
        m->ShowStudentSchedule();
        m->ChooseRequest(2);
    }
    QCoreApplication::processEvents();
}

QImage drawnText(const QColor& text, const QColor& back, bool hatch) {
    QImage img(160, 28, QImage::Format_RGB32);
    img.fill(back);
    QPainter p(&img);
    if (hatch)
        p.fillRect(img.rect(), QBrush(QColor(0, 0, 0, 36), Qt::BDiagPattern));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(text);
    p.drawText(img.rect().adjusted(4, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("Quarter 3  1,284.50"));
    return img;
}

} // namespace

class TestTextContrast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
    }
    void init() { m_sandbox = std::make_unique<Sandbox>(); }
    void cleanup() {
        closeAllScreens();
        m_sandbox.reset();
    }

    // The measure finds a drawn text's own colours, and fails what reads badly: a grey too
    // light, white on the style's own selection blue, dimmed digits over a hatch.
    void measureFailsWhatReadsBadly_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<bool>("hatch");
        QTest::addColumn<bool>("readable");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << false << true;
        QTest::newRow("light grey on white") << QColor(0x90, 0x90, 0x90) << QColor(Qt::white) << false << false;
        QTest::newRow("white on the style's selection") << QColor(Qt::white) << QColor(0x30, 0x8c, 0xc6) << false << false;
        QTest::newRow("pure red on the window grey") << QColor(Qt::red) << QColor(0xef, 0xef, 0xef) << false << false;
        QTest::newRow("dimmed digits, plain") << QColor(0x60, 0x60, 0x60) << QColor(0xd8, 0xd8, 0xd8) << false << false;
        QTest::newRow("dimmed digits over a hatch") << QColor(0x60, 0x60, 0x60) << QColor(0xd8, 0xd8, 0xd8) << true << false;
        QTest::newRow("dark grey over a hatch") << QColor(0x30, 0x30, 0x30) << QColor(0xd8, 0xd8, 0xd8) << true << true;
    }
    void measureFailsWhatReadsBadly() {
        QFETCH(QColor, text);
        QFETCH(QColor, back);
        QFETCH(bool, hatch);
        QFETCH(bool, readable);
        const Reading r = readText(drawnText(text, back, hatch));
        QVERIFY(r.hasText);
        QCOMPARE(r.text, text);
        if (!hatch) {
            QCOMPARE(r.back, back);
            QVERIFY2(qAbs(r.ratio - contrastRatio(text, back)) < 0.01, qPrintable(describe(r)));
        } else {
            // The hatch's lines are darker than the cell: the text reads worse on them.
            QVERIFY2(r.ratio < contrastRatio(text, back) - 0.5, qPrintable(describe(r)));
        }
        QCOMPARE(r.ratio >= kReadable, readable);
    }

    // A plain box with nothing in it gives no reading.
    void measureSeesNoTextInAnEmptyBox() {
        QImage img(80, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QVERIFY(!readText(img).hasText);
    }

    // Every menu screen, opened on the sample school, its texts and each box's text selected.
    void menuScreensReadWell() {
        copySampleSchool(m_sandbox->path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        FRMQEP* m = loadMenu();
        QVERIFY(m);
        QStringList seen, unreadable;
        int measured = 0;
        {
            QApplication::setActiveWindow(m);
            Reader menu(m);
            menu.readAll();
            measured += menu.measured();
            for (const QString& line : menu.unreadable())
                unreadable << QStringLiteral("menu ") + line;
        }
        for (const MenuOption& o : menuOptions()) {
            const QString code = QString::fromLatin1(o.code);
            if (!o.form || seen.contains(code))
                continue;
            QWidget* screen = startMenuOption(*m, o);
            if (!screen)
                continue;
            seen << code;
            QApplication::setActiveWindow(screen);
            goOnAStep(code, screen);
            keepScreenShot(screen, code);
            Reader reader(screen);
            reader.readAll();
            reader.readSelections();
            measured += reader.measured();
            for (const QString& line : reader.unreadable())
                unreadable << code + u' ' + line;
            closeScreensKeepMenu();
        }
        QVERIFY2(seen.size() > 60, qPrintable(seen.join(u' ')));
        QVERIFY2(measured > 2000, qPrintable(QString::number(measured)));
        for (const QString& line : std::as_const(unreadable))
            qInfo().noquote() << line;
        QVERIFY2(unreadable.isEmpty(), qPrintable(QStringLiteral("%1 texts under %2:1 (listed above)").arg(unreadable.size()).arg(kReadable)));
    }

    // The calendar's day numbers at the smallest size they take, where the screen is too low for
    // all the days at the calendar's own font (a laptop at 150%): their thinnest strokes read too.
    void calendarDaysReadAtTheirSmallestSize() {
        QWidget* w = startFromSampleMenu(m_sandbox->path(), QStringLiteral("ATED"));
        QVERIFY(w);
        if (!w->findChild<QScrollArea*>(QStringLiteral("qmScreenScroll")))
            QSKIP("the screen has room for the calendar at its own font");
        QApplication::setActiveWindow(w);
        keepScreenShot(w, QStringLiteral("ATED small"));
        Reader reader(w);
        reader.readAll();
        QVERIFY(reader.measured() > 100);
        for (const QString& line : reader.unreadable())
            qInfo().noquote() << line;
        QVERIFY2(reader.unreadable().isEmpty(), qPrintable(QStringLiteral("%1 texts under %2:1").arg(reader.unreadable().size()).arg(kReadable)));
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
};

QTEST_MAIN(TestTextContrast)
#include "tst_text_contrast.moc"
