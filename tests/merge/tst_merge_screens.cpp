// The two mail-merge screens opened through the registry by their option codes "WPMW" and
// "ALWM" over the sample school: Step 1's file lists, Create Document and Edit file through the
// desktop's opener, Step 2's range panel, target types and grid; a run over the real records
// with the rule saved and loaded back; what is refused before a run; the output step's edit,
// preview and print. QM_SCREENSHOT_DIR keeps pictures of both screens' steps.
#include "app/register_all.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "merge/data/merge_run.h"
#include "merge/merge_screen.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/page_view.h"
#include "platform/odf_package.h"
#include "platform/word_document.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include "students/data/student_data_record.h"
#include "alumni/data/alumnus_record.h"
#include "test_support.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>

using namespace qm;
using namespace qm::test;

namespace {
void sampleSchool(Sandbox& sb) {
    copySampleSchool(sb.path());
    qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
    setFoldersFromItems();
    qep().ReportCardYearCode = qep().IdItems[3].left(2);
    qep().AlumniYearCode = qep().IdItems[9].left(2);
    // The merge documents' folder: the sample's documents folder, holding one OpenDocument letter.
    const QString docs = sb.path(QStringLiteral("demodata/DOCS"));
    qep().IdItems[83] = docs;
    qep().IdItems[86] = docs;
    WordDocument d;
    d.fileCreate(docs + QStringLiteral("/Welcome.odt"));
    d.insert(QStringLiteral("Dear {SName},"));
    QVERIFY(d.fileSave());
}

FRMMMerge* openByCode(const QString& code) {
    for (const MenuOption& o : menuOptions())
        if (QString::fromLatin1(o.code) == code && o.form) {
            qep().OptionCode = code;
            return qobject_cast<FRMMMerge*>(ScreenRegistry::show(QString::fromLatin1(o.form)));
        }
    return nullptr;
}

void shot(QWidget* w, const QString& name, int width = 0) {
    const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    w->adjustSize();
    if (width)
        w->resize(width, w->height());
    QCoreApplication::processEvents();
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

QListWidgetItem* itemNamed(QListWidget* list, const QString& name) {
    const auto found = list->findItems(name, Qt::MatchFixedString);
    return found.isEmpty() ? nullptr : found.first();
}

// The student merge screen with the named document of the list clicked; null when either is missing.
FRMMMerge* openWithDocument(const QString& name) {
    FRMMMerge* w = openByCode(QStringLiteral("WPMW"));
    QListWidgetItem* item = w ? itemNamed(w->FLBWord, name) : nullptr;
    if (!item)
        return nullptr;
    w->FLBWord->setCurrentItem(item);
    emit w->FLBWord->itemClicked(item);
    return w;
}

QStringList itemsOf(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Keeps what the page view shows each time it says a page is completed.
struct PageGrab : ScriptedPrompts {
    QList<QList<QPair<QPointF, QString>>> pages;
    int message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton) override {
        if (text.startsWith(QStringLiteral("Page ")) && pageViewLoaded())
            pages << pageViewWindow(false)->picpv->textPlaces();
        return ScriptedPrompts::message(text, buttons, icon, title, defaultButton);
    }
};

// The PDF files a print without a printer left in a folder.
QStringList pdfsIn(const QString& folder) {
    QStringList pdfs;
    QDirIterator it(folder, {QStringLiteral("*.PDF"), QStringLiteral("*.pdf")}, QDir::Files);
    while (it.hasNext())
        pdfs << it.next();
    return pdfs;
}

// Where each word of a PDF's pages starts, in points from the page's top-left corner.
QList<QList<QPair<QPointF, QString>>> pdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    QList<QList<QPair<QPointF, QString>>> pages;
    static const QRegularExpression word(QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page")))
            pages.append(QList<QPair<QPointF, QString>>());
        else if (!pages.isEmpty())
            pages.last().append(qMakePair(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()), m.captured(3)));
    }
    return pages;
}

// Whether a text starts within a little of the point.
bool startsAt(const QList<QPair<QPointF, QString>>& texts, const QString& text, QPointF at, double slack) {
    for (const auto& [where, t] : texts)
        if (t == text && std::abs(where.x() - at.x()) <= slack && std::abs(where.y() - at.y()) <= slack)
            return true;
    return false;
}

// Records the run hands over; the output step is never reached.
struct FakeSteps {
    QList<int> merged;
    MergeJobSettings settings;
    bool started = false;
    void install() {
        FRMMMerge::setStepsFactory([this](const MergeJobSettings& s, MergeJob::OutputStep) {
            settings = s;
            MergeSteps st;
            st.start = [this](QString*) { return started = true; };
            st.mergeRecord = [this](int n, QString*) {
                merged << n;
                return true;
            };
            st.finish = [](QString*) { return true; };
            return st;
        });
    }
};
} // namespace

class TestMergeScreens : public QObject {
    Q_OBJECT
    QStringList m_opened;

    // Documents handed to the desktop are noted, and count as shown.
    void noteOpens() {
        FRMMMerge::setDocumentOpener([this](const QString& p) {
            m_opened << p;
            return true;
        });
    }

private slots:
    void initTestCase() {
        registerAllScreens();
        installLineDrawFontSubstitutions();
        WordDocument::setDesktopEnabled(false);
        noteOpens();
    }
    void cleanup() {
        ScreenRegistry::unload(QStringLiteral("FRMMMerge"));
        ScreenRegistry::unload(QStringLiteral("FRMALWM"));
        discardPageView();
        FRMMMerge::setStepsFactory({});
        m_opened.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void studentSteps() {
        Sandbox sb;
        sampleSchool(sb);
        FRMMMerge* w = openByCode(QStringLiteral("WPMW"));
        QVERIFY(w);
        QCOMPARE(w->objectName(), QStringLiteral("FRMMMerge"));
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Mail Merge"));
        QCOMPARE(w->steps->currentWidget(), w->Step1);
        QVERIFY(!w->CMDnext->isEnabled());
        QVERIFY(w->cmdedit->isHidden());
        QCOMPARE(w->txtcodes->toPlainText().split(u'\n').size(), 18);
        // The records: the list's index is the record number; the end box the count.
        const int count = RecordFile(openablePath(StudentDataRecord::fileName(qep().DataPath, qep().ReportCardYearCode.str())),
                                     StudentDataRecord::kLength, RecordFile::Mode::ReadOnly)
                              .count();
        QVERIFY(count > 100);
        QCOMPARE(w->FileRecordCount, count);
        QCOMPARE(w->txtsren[1]->text(), QString::number(count));
        QCOMPARE(w->LblMaxS->text(), QStringLiteral("max=") + QString::number(count));
        QCOMPARE(w->lblsr->text(), w->Cmbs->itemText(1));

        // OpenDocument files only, until "Show all files": the sample's templates and the one made here.
        const QStringList odt{"alumni_letter.odt", "merge_labels.odt", "merge_letter.odt", "Welcome.odt"};
        const QStringList shown = itemsOf(w->FLBWord);
        QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()), QSet<QString>(odt.cbegin(), odt.cend()));
        w->cmdall->click();
        QCOMPARE(w->cmdall->text(), QStringLiteral("Show only doc's."));
        QVERIFY(itemsOf(w->FLBWord).contains(QStringLiteral("LETTER.DOC")));
        w->cmdall->click();
        QCOMPARE(w->cmdall->text(), QStringLiteral("Show all files."));
        QCOMPARE(itemsOf(w->FLBWord).size(), odt.size());
        shot(w, QStringLiteral("merge_students_step1"));

        // Create Document: a new empty document with a fresh name, opened on the desktop.
        w->Cmdcreate->click();
        w->Cmdcreate->click();
        const QString docs = sb.path(QStringLiteral("demodata/DOCS"));
        QCOMPARE(m_opened, (QStringList{docs + "/Document1.odt", docs + "/Document2.odt"}));
        QVERIFY(WordDocument::readParagraphs(docs + "/Document2.odt").has_value());
        QVERIFY(itemsOf(w->FLBWord).contains(QStringLiteral("Document1.odt")));
        // A merge's "DOCUMENT3.ODT" holds the name on a folder other machines see case-blind.
        QVERIFY(QFile(docs + "/DOCUMENT3.ODT").open(QIODevice::WriteOnly));
        w->Cmdcreate->click();
        QCOMPARE(m_opened.last(), docs + "/Document4.odt");

        // A click in the file list: Next, Merge and Edit file.
        QListWidgetItem* welcome = itemNamed(w->FLBWord, QStringLiteral("Welcome.odt"));
        w->FLBWord->setCurrentItem(welcome);
        emit w->FLBWord->itemClicked(welcome);
        QVERIFY(w->CMDnext->isEnabled() && w->CMDMerge->isEnabled());
        QVERIFY(!w->cmdedit->isHidden() && w->cmdedit->isEnabled());
        m_opened.clear();
        w->cmdedit->click();
        QCOMPARE(m_opened, QStringList{docs + "/Welcome.odt"});
        w->CMDnext->click();
        QCOMPARE(w->steps->currentWidget(), w->Step2);

        // The range panel: "One" follows the start; the list fills the box of the option chosen.
        w->optsren[2]->click();
        QVERIFY(w->txtsren[1]->isHidden());
        QCOMPARE(w->lblsrn->text(), QStringLiteral("print #"));
        w->txtsren[0]->setText(QStringLiteral("7"));
        w->SSCNe->click();
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("8"));
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("8"));
        w->optsren[1]->click();
        emit w->Cmbs->activated(12);
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("12"));
        QCOMPARE(w->lblen->text(), w->Cmbs->itemText(12));
        w->txtsren[1]->setText(QStringLiteral("99999"));
        QCOMPARE(w->lblen->text(), QString());

        // Labels rename the output choices; the grid's rows follow the first join.
        w->SSOType[1]->click();
        QCOMPARE(w->OPToption[0]->text(), QStringLiteral("Edit Labels"));
        QCOMPARE(w->OPToption[2]->text(), QStringLiteral("Print Labels"));
        w->OPTtys[1]->click();
        QVERIFY(!w->Pictarget->isHidden() && !w->txtout->isHidden());
        QVERIFY(w->TxtTar[4]->isHidden());
        w->TxtTar[2]->setText(QStringLiteral("seq"));
        w->TxtTar[3]->setText(QStringLiteral("l"));
        QVERIFY(!w->chkseq->isHidden());
        w->TxtTar[3]->setText(QStringLiteral("A"));
        QVERIFY(w->chkseq->isHidden() && !w->TxtTar[4]->isHidden() && !w->TxtTar[19]->isHidden());
        w->TxtTar[0]->setText(QStringLiteral("D24"));
        w->TxtTar[2]->setText(QStringLiteral("F"));
        w->TxtTar[4]->setText(QStringLiteral("D23"));
        w->TxtTar[6]->setText(QStringLiteral("23"));
        w->TxtTar[7]->setText(QStringLiteral("L"));
        w->SSOType[0]->click();
        shot(w, QStringLiteral("merge_students_step2"));
        w->CMDBack->click();
        QCOMPARE(w->steps->currentWidget(), w->Step1);
    }

    // A run over the sample's students with two condition rows, the rule saved, then picked
    // from the rule list back into the grid.
    void ruleSavedAndReloaded() {
        Sandbox sb;
        sampleSchool(sb);
        FakeSteps fake;
        fake.install();
        FRMMMerge* w = openByCode(QStringLiteral("WPMW"));
        QVERIFY(w);
        QListWidgetItem* welcome = itemNamed(w->FLBWord, QStringLiteral("Welcome.odt"));
        w->FLBWord->setCurrentItem(welcome);
        emit w->FLBWord->itemDoubleClicked(welcome);
        w->OPTtys[1]->click();
        const QStringList cells{"D24", "0", "F", "A", "D23", "0", "30", "L"};
        for (int i = 0; i < cells.size(); ++i)
            w->TxtTar[std::size_t(i)]->setText(cells[i]);
        w->OptLT[1]->click();
        sb.prompts.answer(MsgYes);
        sb.prompts.answer(QStringLiteral("girls8b"));
        w->CMDMerge->click();
        QCOMPARE(sb.prompts.texts(), (QStringList{"End of data. Save this rule?", "Save rule LAST.RUL or enter new name"}));

        // The freshman girls (class 30), in name order.
        RecordFile sdf(openablePath(StudentDataRecord::fileName(qep().DataPath, qep().ReportCardYearCode.str())), StudentDataRecord::kLength,
                       RecordFile::Mode::ReadOnly);
        QList<int> girls;
        QStringList names;
        for (int n = 1; n <= sdf.count(); ++n) {
            const StudentDataRecord r(sdf.read(n));
            if (r.text(StudentDataRecord::Sex) == u"F" && r.text(StudentDataRecord::Class).trimmed() == u"30") {
                girls << n;
                names << r.studentName().toUpper();
            }
        }
        QVERIFY(girls.size() > 3);
        QCOMPARE(fake.merged.size(), girls.size());
        QStringList mergedNames;
        for (int n : fake.merged)
            mergedNames << StudentDataRecord(sdf.read(n)).studentName().toUpper();
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(mergedNames, sorted);
        QCOMPARE(w->MergedCount, girls.size());
        QCOMPARE(fake.settings.templatePath, sb.path(QStringLiteral("demodata/DOCS/Welcome.odt")));
        QCOMPARE(fake.settings.source, MergeSource::Students);
        QCOMPARE(sb.readBytes(QStringLiteral("demodata/DOCS/GIRLS8B.RUL")), QByteArray("D24, 0,A\r\nF\r\nD23, 0,L\r\n30\r\n"));

        // Picked from the rule list, the rule stands in the grid as target codes.
        for (QLineEdit* c : w->TxtTar)
            c->clear();
        w->OPTtys[3]->click();
        QVERIFY(itemsOf(w->FilRL).contains(QStringLiteral("GIRLS8B.RUL")));
        QVERIFY(!w->CMDMerge->isEnabled());
        emit w->FilRL->itemClicked(itemNamed(w->FilRL, QStringLiteral("GIRLS8B.RUL")));
        QVERIFY(w->OPTtys[1]->isChecked());
        QCOMPARE(w->TxtTar[0]->text(), QStringLiteral("D24"));
        QCOMPARE(w->TxtTar[3]->text(), QStringLiteral("A"));
        QCOMPARE(w->TxtTar[6]->text(), QStringLiteral("30"));
        QCOMPARE(w->TxtTar[7]->text(), QStringLiteral("L"));
        QVERIFY(!w->TxtTar[4]->isHidden());
        // The sample's rule in the editor's layout loads alike.
        w->OPTtys[3]->click();
        w->ruleOrListPicked(QStringLiteral("GRADE8.RUL"));
        QCOMPARE(w->TxtTar[0]->text(), QStringLiteral("D23"));
        QCOMPARE(w->TxtTar[2]->text(), QStringLiteral("8"));
        QCOMPARE(w->TxtTar[3]->text(), QStringLiteral("L"));
        // A rule that is not there: the message, and the grid as it was.
        w->OPTtys[3]->click();
        sb.prompts.log.clear();
        w->ruleOrListPicked(QStringLiteral("NOSUCH"));
        QCOMPARE(sb.prompts.texts(), QStringList{"Error!  File does not contain proper information"});
        QVERIFY(w->OPTtys[3]->isChecked());
        QCOMPARE(w->TxtTar[0]->text(), QStringLiteral("D23"));
    }

    // Refused before the run: nothing reaches the word processor.
    void refusals_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("code past the fields") << 1 << QStringList{"D31", "0", "X", "L"} << "1" << "" << "The code D31 in row 1 names no field: use D1 to D30.";
        QTest::newRow("fifth row joined O")
            << 1 << QStringList{"D1", "0", "A", "A", "D2", "0", "A", "A", "D3", "0", "A", "A", "D4", "0", "A", "A", "D5", "0", "A", "O"}
            << "1" << "" << "The fifth row is the last condition: its join must be L.";
        QTest::newRow("range from 0") << 0 << QStringList{} << "0" << "" << "";
        QTest::newRow("list outside DOCS") << 2 << QStringList{} << "1" << "../demodata/SDF.L26"
                                           << "A list is kept in the documents folder: enter a name without a folder.";
        QTest::newRow("missing list") << 2 << QStringList{} << "1" << "NOBODY.LSS" << "The distribution list NOBODY.LSS does not exist.";
    }
    void refusals() {
        QFETCH(int, type);
        QFETCH(QStringList, cells);
        QFETCH(QString, range);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Sandbox sb;
        sampleSchool(sb);
        FakeSteps fake;
        fake.install();
        FRMMMerge* w = openByCode(QStringLiteral("WPMW"));
        QVERIFY(w);
        w->FLBWord->setCurrentRow(0);
        w->CMDnext->setEnabled(true);
        w->CMDnext->click();
        w->OPTtys[std::size_t(type)]->click();
        for (int i = 0; i < cells.size(); ++i)
            w->TxtTar[std::size_t(i)]->setText(cells[i]);
        w->txtsren[0]->setText(range);
        w->txtrl->setText(name);
        w->CMDMerge->setEnabled(true);
        w->CMDMerge->click();
        QVERIFY(!fake.started);
        QCOMPARE(sb.prompts.log.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(sb.prompts.texts().first(), message);
        else
            QVERIFY(sb.prompts.texts().first().startsWith(QStringLiteral("The range runs from position 1 to ")));
    }

    // The alumni screen: its texts, its list picker, a list run over the sample's alumni, and
    // the selection panel that only shows and hides.
    void alumniScreen() {
        Sandbox sb;
        sampleSchool(sb);
        FakeSteps fake;
        fake.install();
        FRMMMerge* w = openByCode(QStringLiteral("ALWM"));
        QVERIFY(w && w->alumni());
        QCOMPARE(w->objectName(), QStringLiteral("FRMALWM"));
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP-Alumni Mail Merge"));
        QCOMPARE(w->txtcodes->toPlainText().split(u'\n').size(), 21);
        QCOMPARE(w->OPToption[0]->text(), QStringLiteral("Edit Letter"));
        QCOMPARE(w->txtsren[0]->maxLength(), 6);
        QVERIFY(w->FileRecordCount > 20);
        QVERIFY(w->lblsr->text().size() <= 23);
        shot(w, QStringLiteral("merge_alumni_step1"));
        w->FLBWord->setCurrentRow(0);
        emit w->FLBWord->itemClicked(w->FLBWord->item(0));
        w->CMDnext->click();

        w->OPTtys[2]->click();
        QCOMPARE(w->LbLTyp->text(), QStringLiteral("Enter List name or Select from list."));
        QVERIFY(itemsOf(w->FilRL).contains(QStringLiteral("REUNION.LSA")));
        QVERIFY(!itemsOf(w->FilRL).contains(QStringLiteral("FAMILIES.LSS")));
        QVERIFY(!w->txtsren[0]->isEnabled());
        emit w->FilRL->itemClicked(itemNamed(w->FilRL, QStringLiteral("REUNION.LSA")));
        QCOMPARE(w->txtrl->text(), QStringLiteral("REUNION.LSA"));
        QVERIFY(w->OPTtys[2]->isChecked());
        // The panel: boxes show their panels, "Direct entry only" hides them all; no run reads it.
        w->ChkALty[3]->click();
        QVERIFY(!w->amountPanel->isHidden());
        w->ChkALty[5]->click();
        QVERIFY(w->amountPanel->isHidden() && w->crossRefPanel->isHidden() && w->ChkALty[0]->isHidden());
        w->ChkALty[5]->click();
        w->ChkALty[0]->click(); // "skip deceased": merged like any other
        // The panel is never squeezed: cut captions would read as other choices.
        w->resize(w->minimumSizeHint().width(), w->height());
        QCoreApplication::processEvents();
        QVERIFY(w->PicAlum->width() >= w->PicAlum->sizeHint().width());
        shot(w, QStringLiteral("merge_alumni_step2"), 1400);
        sb.prompts.log.clear();
        w->CMDMerge->click();
        QCOMPARE(fake.merged, (QList<int>{2, 5, 8, 11, 14, 17, 20}));
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("1"));
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("7"));
        QCOMPARE(fake.settings.source, MergeSource::Alumni);
        // A list run with a one-row grid asks nothing.
        QVERIFY(sb.prompts.texts().isEmpty() || !sb.prompts.texts().contains(QStringLiteral("End of data. Save this rule?")));
    }

    // The screen's part of each finished document.
    void outputStep() {
        Sandbox sb;
        sampleSchool(sb);
        FRMMMerge* w = openByCode(QStringLiteral("WPMW"));
        QVERIFY(w);
        const QString letter = sb.path(QStringLiteral("demodata/DOCS/Welcome.odt"));
        // A merged letter with a photograph of 40 by 50 points in its text.
        const QString photoLetter = sb.path(QStringLiteral("demodata/DOCS/photo_letter.odt"));
        {
            QImage photo(30, 40, QImage::Format_RGB32);
            photo.fill(Qt::darkCyan);
            QVERIFY(photo.save(sb.path(QStringLiteral("photo.png")), "PNG"));
            WordDocument doc;
            doc.fileCreate(photoLetter);
            WordDocument::Paragraph p;
            p.append(QStringLiteral("Dear family,"), {});
            doc.appendParagraph(p);
            p = {};
            p.append(QStringLiteral("Your photograph: {P} as we hold it."), {});
            doc.appendParagraph(p);
            p = {};
            p.append(QStringLiteral("Yours, the Office"), {});
            doc.appendParagraph(p);
            QVERIFY(doc.fileSave());
            WordDocument fill;
            QCOMPARE(fill.openToFill(photoLetter), 0);
            QCOMPARE(fill.fillReplaceWithPicture(QStringLiteral("{P}"), sb.path(QStringLiteral("photo.png")), QSizeF(40, 50), false), 0);
            QVERIFY(fill.fillSaveAs(photoLetter));
        }
        sb.prompts.answer(MsgNo);
        QVERIFY(!w->outputStep(letter));
        QCOMPARE(m_opened, QStringList{letter});
        QCOMPARE(sb.prompts.texts(), QStringList{"Would you like to continue editing?"});

        w->OPToption[1]->click();
        QVERIFY(!w->OPToption[0]->isChecked() && w->OptLT[0]->isChecked() && w->optsren[0]->isChecked());
        sb.prompts.log.clear();
        sb.prompts.answer(MsgYes);
        QVERIFY(w->outputStep(photoLetter));
        QCOMPARE(sb.prompts.texts(), QStringList{"Would you like to continue previewing?"});
        QVERIFY(pageViewLoaded());
        // The page view shows the picture inline at its size, the line grown to its height.
        PicPv* page = pageViewWindow(false)->picpv;
        QCOMPARE(page->pictureRects().size(), 1);
        const QRectF picture = page->pictureRects().first();
        QCOMPARE(picture.size(), QSizeF(40, 50));
        QVERIFY(picture.left() > 0);
        const QStringList lines = page->lineTexts();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("Dear family,"));
        QCOMPARE(lines.at(1).simplified(), QStringLiteral("Your photograph: as we hold it."));
        QCOMPARE(lines.at(2), QStringLiteral("Yours, the Office"));
        {
            QImage shown(612, 792, QImage::Format_RGB32);
            QPainter painter(&shown);
            page->paintPage(painter, shown.size());
            painter.end();
            QCOMPARE(shown.pixelColor(picture.center().toPoint()), QColor(Qt::darkCyan));
            if (qEnvironmentVariableIsSet("QM_SHOTS"))
                shown.save(qEnvironmentVariable("QM_SHOTS") + QStringLiteral("/merge_preview_picture.png"));
        }

        // Print without a printer: a PDF in the documents folder.
        w->OPToption[2]->click();
        QVERIFY(w->outputStep(photoLetter));
        w->endPrintJob();
        const QStringList pdfs = pdfsIn(sb.path(QStringLiteral("demodata/DOCS")));
        if (outputPrinter().outputFormat() == QPrinter::PdfFormat) {
            QVERIFY2(!pdfs.isEmpty(), "no PDF in the documents folder");
            // The printed page carries the picture too.
            QFile pdf(pdfs.last());
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QVERIFY(pdf.readAll().contains("/Subtype /Image"));
            if (qEnvironmentVariableIsSet("QM_SHOTS"))
                QFile::copy(pdfs.last(), qEnvironmentVariable("QM_SHOTS") + QStringLiteral("/merge_printed.pdf"));
        }
    }

    // On a computer where no program opens the documents, every way the screen hands one to the
    // desktop says so and where the document is; a run of letters to edit stops at the first.
    void noProgramOpensTheDocument_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("Create Document") << "create";
        QTest::newRow("Edit file") << "edit";
        QTest::newRow("Edit Letters") << "letters";
    }
    void noProgramOpensTheDocument() {
        QFETCH(QString, action);
        Sandbox sb;
        sampleSchool(sb);
        QStringList tried;
        FRMMMerge::setDocumentOpener([&tried](const QString& p) {
            tried << p;
            return false;
        });
        const auto restore = qScopeGuard([this] { noteOpens(); });
        FRMMMerge* w = openWithDocument(QStringLiteral("merge_letter.odt"));
        QVERIFY(w);
        sb.prompts.log.clear();
        if (action == u"create") {
            w->Cmdcreate->click();
        } else if (action == u"edit") {
            w->cmdedit->click();
        } else {
            w->CMDnext->click();
            w->OPToption[0]->click();
            w->txtsren[1]->setText(QStringLiteral("3"));
            sb.prompts.answer(MsgYes); // were it asked to go on, it would
            w->CMDMerge->click();
        }
        QCOMPARE(tried.size(), 1);
        QVERIFY2(QFileInfo(tried.first()).isFile(), qPrintable(tried.first()));
        const QString said = QStringLiteral("The document could not be opened: no word processor was found to show it.\r\nIt is saved as ")
                             + QDir::toNativeSeparators(QFileInfo(tried.first()).absoluteFilePath()) + u'.';
        QCOMPARE(sb.prompts.texts().value(0), said);
        QVERIFY(!sb.prompts.texts().contains(QStringLiteral("Would you like to continue editing?")));
    }

    // A label merge over two sheets, previewed and printed: each label stands in its cell of the
    // sheet, as the word processor places it, and the second sheet starts page 2 at its top left.
    void labelSheetsPrintInTheirGrid() {
        Sandbox sb;
        sampleSchool(sb);
        PageGrab grab;
        FRMMMerge* w = openWithDocument(QStringLiteral("merge_labels.odt"));
        QVERIFY(w);
        emit w->FLBWord->itemDoubleClicked(w->FLBWord->currentItem());
        w->SSOType[1]->click();
        w->txtsren[0]->setText(QStringLiteral("1"));
        w->txtsren[1]->setText(QStringLiteral("35"));
        w->OPToption[1]->click();
        w->CMDMerge->click();
        QCOMPARE(w->MergedCount, 35);
        QStringList documents;
        QDirIterator odt(sb.path(QStringLiteral("demodata/DOCS")), {QStringLiteral("DOCUMENT*.ODT")}, QDir::Files);
        while (odt.hasNext())
            documents << odt.next();
        QCOMPARE(documents.size(), 1);

        // The labels in document order; the first line of label k (from 1).
        const auto printed = WordDocument::readForPrinting(documents.first());
        QVERIFY(printed);
        QStringList firstLines;
        QRectF lastCell;
        int lastTable = -1;
        for (const auto& p : *printed)
            if (p.table >= 0 && (p.table != lastTable || p.cell != lastCell)) {
                firstLines << p.pieces.value(0).text.trimmed();
                lastCell = p.cell;
                lastTable = p.table;
            }
        QCOMPARE(firstLines.size(), 35);
        // The sample's stock: letter paper, margins 13.5 left and right, 36 at the top, 30 at
        // the foot; ten rows of three labels 195 by 72 points, each padded by 6 points.
        const auto labelText = [](int k) { return QPointF(13.5 + 195 * ((k - 1) % 3) + 6, 36 + 72 * (((k - 1) % 30) / 3) + 6); };
        const struct {
            int label;
            int page;
        } spots[] = {{1, 1}, {3, 1}, {4, 1}, {30, 1}, {31, 2}, {35, 2}};

        // Print Preview: page 1 as it was when completed, page 2 as the view shows it last.
        QCOMPARE(grab.pages.size(), 1);
        const QList<QList<QPair<QPointF, QString>>> shown{grab.pages.first(), pageViewWindow(false)->picpv->textPlaces()};
        for (const auto& s : spots)
            QVERIFY2(startsAt(shown[s.page - 1], firstLines[s.label - 1], labelText(s.label), 0.01),
                     qPrintable(QStringLiteral("label %1 (%2) not at its cell on page %3").arg(s.label).arg(firstLines[s.label - 1]).arg(s.page)));
        if (qEnvironmentVariableIsSet("QM_SHOTS")) {
            QImage page(612, 792, QImage::Format_RGB32);
            QPainter painter(&page);
            pageViewWindow(false)->picpv->paintPage(painter, page.size());
            painter.end();
            page.save(qEnvironmentVariable("QM_SHOTS") + QStringLiteral("/merge_labels_preview_page2.png"));
        }

        // Print: the PDF's words stand where the page view put them.
        if (outputPrinter().outputFormat() != QPrinter::PdfFormat)
            QSKIP("a real printer is set up");
        w->OPToption[2]->click();
        QVERIFY(w->outputStep(documents.first()));
        w->endPrintJob();
        const QStringList pdfs = pdfsIn(sb.path(QStringLiteral("demodata/DOCS")));
        QCOMPARE(pdfs.size(), 1);
        const auto words = pdfWords(pdfs.first());
        QCOMPARE(words.size(), 2);
        for (const auto& s : spots) {
            // The first word of the label's first line; a glyph's box starts a little below
            // the line's top.
            const QString first = firstLines[s.label - 1].section(u' ', 0, 0);
            QVERIFY2(startsAt(words[s.page - 1], first, labelText(s.label) + QPointF(0, 1.5), 1.8),
                     qPrintable(QStringLiteral("label %1 (%2) not at its cell on printed page %3").arg(s.label).arg(first).arg(s.page)));
        }
        if (qEnvironmentVariableIsSet("QM_SHOTS"))
            QFile::copy(pdfs.first(), qEnvironmentVariable("QM_SHOTS") + QStringLiteral("/merge_labels_printed.pdf"));
    }

    // A sheet that text pushes past the page's foot: the row that does not fit goes on at the top
    // margin of the next page, as the word processor breaks a table between rows.
    void tallSheetGoesOnOnTheNextPage() {
        if (outputPrinter().outputFormat() != QPrinter::PdfFormat)
            QSKIP("a real printer is set up");
        Sandbox sb;
        sampleSchool(sb);
        const QString path = sb.path(QStringLiteral("demodata/DOCS/tall.odt"));
        {
            WordDocument doc; // letter paper, margins of 18 points
            doc.fileCreate(path);
            doc.insert(QStringLiteral("{N}"));
            QVERIFY(doc.fileSave());
            WordDocument fill;
            QCOMPARE(fill.openToFill(path), 0);
            fill.fillMakeLabelSheet(10, 2); // rows of 75 points, columns of 288
            for (int k = 1; k <= 20; ++k)
                QCOMPARE(fill.fillReplace(QStringLiteral("{N}"), QStringLiteral("label%1").arg(k), false), 1);
            QVERIFY(fill.fillSaveAs(path));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray package = f.readAll();
            f.close();
            QByteArray content = odf::readEntry(package, QStringLiteral("content.xml")).value_or(QByteArray());
            QVERIFY(content.contains("<table:table "));
            content.replace("<table:table ", "<text:p>Heading</text:p><table:table ");
            const auto rewritten = odf::rewritePackage(package, {{QStringLiteral("content.xml"), content}});
            QVERIFY(rewritten && f.open(QIODevice::WriteOnly));
            f.write(*rewritten);
        }
        printMergedDocument(path, DevicePaper);
        const QStringList pdfs = pdfsIn(sb.path(QStringLiteral("demodata/DOCS")));
        QCOMPARE(pdfs.size(), 1);
        const auto words = pdfWords(pdfs.first());
        QCOMPARE(words.size(), 2);
        QList<QStringList> texts{{}, {}};
        for (int page = 0; page < 2; ++page)
            for (const auto& w : words[page])
                texts[page] << w.second;
        QCOMPARE(texts[0].size(), 19);
        QCOMPARE(texts[0].first(), QStringLiteral("Heading"));
        QCOMPARE(texts[0].last(), QStringLiteral("label18"));
        QCOMPARE(texts[1], (QStringList{"label19", "label20"}));
        QVERIFY(startsAt(words[1], QStringLiteral("label19"), QPointF(18 + 6, 18 + 6 + 1.5), 1.8));
        QVERIFY(startsAt(words[1], QStringLiteral("label20"), QPointF(18 + 288 + 6, 18 + 6 + 1.5), 1.8));
        if (qEnvironmentVariableIsSet("QM_SHOTS"))
            QFile::copy(pdfs.first(), qEnvironmentVariable("QM_SHOTS") + QStringLiteral("/merge_tall_sheet.pdf"));
    }

    // Printed letters are one job: one file without a printer, one message naming it, then the
    // run's count; a letter per page.
    void printRunIsOneJob() {
        Sandbox sb;
        sampleSchool(sb);
        FRMMMerge* w = openWithDocument(QStringLiteral("merge_letter.odt"));
        QVERIFY(w);
        w->CMDnext->click();
        w->OPToption[2]->click();
        w->txtsren[1]->setText(QStringLiteral("3"));
        sb.prompts.log.clear();
        w->CMDMerge->click();
        const QStringList texts = sb.prompts.texts();
        QCOMPARE(texts.last(), QStringLiteral("Routine completed.  3 documents printed."));
        if (outputPrinter().outputFormat() != QPrinter::PdfFormat)
            return;
        QCOMPARE(texts.filter(QStringLiteral("printed to the file")).size(), 1);
        const QStringList pdfs = pdfsIn(sb.path(QStringLiteral("demodata/DOCS")));
        QCOMPARE(pdfs.size(), 1);
        const auto words = pdfWords(pdfs.first());
        QCOMPARE(words.size(), 3);
        if (qEnvironmentVariableIsSet("QM_SHOTS"))
            QFile::copy(pdfs.first(), qEnvironmentVariable("QM_SHOTS") + QStringLiteral("/merge_three_letters.pdf"));
    }
};

QTEST_MAIN(TestMergeScreens)
#include "tst_merge_screens.moc"
