// A screen's window is never smaller than its text, whatever the font: wrapped lines keep the
// height they need at the window's width, also for a box shown after the window; text its load
// sets widens the window before it shows; a size the screen's design fixes grows for a wider
// text and comes back when the text is short again.
#include "shell/screen_base.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using namespace qm;

namespace {

QFont fontOfPixels(int pixels) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    return f;
}

bool wrappedWhole(const QLabel* l) { return l->height() >= l->heightForWidth(l->width()); }

// A question box beside a stretch, over a row of controls, as the editors ask theirs.
struct QuestionScreen {
    QepScreen screen;
    QFrame* box = new QFrame(&screen);
    QLabel* text = new QLabel(box);
    QuestionScreen(int pixels, const QString& question) {
        screen.setFont(fontOfPixels(pixels));
        box->setFrameShape(QFrame::Box);
        auto* inBox = new QVBoxLayout(box);
        text->setText(question);
        text->setWordWrap(true);
        inBox->addWidget(text);
        inBox->addWidget(new QPushButton(QStringLiteral("&Update"), box));
        auto* panels = new QHBoxLayout;
        panels->addWidget(box);
        panels->addStretch();
        auto* main = new QVBoxLayout(&screen);
        main->addLayout(panels);
        auto* row = new QHBoxLayout;
        for (int i = 0; i < 8; ++i)
            row->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i), &screen));
        main->addLayout(row);
        main->addStretch(1);
    }
};

QString longQuestion() {
    QStringList words;
    for (int i = 0; i < 90; ++i)
        words << QStringLiteral("sections");
    return words.join(u' ');
}

} // namespace

class TestScreenTextFit : public QObject {
    Q_OBJECT
private slots:
    void wrappedLinesKeepTheirHeight_data() {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("boxAfterShow");
        for (int pixels : {11, 16, 22}) {
            QTest::addRow("%d px, box with the window", pixels) << pixels << false;
            QTest::addRow("%d px, box shown later", pixels) << pixels << true;
        }
    }
    void wrappedLinesKeepTheirHeight() {
        QFETCH(int, pixels);
        QFETCH(bool, boxAfterShow);
        QuestionScreen q(pixels, longQuestion());
        q.box->setVisible(!boxAfterShow);
        q.screen.adjustSize();
        q.screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&q.screen));
        q.box->show();
        QCoreApplication::processEvents();
        QVERIFY2(wrappedWhole(q.text), qPrintable(QStringLiteral("%1 high for %2").arg(q.text->height()).arg(q.text->heightForWidth(q.text->width()))));
        QVERIFY(q.box->contentsRect().contains(q.text->geometry()));
        QVERIFY(q.box->parentWidget()->rect().contains(q.box->geometry())); // the window's, or its scrolled controls'

        // Narrowed, the lines wrap again and the window grows to hold them.
        q.screen.resize(q.screen.minimumWidth(), q.screen.height());
        QCoreApplication::processEvents();
        QVERIFY(wrappedWhole(q.text));
    }

    // A label that takes its text after the window took its size, in a panel of its own and held
    // to a design width narrower than the text: the window opens wide enough for the text, and
    // never wider than the screen.
    void textSetBeforeShowingWidensTheWindow_data() {
        QTest::addColumn<int>("words");
        QTest::newRow("a name") << 6;
        QTest::newRow("wider than the screen") << 200;
    }
    void textSetBeforeShowingWidensTheWindow() {
        QFETCH(int, words);
        QepScreen screen;
        auto* panel = new QWidget(&screen);
        auto* inPanel = new QHBoxLayout(panel);
        auto* name = new QLabel(panel);
        name->setMinimumWidth(40);
        inPanel->addWidget(name);
        auto* layout = new QVBoxLayout(&screen);
        layout->addWidget(panel);
        layout->addWidget(new QPushButton(QStringLiteral("&Save"), &screen));
        screen.adjustSize();
        name->setText(QStringList(words, QStringLiteral("Castellan")).join(u' '));
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCoreApplication::processEvents();
        if (words < 10)
            QVERIFY(name->width() >= name->sizeHint().width());
        else
            QCOMPARE(screen.frameGeometry().width(), screen.screen()->availableGeometry().width()); // frame and all
    }

    void designSizeGrowsForItsText() {
        QepScreen screen;
        screen.setFixedSize(200, 100);
        auto* label = new QLabel(QStringLiteral("A caption wider than the window its design gave it"), &screen);
        auto* layout = new QVBoxLayout(&screen);
        layout->addWidget(label);
        layout->addWidget(new QPushButton(QStringLiteral("&Continue"), &screen));
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCoreApplication::processEvents();
        QVERIFY(label->width() >= label->minimumSizeHint().width());
        QVERIFY(label->height() >= label->minimumSizeHint().height());

        label->setText(QStringLiteral("Short"));
        QCoreApplication::processEvents();
        QCOMPARE(screen.minimumSize(), QSize(200, 100));
    }
};

QTEST_MAIN(TestScreenTextFit)
#include "tst_screen_text_fit.moc"
