// One machine's part in the two-machine document tests, run as its own process:
//   alpha FOLDER STUDENTS RUNS   runs the alphabetical LIST document RUNS times, printing each
//                                run's record order on one line
//   listsave FOLDER NAME TAG ANSWER GOFILE
//                                opens the list NAME, waits for GOFILE, then saves a list of
//                                its own (TAG) over it, answering ANSWER (yes/no) if asked
#include "base/text_file.h"
#include "documents/data/distribution_list.h"
#include "documents/data/docs_save.h"
#include "documents/data/document_job.h"
#include "documents/data/document_lines.h"
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

using namespace qm;

namespace {

// Flushed at once because stdout to a pipe is buffered: the parent process must be able to read
// "opened" while this one is still waiting for GOFILE.
void say(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

int alphabeticalRuns(const QString& folder, const QString& students, int runs) {
    DocumentJobSettings s;
    s.dataPath = s.alumniPath = s.billsPath = folder + u'/';
    s.documentsYearCode = s.alumniYearCode = s.userDatabaseYearCode = QStringLiteral("26");
    s.documentName = QStringLiteral("ALPHA.DOC");
    s.studentStart = QStringLiteral("1");
    s.studentEnd = students;
    s.alphaOrder = true;
    // Nobody can answer in this process, so the hooks return empty texts and No (7). Messages go
    // to stderr, which keeps stdout to one line per run.
    DocumentJobHooks h;
    h.idItem = [](int) { return QString(); };
    h.manualEntry = [](const QString&) { return QString(); };
    h.userDatabaseLetter = [](QChar) { return QChar(); };
    h.message = h.nameCodeError = h.status = [](const QString& t) { std::fprintf(stderr, "%s\n", qPrintable(t)); };
    h.progress = [](int) {};
    h.aborted = [] { return false; };
    h.question = [](const QString&, bool) { return 7; };
    h.input = [](const QString&) { return QString(); };
    for (int run = 0; run < runs; ++run) {
        // Output and job are new in each round, so no lines or accepted records carry over.
        TextDocumentOutput out;
        DocumentJob job(s, h, out);
        int printed = 0;
        if (job.run(printed) != DocumentJob::End::Printed)
            return 2;
        QStringList order;
        for (int r : job.acceptedRecords())
            order << QString::number(r);
        QStringList printedLines;
        for (const QString& line : out.lines)
            if (!line.trimmed().isEmpty())
                printedLines << line.trimmed();
        // The record order comes before the first bar, then the non-blank printed lines without
        // their margins.
        say(order.join(u',') + u'|' + printedLines.join(u'|'));
    }
    return 0;
}

// The bytes are read before the wait and handed to saveDocsFile after it, so the save can notice
// that another process replaced the list in between.
int listSave(const QString& folder, const QString& name, const QString& tag, bool yes, const QString& goFile) {
    const QString path = docs_names::path(folder + u'/', name);
    const std::optional<QByteArray> opened = storedBytes(path);
    say(QStringLiteral("opened"));
    // Polls every 2 ms and gives up with exit code 3 after about a minute, so a parent that died
    // does not leave this process running.
    for (int waited = 0; !QFile::exists(goFile); waited += 2) {
        if (waited > 60000)
            return 3;
        QThread::msleep(2);
    }
    QStringList entries;
    // Each seventh entry is empty, so the list has gaps: with tag A it runs A1 to A6, a blank,
    // then A8.
    for (int k = 1; k <= DistributionList::kEditorEntries; ++k)
        entries << (k % 7 == 0 ? QString() : QStringLiteral("%1%2").arg(tag).arg(k));
    const bool saved = saveDocsFile(path, name, storedTextBytes(DistributionList::lines(entries)), opened,
                                    [&](const QString& question) {
                                        // Cut to the first line of the question, so the reader
                                        // still gets one output line per message.
                                        say(QStringLiteral("asked: ") + question.section(u'\n', 0, 0));
                                        return yes;
                                    });
    say(saved ? QStringLiteral("saved") : QStringLiteral("kept"));
    return 0;
}

} // namespace

// Exit code 1 means arguments that fit neither form, 2 a run that did not print, 3 a wait that
// timed out. The sizes 5 and 7 include the program name.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5 && a[1] == u"alpha")
        return alphabeticalRuns(a[2], a[3], a[4].toInt());
    if (a.size() == 7 && a[1] == u"listsave")
        return listSave(a[2], a[3], a[4], a[5] == u"yes", a[6]);
    return 1;
}
