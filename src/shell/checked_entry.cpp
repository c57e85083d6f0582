#include "shell/checked_entry.h"
#include "base/serial_dates.h"
#include "platform/prompts.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// Bytes 1 to 31: what a record file may not hold in a text field ("holds bytes that are no
// text"). A zero byte is not among them: old files pad with it, and a box shows it as read.
bool isControl(QChar c) { return c.unicode() > 0 && c.unicode() < 32; }

bool holdsControl(const QString& text) { return std::any_of(text.begin(), text.end(), isControl); }

// asOneLine, with a place in the text (the caret) kept at the same character.
QString oneLineKeeping(const QString& text, int* place) {
    QString out;
    out.reserve(text.size());
    int moved = place ? *place : 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            if (place && i < *place)
                --moved;
            continue; // the pair is one line end: its LF becomes the blank
        }
        out += isControl(text[i]) ? QChar(u' ') : text[i];
    }
    if (place)
        *place = moved;
    return out;
}

qint64 scaleOf(int decimals) {
    qint64 s = 1;
    for (int i = 0; i < decimals; ++i)
        s *= 10;
    return s;
}

QString scaledText(qint64 v, int decimals) {
    if (decimals == 0)
        return QString::number(v);
    const qint64 s = scaleOf(decimals);
    const qint64 a = v < 0 ? -v : v;
    return QStringLiteral("%1%2.%3").arg(v < 0 ? QStringLiteral("-") : QString()).arg(a / s)
        .arg(a % s, decimals, 10, QLatin1Char('0'));
}

// The program's own sentence is lower-cased after the field's name; a typed value is not.
QString withField(const EntryCheck& check, const QString& message, bool ownSentence = true) {
    if (check.field.isEmpty())
        return message;
    QString m = message;
    if (ownSentence && !m.isEmpty())
        m[0] = m[0].toLower();
    return check.field + QStringLiteral(": ") + m;
}

bool isAlsoAccepted(const QString& trimmed, const EntryCheck& check) {
    for (const QString& c : check.alsoAccepted)
        if (c.trimmed().compare(trimmed, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// "MM/DD" or "MM-DD" naming a day of some year (February 29 too).
bool isMonthDay(const QString& t) {
    const QStringList parts = QString(t).replace(u'-', u'/').split(u'/');
    if (parts.size() != 2)
        return false;
    bool okM = false, okD = false;
    const int m = parts[0].trimmed().toInt(&okM), d = parts[1].trimmed().toInt(&okD);
    return okM && okD && parts[0].trimmed().size() <= 2 && parts[1].trimmed().size() <= 2 && QDate::isValid(2000, m, d);
}

QString rangeMessage(const EntryCheck& check) {
    const QString also = check.alsoDescribed.isEmpty() ? QString() : QStringLiteral(", or ") + check.alsoDescribed;
    if (check.kind == EntryCheck::Kind::Whole)
        return withField(check, QStringLiteral("Enter a whole number from %1 to %2%3.").arg(check.min).arg(check.max).arg(also));
    const QString what = check.amount ? QStringLiteral("an amount") : QStringLiteral("a number");
    QString m = QStringLiteral("Enter %1 from %2 to %3").arg(what, scaledText(check.min, check.decimals),
                                                             scaledText(check.max, check.decimals));
    if (check.decimals == 0)
        m += QStringLiteral(" without decimals");
    else if (check.decimals != 2)
        m += QStringLiteral(" with at most %1 decimals").arg(check.decimals);
    return withField(check, m + also + u'.');
}

bool isNumber(const EntryCheck& check) {
    return check.kind == EntryCheck::Kind::Whole || check.kind == EntryCheck::Kind::Decimal;
}

// A minus typed into a number box that takes no negative number: refused as the value it began.
QString negativeRefused(const EntryCheck& check) {
    EntryCheck unnamed = check;
    unnamed.field.clear();
    return withField(check, QStringLiteral("This box takes no negative %1; the \"-\" typed was not kept. %2")
                                .arg(check.amount ? QStringLiteral("amount") : QStringLiteral("number"), rangeMessage(unnamed)));
}

} // namespace

EntryCheck EntryCheck::whole(qint64 min, qint64 max, const QString& field) {
    EntryCheck c;
    c.kind = Kind::Whole;
    c.min = min;
    c.max = max;
    c.field = field;
    return c;
}

EntryCheck EntryCheck::decimal(double min, double max, int decimals, const QString& field) {
    EntryCheck c;
    c.kind = Kind::Decimal;
    c.decimals = decimals;
    c.min = std::llround(min * double(scaleOf(decimals)));
    c.max = std::llround(max * double(scaleOf(decimals)));
    c.field = field;
    return c;
}

EntryCheck EntryCheck::date(const QString& field) {
    EntryCheck c;
    c.kind = Kind::Date;
    c.field = field;
    return c;
}

EntryCheck EntryCheck::typedDate(const QString& field) {
    EntryCheck c = date(field);
    c.shortParts = true;
    return c;
}

EntryCheck EntryCheck::monthDay(const QString& field) {
    EntryCheck c = date(field);
    c.monthDayOnly = true;
    return c;
}

EntryCheck EntryCheck::code(const QStringList& codes, const QString& expected, const QString& field) {
    EntryCheck c;
    c.kind = Kind::Code;
    c.codes = codes;
    c.expected = expected;
    c.field = field;
    return c;
}

EntryCheck EntryCheck::text(int maxLength, const QString& field) {
    EntryCheck c;
    c.kind = Kind::Text;
    c.maxLength = maxLength;
    c.field = field;
    return c;
}

EntryCheck EntryCheck::mark(const QString& field) {
    EntryCheck c;
    c.kind = Kind::Mark;
    c.field = field;
    return c;
}

bool parseEntryNumber(const QString& text, int decimals, qint64& value) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    qint64 whole = 0, fraction = 0;
    int wholeDigits = 0, fractionDigits = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, ++wholeDigits) {
        if (whole > (qint64(1) << 50))
            return false;
        whole = whole * 10 + (t[i].unicode() - u'0');
    }
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, ++fractionDigits) {
            if (fractionDigits >= decimals)
                return false;
            fraction = fraction * 10 + (t[i].unicode() - u'0');
        }
    }
    if (i != t.size() || wholeDigits + fractionDigits == 0)
        return false;
    for (int d = fractionDigits; d < decimals; ++d)
        fraction *= 10;
    value = whole * scaleOf(decimals) + fraction;
    if (negative)
        value = -value;
    return true;
}

QString entryProblem(const QString& text, const EntryCheck& check) {
    if (holdsControl(text))
        return withField(check, QStringLiteral("This box takes one line: a line end, a tab or another control character "
                                               "cannot be kept in it."));
    if (check.exported && text.contains(u'~'))
        return withField(check, QStringLiteral("This box does not take \"~\": it separates the fields of the data exports."));
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        if (check.blankAllowed)
            return {};
        switch (check.kind) {
        case EntryCheck::Kind::Whole:
        case EntryCheck::Kind::Decimal:
            return rangeMessage(check);
        case EntryCheck::Kind::Date:
            break;
        case EntryCheck::Kind::Code:
            return withField(check, QStringLiteral("Enter %1.").arg(check.expected));
        case EntryCheck::Kind::Text:
        case EntryCheck::Kind::Mark:
            return withField(check, QStringLiteral("This box may not be left empty."));
        }
    }
    switch (check.kind) {
    case EntryCheck::Kind::Whole:
    case EntryCheck::Kind::Decimal: {
        if (isAlsoAccepted(t, check))
            return {};
        qint64 v = 0;
        const int places = check.kind == EntryCheck::Kind::Whole ? 0 : check.decimals;
        if (!parseEntryNumber(t, places, v) || v < check.min || v > check.max)
            return rangeMessage(check);
        return {};
    }
    case EntryCheck::Kind::Date: {
        int m = 0, d = 0, yy = 0;
        if (check.monthDayOnly ? isMonthDay(t) : check.shortParts ? typedDateParts(t, m, d, yy) : serialOfDateText(t) >= 0)
            return {};
        const QString form = check.monthDayOnly ? QStringLiteral("MM/DD") : QStringLiteral("MM/DD/YY");
        return check.field.isEmpty()
                   ? QStringLiteral("CAUTION: The date you enter must be in the form %1.").arg(form)
                   : QStringLiteral("CAUTION: The date you enter for %1 must be in the form %2.").arg(check.field, form);
    }
    case EntryCheck::Kind::Code:
        for (const QString& c : check.codes)
            if (c.trimmed().compare(t, Qt::CaseInsensitive) == 0)
                return {};
        return withField(check, QStringLiteral("%1 is not %2.").arg(t, check.expected), false);
    case EntryCheck::Kind::Text:
        if (check.maxLength > 0 && text.size() > check.maxLength)
            return withField(check, QStringLiteral("This box holds at most %1 characters.").arg(check.maxLength));
        return {};
    case EntryCheck::Kind::Mark: {
        int digits = 0;
        for (QChar c : t)
            digits += c.isDigit() ? 1 : 0;
        if (digits == 0 || digits == t.size())
            return {};
        return withField(check, QStringLiteral("%1 is not a mark: type a number (88) or a letter mark (B+), not both.").arg(t), false);
    }
    }
    return {};
}

bool entryAcceptsChar(const EntryCheck& check, QChar c) {
    if (check.exported && c == u'~')
        return false;
    for (const QString& a : check.alsoAccepted)
        if (a.contains(c, Qt::CaseInsensitive))
            return true;
    switch (check.kind) {
    case EntryCheck::Kind::Whole:
        return c.isSpace() || (c >= u'0' && c <= u'9') || (check.min < 0 && (c == u'-' || c == u'+'));
    case EntryCheck::Kind::Decimal:
        return c.isSpace() || (c >= u'0' && c <= u'9') || (check.decimals > 0 && c == u'.') ||
               (check.min < 0 && (c == u'-' || c == u'+'));
    case EntryCheck::Kind::Date:
        return c.isSpace() || (c >= u'0' && c <= u'9') || c == u'/' || c == u'-';
    case EntryCheck::Kind::Code:
        if (check.typedFromCodes) {
            for (const QString& code : check.codes)
                if (code.compare(QString(c), Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        }
        return true;
    case EntryCheck::Kind::Text:
    case EntryCheck::Kind::Mark:
        return true;
    }
    return true;
}

bool acceptEntry(const QString& text, const EntryCheck& check) {
    const QString problem = entryProblem(text, check);
    if (problem.isEmpty())
        return true;
    prompts().message(problem, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Quillmere"));
    return false;
}

QString announceCut(const QString& text, const EntryCheck& check) {
    if (check.maxLength <= 0 || text.size() <= check.maxLength)
        return text;
    const QString kept = text.left(check.maxLength);
    prompts().message(withField(check, QStringLiteral("This box holds at most %1 characters; \"%2\" is kept.")
                                           .arg(check.maxLength).arg(kept)),
                      MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Quillmere"));
    return kept;
}

namespace {

// Lives as a child of its box, so the check goes with the box.
class EntryFilter : public QObject {
public:
    EntryFilter(QLineEdit* box, const EntryCheck& check) : QObject(box), m_check(check), m_box(box) {
        setObjectName(QStringLiteral("qmEntryCheck"));
        box->installEventFilter(this);
    }
    EntryCheck m_check;
    QLineEdit* box() const { return m_box; }

    // Shows the message and puts the focus back; false when the box's value is refused.
    bool verify() {
        if (m_inMessage)
            return true;
        sayCut();
        if (m_justRefused && m_refusedText == m_box->text())
            return false;
        QString problem;
        if (m_minusRefused) {
            m_minusRefused = false;
            problem = negativeRefused(m_check);
        } else if (!m_check.typedOnly || m_box->isModified()) {
            problem = entryProblem(m_box->text(), m_check);
        }
        if (problem.isEmpty())
            return true;
        m_justRefused = true;
        m_refusedText = m_box->text();
        // Until the events of this moment have run: the button whose press moved the focus
        // checks again without a second message.
        QTimer::singleShot(0, this, [this] { m_justRefused = false; });
        m_inMessage = true;
        prompts().message(problem, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Quillmere"));
        m_inMessage = false;
        if (m_check.emptyWhenRefused)
            m_box->clear();
        QPointer<QLineEdit> box = m_box;
        QTimer::singleShot(0, m_box, [box] {
            if (box && box->isVisible() && box->isEnabled()) {
                box->setFocus(Qt::OtherFocusReason);
                box->selectAll();
            }
        });
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->matches(QKeySequence::Paste) && pasteCut())
                return true;
            const QString typed = ke->text();
            // An Alt key gets here only when no button's shortcut took it, and the box would take
            // its letter; Control keys put no character in.
            if (!typed.isEmpty() && !(ke->modifiers() & Qt::ControlModifier) &&
                typed.at(0).unicode() >= 32) {
                for (QChar c : typed)
                    if (!entryAcceptsChar(m_check, c)) {
                        // Dropped alone, the minus of "-5" would leave 5 in the box to be saved.
                        if (c == u'-' && isNumber(m_check) && !m_box->isReadOnly())
                            m_minusRefused = true;
                        QApplication::beep();
                        return true;
                    }
                if (typedPastRoom(typed))
                    return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A question box or another window taking the focus is not leaving the box.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                QWidget* next = QApplication::focusWidget();
                if (!(next && next->property("qmLeavesUnchecked").toBool()) && m_box->isVisible())
                    verify();
                m_typedPastRoom = false;
                m_minusRefused = false;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A character typed into a full text box: the box alone would drop it, and every one after
    // it, without a word. Each is refused with a beep, and the cut is said when the box is left
    // (or checked before a save): a message at the keystroke would take the keys still being
    // typed, a blank among them pressing its OK.
    bool typedPastRoom(const QString& typed) {
        if (m_check.kind != EntryCheck::Kind::Text || m_check.maxLength <= 0 || m_box->isReadOnly())
            return false;
        const int limit = std::min(m_box->maxLength(), m_check.maxLength);
        // Inside a full box a grid overtypes; only a key at its end runs past it.
        if (m_box->text().size() < limit || m_box->hasSelectedText() || m_box->cursorPosition() < limit)
            return false;
        if (!m_typedPastRoom)
            m_cutTail = typed;
        m_typedPastRoom = true;
        QApplication::beep();
        return true;
    }

    void sayCut() {
        if (!m_typedPastRoom)
            return;
        m_typedPastRoom = false;
        EntryCheck check = m_check;
        check.maxLength = std::min(m_box->maxLength(), m_check.maxLength);
        m_inMessage = true;
        announceCut(m_box->text() + m_cutTail, check);
        m_inMessage = false;
    }

    // A paste longer than the room left: what fits goes in and the cut is said, where the box
    // alone would drop the rest without a word.
    bool pasteCut() {
        if (m_check.kind != EntryCheck::Kind::Text || m_check.maxLength <= 0 || m_box->isReadOnly())
            return false;
        const int limit = std::min(m_box->maxLength(), m_check.maxLength);
        const QString pasted = asOneLine(QGuiApplication::clipboard()->text());
        const QString before = m_box->text();
        const int from = m_box->hasSelectedText() ? m_box->selectionStart() : m_box->cursorPosition();
        const int to = from + int(m_box->selectedText().size());
        const QString whole = before.left(from) + pasted + before.mid(to);
        if (whole.size() <= limit)
            return false;
        EntryCheck check = m_check;
        check.maxLength = limit;
        m_inMessage = true;
        const QString kept = announceCut(whole, check);
        m_inMessage = false;
        m_box->selectAll();
        m_box->insert(kept); // an edit, as the paste would have been
        m_box->setCursorPosition(std::min(from + int(pasted.size()), limit));
        return true;
    }

    QLineEdit* m_box;
    bool m_inMessage = false;
    bool m_typedPastRoom = false;
    QString m_cutTail;
    bool m_minusRefused = false;
    bool m_justRefused = false;
    QString m_refusedText;
};

// Whatever an edit puts into the box, typed, pasted, dropped or inserted, is made one line before
// the box takes it: screens never see a line end, and none is left for a save to write. Text the
// screen puts in whole (what a file holds) stays as it was read, so a damaged field is seen and
// refused by name rather than mended unseen: setText leaves the box unmodified, an edit does not.
class OneLineValidator : public QValidator {
public:
    // A box's own validator (a print screen's three characters) goes on judging the cleaned text.
    OneLineValidator(QLineEdit* box, const QValidator* own) : QValidator(box), m_box(box), m_own(own) {
        setObjectName(QStringLiteral("qmOneLine"));
    }
    State validate(QString& input, int& pos) const override {
        if (m_box->isModified() && holdsControl(input))
            input = oneLineKeeping(input, &pos);
        return m_own ? m_own->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override {
        if (m_own)
            m_own->fixup(input);
    }

private:
    QLineEdit* m_box;
    QPointer<const QValidator> m_own;
};

void keepOnOneLine(QLineEdit* box) {
    const QValidator* own = box->validator();
    // A spin box's text is its number, judged by the spin box's own validator.
    if ((own && own->objectName() == u"qmOneLine") || qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
        return;
    box->setValidator(new OneLineValidator(box, own));
    // A cleaned edit puts its text in afresh, which would count the box as not typed into.
    QObject::connect(box, &QLineEdit::textEdited, box, [box] {
        if (!box->isModified())
            box->setModified(true);
    });
}

// Sees every widget polished, as it is first shown: boxes made at any time are covered.
class OneLineEverywhere : public QObject {
public:
    static constexpr const char* kName = "qmOneLineEverywhere";
    explicit OneLineEverywhere(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kName)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                keepOnOneLine(box);
        return false;
    }
};

EntryFilter* filterOf(QLineEdit* box) {
    return box->findChild<EntryFilter*>(QStringLiteral("qmEntryCheck"), Qt::FindDirectChildrenOnly);
}

} // namespace

void checkEntryOn(QLineEdit* box, const EntryCheck& check) {
    if (EntryFilter* f = filterOf(box))
        f->m_check = check;
    else
        new EntryFilter(box, check);
    if (check.kind == EntryCheck::Kind::Text && check.maxLength > 0 && box->maxLength() > check.maxLength)
        box->setMaxLength(check.maxLength);
}

bool checkEntriesOf(QObject* screen) {
    for (QLineEdit* box : screen->findChildren<QLineEdit*>()) {
        EntryFilter* f = filterOf(box);
        if (f && box->isVisibleTo(box->window()) && box->isEnabled() && !f->verify())
            return false;
    }
    return true;
}

RefusedField firstRefusedField(const QVector<QStringList>& rows, const QVector<EntryCheck>& checks) {
    for (int k = 0; k < rows.size(); ++k)
        for (int f = 0; f < checks.size() && f < rows[k].size(); ++f) {
            const QString problem = entryProblem(rows[k][f], checks[f]);
            if (!problem.isEmpty())
                return {k + 1, f, problem};
        }
    return {};
}

QString asOneLine(const QString& text) { return holdsControl(text) ? oneLineKeeping(text, nullptr) : text; }

void keepTextBoxesOnOneLine() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<QObject*>(QLatin1String(OneLineEverywhere::kName), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new OneLineEverywhere(app));
    // Boxes already shown were polished before the filter was there.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<QLineEdit*>(w))
            keepOnOneLine(box);
}

void leaveUnchecked(QWidget* button) {
    button->setProperty("qmLeavesUnchecked", true);
}

bool holdsFreeText(const QLineEdit* box) {
    const EntryFilter* f = box ? filterOf(const_cast<QLineEdit*>(box)) : nullptr;
    return f && f->m_check.kind == EntryCheck::Kind::Text;
}

bool refuseNumberPastEnd(QLineEdit* box, int count, const QString& field) {
    qint64 value = 0;
    if (!parseEntryNumber(box->text().trimmed(), 0, value) || value <= count)
        return false;
    const QString problem = entryProblem(box->text(), EntryCheck::whole(1, count, field));
    prompts().message(problem, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Quillmere"));
    box->clear();
    return true;
}

} // namespace qm
