/*
 * Fills the offense, teacher and student pick lists of the detention screens and gives the name
 * for a student number. Offenses and teachers become plain items behind an empty first entry.
 * Students go through a model that keeps the names in record order and sorts only a list of
 * indexes over them, so a student's number stays its record's place however the list is shown.
 */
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
        // A blank item still gets its entry: dropping it would shift the number of the teachers
        // after it.
        for (const QString& line : readTextLines(path))
            for (const QString& item : splitInputFields(line))
                CMBT->addItem(item.trimmed());
    }
    CMBT->setCurrentIndex(-1);
}

RosterListModel::RosterListModel(QStringList names, QObject* parent) : QAbstractListModel(parent), m_names(std::move(names)) {}

int RosterListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_names.size()) + 1; }

QVariant RosterListModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // Row 0 is the empty entry, so a row equal to the name count is still valid: three names fill
    // rows 1 to 3.
    if (!index.isValid() || row < 0 || row > m_names.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::UserRole)
        return {};
    if (row == 0)
        return role == Qt::UserRole ? QVariant(0) : QVariant(QString());
    sortOnce();
    // With the names "Young", "Adams" the order is 1, 0, so row 1 shows "Adams" and carries the
    // number 2.
    const int record = m_order[row - 1];
    return role == Qt::UserRole ? QVariant(record + 1) : QVariant(m_names[record]);
}

QString RosterListModel::nameOf(int student) const {
    return student >= 1 && student <= m_names.size() ? m_names[student - 1] : QString();
}

void RosterListModel::sortOnce() const {
    // The names stay as constructed, so equal sizes mean the order is already made, or that the
    // roster is empty.
    if (m_order.size() == m_names.size())
        return;
    QVector<std::pair<QString, int>> entries;
    entries.reserve(m_names.size());
    for (int i = 0; i < m_names.size(); ++i)
        entries.append({m_names[i], i});
    sortByNameCaseBlind(entries);
    m_order.clear();
    m_order.reserve(entries.size());
    for (const auto& e : entries)
        m_order.append(e.second);
}

int fillRosterList(QComboBox* Cmbs, const QString& dataPath, const QString& yearCode) {
    const QStringList names = readRosterNames(ReportCardRecord::fileName(dataPath, yearCode));
    Cmbs->setModel(new RosterListModel(names, Cmbs));
    Cmbs->setCurrentIndex(-1);
    return int(names.size());
}

QString rosterName(const QComboBox* Cmbs, int student) {
    // The model answers straight from the number, without sorting; a list with another model is
    // searched by its item data.
    if (const auto* roster = qobject_cast<const RosterListModel*>(Cmbs->model()))
        return roster->nameOf(student);
    return listEntry(Cmbs, studentListPosition(Cmbs, Cmbs->count() - 1, student));
}

} // namespace qm
