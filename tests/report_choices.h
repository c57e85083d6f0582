#pragma once
// The choices a report of the sample school needs before it prints, as the sample offers them:
// a document to merge, the parents to name, a defined database, a class year, a deposit day.
#include "documents/frmprn6.h"
#include "output/print_screen_frame.h"
#include "reports/frmprn1.h"
#include "reports/frmprn3.h"
#include "reports/frmprn7.h"
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

namespace qm::test {

inline void chooseWhatTheSampleOffers(const QString& code, PrintScreenFrame* p) {
    if (auto* w = qobject_cast<FRMPRN6*>(p); w && code == u"WPVF") {
        const auto items = w->File2->findItems(QStringLiteral("ROSTER.DOC"), Qt::MatchFixedString);
        QVERIFY(!items.isEmpty());
        w->File2->setCurrentItem(items.first());
    } else if (w && code == u"WPPD") {
        w->txtFLNA->setText(QStringLiteral("LETTER.DOC"));
        w->SSCCont->click();
    }
    if (auto* w = qobject_cast<FRMPRN7*>(p); w && (code == u"PRPD" || code == u"ASPD")) {
        // The name and the first parent.
        w->txtpar[0]->setText(QStringLiteral("1"));
        w->txtpar[1]->setText(QStringLiteral("2"));
    } else if (w && code == u"DBPD") {
        const auto defined = std::find_if(w->Option1.begin(), w->Option1.end(), [](QRadioButton* o) { return o->isEnabled(); });
        QVERIFY(defined != w->Option1.end());
        (*defined)->click();
        w->SSCED->click();
    } else if (w && code == u"STHP") {
        // The first course's students, free in the first period of day A.
        w->txtstnu->setText(QStringLiteral("1"));
        w->OptWho[2]->click();
        w->useCourse();
        w->txtpar[0]->setText(QStringLiteral("1A"));
    }
    if (auto* w = qobject_cast<FRMPRN1*>(p); w && code == u"RCPT")
        w->CMDYR->click(); // the class year it offers, the first with records
    if (auto* w = qobject_cast<FRMPRN3*>(p); w && (code == u"BLPD" || code == u"ASPP")) {
        // The sample's last deposit day of each program.
        w->TXTpdDate->setText(code == u"BLPD" ? QStringLiteral("12/01/26") : QStringLiteral("11/25/26"));
    }
}

} // namespace qm::test
