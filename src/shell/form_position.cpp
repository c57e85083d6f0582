#include "shell/form_position.h"
#include "platform/settings_store.h"
#include "shell/globals.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qm {
namespace {
QRect toTwips(const QRect& px) {
    return {px.x() * kTwipsPerPixel, px.y() * kTwipsPerPixel, px.width() * kTwipsPerPixel, px.height() * kTwipsPerPixel};
}
QRect toPixels(const QRect& tw) {
    return {tw.x() / kTwipsPerPixel, tw.y() / kTwipsPerPixel, tw.width() / kTwipsPerPixel, tw.height() / kTwipsPerPixel};
}
QString fiveDigits(int v) {
    v = std::clamp(v, 0, 99999);
    return QString::number(v).rightJustified(5, u'0');
}
QRect frameRect(const QWidget* w) { return QRect(w->pos(), w->size()); }

QRect availableArea() {
    QRect all;
    for (QScreen* s : QGuiApplication::screens())
        all = all.united(s->availableGeometry());
    if (all.isEmpty())
        all = QRect(0, 0, 1024, 768);
    return all;
}

QSize screenSize() {
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->availableGeometry().size();
    return {1024, 768};
}
} // namespace

QString positionValue(const QRect& t) {
    return fiveDigits(t.x()) + fiveDigits(t.y()) + fiveDigits(t.width()) + fiveDigits(t.height());
}

std::optional<QRect> parsePositionValue(const QString& value) {
    QString v = value;
    v.remove(u'-');
    if (v.size() < 20)
        return std::nullopt;
    for (QChar c : v)
        if (!c.isDigit())
            return std::nullopt;
    const int left = v.mid(0, 5).toInt();
    const int top = v.mid(5, 5).toInt();
    const int width = v.mid(10, 5).toInt();
    const int height = v.right(5).toInt();
    return QRect(left, top, width, height);
}

QRect clampToScreens(const QRect& px) {
    const QRect area = availableArea();
    QRect r = px;
    r.setWidth(std::clamp(r.width(), 50, area.width()));
    r.setHeight(std::clamp(r.height(), 50, area.height()));
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    return r;
}

bool codeKeepsPosition(const QString& code) {
    return QString::compare(code, QStringLiteral("A"), Qt::CaseSensitive) >= 0;
}

void RestoreFormPosition(QWidget* w) {
    const QString code = qep().OptionCode;
    if (!codeKeepsPosition(code))
        return;
    if (w->x() < 0) w->move(0, w->y());
    if (w->y() < 0) w->move(w->x(), 0);
    SaveSetting(QStringLiteral("QFOriPos"), code, positionValue(toTwips(frameRect(w))));
    const QString user = GetSetting(QStringLiteral("QFUsrPos"), code, QString());
    if (user == u"Maximized") {
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
        return;
    }
    const int where = int(GetSetting(QStringLiteral("Controls"), QStringLiteral("Where"), QStringLiteral("0")).toDouble());
    const QString tips = GetSetting(QStringLiteral("Controls"), QStringLiteral("tips"), truthText(qep().ToolTipsOn));
    qep().ToolTipsOn = parseTruth(tips);
    if (where == 0)
        w->move(0, 0);
    const auto stored = parsePositionValue(user);
    if (!stored)
        return;
    const QRect px = toPixels(*stored);
    QRect target;
    if (where == 0) {
        target = QRect(0, 0, px.width(), px.height());
    } else if (where == 1) {
        const QSize s = screenSize();
        target = QRect((s.width() - w->width()) / 2, (s.height() - w->height()) / 2, px.width(), px.height());
    } else {
        target = px;
    }
    target = clampToScreens(target);
    w->resize(target.size());
    w->move(target.topLeft());
}

void StoreFormPosition(QWidget* w) {
    const QString code = qep().OptionCode;
    if (!codeKeepsPosition(code))
        return;
    QString value;
    if (w->isMaximized()) {
        value = QStringLiteral("Maximized");
    } else {
        if (w->x() < 0 || w->y() < 0 || w->isMinimized()) {
            w->setWindowState(Qt::WindowNoState);
            w->move(0, 0);
        }
        value = positionValue(toTwips(frameRect(w)));
    }
    SaveSetting(QStringLiteral("QFUsrPos"), code, value);
}

void SaveFormPosition(QWidget* w) {
    const bool save = parseTruth(GetSetting(QStringLiteral("Controls"), QStringLiteral("Save_Settings"), QStringLiteral("False")));
    if (!save)
        return;
    StoreFormPosition(w);
}

void ResetFormPosition(QWidget* w) {
    const QString code = qep().OptionCode;
    const QString value = GetSetting(QStringLiteral("QFOriPos"), code, QString());
    if (!codeKeepsPosition(code) || value.isEmpty())
        return;
    const auto stored = parsePositionValue(value);
    if (!stored)
        return;
    const QRect r = clampToScreens(toPixels(*stored));
    w->resize(r.size());
    w->move(r.topLeft());
}

} // namespace qm
