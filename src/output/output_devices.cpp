// The print screens' output controls: the device choice, the printer and font dialogs, the two
// output windows as the screens use them, and leaving a print screen.
#include "base/file_names.h"
#include "base/open_files.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/page_view.h"
#include "output/screen_window.h"
#include "shell/globals.h"
#include "shell/screen_base.h"
#include "shell/screen_services.h"
#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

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
    bool ok = false;
    QFontDialog::FontDialogOptions options;
    if (fixedPitchOnly)
        options |= QFontDialog::MonospacedFonts;
    const QFont f = QFontDialog::getFont(&ok, initial, parent, fixedPitchOnly ? QStringLiteral("Printer Fonts") : QStringLiteral("Font"), options);
    if (!ok)
        return std::nullopt;
    return f;
}

bool realPrinterSetup(QWidget* parent) {
    QPrinter& printer = outputPrinter();
    QPrintDialog dlg(&printer, parent);
    dlg.setWindowTitle(QStringLiteral("Printer Setup"));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        const QString name = QFileDialog::getSaveFileName(parent, QStringLiteral("Print to file"), resolveFileName(qep().DataPath),
                                                          QStringLiteral("PDF files (*.pdf);;All files (*)"));
        if (!name.isEmpty())
            printer.setOutputFileName(name);
    }
    return true;
}

void closeLater(QPointer<QWidget> screen);
} // namespace

OutputDialogs& outputDialogs() {
    static OutputDialogs d{realFontDialog, realPrinterSetup};
    return d;
}

FRMPV* pageViewWindow(bool create) {
    auto& p = pvPointer();
    if (!p && create)
        p = new FRMPV;
    return p.data();
}

FRMSCR* screenWindow(bool create) {
    auto& p = scrPointer();
    if (!p && create)
        p = new FRMSCR;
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
        ShowPageView();
        HideScreenWindow();
        break;
    case DeviceScreen:
        ShowScreenWindow();
        HidePageView();
        break;
    default:
        HidePageView();
        HideScreenWindow();
        break;
    }
    if (name && index == DeviceTextFile)
        name->setText(qep().DataPath + (qep().OptionCode == u"WPPC" ? QStringLiteral("DOCS\\CODES.DOC") : QStringLiteral("DOCS\\QEPOUT.DOC")));
    else if (name && index == DeviceWordProcessor)
        name->clear();
}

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
    w->show();
    w->raise();
}

void HideScreenWindow() {
    if (FRMSCR* w = screenWindow(false))
        w->hide();
}

void ClearScreenWindow() { screenWindow(true)->clearAll(); }
void SetScreenWindowCaption(const QString& caption) { screenWindow(true)->setWindowTitle(caption); }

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
    w->show();
    w->raise();
}

void HidePageView() {
    if (FRMPV* w = pageViewWindow(false))
        w->hide();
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
