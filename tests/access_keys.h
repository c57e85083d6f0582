#pragma once
// The access keys a window offers: the letter after a single "&" in the captions of its
// buttons, of the tabs of its tab bars on view, and of its menu bar's titles.
#include <QAbstractButton>
#include <QAction>
#include <QMap>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace qm::test {

inline QChar accessKeyOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i; // "&&" is an ampersand shown
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

// Letter -> the controls that show it.
inline QMap<QChar, QStringList> accessKeys(const QWidget* window) {
    QMap<QChar, QStringList> keys;
    auto add = [&keys](const QString& caption, const QString& who) {
        if (const QChar k = accessKeyOf(caption); !k.isNull())
            keys[k] << who;
    };
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        add(b->text(), b->objectName());
    for (const QTabBar* t : window->findChildren<QTabBar*>())
        if (!t->isHidden())
            for (int i = 0; i < t->count(); ++i)
                add(t->tabText(i), t->parentWidget()->objectName() + u'/' + QString::number(i));
    for (const QMenuBar* m : window->findChildren<QMenuBar*>())
        for (const QAction* a : m->actions())
            add(a->text(), m->objectName() + u'/' + a->text());
    return keys;
}

// The letters that more than one control shows, with those controls, for a failure message.
inline QString clashingAccessKeys(const QWidget* window) {
    QStringList clashes;
    const auto keys = accessKeys(window);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (it.value().size() > 1)
            clashes << QStringLiteral("Alt+%1: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    return clashes.join(QStringLiteral("; "));
}

// The same for the buttons on show and enabled at this moment: two of them with one letter
// only pass the focus between them on Alt+letter, and neither is pressed.
inline QString clashingLiveAccessKeys(const QWidget* window) {
    QMap<QChar, QStringList> keys;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled())
            if (const QChar k = accessKeyOf(b->text()); !k.isNull())
                keys[k] << b->objectName();
    QStringList clashes;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (it.value().size() > 1)
            clashes << QStringLiteral("Alt+%1: %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    return clashes.join(QStringLiteral("; "));
}

} // namespace qm::test
