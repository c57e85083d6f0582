#pragma once
// The three lists the detention entry screens pick from: students (sorted by name, each
// carrying its number), teachers (position = teacher number) and offenses (position = FNO).
#include "shell/student_list.h"
#include <QString>

class QComboBox;
class QWidget;

namespace qm {

// An empty entry, then the fourteen offense list texts.
void fillOffenseList(QComboBox* cmbO);
// An empty entry, then one entry per item of the year's teachers file. A missing file says so
// ("You must create your TEACHER file.") and leaves the empty entry alone.
void fillDetentionTeacherList(QComboBox* CMBT, const QString& dataPath, const QString& yearCode);
// An empty entry, then each roster name (blank ones too) with its number as item data, kept
// sorted by name. Gives the number of roster records.
int fillRosterList(QComboBox* Cmbs, const QString& dataPath, const QString& yearCode);

} // namespace qm
