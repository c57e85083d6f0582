/*
 * Keeps a range of student numbers, typed or picked from a list, consistent between two boxes,
 * three options and the names beside them. Screens call setStudents first, as list positions
 * double as student numbers throughout. Box edits reach refreshNames through textChanged. List
 * picks go through listChosen, and keys typed into the start box through startTyped, which reuses
 * it. Both end in the chosen signal, with current already up to date.
 */
#include "userdb/student_range.h"
#include "base/runtime_numbers.h"
#include "shell/checked_entry.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace qm {

StudentRangePanel::StudentRangePanel(QWidget* parent, const QString& oneCaption) : QFrame(parent), m_oneCaption(oneCaption) {
    setObjectName(QStringLiteral("picstrend"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    grid = new QGridLayout(this);
    Cmbs = new QComboBox(this);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Students"));
    Cmbs->setMinimumContentsLength(30);
    lblsrn = namedLabel(this, QStringLiteral("starting #"), QStringLiteral("lblsrn"));
    lblenn = namedLabel(this, QStringLiteral("ending #"), QStringLiteral("lblenn"));
    lblsr = namedLabel(this, QStringLiteral("starting student"), QStringLiteral("lblsr"));
    lblen = namedLabel(this, QStringLiteral("ending student"), QStringLiteral("lblen"));
    LblMax = namedLabel(this, QStringLiteral("max=999"), QStringLiteral("LblMax"));
    auto* group = new QButtonGroup(this);
    const char* options[] = {"Start", "End", "One"};
    for (int k = 0; k < 3; ++k) {
        optsren[k] = new QRadioButton(QLatin1String(options[k]), this);
        optsren[k]->setObjectName(QStringLiteral("optsren"));
        optsren[k]->setProperty("index", k);
        group->addButton(optsren[k]);
        // clicked fires for the user's click and not for setChecked, so the options that
        // boxFocusRule and chooseOption check in code do not come back here.
        connect(optsren[k], &QRadioButton::clicked, this, [this, k] { chooseOption(k); });
    }
    for (int k = 0; k < 2; ++k) {
        txtsren[k] = new QLineEdit(this);
        txtsren[k]->setObjectName(QStringLiteral("txtsren"));
        txtsren[k]->setProperty("index", k);
        txtsren[k]->setMaxLength(5);
        txtsren[k]->setFixedWidth(txtsren[k]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14);
        txtsren[k]->installEventFilter(this);
        // textChanged also follows setText, so a number written by setStart or listChosen gets its
        // name without a further call.
        connect(txtsren[k], &QLineEdit::textChanged, this, [this] { refreshNames(); });
    }
    SSCBack = namedButton(this, QStringLiteral("SSCBack"), QStringLiteral("&Back"));
    SSCNext = namedButton(this, QStringLiteral("SSCNext"), QStringLiteral("&Next"));
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->hide();
    grid->addWidget(Cmbs, 0, 0, 1, 4);
    grid->addWidget(LblMax, 0, 4);
    for (int k = 0; k < 3; ++k)
        grid->addWidget(optsren[k], 1, k);
    grid->addWidget(lblsrn, 2, 0);
    grid->addWidget(txtsren[0], 2, 1);
    grid->addWidget(lblsr, 2, 2, 1, 3);
    grid->addWidget(lblenn, 3, 0);
    grid->addWidget(txtsren[1], 3, 1);
    grid->addWidget(lblen, 3, 2, 1, 3);
    grid->addWidget(Gauge1, 4, 0, 1, 5);
    buttons = new QHBoxLayout;
    grid->addLayout(buttons, 9, 0, 1, 5);
    connect(Cmbs, &QComboBox::activated, this, [this](int position) { listChosen(position); });
}

void StudentRangePanel::setStudents(const QStringList& names) {
    m_count = int(names.size());
    Cmbs->clear();
    // Entry n holds student n, with the blank at 0: three names give positions 0 to 3.
    // refreshNames and startTyped use the number as a position, so sorting or skipping entries
    // would show wrong names.
    Cmbs->addItem(QString(), 0);
    for (int n = 1; n <= m_count; ++n)
        Cmbs->addItem(names[n - 1].trimmed(), n);
    LblMax->setText(QStringLiteral("max=") + QString::number(m_count));
    // With no students the upper limit stays at 1, which keeps the range from running backwards.
    for (QLineEdit* e : txtsren)
        checkEntryOn(e, EntryCheck::whole(1, std::max(1, m_count), QStringLiteral("Student number")));
}

int StudentRangePanel::startNumber() const { return int(toInt16(numericValue(txtsren[0]->text()))); }
// With One the end box is ignored, so the range is a single student whatever that box holds.
int StudentRangePanel::endNumber() const {
    return isOne() ? startNumber() : int(toInt16(numericValue(txtsren[1]->text())));
}
bool StudentRangePanel::isOne() const { return optsren[2]->isChecked(); }

void StudentRangePanel::setStart(int n) {
    txtsren[0]->setText(QString::number(n));
    if (isOne())
        txtsren[1]->setText(txtsren[0]->text());
    // The list shows the student the boxes name, also after Next wraps round.
    if (const int at = Cmbs->findData(n); at >= 0)
        Cmbs->setCurrentIndex(at);
    current = n;
}

// Writes the picked number into the box whose option is checked, or into both with One, then takes
// current from the start box. With End checked, start 4 and student 9 picked, the end box becomes
// 9 and current stays 4. The blank entry carries 0; it changes nothing and emits no signal.
void StudentRangePanel::listChosen(int position) {
    const int n = Cmbs->itemData(position).toInt();
    if (n < 1)
        return;
    const QString t = QString::number(n);
    if (optsren[0]->isChecked() || isOne())
        txtsren[0]->setText(t);
    if (optsren[1]->isChecked() || isOne())
        txtsren[1]->setText(t);
    current = startNumber();
    emit chosen();
}

// Runs at key release, when the box already holds the new text. typedLimit starts at 0, so until
// the screen sets it a number from 1 up is cleared.
void StudentRangePanel::startTyped() {
    if (startNumber() > typedLimit) {
        QApplication::beep();
        txtsren[0]->clear();
    }
    const int n = startNumber();
    const int position = n >= 1 && n <= m_count ? n : 0;
    Cmbs->setCurrentIndex(position);
    listChosen(position);
    current = n;
    // listChosen returned without a signal for position 0, so chosen is emitted here; a number in
    // the list has already had its one.
    if (position == 0)
        emit chosen();
}

// Keeps the options in step with the focus: entering or leaving a box checks its option, unless
// One holds, where the end box is a disabled copy of the start.
void StudentRangePanel::boxFocusRule(int box) {
    if (isOne()) {
        txtsren[1]->setText(txtsren[0]->text());
        txtsren[1]->setEnabled(false);
    } else {
        txtsren[1]->setEnabled(true);
        optsren[box]->setChecked(true);
    }
}

void StudentRangePanel::chooseOption(int k) {
    // Checked first because isOne() reads the button, and boxFocusRule below asks it.
    optsren[k]->setChecked(true);
    const bool one = k == 2;
    for (QWidget* w : {static_cast<QWidget*>(txtsren[1]), static_cast<QWidget*>(lblen), static_cast<QWidget*>(lblenn)})
        w->setVisible(!one);
    lblsrn->setText(one ? m_oneCaption : QStringLiteral("starting #"));
    if (one)
        txtsren[1]->setText(txtsren[0]->text());
    SSCBack->setVisible(one && steppingOffered);
    SSCNext->setVisible(one && steppingOffered);
    boxFocusRule(k == 1 ? 1 : 0);
    refreshNames();
}

void StudentRangePanel::refreshNames() {
    const auto nameAt = [this](const QLineEdit* e) {
        const int n = int(toInt16(numericValue(e->text())));
        return n >= 0 && n < Cmbs->count() ? Cmbs->itemText(n) : QString();
    };
    lblsr->setText(nameAt(txtsren[0]));
    lblen->setText(nameAt(txtsren[1]));
}

bool StudentRangePanel::eventFilter(QObject* watched, QEvent* event) {
    const int box = watched == txtsren[0] ? 0 : watched == txtsren[1] ? 1 : -1;
    if (box < 0)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: boxFocusRule(box); break;
    case QEvent::KeyPress:
        if (box == 0) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                emit startConfirmed();
                return true;
            }
        }
        break;
    case QEvent::KeyRelease:
        // Keys without text, such as the arrows or Shift, leave the number as it is and start no
        // lookup.
        if (box == 0 && !static_cast<QKeyEvent*>(event)->text().isEmpty())
            startTyped();
        break;
    case QEvent::MouseButtonDblClick:
        if (box == 0) {
            emit startConfirmed();
            return true;
        }
        break;
    default: break;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace qm
