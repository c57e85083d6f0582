// Every text field of the record files, round-tripped through the screen that edits it with
// every byte the stored encoding holds as text (0x20 to 0x7E, 0x80 to 0xFF): records of the
// sample school are filled with those bytes, opened, the focus passed through every box, and
// saved. The file comes back byte for byte, but for the capitals a box makes of what passes
// through it. A field whose box takes a number, a date or a code keeps the sample's value and
// comes back as it was; a field no box shows is not filled.
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "app/register_all.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/record.h"
#include "billing/data/account_shape.h"
#include "billing/accounts_screen.h"
#include "billing/data/student_account.h"
#include "books/data/book_record.h"
#include "books/data/locker_record.h"
#include "books/list_editor.h"
#include "sample_menu_start.h"
#include "shell/checked_entry.h"
#include "shell/person_data_screen.h"
#include "shell/screen_services.h"
#include "scheduling/course_list_screen.h"
#include "scheduling/data/scheduler_files.h"
#include "scheduling/data/student_schedule.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "students/roster_editor.h"
#include "test_support.h"
#include <QAbstractButton>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <functional>

using namespace qm;
using namespace qm::test;

namespace {

template <class W = QWidget>
W* child(QWidget* screen, const char* name) {
    return screen->findChild<W*>(QLatin1String(name));
}

void press(QWidget* screen, const char* name) {
    auto* b = child<QAbstractButton>(screen, name);
    QVERIFY2(b && b->isEnabled(), name);
    if (b->focusPolicy() & Qt::ClickFocus)
        b->setFocus(Qt::MouseFocusReason);
    b->click();
    QApplication::processEvents();
}

void typeNumber(QWidget* screen, const char* box, int n) {
    auto* e = child<QLineEdit>(screen, box);
    QVERIFY2(e, box);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QString::number(n));
    QApplication::processEvents();
}

// The bytes the stored encoding holds as text.
QByteArray legalBytes() {
    QByteArray all;
    for (int b = 0x20; b <= 0xFF; ++b)
        if (b != 0x7F)
            all.append(char(b));
    return all;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One record file and the screen that edits it.
struct Editor {
    const char* code = nullptr;        // the menu option, or the after-school panel's
    const char* form = nullptr;
    const char* panelButton = nullptr; // opened from the after-school panel by this button
    std::function<QString()> file;     // the file's stored name, once the school's folders are set
    const RecordLayout* layout = nullptr;
    int firstRecord = 0;               // the first record filled (a student, alumnus, book)
    int headerRecords = 0;             // records before entry 1 (the locker file's header)
    // Shows entry k for editing (a list editor shows its page).
    std::function<void(QWidget*, int k)> open;
    // The box showing field f of entry k, or null.
    std::function<QLineEdit*(QWidget*, int k, int f)> box;
    std::function<void(QWidget*)> save;
    bool savesEachRecord = true;       // else one Save writes the whole list
    QStringList capitals;              // the fields a box turns into capitals
    // How a field's text begins, given the field as the sample has it, where the screen reads a
    // rule into it (the alumni code names the words of the name the alpha list files it by):
    // the rest of the field takes the bytes.
    std::function<QByteArray(const QString& field, const QByteArray& asRead)> begins;
    // The field whose first letter is typed over, so that there is something to save (the
    // first field filled when empty).
    QString typedField;
};

QLineEdit* listCell(QWidget* s, int k, int f) {
    auto* w = qobject_cast<ListEditorScreen*>(s);
    const int row = k - 1 - w->pageOffset();
    if (row < 0 || row >= w->rowsPerPage() || f >= w->cellsPerRow())
        return nullptr;
    return w->txtbk.value(row * w->cellsPerRow() + f);
}

Editor editorOf(const QString& name) {
    Editor e;
    const auto personBox = [](QWidget* s, int, int f) {
        auto* w = qobject_cast<PersonDataScreen*>(s);
        return f < w->txtbk.size() ? w->txtbk[f] : nullptr;
    };
    const auto openNumber = [](QWidget* s, int k) {
        typeNumber(s, "txtstnu", k);
        press(s, "SSCsn");
    };
    if (name == u"alumni") {
        e.code = "ALEA";
        e.form = "FRMALEA";
        e.file = [] { return AlumnusRecord::fileName(qep().AlumniPath, qep().AlumniYearCode); };
        e.layout = &AlumnusRecord::layout();
        e.firstRecord = 4;
        e.open = openNumber;
        e.box = [](QWidget* s, int, int f) {
            const QList<QLineEdit*> cells = s->findChildren<QLineEdit*>(QStringLiteral("txtbk_%1").arg(f));
            return cells.value(0);
        };
        e.save = [](QWidget* s) { press(s, "sscsave"); };
        e.typedField = QStringLiteral("Address1");
        // The code and the words of the name it names stay, so the alpha list files the alumnus
        // as before; the name goes on after a comma.
        e.begins = [](const QString& field, const QByteArray& asRead) {
            return field == u"Code" ? asRead : field == u"Name" ? asRead.trimmed() + ',' : QByteArray();
        };
        for (const FieldDef& d : AlumnusRecord::layout().fields())
            if (d.name != u"Status")
                e.capitals << d.name;
    } else if (name == u"alumni notes") {
        e.code = "ALEA";
        e.form = "FRMALEA";
        e.file = [] { return AlumniNote::fileName(qep().AlumniPath, qep().AlumniYearCode); };
        e.layout = &AlumniNote::layout();
        e.firstRecord = 1;
        // A note is shown with the alumnus it belongs to.
        e.open = [](QWidget* s, int k) {
            const QByteArray notes = fileBytes(resolveFileName(AlumniNote::fileName(qep().AlumniPath, qep().AlumniYearCode)));
            const int alumnus = AlumniNote(notes.mid(qsizetype(k - 1) * AlumniNote::kLength, AlumniNote::kLength)).alumnusNo();
            QVERIFY(alumnus > 0);
            typeNumber(s, "txtstnu", alumnus);
            press(s, "SSCsn");
        };
        e.box = [](QWidget* s, int, int f) -> QLineEdit* {
            return f < 3 ? s->findChild<QLineEdit*>(QStringLiteral("txtbk_%1").arg(27 + f)) : nullptr;
        };
        e.save = [](QWidget* s) { press(s, "sscsave"); };
    } else if (name == u"student data") {
        e.code = "ATES";
        e.form = "FRMEEED";
        e.file = [] { return StudentDataRecord::fileName(qep().DataPath, qep().CurrentYearCode); };
        e.layout = &StudentDataRecord::layout();
        e.firstRecord = 5;
        e.open = openNumber;
        e.box = personBox;
        e.save = [](QWidget* s) { press(s, "sscsave"); };
        e.capitals = {QStringLiteral("Parent1State"), QStringLiteral("Parent2State"), QStringLiteral("Sex")};
    } else if (name == u"after-school data") {
        e.code = "ASES";
        e.form = "FRMASED";
        e.panelButton = "CMDASES";
        e.file = [] { return AfterSchoolStudent::fileName(qep().DataPath, qep().CurrentYearCode); };
        e.layout = &AfterSchoolStudent::layout();
        e.firstRecord = 2;
        e.open = openNumber;
        e.box = personBox;
        e.save = [](QWidget* s) { press(s, "sscsave"); };
        e.capitals = {QStringLiteral("Parent1State"), QStringLiteral("Parent2State"), QStringLiteral("Sex")};
    } else if (name == u"accounts" || name == u"after-school accounts") {
        const bool tuition = name == u"accounts";
        e.code = tuition ? "BLEI" : "ASEB";
        e.form = tuition ? "FRMBLEP" : "FRMASEB";
        e.panelButton = tuition ? nullptr : "CMDASEB";
        e.file = tuition ? std::function<QString()>([] { return StudentAccount::fileName(qep().BillsPath, qep().CurrentYearCode); })
                         : [] { return AfterSchoolAccount::fileName(qep().BillsPath, qep().CurrentYearCode); };
        e.layout = tuition ? &StudentAccount::layout() : &AfterSchoolAccount::layout();
        e.firstRecord = 3;
        e.open = openNumber;
        e.box = [](QWidget* s, int, int f) -> QLineEdit* {
            auto* w = qobject_cast<FRMBLEP*>(s);
            for (int c = 0; c < w->grid().count(); ++c)
                if (w->grid().fieldOfCell(c) == f)
                    return w->txtbk[c];
            return nullptr;
        };
        e.save = [](QWidget* s) { press(s, "sscsave"); };
    } else if (name == u"roster") {
        e.code = "EEER";
        e.form = "FRMEEER";
        e.file = [] { return ReportCardRecord::fileName(qep().DataPath, qep().ReportCardYearCode); };
        e.layout = &ReportCardRecord::layout();
        e.firstRecord = 6;
        e.open = openNumber;
        e.box = [](QWidget* s, int, int f) -> QLineEdit* {
            auto* w = qobject_cast<FRMEEER*>(s);
            for (int c = 0; c < ReportCardRecord::kEditorCells && c < w->txtbk.size(); ++c)
                if (ReportCardRecord::fieldOfEditorCell(c) == f)
                    return w->txtbk[c];
            return nullptr;
        };
        e.save = [](QWidget* s) { press(s, "sscsave"); };
    } else if (name == u"schedules") {
        e.code = "SLME";
        e.form = "FRMSTMA";
        e.file = [] { return StudentSchedule::fileName(qep().DataPath, qep().SchedulingYearCode); };
        e.layout = &StudentSchedule::layout();
        e.firstRecord = 7;
        e.open = [](QWidget* s, int k) {
            typeNumber(s, "TXTstnu", k);
            press(s, "SSCSN");
        };
        e.box = [](QWidget* s, int, int f) -> QLineEdit* {
            const QString field = StudentSchedule::layout().field(f).name;
            const char* box = field == u"Name" ? "TXTStudent" : field == u"Grade" ? "TXTGRADE" : field == u"Homeroom" ? "TXTHR" : nullptr;
            return box ? child<QLineEdit>(s, box) : nullptr;
        };
        e.save = [](QWidget* s) { press(s, "sscsave"); };
    } else if (name == u"scheduling courses") {
        e.code = "SCEC";
        e.form = "FRMSCCOU";
        e.file = [] { return CourseRecord::fileName(qep().DataPath, qep().SchedulingYearCode); };
        e.layout = &CourseRecord::layout();
        e.firstRecord = 1;
        e.open = [](QWidget* s, int) {
            auto* w = qobject_cast<FRMSCCOU*>(s);
            if (w->PicEdKil->isVisible()) {
                w->optuse[0]->click();
                press(s, "CMDContEC");
            }
        };
        e.box = [](QWidget* s, int k, int f) -> QLineEdit* {
            auto* w = qobject_cast<FRMSCCOU*>(s);
            const int row = k - 1 - w->s;
            if (row < 0 || row >= FRMSCCOU::itemsperpg || f >= FRMSCCOU::itpr)
                return nullptr;
            return w->txtbk.value(row * FRMSCCOU::itpr + f);
        };
        e.save = [](QWidget* s) { press(s, "sscsave"); };
        e.savesEachRecord = false;
    } else if (name == u"books") {
        e.code = "BKEB";
        e.form = "FRMBKEB";
        e.file = [] { return BookRecord::fileName(qep().DataPath, qep().BooksYearCode); };
        e.layout = &BookRecord::layout();
        e.firstRecord = 1;
        e.open = [](QWidget*, int) {};
        e.box = listCell;
        e.save = [](QWidget* s) { press(s, "sscsave"); };
        e.savesEachRecord = false;
    } else if (name == u"lockers") {
        e.code = "BKEL";
        e.form = "FRMBKEL";
        e.file = [] { return LockerRecord::fileName(qep().DataPath, qep().BooksYearCode); };
        e.layout = &LockerRecord::layout();
        e.firstRecord = 1;
        e.headerRecords = 1;
        e.open = [](QWidget* s, int) {
            // The combinations' columns open.
            for (QAbstractButton* lock : s->findChildren<QAbstractButton*>(QStringLiteral("Check1")))
                if (lock->isChecked())
                    lock->click();
        };
        e.box = listCell;
        e.save = [](QWidget* s) { press(s, "sscsave"); };
        e.savesEachRecord = false;
    }
    return e;
}

// The screen of the editor on the school in the start folder, as the menu or panel opens it.
QWidget* startEditor(const Editor& e) {
    if (!e.panelButton) {
        const MenuOption* row = shownMenuRow(QLatin1String(e.code));
        FRMQEP* m = row && row->form ? loadMenu() : nullptr;
        return m ? startMenuOption(*m, *row) : nullptr;
    }
    loadMenu()->openPanel(3);
    QWidget* panel = ScreenRegistry::find(QStringLiteral("FRMASP"));
    if (!panel)
        return nullptr;
    press(panel, e.panelButton);
    QWidget* w = ScreenRegistry::find(QLatin1String(e.form));
    return w && w->isVisible() ? w : nullptr;
}

// A box every byte may pass through: one that takes free text, or one with no check at all.
bool takesAnyText(const QLineEdit* box) {
    return box && box->isEnabled() && !box->isReadOnly()
           && (holdsFreeText(box)
               || !box->findChild<QObject*>(QStringLiteral("qmEntryCheck"), Qt::FindDirectChildrenOnly));
}

} // namespace

class TestEveryByteRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
    }
    void cleanup() { closeAllScreens(); }

    void everyByteComesBack_data() {
        QTest::addColumn<QString>("editor");
        for (const char* e : {"alumni", "alumni notes", "student data", "after-school data", "accounts", "after-school accounts", "roster",
                              "schedules", "scheduling courses", "books", "lockers"})
            QTest::newRow(e) << QString::fromLatin1(e);
    }
    void everyByteComesBack() {
        QFETCH(QString, editor);
        const Editor e = editorOf(editor);
        QVERIFY(e.layout);
        Sandbox sb;
        copySampleSchool(sb.path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();

        // Which fields a box shows that takes any text: seen on the first record, as the sample has it.
        QWidget* screen = startEditor(e);
        QVERIFY2(screen, qPrintable(sb.prompts.texts().join(u'\n')));
        e.open(screen, e.firstRecord);
        QVector<int> filled;
        int room = 0;
        for (int f = 0; f < e.layout->fieldCount(); ++f)
            if (e.layout->field(f).kind == FieldKind::Text && takesAnyText(e.box(screen, e.firstRecord, f))) {
                filled << f;
                room += e.layout->field(f).width;
            }
        QVERIFY2(room > 1, "no box takes text");

        closeAllScreens();
        sb.prompts.log.clear();

        // Records from the first on, until every byte stands in one of their fields. The typed
        // field begins with a letter (so no record reads as free), and the letter after it is
        // typed over it before the save.
        const int typed = e.typedField.isEmpty() ? filled.first() : e.layout->indexOf(e.typedField);
        QVERIFY(filled.contains(typed));
        const QString path = resolveFileName(e.file());
        const QByteArray before = fileBytes(path);
        const int length = e.layout->length();
        QByteArray bytes = before, expected = before;
        const QByteArray all = legalBytes();
        int next = 0, records = 0;
        QSet<char> placed;
        while (placed.size() < all.size()) {
            const int k = e.firstRecord + records;
            const bool typedOver = e.savesEachRecord || records == 0;
            const char letter = char('A' + records++ % 25);
            const qsizetype at = qsizetype(k - 1 + e.headerRecords) * length;
            QVERIFY2(at + length <= bytes.size(), "the sample has too few records");
            for (int i = 0; i < filled.size(); ++i) {
                const FieldDef& d = e.layout->field(filled[i]);
                QByteArray text = e.begins ? e.begins(d.name, before.mid(at + d.offset, d.width)).left(d.width) : QByteArray();
                if (filled[i] == typed)
                    text = QByteArray(1, letter);
                while (text.size() < d.width)
                    text += all[next++ % all.size()];
                for (char c : text)
                    placed.insert(c);
                bytes.replace(at + d.offset, d.width, text);
                if (filled[i] == typed && typedOver)
                    text[0] = char(letter + 1);
                const QByteArray shown = e.capitals.contains(d.name) ? toStored(storedCapitals(fromStored(text))) : text;
                expected.replace(at + d.offset, d.width, shown);
            }
        }
        QVERIFY(writeFileBytes(path, bytes));
        // Dated long ago, so that a save is seen to have written the file.
        const QDateTime longAgo(QDate(2000, 1, 1), QTime(0, 0));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }

        screen = startEditor(e);
        QVERIFY2(screen, qPrintable(sb.prompts.texts().join(u'\n')));
        for (int r = 0; r < records; ++r) {
            const int k = e.firstRecord + r;
            e.open(screen, k);
            for (int f = 0; f < e.layout->fieldCount(); ++f)
                if (QLineEdit* b = e.box(screen, k, f); b && b->isVisible() && b->isEnabled()) {
                    b->setFocus(Qt::TabFocusReason);
                    QApplication::processEvents();
                }
            QVERIFY2(sb.prompts.log.isEmpty(), qPrintable(sb.prompts.texts().join(u'\n')));
            if (e.savesEachRecord || r == 0) {
                QLineEdit* box = e.box(screen, k, typed);
                box->setFocus(Qt::MouseFocusReason);
                box->setSelection(0, 1);
                QTest::keyClicks(box, QString(QChar(box->text().at(0).unicode() + 1)));
            }
            if (e.savesEachRecord)
                e.save(screen);
        }
        if (!e.savesEachRecord)
            e.save(screen);
        QVERIFY2(sb.prompts.log.isEmpty(), qPrintable(sb.prompts.texts().join(u'\n')));
        QVERIFY2(QFileInfo(path).lastModified() > longAgo.addDays(1), "nothing was saved");
        const QByteArray after = fileBytes(path);
        QCOMPARE(after.size(), expected.size());
        for (int r = 0; r < after.size() / length; ++r) {
            const QByteArray got = after.mid(qsizetype(r) * length, length), want = expected.mid(qsizetype(r) * length, length);
            if (got == want)
                continue;
            QString where;
            for (const FieldDef& d : e.layout->fields())
                if (got.mid(d.offset, d.width) != want.mid(d.offset, d.width))
                    where += QStringLiteral("\n%1: \"%2\" for \"%3\"")
                                 .arg(d.name, fromStored(got.mid(d.offset, d.width)), fromStored(want.mid(d.offset, d.width)));
            QFAIL(qPrintable(QStringLiteral("record %1 differs:").arg(r + 1) + where));
        }
    }
};

QTEST_MAIN(TestEveryByteRoundTrip)
#include "tst_every_byte_round_trip.moc"
