/*
 * Builds the dialog with its three options and runs it for askFileExists, which replaces the
 * placeholder title and message before showing it. Each option's click stores its index, and that
 * stored index is what the caller gets.
 */
#include "output/file_exists_prompt.h"
#include "platform/prompts.h"
#include "shell/readable_colours.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

FRMQEPFP::FRMQEPFP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRMQEPFP"));
    setWindowTitle(QStringLiteral("QEP"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(13.5);
    auto* lay = new QVBoxLayout(this);
    LBLMess = new QLabel(QStringLiteral("CAUTION - FILE X already exists."), this);
    LBLMess->setObjectName(QStringLiteral("LBLMess"));
    LBLMess->setFont(f);
    LBLMess->setStyleSheet(readableTextStyle(LBLMess, Qt::red));
    LBLMess->setAlignment(Qt::AlignCenter);
    lay->addWidget(LBLMess);
    const QString captions[3] = {QStringLiteral("Add to the file"), QStringLiteral("Destroy it and start over"), QStringLiteral("Stop")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(captions[i], this);
        b->setObjectName(QStringLiteral("OPTPRto"));
        b->setProperty("index", i);
        b->setFont(f);
        lay->addWidget(b);
        OPTPRto[size_t(i)] = b;
        connect(b, &QRadioButton::clicked, this, [this, i] { m_answer = i; });
    }
    // Checking a button from code emits no clicked signal, so m_answer keeps its initial 2, which
    // matches this option.
    OPTPRto[2]->setChecked(true);
    CMDCont = new QPushButton(QStringLiteral("&Continue"), this);
    CMDCont->setObjectName(QStringLiteral("CMDCont"));
    CMDCont->setDefault(true);
    lay->addWidget(CMDCont, 0, Qt::AlignCenter);
    connect(CMDCont, &QPushButton::clicked, this, &QDialog::accept);
}

int askFileExists(const QString& message, const QString& title) {
    FRMQEPFP dlg(questionOwner());
    dlg.setWindowTitle(title);
    // The replacement works on a copy, as message is const.
    dlg.LBLMess->setText(QString(message).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // The result of exec is not used: the answer is the option last clicked, whether Continue or
    // Esc closed the dialog.
    dlg.exec();
    return dlg.answer();
}

} // namespace qm
