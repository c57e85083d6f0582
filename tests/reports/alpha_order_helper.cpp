// Test helper: another machine's alphabetical runs over one school, for the test of two such
// runs at once. Arguments: <start folder> <PRPD|DBPD> <milliseconds>. In the start folder's
// fixture school it says "ready", waits for a line, then prints the student data (PRPD) or
// database C (DBPD) as a free form of student numbers, one a line, in alphabetical order, run
// after run (at least two) until the time is up, each run into its own text file <code>-<k>.txt
// of the data folder; then says "done" and the number of runs.
#include "base/record_file.h"
#include "output/output_layer.h"
#include "output/print_range.h"
#include "platform/prompts.h"
#include "report_fixture.h"
#include "reports/student_data/student_data_run.h"
#include "reports/student_data/user_database_print.h"
#include "students/data/student_data_record.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

using namespace qm;

int main(int argc, char* argv[]) {
    if (argc < 4)
        return 2;
    QApplication app(argc, argv);
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    const QString code = QString::fromLocal8Bit(argv[2]);
    const int milliseconds = std::stoi(argv[3]);
    ScriptedPrompts answers;
    test::setFixtureItems();
    qep().OptionCode = code;
    QStringList params{QStringLiteral("1"), QStringLiteral("0")};
    while (params.size() < 50)
        params << QString();
    RecordFile file(resolveFileName(test::fixtureFile(QStringLiteral("SDF.L"))), StudentDataRecord::kLength);
    const QString last = QString::number(file.count());
    std::optional<UserDatabasePrint> db;
    if (code == u"DBPD")
        db = UserDatabasePrint::use(qep().DataPath, u'C', test::kFixtureYear);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    // A printer's pace: the other machine's run goes on meanwhile.
    const auto pace = [](int) { QThread::usleep(150); };
    QElapsedTimer clock;
    clock.start();
    int k = 0;
    try {
    while (k < 2 || clock.elapsed() < milliseconds) {
        ++k;
        OpenOutput(code + u'-' + QString::number(k) + QStringLiteral(".txt"), DeviceTextFile, 8.5, 11);
        if (db) {
            UserDatabaseRun run;
            run.studentFile = &file;
            run.db = &*db;
            run.range = PrintRange{QStringLiteral("1"), last, false};
            run.designed = false;
            run.alphaOrder = true;
            run.parameters = params;
            run.showProgress = pace;
            PrintUserDatabase(run);
        } else {
            StudentDataScreenState st;
            StudentDataRun run;
            run.studentFile = &file;
            run.printType = FreeFormType;
            run.range = PrintRange{QStringLiteral("1"), last, false};
            run.alphaOrder = true;
            run.parameters = params;
            run.device = DeviceTextFile;
            run.state = &st;
            run.showProgress = pace;
            PrintStudentData(run);
        }
        CloseOutput();
    }
    } catch (const ReportAbandoned&) {
        std::fprintf(stderr, "abandoned: %s\n", qPrintable(answers.texts().join(u'|')));
        return 1;
    }
    std::printf("done %d\n", k);
    return 0;
}
