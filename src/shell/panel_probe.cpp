/*
 * Tests whether files exist, and colours and enables parts of a panel by the result. chkcolor puts
 * each probe through panelFilePresent, gathers the marks of those found, then applies the effects
 * through setAreaColour. No button is disabled here, so one enabled by an earlier run stays
 * enabled when its file is gone.
 */
#include "shell/panel_probe.h"
#include "base/file_names.h"
#include "shell/globals.h"
#include <QFileInfo>
#include <QFrame>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace qm {

bool panelFilePresent(const QString& storedPath) {
    qep().CurrentFileName = QFileInfo(nativeSeparators(storedPath)).fileName();
    if (hasControlCharacter(storedPath))
        return true; // not a name that is missing: one that cannot be opened
    const QByteArray path = QFile::encodeName(resolveFileName(storedPath));
    // Opening is the test because errno then tells absence from refusal: a file without read
    // permission fails with EACCES and counts as present.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // A missing folder on the way is a missing file too.
    return errno != ENOENT && errno != ENOTDIR;
}

QSet<QString> chkcolor(const QList<PanelProbe>& probes, const QList<PanelEffect>& effects) {
    QSet<QString> marks;
    for (const PanelProbe& p : probes)
        if (panelFilePresent(p.file))
            marks.insert(p.mark);
    for (const PanelEffect& e : effects) {
        // An effect with no marks in `when` leaves this true and is always applied.
        bool all = true;
        for (const QString& m : e.when)
            all = all && marks.contains(m);
        if (!all)
            continue;
        for (QWidget* a : e.areas)
            setAreaColour(a, e.colour);
        for (QWidget* b : e.enable)
            b->setEnabled(true);
    }
    return marks;
}

QFrame* makePanelArea(QWidget* parent, const QString& name, const QColor& fill) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    setAreaColour(f, fill);
    return f;
}

void setAreaColour(QWidget* area, const QColor& colour) {
    if (!area)
        return;
    QPalette p = area->palette();
    p.setColor(QPalette::Window, colour);
    area->setPalette(p);
}

QColor areaColour(const QWidget* area) { return area ? area->palette().color(QPalette::Window) : QColor(); }

} // namespace qm
