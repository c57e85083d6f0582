// The screens that rewrite the ID file, run as a school runs the program: QEP.DAT in the start
// folder, the data, the bills and the alumni in folders of their own. Each rewrites QEP.DAT
// where it is, with no error and no save left behind, and the next start runs on what it
// wrote. (The alumni year's move, which rewrites it in one save with the alumni files, is
// tested with the alumni.)
#include "app/register_all.h"
#include "scheduling/schedule_configuration_screen.h"
#include "school_layout.h"
#include "shell/change_year.h"
#include "shell/id_file_editor.h"
#include "shell/menu_fixture.h"
#include "test_support.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace qm;
using namespace qm::test;

class TestIdFileWriters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() { closeAllScreens(); }

    void rewriteQepDatWhereItIs_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("written");
        QTest::newRow("CY - Change Year") << "UTCY" << 3 << "25";
        QTest::newRow("EI - Enter/Edit ID file") << "UTEI" << 1 << "Harrowgate Hill Academy";
        QTest::newRow("SC - Set Configuration") << "SCSC" << 22 << "4";
    }
    void rewriteQepDatWhereItIs() {
        QFETCH(QString, code);
        QFETCH(int, item);
        QFETCH(QString, written);
        Sandbox sb;
        QWidget* screen = startFromSchoolMenu(sb.path(), code);
        QVERIFY2(screen, qPrintable(sb.prompts.texts().join(u'\n')));
        sb.prompts.log.clear();
        if (auto* w = qobject_cast<FRMUTCY*>(screen)) {
            w->HSCYEAR->setValue(w->HSCYEAR->value() - 1);
            w->sscsave->click();
        } else if (auto* w = qobject_cast<FRMUTEI*>(screen)) {
            w->txtbk[1]->setFocus();
            w->txtbk[1]->selectAll();
            QTest::keyClicks(w->txtbk[1], written);
            QVERIFY(w->sscsave->isEnabled());
            w->sscsave->click(); // the file name asked: the one in use
        } else if (auto* w = qobject_cast<FRMSCSC*>(screen)) {
            w->txtdays->setText(written);
            w->sscsave->click();
        } else {
            QFAIL("no screen of its own");
        }
        QApplication::processEvents();
        for (const auto& asked : std::as_const(sb.prompts.log))
            QVERIFY2(asked.kind != u"error", qPrintable(asked.text));
        QCOMPARE(readIdFile(sb.path(QStringLiteral("QEP.DAT"))).items[std::size_t(item)], written);
        for (const QString& folder : {QString(), QStringLiteral("data"), QStringLiteral("bills"), QStringLiteral("alumni")}) {
            const QDir dir(sb.path(folder));
            QVERIFY(folder.isEmpty() || !QFile::exists(dir.filePath(QStringLiteral("QEP.DAT"))));
            QCOMPARE(QDir(dir.filePath(QStringLiteral(".qmsaves"))).entryList({QStringLiteral("*.set"), QStringLiteral("*.aside")}, QDir::Files),
                     QStringList());
        }

        closeAllScreens();
        QCOMPARE(readStartUpIdFile(), 0);
        QCOMPARE(qep().IdItems[std::size_t(item)], written);
    }
};

QTEST_MAIN(TestIdFileWriters)
#include "tst_id_file_writers.moc"
