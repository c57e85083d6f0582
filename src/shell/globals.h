#pragma once
// The program-wide state: the running option, the ID file's items, the year codes, the
// folders, the panel to return to, the error screen's verdict, and the output layer's state.
// One instance for the run; every screen reads it through qep().
#include <QString>
#include <QStringList>
#include <QPointer>
#include <array>
#include <cstdint>

class QWidget;

namespace qm {

// A text of fixed width: shorter values are blank-padded, longer ones cut.
template <int N>
class FixedText {
public:
    FixedText() = default;
    FixedText(const QString& v) { *this = v; }
    FixedText& operator=(const QString& v) {
        m_v = v.left(N);
        if (m_v.size() < N)
            m_v += QString(N - m_v.size(), u' ');
        return *this;
    }
    operator const QString&() const { return m_v; }
    const QString& str() const { return m_v; }
    bool operator==(const QString& o) const { return m_v == o; }
    bool operator==(const char16_t* o) const { return m_v == QStringView(o); }
private:
    QString m_v = QString(N, u' ');
};

constexpr int kIdItemCount = 150;

struct ProgramState {
    FixedText<4> OptionCode;
    // Element n is item n of the ID file; element 0 is not used.
    std::array<QString, kIdItemCount + 1> IdItems;

    FixedText<2> ReportCardYearCode, BooksYearCode, SchedulingYearCode, DocumentsYearCode;
    FixedText<2> CurrentYearCode, AlumniYearCode, NextYearCode, PrintYearCode;
    QString DataPath, ProgramPath, BillsPath, AlumniPath;

    int16_t ReturnMenu = 0;
    int16_t ErrorVerdict = 0;
    QString CurrentFileName;
    // The ID file the items in force came from (QEP.DAT, or the sample school's).
    QString IdFileName;
    QString NotesFileName;
    QString HelpFileName;
    bool ToolTipsOn = false;
    QString PictureFileType;
    uint32_t SavedFieldColor = 0;
    int16_t BackupDone = 0;
    QPointer<QWidget> ControlPanelForm;
    QString LineDrawFont;

    // Output state shared by the print screens and the output layer.
    int16_t OutputDevice = 0;
    int16_t PrintAborted = 0;
    int16_t OutputPaused = 0;
    int16_t ActivePrintForm = 0;
    QString PrintFontName;
    double PrintFontSize = 0;
    QString ScreenFontName;
    double ScreenFontSize = 0;
    int16_t WordOutputSelected = 0;

    // The start folder: the working directory the program started in.
    QString StartFolder;

    // Item n (1..150) of the ID file; empty outside that range.
    const QString& item(int n) const;
    void setItem(int n, const QString& v);
};

ProgramState& qep();
// A fresh state, as at the start of a run (tests).
void resetProgramState();

} // namespace qm
