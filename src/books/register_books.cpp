/*
 * Ties three screen names to factories; each lambda builds a new, parentless screen when it is
 * called, not when it is registered.
 */
#include "books/register_books.h"
#include "books/book_list_editor.h"
#include "books/books_panel.h"
#include "books/locker_editor.h"
#include "shell/screen_registry.h"

namespace qm {

void registerBookScreens() {
    ScreenRegistry::add(QStringLiteral("FRMBKEB"), [] { return new FRMBKEB; });
    ScreenRegistry::add(QStringLiteral("FRMBKEL"), [] { return new FRMBKEL; });
    ScreenRegistry::add(QStringLiteral("FRMBOOK"), [] { return new FRMBOOK; });
}

} // namespace qm
