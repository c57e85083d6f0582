// Writes the logo, as the program's windows show it, as the desktop's icon files:
// <folder>/hicolor/<n>x<n>/apps/<name>.png for each size the desktop's menus use.
#include "shell/screen_base.h"
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> <icon name>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(side);
        QPixmap logo = qm::logoPixmap(side);
        if (!QDir().mkpath(dir) || logo.width() != side || !logo.save(dir + u'/' + name + QStringLiteral(".png"), "PNG")) {
            std::fprintf(stderr, "cannot write the %dx%d icon in %s\n", side, side, qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
