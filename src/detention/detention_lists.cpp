#include "detention/detention_lists.h"
#include "base/file_names.h"
#include "base/text_file.h"
#include "detention/data/detention_entry.h"
#include "platform/prompts.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include <QComboBox>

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
    const QStringList names = readRosterNames(ReportCardRecord::fileName(dataPath, yearCode));
    fillStudentList(Cmbs, names);
    return int(names.size());
}

} // namespace qm
