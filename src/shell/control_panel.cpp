/*
 * Runs the control panel and checks the administrator's code in front of the ID editor. load()
 * fills the boxes from the settings and remembers them in m_opened; unload() writes back those
 * that differ, so load() has to run first. The move and size buttons act on
 * qep().ControlPanelForm, looked up at each click. The CD button's caption doubles as the state of
 * editing the drive letter. lock() passes the typed code to administratorCodeMatches(), which may
 * renew the stored key through setAdministratorCode().
 */
#include "shell/control_panel.h"
#include "base/key_derivation.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include <QCheckBox>
#include <QCryptographicHash>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QVBoxLayout>

namespace qm {
namespace {

const QString kControls = QStringLiteral("Controls");
const QString kSaltKey = QStringLiteral("AdminSalt");
const QString kHashKey = QStringLiteral("AdminHash");
const QString kRoundsKey = QStringLiteral("AdminRounds");
// Rounds of the key derivation: slow enough that guessing codes from a copied settings file
// takes years rather than seconds, quick enough for one check at the lock (about a third of a
// second). A code kept with fewer rounds is kept again with these once it has opened the lock.
constexpr int kAdminRounds = 750000;
// The default code as shipped, as its derived key only.
const char* const kDefaultSalt = "3d9a61c0e48b27f5a1c6d0b97e24f8a3";
// Belongs to kDefaultSalt and to exactly kAdminRounds rounds, since the default check derives with
// that count. Changing the count without deriving this value anew would stop the default code from
// matching.
const char* const kDefaultHash = "c3c47139d1cae4a9742e927ee581aded50ca9c4c785ff6fd4ca41b28504bd9bd";

QByteArray derivedCode(const QByteArray& salt, const QString& code, int rounds) {
    // The 32 bytes asked for must equal the length of the stored key, because sameBytes() refuses
    // keys of different lengths.
    return pbkdf2Sha256(code.toUtf8(), salt, rounds, 32);
}

// The single salted SHA-256 that codes set before were kept under.
QByteArray quickCodeHash(const QByteArray& salt, const QString& code) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    // The salt goes in before the code; the other order would give another digest and lock out
    // codes stored this way.
    h.addData(salt);
    h.addData(code.toUtf8());
    return h.result();
}

// Equal lengths compared without an early exit. An empty key (a derivation that could not run)
// matches nothing, not even an empty stored one.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.isEmpty() || a.size() != b.size())
        return false;
    // Collects the differing bits of every byte pair, so it ends at zero only when all the pairs
    // are equal.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// These captions are compared as well as shown: cdChanged() and cdButton() tell their step from
// the button's text, so any new wording has to go through these constants.
const QString kCdLocation = QStringLiteral("CD location");
const QString kChangeCd = QStringLiteral("Change CD location");
const QString kSaveCd = QStringLiteral("Save CD location");

void setBoxColor(QLineEdit* box, const QColor& c) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, c);
    box->setPalette(p);
}

} // namespace

// Chooses one of three checks: the built-in key when salt or hash is missing, the slow derivation
// when a round count is stored, and the quick hash when there is none. A match on the built-in key
// writes nothing to the settings.
bool administratorCodeMatches(const QString& answer) {
    const QString saltHex = GetSetting(kControls, kSaltKey);
    const QString hashHex = GetSetting(kControls, kHashKey);
    if (saltHex.isEmpty() || hashHex.isEmpty())
        return sameBytes(derivedCode(QByteArray::fromHex(kDefaultSalt), answer, kAdminRounds), QByteArray::fromHex(kDefaultHash));
    const QByteArray salt = QByteArray::fromHex(saltHex.toLatin1());
    const QByteArray stored = QByteArray::fromHex(hashHex.toLatin1());
    // Text that is not a number reads as 0, which leads past the slow check to the quick one.
    const int rounds = GetSetting(kControls, kRoundsKey).toInt();
    if (rounds > 10 * kAdminRounds)
        return false; // a damaged setting: no check that would take minutes
    if (rounds > 0) {
        if (!sameBytes(derivedCode(salt, answer, rounds), stored))
            return false;
        // The result is not needed: the answer has already matched, and if no new key can be made
        // the old one stays and is tried again at the next match. A code kept with more rounds is
        // left as it is.
        if (rounds < kAdminRounds)
            setAdministratorCode(answer);
        return true;
    }
    // A code kept the old, quick way: checked once more that way, then kept the slow way.
    if (!sameBytes(quickCodeHash(salt, answer), stored))
        return false;
    setAdministratorCode(answer);
    return true;
}

bool setAdministratorCode(const QString& code) {
    QByteArray salt(16, '\0');
    // fillRange counts 32-bit values, not bytes: 16 / 4 = 4 values fill the whole salt.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    const QByteArray key = derivedCode(salt, code, kAdminRounds);
    // Without a key the code kept stays as it is: an empty one would bring back the default code.
    if (key.isEmpty())
        return false;
    // Salt, rounds and key describe one derivation and have to be replaced together. If an old
    // count stayed, the check would derive with the wrong number of rounds and refuse the right
    // code.
    SaveSetting(kControls, kSaltKey, QString::fromLatin1(salt.toHex()));
    SaveSetting(kControls, kRoundsKey, QString::number(kAdminRounds));
    SaveSetting(kControls, kHashKey, QString::fromLatin1(key.toHex()));
    return true;
}

QString cdDriveSetting(const QString& typed) {
    const QString t = typed.trimmed();
    // " e " becomes "E:", while a blank, an empty text or "E:" itself gives the empty text.
    return t.size() == 1 ? (t + u':').toUpper() : QString();
}

FRMCTRL::FRMCTRL(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMCTRL"));
    setWindowTitle(QStringLiteral("Quillmere - Control Panel"));
    setRestoresPositionOnLoad(false);
    setKeepsPosition(false);

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Frame1 = new QGroupBox(QStringLiteral("Open ALL forms"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* whereLay = new QVBoxLayout(Frame1);
    // The order is the stored meaning: the button's index is the number written as "Where", so 0
    // is the upper left corner, 1 centered and 2 neither.
    const char* whereText[3] = {"Upper Left Corner", "Centered", "Neither"};
    for (int i = 0; i < 3; ++i) {
        OptWhere[i] = new QRadioButton(QString::fromLatin1(whereText[i]), Frame1);
        OptWhere[i]->setObjectName(QStringLiteral("OptWhere%1").arg(i));
        whereLay->addWidget(OptWhere[i]);
    }
    top->addWidget(Frame1);
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Click for notes."));
    // A QLabel has no clicked signal, so eventFilter() watches for the mouse press instead.
    Image1->installEventFilter(this);
    top->addWidget(Image1, 0, Qt::AlignTop | Qt::AlignRight);
    lay->addLayout(top);

    SSCSavSt = new QCheckBox(QStringLiteral("Save form settings when a routine is terminated."), this);
    SSCSavSt->setObjectName(QStringLiteral("SSCSavSt"));
    SSCTips = new QCheckBox(QStringLiteral("Show Tips"), this);
    SSCTips->setObjectName(QStringLiteral("SSCTips"));
    sschelp = new QCheckBox(QStringLiteral("Show Help"), this);
    sschelp->setObjectName(QStringLiteral("sschelp"));
    for (QCheckBox* c : {SSCSavSt, SSCTips, sschelp})
        lay->addWidget(c);

    auto* buttons = new QGridLayout;
    auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    SSCMax = button(QStringLiteral("Ma&ximize Form"), "SSCMax");
    SSCCForm = button(QStringLiteral("Move Form to &Center"), "SSCCForm");
    SSCMovTL = button(QStringLiteral("&Move Form to Top Left"), "SSCMovTL");
    SSCReset = button(QStringLiteral("&Restore Default Form Size and Position."), "SSCReset");
    SSCSavCr = button(QStringLiteral("&Save "), "SSCSavCr");
    SSCEXIT = button(QStringLiteral("&Exit"), "SSCEXIT");
    buttons->addWidget(SSCMax, 0, 0);
    buttons->addWidget(SSCCForm, 0, 1);
    buttons->addWidget(SSCMovTL, 1, 0);
    buttons->addWidget(SSCReset, 1, 1);
    lay->addLayout(buttons);

    auto* cd = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("CD set to drive"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TXTcd = new QLineEdit(this);
    TXTcd->setObjectName(QStringLiteral("TXTcd"));
    TXTcd->setMaxLength(1);
    TXTcd->setFixedWidth(TXTcd->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
    SSCCDLOC = button(kCdLocation, "SSCCDLOC");
    cd->addWidget(Label1);
    cd->addWidget(TXTcd);
    cd->addWidget(SSCCDLOC);
    cd->addStretch();
    cmdlock = new QPushButton(this);
    cmdlock->setObjectName(QStringLiteral("cmdlock"));
    cmdlock->setFixedSize(17, 17);
    // Keeps the lock button out of the Tab order and lets a click on it leave the focus where it
    // was.
    cmdlock->setFocusPolicy(Qt::NoFocus);
    cd->addWidget(cmdlock);
    lay->addLayout(cd);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(SSCSavCr);
    bottom->addWidget(SSCEXIT);
    lay->addLayout(bottom);
    // Needs TXTcd to exist already. The drive box starts read-only and red until cdButton() opens
    // it.
    setCdLocked(true);

    // A tick takes effect at once here, but is stored only by unload(). The clicked signal does
    // not fire for setChecked(), so filling the box in load() leaves the running choice alone.
    connect(SSCTips, &QCheckBox::clicked, this, [this] { qep().ToolTipsOn = SSCTips->isChecked(); });
    connect(SSCMax, &QPushButton::clicked, this, [] {
        if (QWidget* f = qep().ControlPanelForm)
            f->showMaximized();
    });
    connect(SSCCForm, &QPushButton::clicked, this, [] {
        QWidget* f = qep().ControlPanelForm;
        if (!f)
            return;
        const QScreen* s = f->screen() ? f->screen() : QGuiApplication::primaryScreen();
        const QRect area = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
        // Centres the outer frame in the area the desktop leaves free: an 800 x 600 frame in a
        // 1920 x 1040 area at (0, 0) goes to (560, 220). Adding the area's origin keeps the form
        // on its own screen when that one does not start at zero.
        f->move(area.x() + (area.width() - f->frameGeometry().width()) / 2,
                area.y() + (area.height() - f->frameGeometry().height()) / 2);
    });
    connect(SSCMovTL, &QPushButton::clicked, this, [] {
        if (QWidget* f = qep().ControlPanelForm)
            f->move(0, 0);
    });
    connect(SSCReset, &QPushButton::clicked, this, [] {
        if (QWidget* f = qep().ControlPanelForm) {
            // Leaves the maximized state first, so that the default size and position are given to
            // a normal window.
            f->showNormal();
            ResetFormPosition(f);
        }
    });
    // Differs from Exit only in storing the other form's position; the panel's own options do not
    // depend on which button closed it.
    connect(SSCSavCr, &QPushButton::clicked, this, [this] {
        if (QWidget* f = qep().ControlPanelForm)
            StoreFormPosition(f);
        closeFromCode();
    });
    connect(SSCEXIT, &QPushButton::clicked, this, [this] { closeFromCode(); });
    connect(TXTcd, &QLineEdit::textChanged, this, [this] { cdChanged(); });
    connect(SSCCDLOC, &QPushButton::clicked, this, [this] { cdButton(); });
    connect(cmdlock, &QPushButton::clicked, this, [this] { lock(); });
}

void FRMCTRL::load() {
    // The boxes show the values in force, read with the defaults their readers use: help is on
    // until turned off, tips follow the running choice.
    const int where = placementChoice();
    SSCSavSt->setChecked(parseTruth(GetSetting(kControls, QStringLiteral("Save_Settings"), QStringLiteral("False"))));
    // Tells an unreadable or missing value from a stored "off": only a value that was read and is
    // false clears the box.
    bool helpRead = false;
    const bool help = parseTruth(GetSetting(kControls, QStringLiteral("Show_Help"), QString()), &helpRead);
    sschelp->setChecked(!helpRead || help);
    SSCTips->setChecked(parseTruth(GetSetting(kControls, QStringLiteral("Tips"), truthText(qep().ToolTipsOn))));
    const QString cd = GetSetting(QStringLiteral("Where"), QStringLiteral("CD"), QStringLiteral(" "));
    {
        // Without the blocker the new text would run cdChanged() by its signal and the call below
        // would run it again, moving the caption two steps, from "CD location" to "Save CD
        // location" before anything was typed.
        const QSignalBlocker quiet(TXTcd);
        // The setting holds a form such as "E:", and the box takes just the letter.
        TXTcd->setText(cd.left(1));
    }
    cdChanged(); // the opening runs the change action once
    // The clamp keeps the index inside the three buttons: a choice of 7 would tick "Neither".
    OptWhere[std::clamp(where, 0, 2)]->setChecked(true);
    // Taken after all the boxes are set, since unload() compares against these values.
    m_opened = {where, SSCTips->isChecked(), SSCSavSt->isChecked(), sschelp->isChecked()};
}

void FRMCTRL::unload() {
    // Stays 0, the upper left corner, if no button is ticked.
    int where = 0;
    for (int i = 0; i < 3; ++i)
        if (OptWhere[i]->isChecked())
            where = i;
    // Only what the user changed is written: closing the panel unchanged changes nothing.
    if (where != m_opened.where)
        SaveSetting(kControls, QStringLiteral("Where"), QString::number(where));
    if (SSCTips->isChecked() != m_opened.tips)
        SaveSetting(kControls, QStringLiteral("Tips"), truthText(SSCTips->isChecked()));
    if (SSCSavSt->isChecked() != m_opened.saveSettings)
        SaveSetting(kControls, QStringLiteral("Save_Settings"), truthText(SSCSavSt->isChecked()));
    if (sschelp->isChecked() != m_opened.showHelp)
        SaveSetting(kControls, QStringLiteral("Show_Help"), truthText(sschelp->isChecked()));
}

void FRMCTRL::setCdLocked(bool locked) {
    TXTcd->setReadOnly(locked);
    setBoxColor(TXTcd, locked ? QColor(255, 0, 0) : QColor(255, 255, 255));
}

// Puts the letter in capitals and moves the caption one step: "CD location" to "Change CD
// location", then to "Save CD location", where further typing leaves it.
void FRMCTRL::cdChanged() {
    const QString upper = TXTcd->text().toUpper();
    if (upper != TXTcd->text()) {
        // The inner call finds the text already in capitals and moves the caption; returning here
        // keeps one keystroke from counting twice.
        TXTcd->setText(upper); // runs this again with the text in capitals
        return;
    }
    if (SSCCDLOC->text() == kChangeCd)
        SSCCDLOC->setText(kSaveCd);
    else if (SSCCDLOC->text() == kCdLocation)
        SSCCDLOC->setText(kChangeCd);
}

// With "Change CD location" showing, the first press opens the box and stores nothing. Typing "e"
// makes it "E" and the caption "Save CD location", so the second press locks the box and stores
// "E:". A press with the box open and nothing typed does nothing.
void FRMCTRL::cdButton() {
    if (TXTcd->isReadOnly()) {
        setCdLocked(false);
        TXTcd->setFocus();
        TXTcd->selectAll();
    }
    if (SSCCDLOC->text() == kSaveCd) {
        setCdLocked(true);
        SSCCDLOC->setText(kChangeCd);
        SaveSetting(QStringLiteral("Where"), QStringLiteral("CD"), cdDriveSetting(TXTcd->text()));
    }
}

void FRMCTRL::lock() {
    const QString mode = qep().IdItems[80];
    // Outside the modes marked by a capital A or D the button does nothing, without a message.
    if (!mode.contains(u'A') && !mode.contains(u'D'))
        return;
    // Asked before the prompt, because without the library even the right code would be refused
    // like a wrong one.
    if (!keyDerivationAvailable()) {
        prompts().message(QStringLiteral("The code cannot be checked: the encryption library (OpenSSL) could not be loaded."),
                          MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP - Error"));
        return;
    }
    const QString answer = prompts().inputSecret(QStringLiteral("Enter code"), QStringLiteral("QEP"));
    if (!administratorCodeMatches(answer))
        return;
    hide(); // stays loaded; its settings are written when it next closes
    // Set before the editor is shown, so the code is in place when that screen starts.
    qep().OptionCode = QStringLiteral("UTEI");
    ScreenRegistry::show(QStringLiteral("FRMUTEI"));
}

bool FRMCTRL::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ScreenRegistry::showModal(QStringLiteral("FRMCOMMENTS"));
        // The left press is used up here; other buttons and other events go on to the base class.
        return true;
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
