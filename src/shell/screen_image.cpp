#include "base/qep_error.h"
#include "platform/prompts.h"
#include "shell/globals.h"
#include "shell/paper_to_file.h"
#include "shell/screen_services.h"
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace qm {

namespace {
void cannotPrint() {
    prompts().message(QStringLiteral("The form can't be printed."), MsgButtons::Ok, MsgIcon::None, QStringLiteral("Quillmere"));
}

// The printout takes its name; one another file took meanwhile gives way to the next free one,
// which is said.
void printedTo(PaperToFile& file) {
    QString made;
    try {
        made = file.finish();
    } catch (const QepError&) {
        cannotPrint();
        return;
    }
    if (QFileInfo(made).fileName() != QFileInfo(file.asked()).fileName())
        prompts().message(QStringLiteral("Another file took the name %1 meanwhile: the form was printed to the file %2.")
                              .arg(QDir::toNativeSeparators(file.asked()), QDir::toNativeSeparators(made)),
                          MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Quillmere"));
}
} // namespace

void PrintFormImage(QWidget* screen) {
    if (!screen)
        return;
    // Tool tips would be caught in the image.
    const bool tips = qep().ToolTipsOn;
    qep().ToolTipsOn = false;
    QWidget* window = screen->window();
    const QPixmap image = window->grab();
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, window);
    if (dialog.exec() == QDialog::Accepted) {
        // To a file, the printout takes the name chosen only once it is whole, and never that
        // of a file another made meanwhile.
        std::unique_ptr<PaperToFile> file;
        try {
            if (!image.isNull() && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
                file = std::make_unique<PaperToFile>(printer);
        } catch (const QepError&) {
            // written in place: the printer says why it cannot write the file
        }
        QPainter p;
        if (image.isNull() || !p.begin(&printer)) {
            cannotPrint();
        } else {
            const QRect page = p.viewport();
            QSize size = image.size();
            size.scale(page.size(), Qt::KeepAspectRatio);
            p.setViewport(page.x(), page.y(), size.width(), size.height());
            p.setWindow(image.rect());
            p.drawPixmap(0, 0, image);
            if (!p.end()) {
                file.reset();
                cannotPrint(); // the job did not come out
            } else if (file) {
                printedTo(*file);
            }
        }
    }
    qep().ToolTipsOn = tips;
    window->update();
}

} // namespace qm
