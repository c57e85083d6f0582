#pragma once
// The ways a test pastes into a box by the mouse: the box's own menu and a drop.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace qm::test {

// The box's own context menu opened at its middle, as a right click opens it, and its Paste
// pressed; false when there was no menu or no Paste in it.
inline bool pasteByMenu(QLineEdit* box) {
    const QPoint at(box->width() / 2, box->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QCoreApplication::sendEvent(box, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QLatin1String("&Paste")))
            paste = a;
    if (paste)
        paste->trigger();
    menu->close();
    QCoreApplication::processEvents();
    return paste;
}

// Text dragged from elsewhere and dropped at the box's left end; true when the box took it.
inline bool dropText(QLineEdit* box, const QString& text) {
    const QPoint at(2, box->height() / 2);
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &drop);
    return drop.isAccepted();
}

} // namespace qm::test
