#pragma once
// The start-up window qepopen: reads the ID file (or the sample school's), settles the
// program folder, shows the splash with the version label, and loads the next window.
#include "shell/screen_base.h"

class QLabel;

namespace qm {

class qepopen : public QepScreen {
    Q_OBJECT
public:
    explicit qepopen(QWidget* parent = nullptr);
    // The version label: made with the splash, so null when the splash delay is 0.
    QLabel* Label1 = nullptr;
    int HoldFlag = 0;
    // Runs the start-up; false when the program must end.
    bool start();

    // The splash delay; QM_SPLASH_MS overrides it.
    static int splashMilliseconds();

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    void buildSplash();
};

// The text of the version label for an executable's date: " Win32 Version " and the date.
QString versionLabelText(const QString& executablePath);

// Reads QEP.DAT from the start folder, or QEPDEMO.DAT when it is missing, into IdItems with
// the exam labels normalised. Returns -1 for the sample school, 0 for the school's own file,
// and 1 when the program must end (both files missing or an error given up).
int readStartUpIdFile();

// Warns, in one box, about the year-code and data-folder items of the ID file just read
// (idItemProblems); returns how many faults it named.
int warnAboutIdItems();

// ProgramPath at start-up: the start folder unless item 37 names a folder.
QString startUpProgramPath(const QString& startFolder, const QString& item37);

} // namespace qm
