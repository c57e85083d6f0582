// The class-list screen's progress panel: what it shows when the run's closing message is asked
// (the lines since the panel check last cleared it), however many lines the run printed.
#include "app/register_all.h"
#include "shell/progress_panel.h"
#include "shell/screen_registry.h"
#include "students/class_list_screen.h"
#include "test_support.h"
#include "tst_grade_fixture.h"
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace qm;
using namespace qm::test;

namespace {
// The panel's lines, without the blanks a stored name is padded with, at each message.
class PanelAtMessages : public ScriptedPrompts {
public:
    QList<QStringList> panels;
    int message(const QString& text, MsgButtons b, MsgIcon i, const QString& title, int d) override {
        if (auto* w = qobject_cast<FRMEEEL*>(ScreenRegistry::find(QStringLiteral("FRMEEEL")))) {
            QStringList shown;
            for (const QString& l : w->ptboutput->lines())
                shown << QString(l).remove(QRegularExpression(QStringLiteral(" +$")));
            panels << shown;
        }
        return ScriptedPrompts::message(text, b, i, title, d);
    }
};
} // namespace

class TestClassListPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }

    // 25 students of one homeroom: the check clears the panel after the 18th name (20 lines),
    // so the closing message finds the last seven names and the lines after them.
    void panelAtTheEndOfARun() {
        Sandbox sb;
        QVector<Student> roster;
        for (int n = 1; n <= 25; ++n)
            roster << Student{QStringLiteral("Pupil %1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("7A"), QStringLiteral("1"), {}};
        writeRoster(sb.path(QStringLiteral("data/STUDENT.L98")), roster);
        writeLines(sb.path(QStringLiteral("data/HOMEROOM.L98")), {QStringLiteral("7A ,SMITH")});
        writeLines(sb.path(QStringLiteral("data/COURSE.L98")), {QStringLiteral("Attendance,,,,")});
        qep().OptionCode = QStringLiteral("EEEL");
        qep().ReportCardYearCode = QStringLiteral("98");
        qep().DataPath = QStringLiteral("data\\");
        PanelAtMessages panels;
        auto* s = qobject_cast<FRMEEEL*>(ScreenRegistry::show(QStringLiteral("FRMEEEL")));
        QVERIFY(s);
        s->optorder[0]->setChecked(true);
        s->sscsave->click();
        QCOMPARE(panels.texts(), QStringList{QStringLiteral("Routine Completed Successfully")});
        QStringList expected;
        for (int n = 19; n <= 25; ++n)
            expected << QStringLiteral("Pupil %1").arg(n);
        expected << QString() << QStringLiteral("Courses") << QStringLiteral("ROUTINE COMPLETED");
        QCOMPARE(panels.panels.value(0), expected);
    }
};

QTEST_MAIN(TestClassListPanel)
#include "tst_class_list_panel.moc"
