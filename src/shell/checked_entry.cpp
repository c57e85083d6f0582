#include "shell/checked_entry.h"
#include "base/control_bytes.h"
#include "base/encoding.h"
#include "base/serial_dates.h"
#include "platform/prompts.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDate>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// What a record file may not hold in a text field ("holds bytes that are no text"); a zero byte,
// which old files pad with, a box shows as read.
bool holdsControl(const QString& text) { return std::any_of(text.begin(), text.end(), isControlCharacter); }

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
        out += isControlCharacter(text[i]) ? QChar(u' ') : text[i];
    }
    if (place)
        *place = moved;
    return out;
}

// The property of a box whose typed comma becomes a backslash.
constexpr const char* kCommaAsBackslash = "qmCommaAsBackslash";

// Why a character cannot be stored, said after the characters.
const QString kEncodingOnly = QStringLiteral("the school's files hold Western European letters and signs only");

// "\"日\"", "\"日\" and \"Ω\"", "\"日\", \"本\" and \"Ω\"".
QString quotedList(const QStringList& items) {
    QStringList q;
    for (const QString& i : items)
        q << u'"' + i + u'"';
    if (q.size() <= 1)
        return q.join(QString());
    const QString last = q.takeLast();
    return q.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The characters of text the check refuses however they come, each once.
QString refusedIn(const QString& text, const EntryCheck& check) {
    QString out;
    for (QChar c : text)
        if (check.refusedChars.contains(c) && !out.contains(c))
            out += c;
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

// A number begun with a minus in a box that takes no negative number.
QString negativeRefused(const EntryCheck& check) {
    EntryCheck unnamed = check;
    unnamed.field.clear();
    return withField(check, QStringLiteral("This box takes no negative %1. %2")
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
    if (const QString refused = refusedIn(text, check); !refused.isEmpty())
        return check.refusedSaid;
    if (const QStringList unstorable = unstorableCharacters(text); !unstorable.isEmpty())
        return withField(check, QStringLiteral("%1 cannot be stored: %2.").arg(quotedList(unstorable), kEncodingOnly), false);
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
        if (check.min >= 0 && t.startsWith(u'-'))
            return negativeRefused(check);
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
        // Counted as stored: a letter and its accent are one.
        if (check.maxLength > 0 && composedText(text).size() > check.maxLength)
            return withField(check, QStringLiteral("This box holds at most %1.").arg(charactersText(check.maxLength)));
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
    if ((check.exported && c == u'~') || check.refusedChars.contains(c))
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

namespace {
void sayUnstorable(const EntryCheck& check, const QStringList& characters, const QString& kept) {
    prompts().message(withField(check, QStringLiteral("%1 cannot be stored: %2; \"%3\" is kept.").arg(quotedList(characters), kEncodingOnly, kept),
                                false),
                      MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Quillmere"));
}
} // namespace

QString charactersText(int n) {
    return n == 1 ? QStringLiteral("1 character") : QStringLiteral("%1 characters").arg(n);
}

QString announceCut(const QString& text, const EntryCheck& check) {
    if (check.maxLength <= 0 || text.size() <= check.maxLength)
        return text;
    const QString kept = text.left(check.maxLength);
    prompts().message(withField(check, QStringLiteral("This box holds at most %1; \"%2\" is kept.")
                                           .arg(charactersText(check.maxLength), kept)),
                      MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Quillmere"));
    return kept;
}

QString announceUnstorable(const QString& text, const EntryCheck& check) {
    const QStringList unstorable = unstorableCharacters(text);
    if (unstorable.isEmpty())
        return composedText(text);
    const QString kept = storablePart(text);
    sayUnstorable(check, unstorable, kept);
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
        if (m_check.typedOnly && !m_box->isModified())
            return true;
        if (m_check.own) {
            // The screen's own check is the box's rule, and says its own message.
            m_inMessage = true;
            const QPointer<QLineEdit> box = m_box;
            const bool accepted = m_check.own(m_box);
            m_inMessage = false;
            if (!box)
                return true;
            if (accepted)
                return acceptedNow();
            // Put right or emptied by the check, it is still no value to save unseen: the save
            // this leaving was for stops too.
            m_box->setModified(true);
            refused();
            takeFocusBack();
            return false;
        }
        const QString problem = entryProblem(m_box->text(), m_check);
        if (problem.isEmpty())
            return acceptedNow();
        refused();
        m_inMessage = true;
        prompts().message(problem, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Quillmere"));
        m_inMessage = false;
        if (m_check.emptyWhenRefused)
            m_box->clear();
        takeFocusBack();
        return false;
    }

private:
    // A value accepted since: a refusal before it is no answer for the value the box now holds
    // (emptied by its check, the box may hold again the text it was refused with).
    bool acceptedNow() {
        m_justRefused = false;
        return true;
    }

    // Until the events of this moment have run: the button whose press moved the focus checks
    // again without a second message.
    void refused() {
        m_justRefused = true;
        m_refusedText = m_box->text();
        QTimer::singleShot(0, this, [this] { m_justRefused = false; });
    }

    void takeFocusBack() {
        QPointer<QLineEdit> box = m_box;
        QTimer::singleShot(0, m_box, [box] {
            if (box && box->isVisible() && box->isEnabled()) {
                box->setFocus(Qt::OtherFocusReason);
                box->selectAll();
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const QString typed = ke->text();
            // An Alt key gets here only when no button's shortcut took it, and the box would take
            // its letter; Control keys put no character in.
            if (!typed.isEmpty() && !(ke->modifiers() & Qt::ControlModifier) &&
                typed.at(0).unicode() >= 32) {
                for (QChar c : typed) {
                    if (m_check.refusedChars.contains(c)) {
                        prompts().message(m_check.refusedSaid, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Quillmere"));
                        return true;
                    }
                    // The minus of "-5" goes in: dropped alone, it would leave 5 in the box to be
                    // saved. The value it begins is refused as the box is left. A comma goes to
                    // the screen that turns it into a backslash.
                    if (!entryAcceptsChar(m_check, c) && !(c == u'-' && isNumber(m_check)) &&
                        !(c == u',' && m_box->property(kCommaAsBackslash).toBool())) {
                        QApplication::beep();
                        return true;
                    }
                }
                if (typedPastRoom(typed))
                    return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A question box or another window taking the focus is not leaving the box.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                // A button that checks for itself (a Save) says the cut with its check.
                QWidget* next = QApplication::focusWidget();
                if (!leavesUnchecked(next) && !m_box->window()->property("qmLeavingUnchecked").toBool() && m_box->isVisible())
                    verify();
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
        m_cutText = m_box->text();
        QApplication::beep();
        return true;
    }

    void sayCut() {
        if (!m_typedPastRoom)
            return;
        m_typedPastRoom = false;
        // Typed over since, or a record put in afresh; a box put in capitals holds the same cut.
        if (m_box->text().compare(m_cutText, Qt::CaseInsensitive) != 0)
            return;
        EntryCheck check = m_check;
        check.maxLength = std::min(m_box->maxLength(), m_check.maxLength);
        m_inMessage = true;
        announceCut(m_box->text() + m_cutTail, check);
        m_inMessage = false;
    }

    QLineEdit* m_box;
    bool m_inMessage = false;
    bool m_typedPastRoom = false;
    QString m_cutTail;
    QString m_cutText;
    bool m_justRefused = false;
    QString m_refusedText;
};

EntryFilter* filterOf(const QLineEdit* box) {
    return box->findChild<EntryFilter*>(QStringLiteral("qmEntryCheck"), Qt::FindDirectChildrenOnly);
}

// The box's check, or for a box without one its room as a text's, named as the box is.
EntryCheck checkOrTextOf(const QLineEdit* box, int room) {
    if (const EntryFilter* f = filterOf(box)) {
        EntryCheck c = f->m_check;
        if (c.field.isEmpty())
            c.field = box->accessibleName();
        return c;
    }
    return EntryCheck::text(room, box->accessibleName());
}

// Every way text is pasted into a box, each through pasteInto: the paste keys when the text does
// not fit (the box pastes what fits itself), the context menu's Paste, the middle button's paste
// of the selection, a drop. The box alone would cut a long text without a word.
class PasteFilter : public QObject {
public:
    // Once for each box.
    static void watch(QLineEdit* box) {
        if (!box->findChild<PasteFilter*>(QStringLiteral("qmPaste"), Qt::FindDirectChildrenOnly))
            new PasteFilter(box);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A box being destroyed is a QLineEdit no more.
        if (!qobject_cast<QLineEdit*>(watched) || m_box->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) && !goesInAsItIs(QGuiApplication::clipboard()->text())) {
                pasteInto(m_box, QGuiApplication::clipboard()->text());
                return true;
            }
            return false;
        case QEvent::ContextMenu:
            if (m_box->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection() ||
                !m_box->rect().contains(me->position().toPoint()))
                return false;
            m_box->deselect();
            pasteInto(m_box, QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        case QEvent::Drop: {
            auto* de = static_cast<QDropEvent*>(event);
            // Text moved inside the box takes no more room than it had.
            if (!de->mimeData() || !de->mimeData()->hasText() || de->source() == m_box)
                return false;
            m_box->deselect();
            m_box->setCursorPosition(m_box->cursorPositionAt(de->position().toPoint()));
            pasteInto(m_box, de->mimeData()->text());
            de->acceptProposedAction();
            return true;
        }
        default: return false;
        }
    }

private:
    explicit PasteFilter(QLineEdit* box) : QObject(box), m_box(box) {
        setObjectName(QStringLiteral("qmPaste"));
        box->installEventFilter(this);
    }

    // A text the box takes whole as it is: it fits, it is composed, and every character of it
    // can be stored and is taken by the box.
    bool goesInAsItIs(const QString& text) const {
        const int selected = int(m_box->selectedText().size());
        const EntryFilter* f = filterOf(m_box);
        return m_box->text().size() - selected + asOneLine(text).size() <= roomOf(m_box) && composedText(text) == text &&
               unstorableCharacters(text).isEmpty() && !(f && !refusedIn(text, f->m_check).isEmpty()) &&
               !(m_box->property(kCommaAsBackslash).toBool() && text.contains(u','));
    }

    // The box's own menu, its Paste going through pasteInto. A screen that puts the box's text
    // in again as the menu takes the focus (in capitals, say) loses its selection: the paste
    // goes over what was selected when the menu opened all the same.
    void showMenu(const QPoint& at) {
        QMenu* menu = m_box->createStandardContextMenu();
        if (!menu)
            return;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const int length = int(m_box->text().size()), start = m_box->selectionStart(),
                  selected = int(m_box->selectedText().size()), caret = m_box->cursorPosition();
        for (QAction* a : menu->actions())
            if (QObject::disconnect(a, SIGNAL(triggered()), m_box, SLOT(paste())) ||
                QObject::disconnect(a, &QAction::triggered, m_box, &QLineEdit::paste)) {
                QPointer<QLineEdit> box = m_box;
                QObject::connect(a, &QAction::triggered, m_box, [box, length, start, selected, caret] {
                    if (!box)
                        return;
                    if (box->text().size() == length) {
                        if (selected > 0)
                            box->setSelection(start, selected);
                        else
                            box->setCursorPosition(caret);
                    }
                    pasteInto(box, QGuiApplication::clipboard()->text());
                });
            }
        menu->popup(at);
    }

public:
    // The most characters the box takes: its own length, and its check's.
    static int roomOf(const QLineEdit* box) {
        int room = box->maxLength();
        if (const EntryFilter* f = filterOf(box); f && f->m_check.kind == EntryCheck::Kind::Text && f->m_check.maxLength > 0)
            room = std::min(room, f->m_check.maxLength);
        return room;
    }

private:
    QLineEdit* m_box;
};

// Runs the check of checkEntriesBeforeSave before the button's press goes on.
class PressGuard : public QObject {
public:
    explicit PressGuard(QAbstractButton* button) : QObject(button), m_button(button) {
        setObjectName(QStringLiteral("qmPressGuard"));
        button->installEventFilter(this);
        // Connected first, so it runs before whatever the screen does on the press.
        connect(button, &QAbstractButton::pressed, this, &PressGuard::pressed);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The access key clicks the button a moment after it is pressed: a refused value stops
        // it before it starts.
        if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous() && m_button->isEnabled())
            return !checkEntriesBeforeSave(m_button);
        return false;
    }

private:
    void pressed() {
        if (checkEntriesBeforeSave(m_button))
            return;
        // A mouse button let go over it clicks nothing, and a click from code goes no further.
        m_button->setDown(false);
        m_button->blockSignals(true);
        QPointer<QAbstractButton> button = m_button;
        QTimer::singleShot(0, m_button, [button] {
            if (button)
                button->blockSignals(false);
        });
    }

    QAbstractButton* m_button;
};

// Said once the event that brought the characters has run: a message inside an edit would take
// the box's focus in the middle of it.
void sayUnstorableLater(QLineEdit* box, const QStringList& characters) {
    if (characters.isEmpty())
        return;
    const char* const pending = "qmUnstorablePending";
    QStringList all = box->property(pending).toStringList();
    const bool queued = !all.isEmpty();
    for (const QString& c : characters)
        if (!all.contains(c))
            all << c;
    box->setProperty(pending, all);
    if (queued)
        return;
    QPointer<QLineEdit> at = box;
    QTimer::singleShot(0, box, [at, pending] {
        if (!at)
            return;
        const QStringList said = at->property(pending).toStringList();
        at->setProperty(pending, QVariant());
        sayUnstorable(checkOrTextOf(at, at->maxLength()), said, at->text());
    });
}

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
        if (m_box->isModified()) {
            if (holdsControl(input))
                input = oneLineKeeping(input, &pos);
            // What an input method puts in, or a way in not seen before it came: composed, and
            // what cannot be stored taken out again with a word.
            if (composedText(input) != input || !unstorableCharacters(input).isEmpty()) {
                sayUnstorableLater(m_box, unstorableCharacters(input));
                pos = int(storablePart(input.left(pos)).size());
                input = storablePart(input);
            }
        }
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
    PasteFilter::watch(box);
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
        if (event->type() == QEvent::Polish) {
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                keepOnOneLine(box);
        } else if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            const auto* ke = static_cast<QKeyEvent*>(event);
            const QString text = ke->text();
            if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 0x7F)
                return false;
            // An access key no enabled button took: a widget of any kind would take its letter.
            if (isAccessKeyPress(ke) && !qobject_cast<QMenu*>(watched)) {
                QApplication::beep();
                return true;
            }
            auto* box = qobject_cast<QLineEdit*>(watched);
            if (box && !box->isReadOnly() && !unstorableCharacters(text).isEmpty()) {
                QApplication::beep();
                sayUnstorableLater(box, unstorableCharacters(text));
                return true;
            }
        }
        return false;
    }
};

} // namespace

void checkEntryOn(QLineEdit* box, const EntryCheck& check) {
    if (EntryFilter* f = filterOf(box))
        f->m_check = check;
    else
        new EntryFilter(box, check);
    PasteFilter::watch(box);
    if (check.kind == EntryCheck::Kind::Text && check.maxLength > 0 && box->maxLength() > check.maxLength)
        box->setMaxLength(check.maxLength);
}

const EntryCheck* entryCheckOf(const QLineEdit* box) {
    const EntryFilter* f = box ? filterOf(box) : nullptr;
    return f ? &f->m_check : nullptr;
}

bool pasteInto(QLineEdit* box, const QString& text) {
    if (!box || box->isReadOnly())
        return false;
    const int room = PasteFilter::roomOf(box);
    EntryCheck check = checkOrTextOf(box, room);
    const int from = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const int to = from + int(box->selectedText().size());
    QString pasted = announceUnstorable(asOneLine(text), check);
    if (box->property(kCommaAsBackslash).toBool())
        pasted.replace(u',', u'\\');
    if (const QString refused = refusedIn(pasted, check); !refused.isEmpty()) {
        prompts().message(check.refusedSaid, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Quillmere"));
        for (QChar c : refused)
            pasted.remove(c);
    }
    if (pasted.isEmpty() && !text.isEmpty())
        return false;
    // A message shown above may have taken the selection with the focus.
    if (to > from && box->text().size() >= to)
        box->setSelection(from, to - from);
    else if (to == from && box->text().size() >= from)
        box->setCursorPosition(from);
    const QString before = box->text();
    // A masked box (a date's "__/__/__") is typed over, not pushed along.
    const QString whole = box->inputMask().isEmpty() ? before.left(from) + pasted + before.mid(to)
                                                     : before.left(from) + pasted + before.mid(from + pasted.size());
    if (whole.size() <= room) {
        box->insert(pasted);
        return true;
    }
    if (check.kind != EntryCheck::Kind::Text) {
        // Cut, a number, a date or a code would be another value, in range all the same.
        prompts().message(withField(check, QStringLiteral("This box holds at most %1; \"%2\" does not fit and \"%3\" was not "
                                                          "put in.")
                                               .arg(charactersText(room), whole, pasted)),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Quillmere"));
        return false;
    }
    check.maxLength = room;
    const QString kept = announceCut(whole, check);
    box->selectAll();
    box->insert(kept); // an edit, as the paste would have been
    box->setCursorPosition(std::min(from + int(pasted.size()), room));
    return true;
}

void checkEntriesOnPress(QAbstractButton* button) {
    if (button && !button->findChild<PressGuard*>(QStringLiteral("qmPressGuard"), Qt::FindDirectChildrenOnly))
        new PressGuard(button);
}

bool checkEntriesBeforeSave(QWidget* pressed) {
    QWidget* window = pressed->window();
    QPointer<QLineEdit> pending = qobject_cast<QLineEdit*>(window->focusWidget());
    if (pending && pending != pressed) {
        // Left as a click on the button leaves it: the screen's own check of the box runs too.
        if (pending->hasFocus() && pressed != window && pressed->isVisible() && pressed->isEnabled()) {
            pressed->setFocus(Qt::OtherFocusReason);
        } else {
            // A window a question box has just left is not active again yet: the box is left
            // all the same.
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(pending, &out);
        }
    }
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        EntryFilter* f = filterOf(box);
        if (f && (box == pending || box->isModified()) && box->isVisibleTo(window) && box->isEnabled() && !f->verify())
            return false;
    }
    return true;
}

bool checkEntriesOf(QObject* screen) {
    for (QLineEdit* box : screen->findChildren<QLineEdit*>()) {
        EntryFilter* f = filterOf(box);
        // A screen's own check (a question asked again) runs on a box changed or being typed in.
        if (f && f->m_check.own && !box->isModified() && !box->hasFocus())
            continue;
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

void commasBecomeBackslashes(QLineEdit* box) {
    if (box)
        box->setProperty(kCommaAsBackslash, true);
}

bool isAccessKeyPress(const QKeyEvent* event) {
    return event->modifiers() & (Qt::AltModifier | Qt::MetaModifier);
}

void putOwnForm(QLineEdit* box, const QString& text) {
    if (!box || box->text() == text)
        return;
    const bool typed = box->isModified();
    box->setText(text);
    box->setModified(typed);
}

void leaveUnchecked(QWidget* button) {
    if (!button || leavesUnchecked(button))
        return;
    button->setProperty("qmLeavesUnchecked", true);
    if (auto* b = qobject_cast<QAbstractButton*>(button)) {
        QObject::connect(b, &QAbstractButton::pressed, b, [b] {
            QPointer<QWidget> window = b->window();
            setLeavingUnchecked(window, true);
            // A press that a refused check let go of has no release to end it: the boxes are
            // checked as they are left again.
            QTimer::singleShot(0, b, [b, window] {
                if (window && !b->isDown())
                    setLeavingUnchecked(window, false);
            });
        });
        // Once what the click runs has run.
        QObject::connect(b, &QAbstractButton::released, b, [b] {
            QPointer<QWidget> window = b->window();
            QTimer::singleShot(0, b, [window] {
                if (window)
                    setLeavingUnchecked(window, false);
            });
        });
    }
}

bool leavesUnchecked(const QWidget* button) { return button && button->property("qmLeavesUnchecked").toBool(); }

void setLeavingUnchecked(QWidget* window, bool on) {
    if (window)
        window->setProperty("qmLeavingUnchecked", on);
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
