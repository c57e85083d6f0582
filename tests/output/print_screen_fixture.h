#pragma once
// A small print screen of the tests' own: the output controls every print screen carries
// (optprint 0..4, FrmFName with TXTFNAME, cmdprint) and a print job that runs a sample report
// through the output layer as the print screens do.
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "shell/globals.h"
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <functional>

namespace qm::test {

// The old fonts map to the installed fixed-pitch font, as the program's start does.
inline void useLineDrawFonts() { installLineDrawFontSubstitutions(); }

// A school report: a heading, a box-drawn table of marks, a continued line with a tab, a blank
// line, then a page end; one page per student.
inline void sampleReport(int students, int courses = 4) {
    static const char* const names[] = {"Ada Quill", "Bruno Fennick", "Cora Maplethorpe", "Dov Ashgrove", "Elsie Trant"};
    static const char* const subjects[] = {"English", "Maths", "Science", "History", "Art", "Music", "French", "Latin"};
    for (int s = 0; s < students && qep().PrintAborted != -1; ++s) {
        PrintLine(QStringLiteral("REPORT CARD - ") + QString::fromLatin1(names[s % 5]));
        PrintLine(QStringLiteral("┌──────────┬──────┐"));
        PrintLine(QStringLiteral("│Course    │ Mark │"));
        PrintLine(QStringLiteral("├──────────┼──────┤"));
        for (int c = 0; c < courses; ++c)
            PrintLine(QStringLiteral("│") + QString::fromLatin1(subjects[c % 8]).leftJustified(10) + QStringLiteral("│")
                      + QString::number(60 + (s * 7 + c * 11) % 40).rightJustified(5) + QStringLiteral(" │"));
        PrintLine(QStringLiteral("└──────────┴──────┘"));
        PrintLine(QStringLiteral("Homeroom:+"));
        OutputTab(12);
        PrintLine(QStringLiteral("7A"));
        PrintLine(QString());
        NewOutputPage();
    }
}

class TestPrintScreen : public QWidget {
public:
    TestPrintScreen() {
        setObjectName(QStringLiteral("FRMPRNTEST"));
        auto* lay = new QVBoxLayout(this);
        const char* captions[5] = {"page view", "screen", "paper", "file", "WORD"};
        for (int i = 0; i < 5; ++i) {
            auto* b = new QRadioButton(QString::fromLatin1(captions[i]), this);
            b->setObjectName(QStringLiteral("optprint"));
            b->setProperty("index", i);
            lay->addWidget(b);
            optprint[size_t(i)] = b;
            QObject::connect(b, &QRadioButton::clicked, this, [this, i] { SelectOutputDevice(this, i); });
        }
        FrmFName = new QWidget(this);
        FrmFName->setObjectName(QStringLiteral("FrmFName"));
        TXTFNAME = new QLineEdit(FrmFName);
        TXTFNAME->setObjectName(QStringLiteral("TXTFNAME"));
        lay->addWidget(FrmFName);
        FrmFName->hide();
        cmdprint = new QPushButton(QStringLiteral("&Print"), this);
        cmdprint->setObjectName(QStringLiteral("cmdprint"));
        lay->addWidget(cmdprint);
        QObject::connect(cmdprint, &QPushButton::clicked, this, [this] { printJob(); });
        // The print screens' load.
        ProgramState& s = qep();
        s.ActivePrintForm = 1;
        s.PrintFontName = QStringLiteral("MS LineDraw");
        s.PrintFontSize = 12;
        s.ScreenFontName = QStringLiteral("MS LineDraw");
        s.ScreenFontSize = 9;
        SetScreenTextBold(false);
        optprint[2]->setText(PrinterDeviceName().left(15));
        optprint[1]->setChecked(true);
        TXTFNAME->setText(s.DataPath + QStringLiteral("DOCS\\QEPOUT.DOC"));
        ShowScreenWindow();
        ClearScreenWindow();
        ClearPageView();
        HidePageView();
    }
    void choose(int device) { optprint[size_t(device)]->click(); }
    void printJob() {
        cmdprint->setEnabled(false);
        if (optprint[0]->isChecked())
            PreparePageViewForRun();
        int device = 0;
        for (int i = 0; i < 5; ++i)
            if (optprint[size_t(i)]->isChecked())
                device = i;
        OpenOutput(TXTFNAME->text(), device, 8.5, 11);
        SetOutputFontName(QStringLiteral("Courier New"));
        SetOutputFontName(qep().PrintFontName);
        SetOutputFontSize(qep().PrintFontSize);
        SetScreenWindowFont(qep().ScreenFontName, qep().ScreenFontSize);
        EnableScreenPrinterMenu();
        report();
        CloseOutput();
        cmdprint->setEnabled(true);
    }
    std::function<void()> report = [] { sampleReport(2); };
    std::array<QRadioButton*, 5> optprint{};
    QWidget* FrmFName;
    QLineEdit* TXTFNAME;
    QPushButton* cmdprint;
};

} // namespace qm::test
