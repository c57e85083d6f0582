#include "detention/detention_lists.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "detention/data/detention_entry.h"
#include "platform/prompts.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include <QComboBox>
#include <algorithm>
#include <vector>

namespace qm {

void fillOffenseList(QComboBox* cmbO) {
    cmbO->clear();
    cmbO->addItem(QString());
    for (const OffenseCode& c : offenseCodes())
        cmbO->addItem(c.listText());
    cmbO->setCurrentIndex(-1);
}

void fillDetentionTeacherList(QComboBox* CMBT, const QString& dataPath, const QString& yearCode) {
    CMBT->clear();
    CMBT->addItem(QString());
    const QString path = DataFileName(dataPath, QStringLiteral("TEACHERS.L"), yearCode);
    if (!fileExists(path)) {
        prompts().message(QStringLiteral("You must create your TEACHER file.  Run Detention-ET"), MsgButtons::Ok, MsgIcon::Exclamation);
    } else {
        for (const QString& line : readTextLines(path))
            for (const QString& item : splitInputFields(line))
                CMBT->addItem(item.trimmed());
    }
    CMBT->setCurrentIndex(-1);
}

int fillRosterList(QComboBox* Cmbs, const QString& dataPath, const QString& yearCode) {
    Cmbs->clear();
    Cmbs->addItem(QString(), 0);
    const QString path = ReportCardRecord::fileName(dataPath, yearCode);
    int count = 0;
    if (fileExists(path)) {
        RecordFile roster(resolveFileName(path), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
        count = roster.countAtMost(ReportCardRecord::kMaxRecords);
        std::vector<std::pair<QString, int>> names;
        names.reserve(std::size_t(count));
        for (int n = 1; n <= count; ++n)
            names.emplace_back(ReportCardRecord(roster.read(n)).name().trimmed(), n);
        std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        for (const auto& [name, n] : names)
            Cmbs->addItem(name, n);
    }
    Cmbs->setCurrentIndex(-1);
    return count;
}

int studentListPosition(const QComboBox* Cmbs, int count, int student) {
    for (int i = 1; i <= count && i < Cmbs->count(); ++i)
        if (Cmbs->itemData(i).toInt() == student)
            return i;
    return 0;
}

QString listEntry(const QComboBox* list, int position) {
    return position >= 0 && position < list->count() ? list->itemText(position) : QString();
}

} // namespace qm
