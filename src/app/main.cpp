// Quillmere: the school office's administration program.
#include "app/program_identity.h"
#include "app/register_all.h"
#include "shell/globals.h"
#include "shell/guarded_application.h"
#include "shell/program_end.h"
#include "shell/screen_registry.h"
#include "shell/shell_prompts.h"
#include "shell/start_up.h"
#include <QApplication>
#include <QDir>
#include <QFont>

int main(int argc, char* argv[]) {
    qm::GuardedApplication app(argc, argv);
    qm::installEndGuard();
    qm::setProgramIdentity();
    // The stored font names of the old line-drawing fonts map to an installed fixed-pitch font.
    for (const char* name : {"MS LineDraw", "Terminal"})
        QFont::insertSubstitutions(QString::fromLatin1(name), {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});

    static qm::ShellPrompts shellPrompts;
    qm::setPrompts(&shellPrompts);
    qm::qep().StartFolder = QDir::currentPath();
    qm::registerAllScreens();

    auto* open = qobject_cast<qm::qepopen*>(qm::ScreenRegistry::load(QStringLiteral("qepopen")));
    if (!open || !open->start()) {
        qm::quitProgram(1); // its error screen has said why
        return 1;
    }
    return app.exec();
}
