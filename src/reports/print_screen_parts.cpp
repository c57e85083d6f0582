#include "reports/print_screen_parts.h"
#include <QPushButton>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QFrame>

namespace qm {

PrintScreenFrame::Config studentRangeFrameConfig(const QString& caption, int activePrintForm) {
    PrintScreenFrame::Config c;
    c.caption = caption;
    c.activePrintForm = activePrintForm;
    c.placeWindowFirst = false;
    c.rangePanelName = QStringLiteral("picstrend");
    c.rangeOptionCaptions = {QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("One")};
    c.startCaption = QStringLiteral("starting #");
    c.oneCaption = QStringLiteral("print #");
    c.endCaption = QStringLiteral("ending #");
    c.listCaption = QStringLiteral("Students");
    c.backName = QStringLiteral("SSCBack");
    c.nextName = QStringLiteral("SSCNext");
    c.endLabelName = QStringLiteral("lblen");
    c.maxLabelName = QStringLiteral("lblmax");
    return c;
}

QFrame* namedPanel(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

void BillMessagePanel::lockClicked() const {
    const bool locked = lock->isChecked();
    box->setReadOnly(locked);
    remove->setEnabled(!locked);
    if (!locked)
        save->setEnabled(true);
}

void BillMessagePanel::deleteClicked() const {
    if (!lock->isChecked())
        box->clear();
}

} // namespace qm
