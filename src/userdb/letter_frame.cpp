/*
 * Provides the panel of letters A to Z from which a database is chosen, and the base screen that
 * carries it. scanDatabaseLetters colours the letters by whether a structure is defined and can
 * limit the choice to those. UserDatabaseScreen lays the frame over its own page, optionally with
 * an opaque cover between them, and places it again on each show and resize. A derived screen
 * calls showLetters to switch between letters and page, and its eventFilter must pass on what it
 * doesn't handle so that the logo in the frame keeps working.
 */
#include "userdb/letter_frame.h"
#include "platform/prompts.h"
#include "shell/colour_key.h"
#include "shell/form_position.h"
#include "shell/checked_entry.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_base.h"
#include "shell/widget_helpers.h"
#include "userdb/data/user_database.h"
#include "shell/readable_colours.h"
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

QChar scanDatabaseLetters(const QVector<QRadioButton*>& buttons, const QString& yearCode, const QColor& definedColour,
                          LetterScan mode) {
    QChar first;
    // Running from Z down to A leaves the lowest defined letter as the one checked and returned:
    // with C and F defined, F is checked first, then C takes over.
    for (int i = 25; i >= 0; --i) {
        const QChar letter(u'A' + i);
        const bool defined = UserDatabaseStructure::isDefined(qep().DataPath, letter, yearCode);
        // A list shorter than 26 gives null here, and such a letter is skipped without counting as
        // found.
        QRadioButton* b = buttons.value(i);
        if (!b)
            continue;
        if (mode == LetterScan::OnlyDefined)
            b->setEnabled(defined);
        // An empty style clears the colour of an earlier scan from a letter that is no longer
        // defined.
        b->setStyleSheet(defined ? readableTextStyle(b, definedColour) : QString());
        if (defined) {
            first = letter;
            if (mode == LetterScan::OnlyDefined)
                b->setChecked(true);
        }
    }
    // The message belongs to OnlyDefined, where nothing would be left to choose; in another mode
    // the null result is the sole sign.
    if (first.isNull() && mode == LetterScan::OnlyDefined)
        prompts().message(QStringLiteral("You do not have any databases to modify\nYou should first create one using ES"),
                          MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
    return first;
}

DatabaseLetterFrame::DatabaseLetterFrame(QWidget* parent, const QString& prompt) : QFrame(parent) {
    setObjectName(QStringLiteral("frminpst"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* l = frameGrid = new QGridLayout(this);
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    l->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    Label1 = namedLabel(this, prompt, QStringLiteral("Label1"));
    l->addWidget(Label1, 0, 1);
    // The grids and the button group are kept as members so that a screen can add to them or move
    // them, as the transfer screen does with its SDF button and second block.
    auto* letters = letterGrid = new QGridLayout;
    auto* group = letterGroup = new QButtonGroup(this);
    for (int i = 0; i < 26; ++i) {
        auto* b = new QRadioButton(QStringLiteral("&") + QChar(u'A' + i), this);
        b->setObjectName(QStringLiteral("Option1"));
        b->setProperty("index", i);
        group->addButton(b, i);
        // Nine letters to a row: J, number 9, starts the second row and Z, number 25, lands in row
        // 2, column 7.
        letters->addWidget(b, i / 9, i % 9);
        b->installEventFilter(this);
        // The clicked signal comes from the user's press and not from setChecked, so select and
        // the scan change the letter without emitting letterClicked.
        connect(b, &QRadioButton::clicked, this, [this, i] { emit letterClicked(QChar(u'A' + i)); });
        Option1 << b;
    }
    Option1[0]->setChecked(true);
    l->addLayout(letters, 1, 1);
    auto* key = new QVBoxLayout;
    key->setSpacing(1);
    Label2 = namedLabel(this, QStringLiteral("             Not Defined            Defined"), QStringLiteral("Label2"));
    key->addWidget(Label2);
    key->addWidget(new ColourKey(Label2, {{QStringLiteral("Not Defined"), kLetterUndefined}, {QStringLiteral("Defined"), kLetterDefined}}, this));
    l->addLayout(key, 2, 1);
    auto* row = new QHBoxLayout;
    SSCsn = namedButton(this, QStringLiteral("SSCsn"), QStringLiteral("&Edit"));
    SSCExit = namedButton(this, QStringLiteral("SSCExit"), QStringLiteral("&Quit"));
    row->addWidget(SSCsn);
    row->addWidget(SSCExit);
    row->addStretch();
    l->addLayout(row, 3, 1);
}

QChar DatabaseLetterFrame::letter() const {
    for (int i = 0; i < Option1.size(); ++i)
        if (Option1[i]->isChecked())
            return QChar(u'A' + i);
    return u'A';
}

// Anything outside A to Z is ignored and the present choice stays. That covers a null character,
// which gives -65, and a lower-case a, which gives 32.
void DatabaseLetterFrame::select(QChar letter) {
    const int i = letter.unicode() - u'A';
    if (i >= 0 && i < Option1.size())
        Option1[i]->setChecked(true);
}

bool DatabaseLetterFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* b = qobject_cast<QRadioButton*>(watched);
        if (b && b->isEnabled()) {
            b->setChecked(true);
            emit letterDoubleClicked(QChar(u'A' + b->property("index").toInt()));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}


UserDatabaseScreen::UserDatabaseScreen(const QString& formName, QWidget* parent) : QepScreen(parent) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Quillmere"));
    QEPPIX = makeLogo(this, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    frminpst = new DatabaseLetterFrame(this);
    // The frame has a logo of its own; its events come to this screen's eventFilter, which treats
    // them as events of QEPPIX.
    frminpst->Image1->installEventFilter(this);
    frminpst->Image1->setToolTip(logoTip());
    frminpst->Image1->setContextMenuPolicy(Qt::DefaultContextMenu);
}

bool UserDatabaseScreen::running(const char16_t* code) { return qep().OptionCode.str() == QStringView(code); }

void UserDatabaseScreen::showLetters(bool on) {
    // Visibility is set before placing, because placeLetters enlarges the screen only for a frame
    // that isn't hidden. The cover follows the frame, and a screen that made none has a null
    // pointer here.
    frminpst->setVisible(on);
    if (m_pageCover)
        m_pageCover->setVisible(on);
    if (on)
        placeLetters();
}

QSize UserDatabaseScreen::lettersNeed() const {
    // The margin narrows where the work area has no room for it (a laptop's, scaled up, beside
    // a task bar), rather than push the screen past the work area.
    return (frminpst->size() + QSize(24, 24)).boundedTo(roomOnScreen(this)).expandedTo(frminpst->size());
}

// Puts an opaque widget between the page and the letters, so the page's controls neither show
// around the frame nor take clicks while a letter is being chosen.
void UserDatabaseScreen::coverPageUnderLetters() {
    m_pageCover = new QWidget(this);
    m_pageCover->setObjectName(QStringLiteral("qmPageCover"));
    m_pageCover->setAutoFillBackground(true);
    m_pageCover->setVisible(frminpst->isVisibleTo(this));
}

void UserDatabaseScreen::placeLetters() {
    if (!frminpst)
        return;
    frminpst->adjustSize();
    // The screen holds the whole frame: one whose own page is small (the transfer) would cut
    // the letters and the buttons off.
    if (frminpst->isVisibleTo(this)) {
        const QSize need = lettersNeed();
        // The resize can lead back here through resizeEvent; that pass finds the screen large
        // enough and doesn't resize again.
        if (width() < need.width() || height() < need.height())
            resize(std::max(width(), need.width()), std::max(height(), need.height()));
    }
    // Centres the frame across and leaves a third of the spare height above it: in a screen of 800
    // by 600, a frame of 500 by 300 goes to 150, 100. Zero as the least value keeps its top left
    // corner in view when the screen is smaller.
    frminpst->move(std::max(0, (width() - frminpst->width()) / 2), std::max(0, (height() - frminpst->height()) / 3));
    if (m_pageCover) {
        m_pageCover->setGeometry(rect());
        // The cover is raised first and the frame after it; the other way round the cover would
        // hide the letters.
        m_pageCover->raise();
    }
    frminpst->raise();
}

void UserDatabaseScreen::resizeEvent(QResizeEvent* e) {
    QepScreen::resizeEvent(e);
    placeLetters();
}

void UserDatabaseScreen::showEvent(QShowEvent* e) {
    QepScreen::showEvent(e);
    placeLetters();
}

void UserDatabaseScreen::makeControlPanel(const QString& saveTip, const QString& quitTip, const QList<QPushButton*>& more) {
    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QVBoxLayout(sspcontrol);
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"), saveTip);
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"), quitTip);
    leaveUnchecked(sscquit);
    // Adding QEPPIX to this layout moves it from the screen into the panel, which becomes its
    // parent, as it does for the buttons in more.
    bar->addWidget(QEPPIX);
    bar->addWidget(sscsave);
    bar->addWidget(sscquit);
    for (QPushButton* b : more) {
        b->setParent(sspcontrol);
        bar->addWidget(b);
    }
    bar->addStretch();
    MhState4 = makeInsertModeIndicator(sspcontrol);
    MhState4->setObjectName(QStringLiteral("MhState4"));
    bar->addWidget(MhState4);
}

bool UserDatabaseScreen::eventFilter(QObject* watched, QEvent* event) {
    if (frminpst && watched == frminpst->Image1)
        return QepScreen::eventFilter(QEPPIX, event);
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
