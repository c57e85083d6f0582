#pragma once
// Two panels the report-card print screens share: the report message (RCMESS.L of the
// report-card year, with its lock, save and delete) and the detention summary (DETRC.L, its
// date and "create new summary").
#include "detention/data/detention_summary.h"
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace qm {

struct ReportMessagePanel {
    QFrame* PICmess = nullptr;
    QPlainTextEdit* txtrcmess = nullptr;
    QCheckBox* chklockm = nullptr;
    QPushButton* cmdmess = nullptr;
    QPushButton* cmddelme = nullptr;

    // Builds the panel, locked, on the parent.
    void build(QWidget* parent);
    // The whole message of the report-card year; the box keeps its text when the save fails.
    void load();
    void save();
    // Empties the box unless the message is locked; the file is not touched.
    void clear();
};

struct DetentionSummaryPanel {
    QFrame* picdetsu = nullptr;
    QLabel* lbldetda = nullptr;
    QPushButton* cmddetsu = nullptr;
    DetentionSummaryFile file;
    std::function<int()> studentCount; // the records of the open roster

    void build(QWidget* parent);
    // "include detention summary" ticked or not: shows the panel and looks up the date.
    void boxClicked(bool ticked);
    // "create new summary": replaces the summary whole and shows its date.
    void create();
    // The as-of caption, "* Not Recorded *" when none.
    QString dateCaption() const;
    // The summary when it is recorded for the roster, else null.
    const DetentionSummaryFile* recorded() const;

private:
    void setLabel(const QString& text, const QString& colour = {});
};

} // namespace qm
