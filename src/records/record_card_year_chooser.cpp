/*
 * Lets the user pick a class year with a scroll bar and turns the choice into a year key. The year
 * label holds the chosen value: the bar's change signal writes it, and both the year text and the
 * key are read back from it. setDefaultFromYearCode must run first, since until then neither the
 * range nor a starting year is set.
 */
#include "records/record_card_year_chooser.h"
#include "records/data/permanent_record.h"
#include "shell/globals.h"
#include "shell/widget_helpers.h"
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>

namespace qm {

ClassYearChooser::ClassYearChooser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ClassYearChooser"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    lblopen = namedLabel(this, QStringLiteral("Select the year you wish to edit:"), QStringLiteral("lblopen"));
    lblyear = namedLabel(this, QString(), QStringLiteral("lblyear"));
    QFont big = lblyear->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblyear->setFont(big);
    lblyear->setAlignment(Qt::AlignCenter);
    // Room for five digits keeps the layout steady while four-digit years change.
    lblyear->setMinimumWidth(lblyear->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    HSCYEAR = new QScrollBar(Qt::Horizontal, this);
    HSCYEAR->setObjectName(QStringLiteral("HSCYEAR"));
    HSCYEAR->setMinimumWidth(220);
    HSCYEAR->setPageStep(1);
    lblbegyr = namedLabel(this, QString(), QStringLiteral("lblbegyr"));
    lblendyr = namedLabel(this, QString(), QStringLiteral("lblendyr"));
    grid->addWidget(lblopen, 0, 0, 1, 3);
    grid->addWidget(lblyear, 1, 0, 1, 3);
    grid->addWidget(lblbegyr, 2, 0);
    grid->addWidget(HSCYEAR, 2, 1);
    grid->addWidget(lblendyr, 2, 2);
    connect(HSCYEAR, &QScrollBar::valueChanged, this, [this](int v) { lblyear->setText(QString::number(v)); });
}

void ClassYearChooser::setDefaultFromYearCode(const QString& yearCode) {
    const int current = ClassYearKey::defaultYear(yearCode);
    // The range is set before the search, which takes its limits from the bar; a default of 2024
    // gives 1980 to 2032.
    HSCYEAR->setRange(1980, current + 8);
    // A year without records would open on an empty list: the first class year that has some.
    const ProgramState& st = qep();
    const int year = ClassYearKey::firstYearWithRecords(st.DataPath, st.item(2), current, HSCYEAR->minimum(), HSCYEAR->maximum());
    HSCYEAR->setValue(year);
    // setValue signals only on a change, so the label is also written directly in case the bar
    // already stood at this year.
    lblyear->setText(QString::number(year));
    lblbegyr->setText(QString::number(HSCYEAR->minimum()));
    lblendyr->setText(QString::number(HSCYEAR->maximum()));
}

QString ClassYearChooser::yearText() const { return lblyear->text(); }

QString ClassYearChooser::key(const QString& schoolCode) const { return ClassYearKey::fromYear(schoolCode, lblyear->text()); }

} // namespace qm
