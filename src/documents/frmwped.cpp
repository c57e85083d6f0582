/*
 * Runs the document editor screen, where a picker panel and a text window take turns being
 * visible. Edit and New put a name in the shared CurrentFileName and hand over to openDocument,
 * which reads the file, keeps its stored bytes in m_opened and its encoding in m_utf8, and swaps
 * the picker for the text. Save writes the lines as they wrap on the screen, so the width of the
 * window shapes the file, then moves the name into the recent documents and ends in Quit. Quit
 * empties the window, forgets the stored bytes and brings the picker back with a fresh list.
 */
#include "documents/frmwped.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "documents/data/document_file.h"
#include "documents/data/docs_save.h"
#include "documents/data/document_lines.h"
#include "documents/documents_screens.h"
#include "output/spell_check_dialog.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include <QAction>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace qm {

namespace {
// Sets the object name and hands the same pointer back with its own type, so a widget can be
// created, named and assigned in one expression.
template <class W>
W* wpedNamed(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}
// Settings section of the recent documents, kept under OLD1 to OLD4; readRecent and Save must use
// the same one.
const QString kDocsSection = QStringLiteral("DOCS");
} // namespace

FRMWPED::FRMWPED(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMWPED"));
    setClosePrompt(ClosePrompt::AskSaveExit);
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    QMenu* file = bar->addMenu(tr("&File"));
    file->addAction(tr("&New"), this, &FRMWPED::New);
    file->addAction(tr("&Open"), QKeySequence(tr("Ctrl+O")), this, [this] {
        if (!TXTmulti->toPlainText().trimmed().isEmpty())
            Save();
        Quit();
    });
    QAction* save = file->addAction(tr("&Save"), QKeySequence(tr("Ctrl+S")), this, &FRMWPED::Save);
    file->addSeparator();
    for (int i = 0; i < 4; ++i) {
        mnuRecent[std::size_t(i)] = file->addAction(QString());
        // The stored text carries its folder, as in "DOCS\LETTER.DOC", while Edit takes a bare
        // name, so the part after the last backslash goes into the name box: "LETTER.DOC". Quit
        // does not touch that box, so the name is still there when Edit reads it.
        connect(mnuRecent[std::size_t(i)], &QAction::triggered, this, [this, i] {
            // A recent document opens as if picked from the list.
            txtFLNA->setText(mnuRecent[std::size_t(i)]->text().section(u'\\', -1));
            Quit();
            Edit();
        });
    }
    file->addSeparator();
    QAction* exit = file->addAction(tr("E&xit"), this, &FRMWPED::Quit);
    // The menu entries have no state of their own: they copy that of the two buttons each time the
    // menu drops down.
    connect(file, &QMenu::aboutToShow, this, [this, save, exit] {
        save->setEnabled(sscsave->isEnabled());
        exit->setEnabled(sscquit->isEnabled());
    });
    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->addAction(tr("&Undo"), QKeySequence(tr("Ctrl+Z")), this, [this] { TXTmulti->undo(); });
    edit->addAction(tr("Cu&t"), QKeySequence(tr("Ctrl+X")), this, [this] { TXTmulti->cut(); });
    edit->addAction(tr("&Copy"), QKeySequence(tr("Ctrl+C")), this, [this] { TXTmulti->copy(); });
    edit->addAction(tr("&Paste"), QKeySequence(tr("Ctrl+V")), this, [this] { TXTmulti->paste(); });
    edit->addAction(tr("Select A&ll"), this, [this] {
        TXTmulti->setFocus();
        TXTmulti->selectAll();
    });
    edit->addAction(tr("&Delete"), this, [this] { TXTmulti->textCursor().removeSelectedText(); });
    QMenu* insert = bar->addMenu(tr("&Insert"));
    insert->addAction(tr("Control Line"), this, &FRMWPED::insertControlLine);
    insert->addAction(tr("&Variable"), this, &FRMWPED::insertVariable);
    bar->addAction(tr("&Spelling"), this, &FRMWPED::Spelling);

    auto* body = new QHBoxLayout;
    outer->addLayout(body);
    auto* left = new QVBoxLayout;
    body->addLayout(left);
    frminpst = wpedNamed(new QFrame(this), "frminpst");
    {
        auto* l = new QVBoxLayout(frminpst);
        Label5 = wpedNamed(new QLabel(tr("Enter document name or Select from list"), frminpst), "Label5");
        txtFLNA = wpedNamed(new QLineEdit(frminpst), "txtFLNA");
        File2 = wpedNamed(new QListWidget(frminpst), "File2");
        Label3 = wpedNamed(new QLabel(frminpst), "Label3");
        auto* b = new QHBoxLayout;
        SSCsn = wpedNamed(new QPushButton(tr("&Edit"), frminpst), "SSCsn");
        SSCExit = wpedNamed(new QPushButton(tr("&Quit"), frminpst), "SSCExit");
        b->addWidget(SSCsn);
        b->addWidget(SSCExit);
        for (QWidget* w : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(txtFLNA), static_cast<QWidget*>(File2),
                           static_cast<QWidget*>(Label3)})
            l->addWidget(w);
        l->addLayout(b);
        connect(File2, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            txtFLNA->setText(item->text().toUpper());
            Label3->setText(QStringLiteral("Your selection: ") + item->text().toUpper());
        });
        // The first click of a double click has already put the item's name in the box through
        // itemClicked, so Edit needs no item here.
        connect(File2, &QListWidget::itemDoubleClicked, this, [this] { Edit(); });
        connect(SSCsn, &QPushButton::clicked, this, &FRMWPED::Edit);
        connect(SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    }
    left->addWidget(frminpst);
    TXTmulti = wpedNamed(new QPlainTextEdit(this), "TXTmulti");
    // The text wraps at a fixed column: the window is exactly that many characters wide.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(10);
    TXTmulti->setFont(mono);
    TXTmulti->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TXTmulti->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFontMetrics fm(mono);
    // Room for kWrapColumn characters of the fixed-pitch font, plus what takes width away from
    // them: the margin and the frame on both sides, the scroll bar, and two spare pixels. Leaving
    // one of these out would wrap the text earlier and so change the lines that Save writes.
    TXTmulti->setFixedWidth(fm.horizontalAdvance(QString(DocumentFile::kWrapColumn, u'x')) + 2 * int(TXTmulti->document()->documentMargin())
                            + TXTmulti->verticalScrollBar()->sizeHint().width() + 2 * TXTmulti->frameWidth() + 2);
    // A scroll bar that came and went with the length of the text would change the wrap width, so
    // it stays on.
    TXTmulti->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TXTmulti->setMinimumHeight(360);
    TXTmulti->installEventFilter(this);
    TXTmulti->hide();
    left->addWidget(TXTmulti);
    auto* buttons = new QHBoxLayout;
    sscsave = wpedNamed(new QPushButton(tr("&Save"), this), "sscsave");
    sscquit = wpedNamed(new QPushButton(tr("&Quit"), this), "sscquit");
    sscsave->setEnabled(false);
    sscquit->setEnabled(false);
    QEPPIX = makeLogo(this);
    installLogo(QEPPIX);
    buttons->addWidget(sscsave);
    buttons->addWidget(sscquit);
    buttons->addWidget(QEPPIX);
    left->addLayout(buttons);
    connect(sscsave, &QPushButton::clicked, this, &FRMWPED::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMWPED::Quit);
    auto* right = new QVBoxLayout;
    right->addWidget(wpedNamed(new QLabel(tr("Variable Definitions and Controls"), this), "Label1"));
    Text2 = wpedNamed(new QPlainTextEdit(this), "Text2");
    Text2->setReadOnly(true);
    Text2->setMinimumWidth(360);
    right->addWidget(Text2);
    body->addLayout(right);
}

FRMWPED::~FRMWPED() = default;

void FRMWPED::fillList() {
    File2->clear();
    for (const QString& name : docs_names::files(qep().DataPath, {QStringLiteral("DOC"), QStringLiteral("TXT")}))
        File2->addItem(name);
}

// An empty setting hides its menu entry. The text of the entry is also the data: the triggered
// handler takes the document name from it.
void FRMWPED::readRecent() {
    for (int i = 0; i < 4; ++i) {
        const QString name = GetSetting(kDocsSection, QStringLiteral("OLD%1").arg(i + 1));
        mnuRecent[std::size_t(i)]->setText(name);
        mnuRecent[std::size_t(i)]->setVisible(!name.isEmpty());
    }
}

void FRMWPED::load() {
    ProgramState& s = qep();
    readRecent();
    Text2->setFont(QFont(s.LineDrawFont.isEmpty() ? QStringLiteral("DejaVu Sans Mono") : s.LineDrawFont, 8));
    if (s.OptionCode == u"WPED")
        setWindowTitle(QStringLiteral("QEP - Document '") + s.DocumentsYearCode.str());
    // The folder is created before it is listed, so a first start on a new data path finds a place
    // to save into.
    QDir().mkpath(resolveFileName(docs_names::folder(s.DataPath)));
    fillList();
    bool found = false;
    showCodesSheet(Text2, &found);
    if (!found) {
        // CurrentFileName is borrowed for the error report here; Edit and New set it again before
        // a document is opened.
        s.CurrentFileName = QStringLiteral("codes.doc");
        showErrorScreen(QepError(53, s.CurrentFileName));
    }
}

void FRMWPED::setTitle() {
    ProgramState& s = qep();
    // The document's name alone: the folder it is kept in tells the office nothing.
    const QString& path = s.CurrentFileName;
    // For "DOCS\WORKING.DOC" the last separator is at 4, so the name starts at 5. With no
    // separator both searches give -1, and the start becomes 0, the whole string.
    const QString name = path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);
    setWindowTitle(QStringLiteral("QEP - Document '") + s.DocumentsYearCode.str() + QStringLiteral(" -- ") + name);
}

void FRMWPED::Edit() {
    const QString name = docs_names::fileName(txtFLNA->text(), QStringLiteral(".DOC"));
    if (name.isEmpty()) {
        prompts().message(QStringLiteral("A document is kept in the documents folder: enter a name without a folder."), MsgButtons::Ok,
                          MsgIcon::None, QStringLiteral("QEP"));
        return;
    }
    // The name is kept relative to the data path: openDocument and Save put DataPath in front of
    // it.
    qep().CurrentFileName = QStringLiteral("DOCS\\") + name;
    openDocument();
}

void FRMWPED::openDocument() {
    ProgramState& s = qep();
    setTitle();
    QStringList lines;
    const QString path = s.DataPath + s.CurrentFileName;
    // When storedBytes gives nothing, the lines stay empty and the window opens blank, which is
    // how a new name begins. m_utf8 is reset first because Quit leaves it as the last document set
    // it, and Save encodes by it. If the step does not finish, the return leaves the picker in
    // view.
    if (runStep(1, [&] {
            m_opened = storedBytes(path);
            m_utf8 = false;
            if (m_opened)
                lines = readDocumentText(path, &m_utf8);
        }) != StepOutcome::Done)
        return;
    // Lines are loaded whole (no cut at 80 characters), so a save loses nothing.
    TXTmulti->setPlainText(lines.mid(0, DocumentFile::kMaxLines).join(u'\n'));
    frminpst->hide();
    TXTmulti->show();
    sscquit->setEnabled(true);
    // Filling the window is no key press, so Save stays off until eventFilter sees the first key.
    sscsave->setEnabled(false);
    sscquit->setFocus();
}

// WORKING.DOC goes through openDocument like a picked document, so text already stored under that
// name is shown. The Save before it ends in Quit, and openDocument then brings the text window
// back.
void FRMWPED::New() {
    if (!TXTmulti->toPlainText().trimmed().isEmpty())
        Save();
    qep().CurrentFileName = QStringLiteral("DOCS\\WORKING.DOC");
    openDocument();
}

// Walks the paragraphs and cuts each where its layout broke it: a paragraph shown on two rows
// gives two entries, and an empty one that is laid out gives one empty entry.
QStringList FRMWPED::shownLines() const {
    QStringList lines;
    for (QTextBlock b = TXTmulti->document()->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        const QTextLayout* layout = b.layout();
        // Without laid-out rows there is nothing to cut by, so the paragraph goes in whole instead
        // of being dropped.
        if (!layout || layout->lineCount() == 0) {
            lines << text;
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << text.mid(line.textStart(), line.textLength());
        }
    }
    return lines;
}

void FRMWPED::Save() {
    CountSave();
    ProgramState& s = qep();
    const QString current = s.CurrentFileName;
    const QString answer = prompts()
                               .input(QStringLiteral("Current file name is, \n") + current
                                          + QStringLiteral("\nEnter new file name or press\nEnter to select current name."),
                                      QStringLiteral("QEP - SAVE FILE"))
                               .trimmed();
    // An empty answer keeps the current name. A refused name returns with the text still open and
    // nothing written.
    QString saveAs = current;
    if (!answer.isEmpty()) {
        // A typed name stays in the documents folder and without "." gets ".DOC".
        const QString name = docs_names::fileName(answer, QStringLiteral(".DOC"));
        if (name.isEmpty()) {
            prompts().message(QStringLiteral("A document is kept in the documents folder: enter a name without a folder."),
                              MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
            return;
        }
        saveAs = QStringLiteral("DOCS\\") + name;
    }
    const QByteArray bytes = DocumentFile::bytes(DocumentFile::savedLines(shownLines()), m_utf8);
    bool saved = false;
    // The bytes read at opening go along only when the name is unchanged, since under another name
    // they would describe a different file. A step that does not finish, or a save that reports
    // false, leaves the text, the current name and the recent list as they were.
    if (runStep(2, [&] {
            saved = saveDocsFile(s.DataPath + saveAs, saveAs, bytes, saveAs == current ? m_opened : std::nullopt, [](const QString& q) {
                return prompts().message(q, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP")) == MsgYes;
            });
        }) != StepOutcome::Done
        || !saved)
        return;
    s.CurrentFileName = saveAs;
    QStringList recent;
    // The four settings are read back from the store, reordered around the saved name, and written
    // again from OLD1 on.
    for (int i = 1; i <= 4; ++i)
        recent << GetSetting(kDocsSection, QStringLiteral("OLD%1").arg(i));
    const QStringList now = DocumentFile::recentAfterSave(recent, saveAs);
    for (int i = 0; i < now.size(); ++i)
        SaveSetting(kDocsSection, QStringLiteral("OLD%1").arg(i + 1), now[i]);
    Quit();
}

// Asks nothing and drops the text, so a caller that wants it kept has to save first. The list is
// read again so that a document just saved under a new name appears in it.
void FRMWPED::Quit() {
    frminpst->show();
    TXTmulti->hide();
    TXTmulti->clear();
    sscquit->setEnabled(false);
    sscsave->setEnabled(false);
    m_opened.reset();
    fillList();
    SSCExit->setFocus();
}

// Inserts three backslashes, a space and a line end. It does not pass through eventFilter, so no
// further "\" is added before the line end.
void FRMWPED::insertControlLine() { TXTmulti->insertPlainText(QStringLiteral("\\\\\\ \n")); }

void FRMWPED::insertVariable() { TXTmulti->insertPlainText(QStringLiteral("{ }")); }

void FRMWPED::Spelling() {
    // The window's trimmed text is checked in place; the message only when the check ran.
    const QString text = TXTmulti->toPlainText();
    // Finds where the trimmed text starts in the window: "  ab " has 5 characters and 2 when
    // trimmed, so the check starts at 2 and runs for 2. Text with nothing to trim starts at 0, and
    // blank text gives a length of 0.
    const qsizetype start = text.size() - QStringView(text).trimmed().size() == 0 ? 0 : text.indexOf(text.trimmed());
    if (runSpellCheck(TXTmulti, int(qMax<qsizetype>(0, start)), int(text.trimmed().size()), this))
        prompts().message(QStringLiteral("Spell Check Completed"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
}

void FRMWPED::queryUnload(bool& cancel, int reason) { AskSaveOnCloseExit(this, cancel, reason); }

bool FRMWPED::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TXTmulti && event->type() == QEvent::KeyPress) {
        // Whichever key is pressed lights Save, before it is known whether it alters the text.
        sscsave->setEnabled(true);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A typed line end is kept in the text as "\".
            QTextCursor c = TXTmulti->textCursor();
            // Dropping the selection first keeps the selected text: Enter adds a line end at the
            // cursor and replaces nothing.
            c.clearSelection();
            c.insertText(QStringLiteral("\\\n"));
            TXTmulti->setTextCursor(c);
            // The key is used up here; passed on, it would make the editor add a second line end.
            return true;
        }
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
