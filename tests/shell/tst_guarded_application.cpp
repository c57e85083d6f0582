// An error no handler caught ends at the error screen and the program goes on: an event whose
// handler raises a record error, and one that raises another kind of error, are each reported
// once, and the next event is handled.
#include "base/qep_error.h"
#include "shell/guarded_application.h"
#include "test_support.h"
#include <QTest>
#include <stdexcept>

using namespace qm;
using namespace qm::test;

namespace {
// A handler that fails the way a screen's would, on the first two events it is sent.
class FailingHandler : public QObject {
public:
    int handled = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++handled;
        if (handled == 1)
            throw QepError(63, QStringLiteral("SDF.L26"), QStringLiteral("Bad record number"));
        if (handled == 2)
            throw std::runtime_error("unexpected");
        return true;
    }
};
} // namespace

class TestGuardedApplication : public QObject {
    Q_OBJECT
private slots:
    void errorsOfAHandlerReachTheErrorScreen() {
        Sandbox sb;
        FailingHandler handler;
        QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(sb.prompts.log.size(), qsizetype(1));
        QCOMPARE(sb.prompts.log[0].kind, QStringLiteral("error"));
        QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(sb.prompts.log.size(), qsizetype(2));
        QVERIFY(sb.prompts.log[1].text.contains(QStringLiteral("did not expect")));
        QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(handler.handled, 3);
        QCOMPARE(sb.prompts.log.size(), qsizetype(2));
    }
};

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    TestGuardedApplication t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_guarded_application.moc"
