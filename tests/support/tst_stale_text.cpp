// After Quit or Save a screen is back to choosing a record: nothing of the record it showed is
// left in its boxes, labels or title, and no button of an open record stays on. Each screen is
// started from the main menu on the sample school, a record opened, changed, and left; what it
// shows then is what it showed before the record was opened, the chooser aside. A student
// renamed is listed under the new name alone. Until a record is chosen again no box outside the
// chooser takes a typed key.
#include "app/register_all.h"
#include "sample_menu_start.h"
#include "shell/screen_services.h"
#include "shell/pick_list.h"
#include "userdb/frmdbed.h"
#include "userdb/letter_frame.h"
#include <QListWidget>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <functional>

using namespace qm;
using namespace qm::test;

namespace {

template <class W = QWidget>
W* child(QWidget* screen, const char* name) {
    W* w = screen->findChild<W*>(QLatin1String(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

// As the mouse presses it: the button takes the focus, then runs.
void press(QWidget* screen, const char* name) {
    auto* b = child<QAbstractButton>(screen, name);
    QVERIFY2(b && b->isEnabled(), name);
    if (b->focusPolicy() & Qt::ClickFocus)
        b->setFocus(Qt::MouseFocusReason);
    b->click();
    QApplication::processEvents();
}

void type(QWidget* screen, const char* name, const QString& text, int index = 0) {
    const QList<QLineEdit*> all = screen->findChildren<QLineEdit*>(QLatin1String(name));
    QVERIFY2(index < all.size(), name);
    QLineEdit* e = all[index];
    QVERIFY2(e->isEnabled(), name);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QApplication::processEvents();
}

// What the screen shows, control by control (its name and its place among controls of that
// name): its text (blanks alone show as nothing), whether it is on, a box's colour. The
// chooser's controls (and what lies in them) are left out, and so is what is not shown.
QMap<QString, QString> look(QWidget* screen, const QStringList& chooser) {
    QMap<QString, QString> shown;
    shown.insert(QStringLiteral("title"), screen->windowTitle());
    QMap<QString, int> seen;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        const QString key = name + u'#' + QString::number(seen[name]++);
        if (name.isEmpty() || !w->isVisibleTo(screen))
            continue;
        bool inChooser = false;
        for (QWidget* p = w; p && p != screen; p = p->parentWidget())
            inChooser = inChooser || chooser.contains(p->objectName());
        if (inChooser)
            continue;
        const QString on = w->isEnabledTo(screen) ? QString() : QStringLiteral(" [off]");
        if (auto* e = qobject_cast<QLineEdit*>(w))
            shown.insert(key, u'"' + e->text().trimmed() + u'"' + on + u' ' + e->palette().color(QPalette::Base).name());
        else if (auto* l = qobject_cast<QLabel*>(w))
            shown.insert(key, u'"' + l->text().trimmed() + u'"');
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            shown.insert(key, b->text() + on);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            shown.insert(key, u'"' + c->currentText() + u'"' + on);
    }
    return shown;
}

bool outsideChooser(QWidget* w, QWidget* screen, const QStringList& chooser) {
    for (QWidget* p = w; p && p != screen; p = p->parentWidget())
        if (chooser.contains(p->objectName()))
            return false;
    return true;
}

QStringList differences(const QMap<QString, QString>& before, const QMap<QString, QString>& after) {
    QStringList d;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value())
            d << it.key() + QStringLiteral(": ") + before.value(it.key(), QStringLiteral("(hidden)")) + QStringLiteral(" -> ") +
                     it.value();
    return d;
}

// The screen of the option, started from the main menu on the sample school, or from the
// after-school panel by its button.
QWidget* start(Sandbox& sb, const QString& code, const char* form, const char* panelButton) {
    if (!panelButton)
        return startFromSampleMenu(sb.path(), code);
    copySampleSchool(sb.path());
    qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
    setFoldersFromItems();
    loadMenu()->openPanel(3);
    QWidget* panel = ScreenRegistry::find(QStringLiteral("FRMASP"));
    if (!panel)
        return nullptr;
    press(panel, panelButton);
    return ScreenRegistry::find(QLatin1String(form));
}

struct Steps {
    const char* form;
    const char* panelButton;                  // opened from the after-school panel by this button
    QStringList chooser;                      // the controls that choose a record
    std::function<void(QWidget*)> ready;      // what comes before choosing (a date, a letter)
    std::function<void(QWidget*)> openRecord; // a record chosen and opened
    std::function<void(QWidget*)> change;     // a change to it, for Save
    const char* quit;                         // the button that drops the record (none: Save only)
    const char* save;
};

// The screens of the walk, by option code.
Steps stepsOf(const QString& code) {
    const auto number = [](const char* box, const char* open) {
        return [box, open](QWidget* s) {
            type(s, box, QStringLiteral("3"));
            press(s, open);
        };
    };
    if (code == u"DBES")
        return {"FRMDBES",
                nullptr,
                {"frminpst"},
                {},
                [](QWidget* s) { press(s, "SSCsn"); },
                [](QWidget* s) { type(s, "txtbk", QStringLiteral("Shoe size"), 0); },
                "sscquit",
                "sscsave"};
    if (code == u"ALEA by name")
        return {"FRMALEA", nullptr, {"frminpst"}, {},
                [](QWidget* s) {
                    type(s, "txbalum", QStringLiteral("MERCADO"));
                    press(s, "sscfind");
                    auto* found = child<QComboBox>(s, "Cmbs");
                    const int at = found->findData(3);
                    QVERIFY(at > 0);
                    found->setCurrentIndex(at);
                    emit found->activated(at);
                    press(s, "SSCsn");
                },
                [](QWidget* s) { type(s, "txtbk_2", QStringLiteral("12 ELM STREET")); }, "sscquit", "sscsave"};
    if (code == u"ALEA")
        return {"FRMALEA", nullptr, {"frminpst"}, {}, number("txtstnu", "SSCsn"),
                [](QWidget* s) { type(s, "txtbk_2", QStringLiteral("12 ELM STREET")); }, "sscquit", "sscsave"};
    if (code == u"ASEP")
        return {"FRMASEB", "CMDASEY", {"frminpst", "FRMDATE", "lblstn"}, [](QWidget* s) { press(s, "sscbegin"); },
                number("txtstnu", "SSCsn"), [](QWidget* s) { type(s, "TXTAm", QStringLiteral("1.00")); }, "sscpayqu",
                "sscrecord"};
    if (code == u"SLME")
        return {"FRMSTMA",
                nullptr,
                {"TXTstnu", "CMBS", "lblstn", "LBLMS", "SSCBack", "SSCNext", "SSCSN", "sscnn", "sscquit", "SSC2bk", "SSC2ed",
                 "SSC2NE", "TXTCNN", "CMBC", "LbLMC", "txtsecn", "CMBT", "lblmax"}, // the look-ups too
                {},
                number("TXTstnu", "SSCSN"),
                [](QWidget* s) { type(s, "TXTHR", QStringLiteral("7B")); },
                nullptr,
                "sscsave"};
    if (code == u"ATES")
        return {"FRMEEED", nullptr, {"frminpst", "lblstn"}, {}, number("txtstnu", "SSCsn"),
                [](QWidget* s) { type(s, "txtbk", QStringLiteral("Zanetti, Olga"), 0); }, "sscquit", "sscsave"};
    if (code == u"ASES")
        return {"FRMASED", "CMDASES", {"frminpst", "lblstn"}, {}, number("txtstnu", "SSCsn"),
                [](QWidget* s) { type(s, "txtbk", QStringLiteral("Zanetti, Olga"), 0); }, "sscquit", "sscsave"};
    if (code == u"DBED")
        return {"FRMDBED", nullptr, {"frminpst", "picstrend"},
                [](QWidget* s) {
                    auto* w = qobject_cast<FRMDBED*>(s);
                    w->frminpst->select(u'A');
                    press(s, "SSCsn");
                },
                number("txtsren", "SSCEd"), [](QWidget* s) { type(s, "txtb", QStringLiteral("R-9")); }, "sscquit", "sscsave"};
    if (code == u"EEEG")
        return {"FRMEEEG", nullptr, {"frminpst", "Frmcour"}, {},
                [](QWidget* s) {
                    auto* teachers = child<QListWidget>(s, "flbteas");
                    QVERIFY(teachers && teachers->count() > 0);
                    teachers->setCurrentRow(0);
                    emit teachers->itemClicked(teachers->item(0));
                    press(s, "SSCsn");
                    auto* courses = child<QListWidget>(s, "lstcour");
                    QVERIFY(courses && courses->count() > 1);
                    courses->setCurrentRow(1);
                    press(s, "sscedits");
                },
                [](QWidget* s) {
                    press(s, "Check1_0"); // the first quarter opens
                    for (QLineEdit* cell : s->findChildren<QLineEdit*>())
                        if (cell->objectName().startsWith(QLatin1String("txtbk_")) && cell->isEnabled() && !cell->isReadOnly()
                            && cell->isVisible()) {
                            type(s, qPrintable(cell->objectName()), QStringLiteral("88"));
                            return;
                        }
                    QFAIL("no mark cell open to typing");
                },
                "sscquit", "sscsave"};
    if (code == u"BLEP")
        return {"FRMBLEP", nullptr, {"frminpst", "FRMDATE", "lblstn"}, [](QWidget* s) { press(s, "sscbegin"); },
                number("txtstnu", "SSCsn"), [](QWidget* s) { type(s, "TXTAm", QStringLiteral("1.00")); }, "sscpayqu",
                "sscrecord"};
    if (code == u"EEER")
        return {"FRMEEER", nullptr, {"frminpst", "lblstn"}, {}, number("txtstnu", "SSCsn"),
                [](QWidget* s) { type(s, "txtbk", QStringLiteral("7B"), 1); }, "sscquit", "sscsave"};
    return {};
}

} // namespace

class TestStaleText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
    }
    void cleanup() { closeAllScreens(); }

    void leavingTheRecordLeavesNothingOfIt_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("saved");
        for (const char* code : {"DBES", "ALEA", "ALEA by name", "ASEP", "SLME", "EEER", "ATES", "ASES", "DBED", "EEEG", "BLEP"})
            for (const bool saved : {false, true})
                if (saved || stepsOf(QLatin1String(code)).quit)
                    QTest::addRow("%s, %s", code, saved ? "Save" : "Quit") << QString::fromLatin1(code) << saved;
    }
    void leavingTheRecordLeavesNothingOfIt() {
        QFETCH(QString, code);
        QFETCH(bool, saved);
        const Steps steps = stepsOf(code);
        code.truncate(4);
        Sandbox sb;
        QWidget* screen = start(sb, code, steps.form, steps.panelButton);
        QVERIFY2(screen && screen->isVisible(), qPrintable(sb.prompts.texts().join(u'\n')));
        QCOMPARE(screen->objectName(), QLatin1String(steps.form));
        if (steps.ready)
            steps.ready(screen);
        const QMap<QString, QString> choosing = look(screen, steps.chooser);
        steps.openRecord(screen);
        QVERIFY2(differences(choosing, look(screen, steps.chooser)).size() > 0, "no record opened");
        if (saved) {
            steps.change(screen);
            press(screen, steps.save);
        } else {
            press(screen, steps.quit);
        }
        keepScreenShot(screen, QStringLiteral("left_") + QString(QTest::currentDataTag()).replace(u' ', u'_').remove(u','));
        const QStringList left = differences(choosing, look(screen, steps.chooser));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n') + u'\n' + sb.prompts.texts().join(u'\n')));
        // The keys go to the chooser: a box of the record left behind takes none.
        QWidget* focus = QApplication::focusWidget();
        for (QWidget* p = focus; p && p != screen; p = p->parentWidget())
            QVERIFY2(!qobject_cast<QLineEdit*>(focus) || !outsideChooser(focus, screen, steps.chooser),
                     qPrintable(QStringLiteral("the focus stays in ") + focus->objectName()));
        for (QLineEdit* box : screen->findChildren<QLineEdit*>()) {
            if (!box->isVisibleTo(screen) || !box->isEnabled() || box->objectName().isEmpty() ||
                !outsideChooser(box, screen, steps.chooser))
                continue;
            const QString before = box->text();
            QTest::keyClicks(box, QStringLiteral("7"));
            QVERIFY2(box->text() == before, qPrintable(box->objectName() + QStringLiteral(" took a key: ") + box->text()));
        }
    }

    // A student renamed and saved is listed under the new name only, in its alphabetical place,
    // and choosing that name opens the student renamed.
    void renamedStudentIsListedByTheNewName_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("panelButton");
        QTest::addColumn<QString>("nameBox"); // the name's box, and its place among boxes of that name
        QTest::newRow("after-school student data") << "ASES" << "FRMASED" << "CMDASES" << "txtbk";
        QTest::newRow("roster") << "EEER" << "FRMEEER" << "" << "txtbk";
        QTest::newRow("student data") << "ATES" << "FRMEEED" << "" << "txtbk";
    }
    void renamedStudentIsListedByTheNewName() {
        QFETCH(QString, code);
        QFETCH(QString, form);
        QFETCH(QString, panelButton);
        QFETCH(QString, nameBox);
        Sandbox sb;
        const QByteArray formName = form.toLatin1(), button = panelButton.toLatin1(), box = nameBox.toLatin1();
        QWidget* screen = start(sb, code, formName.constData(), button.isEmpty() ? nullptr : button.constData());
        QVERIFY2(screen && screen->isVisible(), qPrintable(sb.prompts.texts().join(u'\n')));
        StudentPickList* list = nullptr;
        for (auto* each : screen->findChildren<StudentPickList*>())
            if (each->objectName().compare(QLatin1String("cmbs"), Qt::CaseInsensitive) == 0)
                list = each;
        QVERIFY(list);
        const int n = 3;
        const QString old = list->itemText(list->positionOf(n));
        QVERIFY(!old.isEmpty());
        type(screen, "txtstnu", QString::number(n));
        press(screen, "SSCsn");
        type(screen, box.constData(), QStringLiteral("Aardvark, Zoe"));
        press(screen, "sscsave");
        QCOMPARE(list->findText(old), -1);
        QCOMPARE(list->findText(QStringLiteral("Aardvark, Zoe")), 1);
        QCOMPARE(list->numberAt(1), n);
        QVERIFY(list->currentIndex() <= 0 || list->currentText() == QStringLiteral("Aardvark, Zoe"));
        // Chosen by the new name, the student opens as saved.
        list->setCurrentIndex(1);
        emit list->activated(1);
        press(screen, "SSCsn");
        QCOMPARE(screen->findChildren<QLineEdit*>(nameBox).value(0)->text().trimmed(), QStringLiteral("Aardvark, Zoe"));
    }
};

QTEST_MAIN(TestStaleText)
#include "tst_stale_text.moc"
