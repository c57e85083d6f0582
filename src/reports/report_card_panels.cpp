/*
 * Builds and runs two panels that print screens embed: an editable report message and the state of
 * the detention summary, both kept in files of the report-card year. The structs hold plain
 * pointers to widgets owned by their Qt parent, so build must run before the other methods. The
 * connections capture the struct's address, so it must neither move nor die before its panel. The
 * detention panel also needs studentCount set before its box is ticked or its button pressed.
 * Saving the message, and opening or building the summary, go through runStep.
 */
#include "reports/report_card_panels.h"
#include "base/file_names.h"
#include "reports/data/report_card_message.h"
#include "reports/print_screen_parts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qm {

namespace {
QString reportCardYearFile(const QString& base) {
    ProgramState& s = qep();
    s.CurrentFileName = base + s.ReportCardYearCode.str();
    return s.DataPath + s.CurrentFileName;
}
} // namespace

void ReportMessagePanel::build(QWidget* parent) {
    PICmess = namedPanel(parent, QStringLiteral("PICmess"));
    auto* l = new QVBoxLayout(PICmess);
    // Two lines of their own: a wrapped label gives the layout no height to keep, and the
    // box below then slid over the lock row.
    l->addWidget(new QLabel(QObject::tr("The following message will appear on ALL reports:\n(Edit it as appropriate.)"), PICmess));
    txtrcmess = namedControl(new QPlainTextEdit(PICmess), QStringLiteral("txtrcmess"));
    txtrcmess->setFixedHeight(72);
    l->addWidget(txtrcmess);
    auto* row = new QHBoxLayout;
    chklockm = namedControl(new QCheckBox(QObject::tr("message locked"), PICmess), QStringLiteral("chklockm"));
    chklockm->setChecked(true);
    // Set by hand because the box was ticked before its toggled signal was connected below; from
    // then on the signal keeps the two in step.
    txtrcmess->setReadOnly(true);
    cmdmess = namedControl(new QPushButton(QObject::tr("save message"), PICmess), QStringLiteral("cmdmess"));
    cmddelme = namedControl(new QPushButton(QObject::tr("delete message"), PICmess), QStringLiteral("cmddelme"));
    row->addWidget(chklockm);
    row->addStretch();
    row->addWidget(cmdmess);
    row->addWidget(cmddelme);
    l->addLayout(row);
    QObject::connect(chklockm, &QCheckBox::toggled, txtrcmess, &QPlainTextEdit::setReadOnly);
    QObject::connect(cmdmess, &QPushButton::clicked, PICmess, [this] { save(); });
    QObject::connect(cmddelme, &QPushButton::clicked, PICmess, [this] { clear(); });
    // The message box holds at most 255 characters.
    QObject::connect(txtrcmess, &QPlainTextEdit::textChanged, PICmess, [this] {
        // The cut is made at the end of the text: pasting up to 300 characters keeps the first
        // 255, and typing in the middle of a full box drops the last one. Signals are blocked so
        // that setPlainText does not call this handler again, and the cursor is moved because
        // setPlainText puts it at the start.
        const QString t = txtrcmess->toPlainText();
        if (t.size() > 255) {
            const QSignalBlocker block(txtrcmess);
            txtrcmess->setPlainText(t.left(255));
            txtrcmess->moveCursor(QTextCursor::End);
        }
    });
}

// Not wrapped in runStep, unlike the save, so an error thrown while reading goes to the caller.
void ReportMessagePanel::load() { txtrcmess->setPlainText(readReportCardMessage(reportCardYearFile(QStringLiteral("RCMESS.L")))); }

void ReportMessagePanel::save() {
    runStep(1, [&] { writeReportCardMessage(reportCardYearFile(QStringLiteral("RCMESS.L")), txtrcmess->toPlainText()); });
}

void ReportMessagePanel::clear() {
    if (!chklockm->isChecked())
        txtrcmess->clear();
}

void DetentionSummaryPanel::build(QWidget* parent) {
    picdetsu = namedPanel(parent, QStringLiteral("picdetsu"));
    auto* l = new QHBoxLayout(picdetsu);
    l->addWidget(new QLabel(QObject::tr("Detention summary as of:"), picdetsu));
    lbldetda = namedControl(new QLabel(QStringLiteral("* Not Recorded *"), picdetsu), QStringLiteral("lbldetda"));
    lbldetda->setAutoFillBackground(true);
    l->addWidget(lbldetda);
    cmddetsu = namedControl(new QPushButton(QObject::tr("create new summary"), picdetsu), QStringLiteral("cmddetsu"));
    l->addWidget(cmddetsu);
    QObject::connect(cmddetsu, &QPushButton::clicked, picdetsu, [this] { create(); });
    picdetsu->hide();
}

// An empty colour leaves the present background as it is; only create passes one.
void DetentionSummaryPanel::setLabel(const QString& text, const QString& colour) {
    lbldetda->setText(text);
    if (!colour.isEmpty())
        lbldetda->setStyleSheet(QStringLiteral("QLabel { background: %1; }").arg(colour));
}

QString DetentionSummaryPanel::dateCaption() const { return lbldetda->text(); }

// Points at the panel's own member, so ticking the box again or creating a summary can close the
// file behind a pointer fetched earlier.
const DetentionSummaryFile* DetentionSummaryPanel::recorded() const {
    return file.isOpen() && file.isRecorded() ? &file : nullptr;
}

void DetentionSummaryPanel::boxClicked(bool ticked) {
    if (!ticked) {
        picdetsu->hide();
        return;
    }
    picdetsu->show();
    // With this setting the panel is shown, but no date is looked up and the file stays as it was.
    if (qep().item(52) == u"3")
        return;
    // Closed first, so a lookup that finds nothing leaves no earlier summary open for recorded()
    // to hand out.
    file.close();
    const QString path = reportCardYearFile(QStringLiteral("DETRC.L"));
    // Looking up a date creates nothing: a summary never built is simply not recorded.
    if (!fileExists(path) || runStep(1, [&] { file.open(path, studentCount()); }) != StepOutcome::Done) {
        setLabel(QStringLiteral("* Not Recorded *"));
        return;
    }
    setLabel(file.isRecorded() ? file.summaryDate() : QStringLiteral("* Not Recorded *"));
    // The asterisk in the caption marks a summary that is not recorded, so the label must be set
    // before this test.
    if (lbldetda->text().contains(u'*'))
        file.close();
}

void DetentionSummaryPanel::create() {
    ProgramState& s = qep();
    cmddetsu->setEnabled(false);
    setLabel(lbldetda->text(), QStringLiteral("red"));
    // The panel lets go of its own file before build replaces it.
    file.close();
    const QString year = s.ReportCardYearCode.str();
    // Taken once, so the summary is built and reopened with the same number of students.
    const int n = studentCount();
    QString date;
    const StepOutcome o = runStep(3, [&] {
        date = DetentionSummaryFile::build(s.DataPath + QStringLiteral("DETRC.L") + year, n,
                                           s.DataPath + QStringLiteral("DETNEW.L") + year,
                                           s.DataPath + QStringLiteral("DETOLD.L") + year, QDate::currentDate(),
                                           [](const QString& f) { qep().CurrentFileName = f; });
        // Reopened within the same step, so recorded() can serve the new summary and a failed open
        // counts as a failed creation.
        file.open(reportCardYearFile(QStringLiteral("DETRC.L")), n);
    });
    if (o != StepOutcome::Done)
        return; // the button stays disabled and the label red until the screen is reopened
    setLabel(file.isRecorded() ? file.summaryDate() : date, QStringLiteral("lightgreen"));
    cmddetsu->setEnabled(true);
}

} // namespace qm
