#include "shell/main_menu.h"
#include "base/file_names.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/screen_registry.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

QString moduleYearCode(bool first) { return yearCodeOf(qep().IdItems[first ? 3 : 4]); }

void setFoldersFromItems() {
    ProgramState& s = qep();
    s.CurrentYearCode = yearCodeOf(s.IdItems[3]);
    s.DataPath = folderFromItem(s.IdItems[38]);
    s.ProgramPath = folderFromItem(s.IdItems[37]);
    s.BillsPath = folderFromItem(s.IdItems[55]);
    s.AlumniYearCode = yearCodeOf(s.IdItems[9]);
    s.AlumniPath = folderFromItem(s.IdItems[53]);
}

FRMQEP::FRMQEP(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMQEP"));
    setWindowTitle(QStringLiteral("Quillmere"));
    auto* lay = new QVBoxLayout(this);
    lblSchool = new QLabel(this);
    lay->addWidget(lblSchool);
    auto* term = new QPushButton(QStringLiteral("&Terminate"), this);
    term->setObjectName(QStringLiteral("CMDMMTER"));
    lay->addWidget(term);
    connect(term, &QPushButton::clicked, qApp, &QApplication::quit);
    resize(640, 480);
    setRestoresPositionOnLoad(false);
}

void FRMQEP::load() {
    ProgramState& s = qep();
    s.HelpFileName = QStringLiteral("QEPHELP.HLP");
    s.ReturnMenu = 0;
    s.ReportCardYearCode = moduleYearCode(true);
    s.BooksYearCode = moduleYearCode(true);
    s.SchedulingYearCode = moduleYearCode(false);
    s.DocumentsYearCode = moduleYearCode(true);
    s.ErrorVerdict = 0;
    s.OptionCode = QStringLiteral("Menu");
    setFoldersFromItems();
    setWindowTitle(QStringLiteral("Quillmere - ") + s.IdItems[1]);
    lblSchool->setText(s.IdItems[1]);
    show();
    RestoreFormPosition(this);
    ScreenRegistry::unload(QStringLiteral("qepopen"));
}

void FRMQEP::queryUnload(bool&, int reason) {
    if (reason == ReasonUser)
        qApp->quit();
}

void FRMQEP::unload() { qep().OptionCode = QStringLiteral("Menu"); }

} // namespace qm
