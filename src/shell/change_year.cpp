/*
 * Lets the user pick a school year with a scroll bar and carries the choice into the ID items, the
 * ID file and the main menu. Opening the screen sets the bar from the current year code; each move
 * rewrites the label and enables Save. Saving builds new items in a copy, writes them, and only
 * then updates the shared program state, from which the menu's Year buttons and module codes are
 * set. Years are stored as two digits and widened to four for display.
 */
#include "shell/change_year.h"
#include <QFileInfo>
#include "base/runtime_numbers.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

// Adding 100 before the second remainder keeps a negative year in range: -1 gives -1, then 99.
// Padding turns 2005 into "05", so the code has two digits for any year.
QString yearCodeOfYear(int year) {
    const int code = ((year % 100) + 100) % 100;
    return QString::number(code).rightJustified(2, u'0');
}

// Both codes of a pair come from the full year, so the century wraps by itself: 1999 gives "99"
// and "00". On a temporary change items 46 and 47 keep what the array already held.
void setSchoolYearItems(IdItemArray& items, int year, bool permanent) {
    if (permanent) {
        items[46] = yearCodeOfYear(year);
        items[47] = yearCodeOfYear(year + 1);
    }
    items[3] = yearCodeOfYear(year);
    items[4] = yearCodeOfYear(year + 1);
}

void applyMenuCaption() {
    if (QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP")))
        menu->setWindowTitle(QStringLiteral("Quillmere - ") + qep().IdItems[1]);
}

// Reads the new items 3 and 4 from the program state, so they must be stored there before the
// call. With no menu registered the module codes are still brought along.
void applyYearsToMainMenu(const QString& firstCaption, const QString& secondCaption, const QString& oldFirstCode) {
    ProgramState& s = qep();
    struct Module {
        const char* first;
        const char* second;
        FixedText<2> ProgramState::*code;
    };
    // findChild compares object names case-sensitively, so the mixed capitals here must match the
    // buttons' names exactly.
    const Module modules[] = {
        {"optrcyr1", "optrcyr2", &ProgramState::ReportCardYearCode},
        {"OPTBKYR1", "OPTBKYR2", &ProgramState::BooksYearCode},
        {"optscyr1", "Optscyr2", &ProgramState::SchedulingYearCode},
        {"OPTWPYR1", "OPTWPYR2", &ProgramState::DocumentsYearCode},
    };
    QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP"));
    for (const Module& m : modules) {
        auto* first = menu ? menu->findChild<QAbstractButton*>(QString::fromLatin1(m.first)) : nullptr;
        auto* second = menu ? menu->findChild<QAbstractButton*>(QString::fromLatin1(m.second)) : nullptr;
        if (first)
            first->setText(firstCaption);
        if (second)
            second->setText(secondCaption);
        // Decided before the next line overwrites the module's code. Without a button, a module at
        // "98" when the old first code was "98" moves to the new item 3; one at "99" moves to item
        // 4.
        const bool firstSelected = first ? first->isChecked() : (s.*m.code).str() == oldFirstCode;
        s.*m.code = yearCodeOf(s.IdItems[firstSelected ? 3 : 4]);
    }
}

static QString yearLabel(int y) { return QString::number(y) + QStringLiteral("  - ") + QString::number(y + 1); }

FRMUTCY::FRMUTCY(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMUTCY"));
    setWindowTitle(QStringLiteral("QEP - Change Year"));
    setClosePrompt(ClosePrompt::AskSaveQuit);
    auto* lay = new QVBoxLayout(this);

    lblyear = new QLabel(QStringLiteral("1996  - 1997"), this);
    lblyear->setObjectName(QStringLiteral("lblyear"));
    QFont big = lblyear->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    lblyear->setFont(big);
    lblyear->setAlignment(Qt::AlignCenter);
    lay->addWidget(lblyear);

    HSCYEAR = new QScrollBar(Qt::Horizontal, this);
    HSCYEAR->setObjectName(QStringLiteral("HSCYEAR"));
    HSCYEAR->setSingleStep(1);
    HSCYEAR->setPageStep(1);
    HSCYEAR->setMinimumWidth(420);
    lay->addWidget(HSCYEAR);

    auto* options = new QHBoxLayout;
    Option1 = new QRadioButton(QStringLiteral("&Permanent Change"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("&Temporary Change"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setChecked(true);
    options->addStretch();
    options->addWidget(Option1);
    options->addWidget(Option2);
    options->addStretch();
    lay->addLayout(options);

    lblwarn = new QLabel(QStringLiteral("To Change the school year, use the scrollbar.  If you select Permanent Change you will "
                                        "not be warned that you are not in the default year.  If you select Temporary Change you "
                                        "will be reminded that you are not in your default year."),
                         this);
    lblwarn->setObjectName(QStringLiteral("lblwarn"));
    lblwarn->setWordWrap(true);
    lay->addWidget(lblwarn);

    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    static_cast<QFrame*>(sspcontrol)->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QHBoxLayout(sspcontrol);
    panel->addWidget(makeLogo(sspcontrol));
    installLogo(sspcontrol->findChild<QLabel*>(QStringLiteral("QEPPIX")));
    panel->addStretch();
    sscsave = new QPushButton(QStringLiteral("&Save"), sspcontrol);
    sscsave->setObjectName(QStringLiteral("sscsave"));
    // Stays off until yearChanged runs, which load calls at its end.
    sscsave->setEnabled(false);
    sscquit = new QPushButton(QStringLiteral("&Quit"), sspcontrol);
    sscquit->setObjectName(QStringLiteral("sscquit"));
    panel->addWidget(sscsave);
    panel->addWidget(sscquit);
    lay->addWidget(sspcontrol);

    connect(HSCYEAR, &QScrollBar::valueChanged, this, [this] { yearChanged(); });
    connect(sscsave, &QPushButton::clicked, this, [this] { save(); });
    connect(sscquit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
}

void FRMUTCY::load() {
    const ProgramState& s = qep();
    const QString code = s.CurrentYearCode;
    setWindowTitle(QStringLiteral("QEP - Change Year '") + code);
    const int y = fullYearBy80(code);
    // The base year in item 46, not the current year, limits the bar: a base of 1998 allows 1984
    // to 1999.
    const int b = fullYearBy80(s.IdItems[46]);
    lblyear->setText(yearLabel(y));
    // The value goes into the scroll bar's range, its nearer end when outside.
    const QSignalBlocker quiet(HSCYEAR);
    // The max keeps the range from turning upside down when the base year lies before 1983.
    HSCYEAR->setRange(1984, std::max(1984, b + 1));
    HSCYEAR->setValue(y);
    yearChanged(); // Save is enabled as soon as the screen has opened
}

void FRMUTCY::yearChanged() {
    lblyear->setText(yearLabel(HSCYEAR->value()));
    sscsave->setEnabled(true);
}

void FRMUTCY::save() {
    CountSave();
    ProgramState& s = qep();
    const int v = HSCYEAR->value();
    // A working copy: the shared items stay untouched until the write has succeeded.
    IdItemArray items = s.IdItems;
    setSchoolYearItems(items, v, Option1->isChecked());
    const QString file = idFileInUse();
    s.CurrentFileName = QFileInfo(file).fileName();
    // The file first: a failed write leaves the running program on its old years.
    if (runStep(6, [&] { writeIdFile(file, items); }) != StepOutcome::Done)
        return;
    // Taken before CurrentYearCode is replaced below; read later, it would be the new code and
    // could not tell which year a module was on.
    const QString oldFirst = s.CurrentYearCode;
    // Must come before applyYearsToMainMenu, which picks the module codes from these items.
    s.IdItems = items;
    s.IdFileName = file;
    s.CurrentYearCode = yearCodeOf(items[3]);
    const int first = fullYearBy80(items[3]);
    applyYearsToMainMenu(QString::number(first), QString::number(first + 1), oldFirst);
    CloseFormToMenu(this);
}

} // namespace qm
