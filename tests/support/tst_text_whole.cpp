// Every screen of the menu, opened on the sample school as the office opens it, shows each
// label, button caption, box and group title whole in the fonts the test is given: nothing is
// narrower or lower than its text, nothing stands outside the widget that holds it.
#include "app/register_all.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/menu_fixture.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

using namespace qm;
using namespace qm::test;

namespace {

QString shown(QString text) {
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

int widestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// What of a widget's text does not show: empty when all of it does.
QString cutOf(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText
            || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return {};
        if (l->wordWrap())
            return l->height() < l->heightForWidth(l->width()) ? QStringLiteral("wrapped lines cut") : QString();
        const QSize need = l->minimumSizeHint();
        if (l->width() < need.width() || l->height() < fm.height())
            return QStringLiteral("label %1x%2 for %3x%4").arg(l->width()).arg(l->height()).arg(need.width()).arg(fm.height());
        return {};
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        const QString text = shown(b->text());
        if (text.isEmpty() || (qobject_cast<const QToolButton*>(w)
                               && static_cast<const QToolButton*>(w)->toolButtonStyle() == Qt::ToolButtonIconOnly))
            return {};
        int need = widestLine(fm, text) + 4;
        if (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w))
            need += b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b)
                    + b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        else if (!b->icon().isNull())
            need += b->iconSize().width();
        if (b->width() < need || b->height() < fm.height())
            return QStringLiteral("caption %1x%2 for %3x%4").arg(b->width()).arg(b->height()).arg(need).arg(fm.height());
        return {};
    }
    // A box scrolls a text longer than the field it was sized for; its lines must show whole.
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        if (e->height() < fm.height() + 2)
            return QStringLiteral("box %1x%2 for lines %3 high").arg(e->width()).arg(e->height()).arg(fm.height());
        return {};
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (!g->title().isEmpty() && g->width() < fm.horizontalAdvance(shown(g->title())) + 8)
            return QStringLiteral("title %1 for %2").arg(g->width()).arg(fm.horizontalAdvance(shown(g->title())) + 8);
        return {};
    }
    return {};
}

// True when a widget is placed and sized by a container that shows only part of it by design.
bool clippedByDesign(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
        if (p->isWindow())
            return false;
    }
    return false;
}

// Every text of a window that does not show whole, one line each.
QStringList cutTexts(QWidget* window) {
    QStringList out;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisible() || w->window() != window || clippedByDesign(w))
            continue;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        QString cut = cutOf(w);
        QWidget* parent = w->parentWidget();
        const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w);
        if (cut.isEmpty() && text && parent && !parent->isWindow() && !qobject_cast<QStackedWidget*>(parent)
            && !parent->rect().contains(w->geometry()))
            cut = QStringLiteral("outside %1").arg(parent->objectName());
        if (!cut.isEmpty())
            out << name + QStringLiteral(": ") + cut;
    }
    return out;
}

} // namespace

class TestTextWhole : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
    }
    // The screens close while the sandbox's prompts still answer for them.
    void init() { m_sandbox = std::make_unique<Sandbox>(); }
    void cleanup() {
        closeAllScreens();
        m_sandbox.reset();
    }

    // One sample school and one menu serve every option: each screen is opened from the menu,
    // looked at and closed again.
    void menuScreensShowTheirTextWhole() {
        if (qEnvironmentVariableIsSet("QM_OFFICE_FONTS")
            && (!QFontInfo(QFont(QStringLiteral("Arial"))).family().startsWith(u"Nimbus Sans")
                || !QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family().startsWith(u"Noto Sans Mono")))
            QSKIP("the fonts an office suite brings are not installed");
        copySampleSchool(m_sandbox->path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        FRMQEP* m = loadMenu();
        QVERIFY(m);
        QStringList seen, cut;
        for (const MenuOption& o : menuOptions()) {
            const QString code = QString::fromLatin1(o.code);
            if (!o.form || seen.contains(code))
                continue;
            m->selectTab(o.tab, o.subTab);
            QRadioButton* option = m->option(QLatin1String(o.array), o.index);
            if (!option || !option->isVisible())
                continue;
            option->click();
            m->cmdmmst->click();
            QCoreApplication::processEvents();
            QWidget* screen = ScreenRegistry::find(QLatin1String(o.form));
            if (screen && screen->isVisible()) {
                seen << code;
                keepScreenShot(screen, code);
                for (const QString& line : cutTexts(screen))
                    cut << code + QStringLiteral(" ") + line;
            }
            closeScreensKeepMenu();
        }
        // Nearly every option opens its screen on the sample school.
        QVERIFY2(seen.size() > 60, qPrintable(seen.join(u' ')));
        QVERIFY2(cut.isEmpty(), qPrintable(QFontInfo(m->font()).family() + u'\n' + cut.join(u'\n')));
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
};

QTEST_MAIN(TestTextWhole)
#include "tst_text_whole.moc"
