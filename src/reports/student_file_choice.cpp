/*
 * Lets a print screen find out which of the year's two student files exist, pick one by kind, open
 * it and fill a list box from it; the district list is read and filled in a similar way. The kind
 * number ties the parts together: 1 is the report card file and 2 the schedule, and the radio
 * buttons, studentFileBase and fillStudentList all go by it.
 */
#include "reports/student_file_choice.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include "reports/print_screen_parts.h"
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

namespace qm {

StudentFilesPresent probeStudentFiles(const QString& yearCode) {
    ProgramState& s = qep();
    StudentFilesPresent p;
    s.CurrentFileName = QStringLiteral("STUDENT.L") + yearCode;
    p.roster = fileExists(s.DataPath + s.CurrentFileName);
    s.CurrentFileName = QStringLiteral("SCHEDULE.L") + yearCode;
    p.schedule = fileExists(s.DataPath + s.CurrentFileName);
    return p;
}

QFrame* buildStudentFileChoice(QWidget* parent, std::array<QRadioButton*, 2>& optusef, const std::function<void(int kind)>& choose) {
    QFrame* picusef = namedPanel(parent, QStringLiteral("picusef"));
    auto* l = new QHBoxLayout(picusef);
    l->addWidget(new QLabel(QStringLiteral("Use the"), picusef));
    optusef[0] = namedControl(new QRadioButton(QStringLiteral("report card"), picusef), QStringLiteral("optusef"));
    optusef[1] = namedControl(new QRadioButton(QStringLiteral("schedule"), picusef), QStringLiteral("optusef"));
    for (int i = 0; i < 2; ++i) {
        optusef[std::size_t(i)]->setProperty("index", i);
        l->addWidget(optusef[std::size_t(i)]);
        // choose is captured by copy, since the connection outlives the reference passed in.
        // Button 0 reports kind 1 and button 1 reports kind 2.
        QObject::connect(optusef[std::size_t(i)], &QRadioButton::clicked, picusef, [choose, i] { choose(i + 1); });
    }
    // setChecked does not emit clicked, so choose is not called for this first setting.
    optusef[0]->setChecked(true);
    l->addWidget(new QLabel(QStringLiteral("file"), picusef));
    l->addStretch();
    picusef->hide();
    return picusef;
}

// Every kind other than 2 falls back to the report card file.
QString studentFileBase(int kind) { return kind == 2 ? QStringLiteral("SCHEDULE.L") : QStringLiteral("STUDENT.L"); }

void openStudentFileForReading(RecordFile& file, const QString& storedPath) {
    const bool exists = fileExists(storedPath);
    file.open(resolveFileName(storedPath), ReportCardRecord::kLength, exists ? RecordFile::Mode::ReadOnly : RecordFile::Mode::ReadWrite);
}

void fillStudentList(QComboBox* list, const RecordFile& file, int kind) {
    list->clear();
    list->addItem(QStringLiteral("students"));
    // A file that is not open gives a list with the heading only.
    const int count = file.isOpen() ? file.count() : 0;
    for (int n = 1; n <= count; ++n) {
        const QString recordName = ReportCardRecord(file.read(n)).name();
        if (kind == 1 && nameIsFree(recordName))
            list->addItem(u'~' + numberText(n) + QStringLiteral(" blank"), n);
        else
            list->addItem(recordName.trimmed(), n);
    }
}

QStringList readDistrictLines(const QString& yearCode) {
    ProgramState& s = qep();
    s.CurrentFileName = QStringLiteral("DISTRICT.L") + yearCode;
    try {
        return CodeListFile::readLines(s.DataPath + s.CurrentFileName);
    } catch (const QepError&) {
        return {};
    }
}

void fillDistrictList(QComboBox* list, const QStringList& lines, int limit) {
    list->clear();
    list->addItem(QString());
    // A limit of 10 with 4 lines takes 4; a limit of 0 or less takes them all.
    const int n = limit > 0 ? std::min(limit, int(lines.size())) : int(lines.size());
    for (int k = 1; k <= n; ++k)
        list->addItem(lines[k - 1].trimmed(), k);
    if (list->count() > 1)
        list->setCurrentIndex(1);
}

} // namespace qm
