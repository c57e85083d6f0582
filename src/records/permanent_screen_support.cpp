/*
 * Shared support for the permanent record screens: a line-drawing font, an error hook, the student
 * list and the opening of a class-year file. openClassYearList fills the list with one row per
 * record, and each sorted row carries its record number as item data. That number, not the row
 * position, leads back to the file, and nst turns it into a row again.
 */
#include "records/permanent_screen_support.h"
#include "platform/prompts.h"
#include "base/file_names.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_base.h"
#include "records/data/permanent_record.h"
#include <QFileInfo>
#include <QLabel>

namespace qm {

QFont lineDrawFont(int pointSize) {
    QFont f(QStringLiteral("Terminal"), pointSize);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

// The hook keeps the pointer, so the flag must outlive it.
TransferErrorHook screenErrorHook(const bool* stopping) {
    return [stopping](const QepError& e) {
        if (stopping && *stopping)
            return TransferStepVerdict::Stop;
        QString name = e.fileName();
        // With no separator both searches give -1, so the cut starts at 0 and keeps the whole
        // name.
        name = name.mid(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')) + 1);
        qep().CurrentFileName = name;
        const int verdict = showErrorScreen(e);
        // Tested again because the flag may have changed while the error screen was up; stopping
        // then overrides the user's answer.
        if (stopping && *stopping)
            return TransferStepVerdict::Stop;
        if (verdict == VerdictRetry)
            return TransferStepVerdict::Retry;
        if (verdict == VerdictSkip)
            return TransferStepVerdict::Skip;
        return TransferStepVerdict::Stop;
    };
}

// Needs rows already in case-insensitive order. Equal names go after those present: "baker" into
// Adams, Baker, Cole lands at row 2.
void RecordCardStudentList::addSorted(const QString& text, int number) {
    int lo = 0, hi = count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (QString::compare(itemText(mid), text, Qt::CaseInsensitive) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    insertItem(lo, text, number);
}

// Returns 0 for an unknown number too, the same as for the first row.
int RecordCardStudentList::nst(int number) const {
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toInt() == number)
            return i;
    return 0;
}

void RecordCardStudentList::showPopup() {
    emit droppedDown();
    QComboBox::showPopup();
}

bool openClassYearList(PermanentRecordFile& file, const QString& key, const QString& yearText, int& count,
                       RecordCardStudentList* list, bool alphabetical, QLabel* lblmax) {
    qep().CurrentFileName = QStringLiteral("PERMREC.") + key;
    // Closed before the check, so a year without records leaves no earlier year open.
    file.close();
    // Choosing a year creates nothing: a year without records is said so.
    if (!QFileInfo::exists(resolveFileName(PermanentRecordFile::storedName(qep().DataPath, key)))) {
        reportToUser(ClassYearKey::noRecordsMessage(yearText));
        return false;
    }
    if (runStep(3, [&] {
            file.open(qep().DataPath, key);
            count = file.count();
        }) != StepOutcome::Done)
        return false;
    list->blockSignals(true);
    list->clear();
    runStep(5, [&] {
        for (int k = 1; k <= count; ++k) {
            const QString name = file.read(k).name().trimmed();
            if (alphabetical)
                list->addSorted(name, k);
            else
                list->add(name, k);
        }
    });
    // Qt selects the first row added to an empty combo box; this clears it while signals are still
    // blocked.
    list->setCurrentIndex(-1);
    list->blockSignals(false);
    lblmax->setText(QStringLiteral("max=") + QString::number(list->count()));
    return true;
}

void reportToUser(const QString& text) {
    prompts().message(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
}

} // namespace qm
