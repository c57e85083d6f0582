#include "shell/screen_services.h"
#include "shell/globals.h"
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace qm {

void PrintFormImage(QWidget* screen) {
    if (!screen)
        return;
    // Tool tips would be caught in the image.
    const bool tips = qep().ToolTipsOn;
    qep().ToolTipsOn = false;
    const QPixmap image = screen->window()->grab();
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, screen);
    if (dialog.exec() == QDialog::Accepted) {
        QPainter p(&printer);
        const QRect page = p.viewport();
        QSize size = image.size();
        size.scale(page.size(), Qt::KeepAspectRatio);
        p.setViewport(page.x(), page.y(), size.width(), size.height());
        p.setWindow(image.rect());
        p.drawPixmap(0, 0, image);
    }
    qep().ToolTipsOn = tips;
}

} // namespace qm
