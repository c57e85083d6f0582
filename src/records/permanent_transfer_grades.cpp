/*
 * Transfers the year's report card grades into the permanent record cards, with the run itself
 * done by runGradeTransfer. run gathers the student range, the inactive choice and the school's
 * settings into options and hands over hooks for progress, names, questions and messages. A
 * difference between old and new grades reaches ask, which holds the run in a nested event loop
 * until a button or the closing of the screen releases it. load supplies the end number and the
 * passing mark that run reads. unload sets m_stopping, after which the message hooks stay silent,
 * progress answers false and run returns without touching the widgets.
 */
#include "records/permanent_transfer_grades.h"
#include "base/file_names.h"
#include "base/line_draw.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "records/permanent_screen_support.h"
#include "shell/checked_entry.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "students/data/student_data_record.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qm {

FRMRCTG::FRMRCTG(QWidget* parent) : PermanentTransferScreen(parent) {
    setObjectName(QStringLiteral("FRMRCTG"));
    setWindowTitle(QStringLiteral("Quillmere"));
    auto* outer = new QVBoxLayout(this);

    QHBoxLayout* progress =
        buildRunControls(outer, {QStringLiteral("999"), QStringLiteral("Transfers the grades"), QStringLiteral("Your grades has been transferred.")});
    LblprNu = namedLabel(this, QString(), QStringLiteral("LblprNu"));
    progress->insertWidget(1, LblprNu);

    // beginDifferences comes before the text box and its heading because both take frmdiffer as
    // their parent; finishDifferences then adds the choice and the buttons below them.
    auto* diff = beginDifferences(QStringLiteral("This record already exists and the Report Card and Permanent Record Card Data Differ.  "
                                                 "Indicate which I should use on the Permanent Record Card."));
    TXTdif = new QPlainTextEdit(frmdiffer);
    TXTdif->setObjectName(QStringLiteral("TXTdif"));
    TXTdif->setReadOnly(true);
    TXTdif->setFont(lineDrawFont(10));
    TXTdif->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics fm(TXTdif->font());
    // The whole side-by-side view without scrolling: 22 lines and the text box's margins.
    TXTdif->setMinimumSize(fm.horizontalAdvance(QString(78, u'M')) + 24,
                           fm.lineSpacing() * 22 + 2 * int(TXTdif->document()->documentMargin()) + 2 * TXTdif->frameWidth() + 4);
    TXTdif->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Label4 = namedLabel(frmdiffer, QStringLiteral("   Report Card Value") + QString(20, u' ') + QStringLiteral("Permanent Record Card Value"),
                        QStringLiteral("Label4"));
    // The second heading starts after 3 + 17 + 20 = 40 characters, near the middle of the
    // 78-character view. That position holds as long as the label shares the text box's font.
    Label4->setFont(TXTdif->font());
    diff->addWidget(Label4);
    diff->addWidget(TXTdif);
    finishDifferences(outer, QStringLiteral("use Report Card"), QStringLiteral("use PRC"));
    // This is the choice when the first question appears. ask does not reset it, so a later
    // question opens with whatever was picked last.
    optsd->setChecked(true);
    // Tab reaches the ignore box before the choice.
    QWidget::setTabOrder(TXTdif, CHKIgnor);

    connect(sscsave, &QPushButton::clicked, this, &FRMRCTG::run);
    connect(sscquit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(CMDQuit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(CMDCont, &QPushButton::clicked, this, [this] {
        m_continue = true;
        if (m_loop)
            m_loop->quit();
    });
    // ask waits on m_continue alone, so Skip has to set it too; m_skip then tells ask which answer
    // to give.
    connect(CMDSKIP, &QPushButton::clicked, this, [this] {
        m_skip = true;
        m_continue = true;
        if (m_loop)
            m_loop->quit();
    });
}

FRMRCTG::~FRMRCTG() = default;

void FRMRCTG::load() {
    const int n = openFor(QStringLiteral("RCTG"), QStringLiteral("Transfer Grades"));
    if (n < 0)
        return;
    showDifferences(false);
    txtendnu->setText(QString::number(n));
    m_passMark = GradeBoxSettings::passMarkOf(qep().item(56));
}

void FRMRCTG::queryUnload(bool&, int reason) {
    if (reason == ReasonUser)
        CloseFormToMenu(this);
}

// The flag is set before the loop is told to quit, because ask tests it as soon as exec returns.
void FRMRCTG::unload() {
    m_stopping = true;
    if (m_loop)
        m_loop->quit();
}

void FRMRCTG::showDifferences(bool on) {
    if (frmdiffer->isVisible() == on)
        return;
    frmdiffer->setVisible(on);
    adjustSize();
}

GradeBoxAnswer FRMRCTG::ask(const GradeBoxQuestion& q) {
    if (m_stopping)
        return GradeBoxAnswer::Quit;
    // A click left over from an earlier question must not answer this one.
    m_continue = m_skip = false;
    showDifferences(true);
    TXTdif->setPlainText(fromLineDrawBytes(q.differences).remove(u'\r'));
    CMDCont->setFocus();
    QEventLoop loop;
    m_loop = &loop;
    ++m_questions;
    // Another exec follows when the loop ends without a button or a close. m_loop points at a
    // local object, so it is cleared before ask returns.
    while (!m_continue && !m_stopping)
        loop.exec();
    m_loop = nullptr;
    // Closing wins over a button pressed just before it.
    if (m_stopping)
        return GradeBoxAnswer::Quit;
    if (m_skip)
        return GradeBoxAnswer::SkipStudent;
    return optprc->isChecked() ? GradeBoxAnswer::KeepRecord : GradeBoxAnswer::UseReportCard;
}

void FRMRCTG::run() {
    if (m_running || !rangeAccepted())
        return;
    RunGuard guard(this);
    CountSave();
    sscsave->setEnabled(false);
    m_running = true;
    const ProgramState& st = qep();
    GradeTransferOptions o;
    o.dataPath = st.DataPath;
    o.yearCode = m_year;
    o.box.schoolCode = st.item(2);
    o.box.labelScheme = st.item(27);
    o.box.decimals = st.item(28);
    o.box.passFail = st.item(34);
    o.box.passMark = m_passMark;
    o.box.yearCode = m_year;
    o.first = numericValue(txtstart->text());
    o.last = numericValue(txtendnu->text());
    o.includeInactive = Option1->isChecked();
    GradeTransferHooks h;
    h.progress = [this](int handled, int total) {
        // Tested before and after processEvents, since the events let through there can close the
        // screen. False asks the run to end.
        if (m_stopping)
            return false;
        // 30 of 120 shows 25; a total of zero shows a full bar.
        Gauge1->setValue(total > 0 ? int(std::clamp(100.0 * handled / total, 0.0, 100.0)) : 100);
        LblprNu->setText(QStringLiteral("Processing #") + numberText(handled));
        QApplication::processEvents();
        return !m_stopping;
    };
    h.showName = [this](const QString& name) { lblname->setText(name); };
    // Read at the time of each call, so a tick made during a question counts from then on.
    h.ignoreDifferences = [this] { return CHKIgnor->isChecked(); };
    h.ask = [this](const GradeBoxQuestion& q) { return ask(q); };
    h.settle = [this] { showDifferences(false); };
    h.notice = [this](const QString& text) {
        if (!m_stopping)
            prompts().message(text, MsgButtons::Ok, MsgIcon::None, QStringLiteral("Quillmere"));
    };
    h.report = [this](const QString& text) {
        if (!m_stopping)
            reportToUser(text);
    };
    h.fatal = [this](const QString& text) {
        if (!m_stopping)
            prompts().message(text, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
    };
    h.replaceChanged = [this](const QString& name) {
        if (m_stopping)
            return false;
        return prompts().message(QStringLiteral("The individual record of ") + name.trimmed()
                                     + QStringLiteral(" was changed on another machine since it was read.  Replace it?"),
                                 MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP"), 1)
            == MsgYes;
    };
    h.onError = screenErrorHook(&m_stopping);
    m_summary = runGradeTransfer(o, h);
    m_running = false;
    // The screen is closing, so neither the closing text nor the labels are touched.
    if (m_stopping)
        return;
    if (m_summary.fatal) {
        CloseFormToMenu(this);
        return;
    }
    showFinished(QStringLiteral("grades"));
    lblname->setVisible(false);
    Gauge1->setVisible(false);
    LblprNu->clear();
}

} // namespace qm
