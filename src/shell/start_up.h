#pragma once
// The start-up window qepopen: reads the ID file (or the sample school's), settles the
// program folder, shows the splash with the version label, and loads the next window.
#include "shell/id_file.h"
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

// Reads QEP.DAT from the start folder, or the sample school's ID file (readSampleIdFileForStart)
// when it is missing, into IdItems with the exam labels normalised. Returns -1 for the sample
// school, 0 for the school's own file, and 1 when the program must end (no ID file found or an
// error given up); -2 for the sample school's ID file installed with the program.
int readStartUpIdFile();

// The folder of the files installed with the program (share/quillmere beside its bin folder).
QString installedDataFolder();
// Tests put the installed files elsewhere; empty: beside the program again.
void setInstalledDataFolder(const QString& folder);
// The sample school's ID file that a start without QEP.DAT reads and "Use own data" starts the
// school's own from: QEPDEMO.DAT of the start folder, else the copy installed with the program.
// Read into the contents; a missing file is error 53 on "QEPDEMO.DAT" that names the folders
// looked in. installed: whether the installed copy was read.
IdFileContents readSampleIdFileForStart(bool* installed = nullptr);

// Warns, in one box, about the year-code and data-folder items of the ID file just read
// (idItemProblems); returns how many faults it named.
int warnAboutIdItems();

// ProgramPath at start-up: the start folder unless item 37 names a folder.
QString startUpProgramPath(const QString& startFolder, const QString& item37);

} // namespace qm
