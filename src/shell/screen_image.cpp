#include "platform/prompts.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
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
            if (!p.end())
                cannotPrint(); // the job did not come out
        }
    }
    qep().ToolTipsOn = tips;
    window->update();
}

} // namespace qm
