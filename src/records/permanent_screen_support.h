#pragma once
// What the permanent-record screens share besides the chooser: the line-drawing font their
// grids and views use, the error screen as a transfer's error hook, the message boxes they
// report with, and a run that outlives a close of its screen.
#include "records/data/permanent_transfers.h"
#include "shell/screen_base.h"
#include <QComboBox>
#include <QFont>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace qm {

class PermanentRecordFile;
class QepScreen;

// "Terminal", which the program maps to an installed fixed-pitch font with box characters.
QFont lineDrawFont(int pointSize = 10);
// Shows the error screen for a failing step: 70 retries, 88 skips the student, anything else
// (or a screen that is closing) ends the run.
TransferErrorHook screenErrorHook(const bool* stopping);
// An OK box with the exclamation icon and the title "QEP".
void reportToUser(const QString& text);

// The student list of the permanent-record screens: each entry carries its record number, and
// the list says when it drops down.
class RecordCardStudentList : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void add(const QString& text, int number) { addItem(text, number); }
    // Inserts in alphabetical place, letter case aside, as the old sorted lists kept them.
    void addSorted(const QString& text, int number);
    // The first position whose entry carries the number, 0 when none does.
    int nst(int number) const;
    int numberAt(int position) const { return itemData(position).toInt(); }
    void showPopup() override;
signals:
    void droppedDown();
};

// Opens the class year `key`'s record file for an editor and lists its students in `list`,
// alphabetically or in record order, with "max=" and their count in `lblmax`. False when the
// year (yearText, as chosen) has no record file, said and nothing made, or when the file would
// not open (the error screen has spoken).
bool openClassYearList(PermanentRecordFile& file, const QString& key, const QString& yearText, int& count,
                       RecordCardStudentList* list,
                       bool alphabetical, QLabel* lblmax);

} // namespace qm
