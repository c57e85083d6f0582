// The print screens' output controls: the device choice, the printer and font dialogs, the two
// output windows as the screens use them, and leaving a print screen.
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/page_view.h"
#include "output/screen_window.h"
#include "platform/prompts.h"
#include "shell/paper_to_file.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/screen_base.h"
#include "shell/screen_services.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTimer>
#include <memory>

namespace qm {
namespace {

QPointer<FRMPV>& pvPointer() {
    static QPointer<FRMPV> p;
    return p;
}
QPointer<FRMSCR>& scrPointer() {
    static QPointer<FRMSCR> p;
    return p;
}
// A caption given while the screen window does not exist: a run to a file or paper names its
// window without building it, and the window takes the name when something first shows it.
std::optional<QString>& pendingScreenCaption() {
    static std::optional<QString> c;
    return c;
}

// The button of a control array by its index.
QAbstractButton* optionButton(QWidget* screen, int index) {
    if (!screen)
        return nullptr;
    const auto buttons = screen->findChildren<QAbstractButton*>(QStringLiteral("optprint"));
    for (QAbstractButton* b : buttons)
        if (b->property("index").isValid() && b->property("index").toInt() == index)
            return b;
    return index >= 0 && index < buttons.size() ? buttons[index] : nullptr;
}

void renewPaperCaption(QWidget* screen) {
    if (QAbstractButton* b = optionButton(screen, 2))
        b->setText(PrinterDeviceName().left(15));
}

std::optional<QFont> realFontDialog(const QFont& initial, bool fixedPitchOnly, QWidget* parent) {
    std::unique_ptr<QFontDialog> dialog(makeOutputFontDialog(initial, fixedPitchOnly, parent));
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->selectedFont();
}

bool realPrinterSetup(QWidget* parent) {
    QPrinter& printer = outputPrinter();
    // The dialog would propose a file in the home folder; a printout goes to the data folder's.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        printer.setOutputFileName(nextPaperFileName(QString()));
    QPrintDialog dlg(&printer, parent);
    dlg.setWindowTitle(QStringLiteral("Printer Setup"));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.pageLayout().margins(QPageLayout::Inch).left() < kPaperMarginInches)
            usePdfPaper(printer);
        if (printer.outputFileName().isEmpty()) {
            const QString name = QFileDialog::getSaveFileName(parent, QStringLiteral("Print to file"), resolveFileName(qep().DataPath),
                                                              QStringLiteral("PDF files (*.pdf);;All files (*)"));
            if (!name.isEmpty())
                printer.setOutputFileName(name);
        }
    }
    return true;
}

void closeLater(QPointer<QWidget> screen);

// The name box a word-processor run was offered, and the new document's name put into it.
struct WordNameBox {
    QPointer<QLineEdit> box;
    QString offered;
};
WordNameBox& wordNameBox() {
    static WordNameBox b;
    return b;
}

// The next new document as the name box shows names: under the data folder as typed.
QString offeredDocumentName() {
    return QDir::toNativeSeparators(nativeSeparators(qep().DataPath + QStringLiteral("DOCS\\") + QFileInfo(newDocumentName()).fileName()));
}

QPointer<QWidget>& servedPrintScreen() {
    static QPointer<QWidget> p;
    return p;
}

// The print screen a window opened without one named belongs to: the one loading, else the
// active one.
QWidget* activeScreen(QWidget* except) {
    QWidget* w = servedPrintScreen() ? servedPrintScreen().data() : QApplication::activeWindow();
    return w && w != except ? w : nullptr;
}

QList<QWidget*> outputWindows() {
    QList<QWidget*> out;
    for (QWidget* w : {static_cast<QWidget*>(pageViewWindow(false)), static_cast<QWidget*>(screenWindow(false))})
        if (w)
            out << w;
    return out;
}

bool holdsNothing(const QWidget* window) {
    if (const auto* s = qobject_cast<const FRMSCR*>(window))
        return s->holdsNothing();
    if (const auto* v = qobject_cast<const FRMPV*>(window))
        return v->holdsNothing();
    return false;
}

// The print screen an output window was offered to while that screen was still loading: the
// window shows once the screen does, where the screen then stands.
QHash<const QWidget*, QPointer<QWidget>>& offeredTo() {
    static QHash<const QWidget*, QPointer<QWidget>> h;
    return h;
}

// An output window a run writes to: beside the print screen it serves, else over the least of
// it, and raised, at every run, whatever window was clicked since. One the user has put clear
// of the screen stays where it is.
void showForRun(QWidget* window, QWidget* owner) {
    offeredTo().remove(window);
    if (owner)
        owner->setProperty("qmOutputShown", true);
    if (owner && owner != window && (!window->isVisible() || outerFrame(window).intersects(outerFrame(owner))))
        placeBeside(window, owner);
    window->show();
    window->raise();
}

// An output window offered outside a run (a print screen's load, a device chosen). Before the
// print screen's first run, or while it holds nothing, it shows only beside the print screen,
// covering none of it; where there is no such room it waits for the run, rather than stand over
// the boxes the user is about to fill in. One that holds a run's report shows as for a run.
void offer(QWidget* window, QWidget* owner) {
    if (owner && owner != window && !owner->isVisible()) {
        offeredTo().insert(window, owner);
        return;
    }
    offeredTo().remove(window);
    if (!owner || owner == window || (!holdsNothing(window) && owner->property("qmOutputShown").toBool())) {
        showForRun(window, owner);
        return;
    }
    if (placeBeside(window, owner))
        window->show();
    else
        window->hide();
}
} // namespace

ServedPrintScreen::ServedPrintScreen(QWidget* printScreen) : m_before(servedPrintScreen()) { servedPrintScreen() = printScreen; }
ServedPrintScreen::~ServedPrintScreen() { servedPrintScreen() = m_before; }

void usePdfPaper(QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The reports are laid out for 8.5 by 11 inch paper, whatever the locale's default.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(kPaperMarginInches, kPaperMarginInches, kPaperMarginInches, kPaperMarginInches), QPageLayout::Inch);
}

QString uprightStyleOf(const QString& family) {
    // An oblique style is not "italic" to the font database; its font's style tells.
    const QStringList styles = QFontDatabase::styles(family);
    auto upright = [&family](const QString& st) { return QFontDatabase::font(family, st, 12).style() == QFont::StyleNormal; };
    for (const QString& st : styles)
        if (upright(st) && QFontDatabase::weight(family, st) == QFont::Normal)
            return st;
    for (const QString& st : styles)
        if (upright(st))
            return st;
    return styles.value(0);
}

QFontDialog* makeOutputFontDialog(const QFont& initial, bool fixedPitchOnly, QWidget* parent) {
    // The stored names ("MS LineDraw") are substitutes: the dialog is given the installed family
    // with its upright style named, or it settles on whichever style it lists first (an oblique).
    QFont shown = initial;
    const QString installed = installedFontFamily(initial.family());
    const QString family = installed.isEmpty() ? QString() : QFontInfo(QFont(installed)).family();
    if (!family.isEmpty()) {
        shown = QFont(family);
        if (initial.pointSizeF() > 0)
            shown.setPointSizeF(initial.pointSizeF());
        shown.setStyleName(uprightStyleOf(family));
    }
    auto* dialog = new QFontDialog(parent);
    dialog->setWindowTitle(fixedPitchOnly ? QStringLiteral("Printer Fonts") : QStringLiteral("Font"));
    if (fixedPitchOnly)
        dialog->setOption(QFontDialog::MonospacedFonts);
    dialog->setCurrentFont(shown);
    return dialog;
}

QString nextPaperFileName(const QString& current) {
    // The name chosen in the printer setup stays the name asked for; the names written since
    // are its numbered neighbours.
    static QString chosen, last;
    if (current.isEmpty())
        chosen.clear();
    else if (current != last)
        chosen = current;
    // Named in full: the printer setup shows the name, and its dialog would take a relative one
    // from the home folder instead of the start folder.
    const QString asked = QFileInfo(chosen.isEmpty() ? resolveFileName(qep().DataPath + QStringLiteral("DOCS\\QEPPRINT.PDF")) : chosen)
                              .absoluteFilePath();
    // A printout a kill stopped as it took the name gets it first.
    finishInterruptedClaims(resolveFileName(asked));
    last = freeFileName(asked);
    return last;
}

std::unique_ptr<PaperToFile> startPaperFile() {
    QPrinter& printer = outputPrinter();
    if (printer.outputFormat() != QPrinter::PdfFormat)
        return nullptr;
    printer.setOutputFileName(nextPaperFileName(printer.outputFileName()));
    try {
        return std::make_unique<PaperToFile>(printer, nextPaperFileName);
    } catch (const QepError&) {
        return nullptr; // written in place: the printer says why it cannot write the file
    }
}

bool finishPaperFile(std::unique_ptr<PaperToFile>& file) {
    if (!file)
        return true;
    bool written = true;
    try {
        file->finish();
    } catch (const QepError&) {
        written = false;
    }
    file.reset();
    return written;
}

void sayPaperPrinted(bool written) {
    const QPrinter& printer = outputPrinter();
    if (printer.outputFormat() != QPrinter::PdfFormat) {
        prompts().message(QStringLiteral("Document printed"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
        return;
    }
    const QString file = QDir::toNativeSeparators(QFileInfo(printer.outputFileName()).absoluteFilePath());
    if (written)
        prompts().message(QStringLiteral("Document printed to the file ") + file + u'.', MsgButtons::Ok, MsgIcon::Information,
                          QStringLiteral("QEP"));
    else
        prompts().message(QStringLiteral("The document ") + file + QStringLiteral(" could not be written."), MsgButtons::Ok,
                          MsgIcon::Exclamation, QStringLiteral("QEP"));
}

bool isOfferedDocumentName(const QString& name) {
    const WordNameBox& b = wordNameBox();
    return b.box && !b.offered.isEmpty() && b.box->text() == b.offered && name.trimmed() == b.offered;
}

void renewWordNameBox() {
    WordNameBox& b = wordNameBox();
    if (b.box && b.box->text() == b.offered) {
        b.offered = offeredDocumentName();
        b.box->setText(b.offered);
    }
}

OutputDialogs& outputDialogs() {
    static OutputDialogs d{realFontDialog, realPrinterSetup};
    return d;
}

FRMPV* pageViewWindow(bool create) {
    auto& p = pvPointer();
    if (!p && create) {
        p = new FRMPV;
        deleteWithApplication(p);
    }
    return p.data();
}

FRMSCR* screenWindow(bool create) {
    auto& p = scrPointer();
    if (!p && create) {
        p = new FRMSCR;
        deleteWithApplication(p);
        if (auto& caption = pendingScreenCaption()) {
            p->setWindowTitle(*caption);
            caption.reset();
        }
    }
    return p.data();
}

void discardPageView() {
    if (FRMPV* w = pvPointer().data()) {
        pvPointer().clear();
        w->hide();
        w->deleteLater();
    }
}

void discardScreenWindow() {
    pendingScreenCaption().reset();
    if (FRMSCR* w = scrPointer().data()) {
        scrPointer().clear();
        w->hide();
        w->deleteLater();
    }
}

// --- Device choice and dialogs ----------------------------------------------------------------

void SelectOutputDevice(QWidget* printScreen, int index) {
    renewPaperCaption(printScreen);
    QWidget* frame = printScreen ? printScreen->findChild<QWidget*>(QStringLiteral("FrmFName")) : nullptr;
    auto* name = printScreen ? printScreen->findChild<QLineEdit*>(QStringLiteral("TXTFNAME")) : nullptr;
    const bool fileDevice = index == DeviceTextFile || index == DeviceWordProcessor;
    if (frame)
        frame->setVisible(fileDevice);
    switch (index) {
    case DevicePageView:
        offer(pageViewWindow(true), printScreen);
        HideScreenWindow();
        break;
    case DeviceScreen:
        offer(screenWindow(true), printScreen);
        HidePageView();
        break;
    default:
        HidePageView();
        HideScreenWindow();
        break;
    }
    if (name && index == DeviceTextFile)
        name->setText(defaultOutputFileName(qep().OptionCode == u"WPPC" ? QStringLiteral("CODES.DOC") : QStringLiteral("QEPOUT.DOC")));
    else if (name && index == DeviceWordProcessor) {
        // The box shows the document the run will write: a new one unless a name is typed.
        wordNameBox() = {name, offeredDocumentName()};
        name->setText(wordNameBox().offered);
    }
}

QString defaultOutputFileName(const QString& name) {
    return QDir::toNativeSeparators(nativeSeparators(qep().DataPath + QStringLiteral("DOCS\\") + name));
}

void keepOutputWindowsClearOf(QWidget* printScreen) {
    if (!printScreen || !printScreen->isVisible())
        return;
    for (QWidget* w : outputWindows()) {
        if (offeredTo().value(w) == printScreen)
            offer(w, printScreen);
        else if (!w->isVisible() || !outerFrame(w).intersects(outerFrame(printScreen)))
            continue;
        else if (holdsNothing(w) || !printScreen->property("qmOutputShown").toBool())
            offer(w, printScreen);
        else if (!placeBeside(w, printScreen))
            w->raise();
    }
}

void showRunWindow(QWidget* window) { showForRun(window, activeScreen(window)); }

void PrinterSetupDialog(QWidget* window) { outputDialogs().printerSetup(window); }

void PrinterSetupForForm(QWidget* printScreen) {
    PrinterSetupDialog(printScreen);
    renewPaperCaption(printScreen);
}

void ChooseOutputFont(QWidget* screen) {
    ProgramState& s = qep();
    QFont initial(s.PrintFontName.isEmpty() ? QStringLiteral("MS LineDraw") : s.PrintFontName);
    initial.setPointSizeF(s.PrintFontSize > 0 ? s.PrintFontSize : 12);
    // Cancelling keeps the preset, so the current font is applied again.
    const QFont f = outputDialogs().chooseFont(initial, true, screen).value_or(initial);
    if (f.pointSizeF() > 0) {
        SetOutputFontSize(f.pointSizeF());
        s.PrintFontSize = f.pointSizeF();
    }
    if (!f.family().isEmpty()) {
        SetOutputFontName(f.family());
        s.PrintFontName = f.family();
    }
}

// --- The windows as the print screens use them ------------------------------------------------

void ShowScreenWindow() {
    FRMSCR* w = screenWindow(true);
    offer(w, activeScreen(w));
}

void HideScreenWindow() {
    if (FRMSCR* w = screenWindow(false)) {
        offeredTo().remove(w);
        w->hide();
    }
}

void ClearScreenWindow() { screenWindow(true)->clearAll(); }
void SetScreenWindowCaption(const QString& caption) {
    if (FRMSCR* w = screenWindow(false))
        w->setWindowTitle(caption);
    else
        pendingScreenCaption() = caption;
}

void SetScreenTextBold(bool bold) {
    FRMSCR* w = screenWindow(true);
    QFont f = w->scrtext->font();
    f.setBold(bold);
    w->scrtext->setFont(f);
}

void SetScreenWindowFont(const QString& fontName, double points) {
    const QString family = installedFontFamily(fontName);
    screenWindow(true)->setTextFont(family.isEmpty() ? fontName : family, points);
}

void EnableScreenPrinterMenu() { screenWindow(true)->mnuPrinter->menuAction()->setEnabled(true); }
QString ScreenWindowText() {
    FRMSCR* w = screenWindow(true);
    w->flushOutput();
    return w->scrtext->toPlainText();
}
int ScreenWindowWidth() { return screenWindow(true)->width(); }
void SetScreenWindowWidth(int pixels) {
    FRMSCR* w = screenWindow(true);
    w->resize(pixels, w->height());
}
bool screenWindowLoaded() { return screenWindow(false) != nullptr; }

void ShowPageView() {
    FRMPV* w = pageViewWindow(true);
    offer(w, activeScreen(w));
}

void HidePageView() {
    if (FRMPV* w = pageViewWindow(false)) {
        offeredTo().remove(w);
        w->hide();
    }
}

void ClearPageView() {
    if (FRMPV* w = pageViewWindow(false))
        w->picpv->clearPage();
}

void PreparePageViewForRun() { pageViewWindow(true)->sizeToRule(); }
bool pageViewLoaded() { return pageViewWindow(false) != nullptr; }

// --- Leaving a print screen -----------------------------------------------------------------

namespace {
void closeLater(QPointer<QWidget> screen) {
    QTimer::singleShot(50, [screen] {
        if (!screen)
            return;
        if (outputCallDepth() > 0)
            closeLater(screen);
        else
            ClosePrintForm(screen);
    });
}
} // namespace

void ClosePrintForm(QWidget* printScreen) {
    ProgramState& s = qep();
    if (outputCallDepth() > 0) {
        // A report is running under this screen: stop it, and close once it has returned.
        s.PrintAborted = -1;
        s.OutputPaused = 0;
        closeLater(printScreen);
        return;
    }
    clearToolTipLabel();
    open_files::closeAll();
    s.CurrentFileName = QStringLiteral("ALPHADAT.L") + s.ReportCardYearCode.str();
    QFile::remove(resolveFileName(s.DataPath + s.CurrentFileName));
    CloseOutput();
    s.OutputPaused = 0;
    const QAbstractButton* pageView = optionButton(printScreen, DevicePageView);
    const QAbstractButton* onScreen = optionButton(printScreen, DeviceScreen);
    if (pageView && pageView->isChecked())
        discardPageView();
    if (onScreen && onScreen->isChecked())
        discardScreenWindow();
    if (auto* q = qobject_cast<QepScreen*>(printScreen))
        q->closeFromCode();
    else if (printScreen)
        printScreen->close();
    ShowReturnMenu();
}

} // namespace qm
