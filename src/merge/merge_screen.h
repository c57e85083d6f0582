#pragma once
// The mail-merge screens: FRMMMerge merges students ("WPMW"), FRMALWM alumni ("ALWM"). One
// window in two steps: Step 1 chooses (or creates, or opens for editing) the document; Step 2
// sets the range, order, skips, target, letters or labels and edit, preview or print, and Merge
// runs the merge.
#include "documents/panels/target_selection.h"
#include "merge/data/merge_job.h"
#include "shell/screen_base.h"
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace qm {

struct MergeSteps;

// A merged document on the page view or paper (DevicePageView, DevicePaper): its paragraphs,
// wrapped by the page's width, with their pictures inline at their size; the cells of a table
// of a fixed size (a label sheet) each at its place on the page, as the word processor has it.
void printMergedDocument(const QString& path, int device);
// Its two halves, for a run that prints its letters as one job: the output opened on the
// document's paper and font, and one document's pages printed into it.
void openMergedOutput(const QString& path, int device);
void printMergedBody(const QString& path);

class FRMMMerge : public QepScreen, public TargetSelection {
    Q_OBJECT
public:
    explicit FRMMMerge(MergeSource source = MergeSource::Students, QWidget* parent = nullptr);
    ~FRMMMerge() override;
    bool alumni() const { return m_source == MergeSource::Alumni; }

    QStackedWidget* steps = nullptr;
    QFrame *Step1 = nullptr, *Step2 = nullptr;
    // Step 1.
    QComboBox* DLBWord = nullptr;
    QListWidget* DRBWord = nullptr;
    QLabel* lblFolder = nullptr;
    QListWidget* FLBWord = nullptr;
    QPushButton *Cmdcreate = nullptr, *cmdedit = nullptr, *cmdall = nullptr, *CMDnext = nullptr, *cmdexit = nullptr;
    QPlainTextEdit* txtcodes = nullptr;
    // Step 2: the range panel.
    QComboBox* Cmbs = nullptr;
    std::array<QRadioButton*, 3> optsren{};
    std::array<QLineEdit*, 2> txtsren{};
    QLabel *lblsrn = nullptr, *lblenn = nullptr, *lblsr = nullptr, *lblen = nullptr, *LblMaxS = nullptr;
    QPushButton *SSCBa = nullptr, *SSCNe = nullptr;
    std::array<QRadioButton*, 2> OptLT{};
    QCheckBox *ChkSkip = nullptr, *CHKBLNA = nullptr;
    std::array<QRadioButton*, 2> SSOType{};
    // Targets (the buttons, list or rule panel and grid are TargetSelection's).
    QPlainTextEdit* txtout = nullptr;
    std::array<QRadioButton*, 3> OPToption{};
    QPushButton *CMDMerge = nullptr, *CMDBack = nullptr, *Cmdexit2 = nullptr;
    // The alumni selection panel: shown and hidden by its boxes, read by no run.
    QFrame* PicAlum = nullptr;
    std::array<QCheckBox*, 6> ChkALty{};
    QLineEdit* TXTCode = nullptr;
    QFrame *amountPanel = nullptr, *statusPanel = nullptr, *crossRefPanel = nullptr;
    std::array<QLineEdit*, 2> TXTMM{};
    std::array<QRadioButton*, 2> OPTPlPa{};
    QLineEdit* TXTStatus = nullptr;
    std::array<QRadioButton*, 2> OptStEQ{};
    std::array<QRadioButton*, 3> OptCrRef{};

    int FileRecordCount = 0;
    int MergedCount = 0;
    QStringList DistrictNames, ParishNames;

    // The folder the file list shows (a native path) and the document chosen in it.
    QString folder() const { return m_folder; }
    void setFolder(const QString& nativePath);
    QString chosenDocument() const;

    void showAllFiles();
    void createDocument();
    void editFile();
    void next();
    void back();
    void typeClicked(int index);
    void ruleOrListPicked(const QString& fileName);
    // Loads a rule of the documents folder into the grid; false when it could not be loaded.
    bool loadRule(const QString& typedName);
    void merge();
    // The screen's part of a finished document: open it, preview it or print it, and ask.
    bool outputStep(const QString& documentPath);
    void endPrintJob();

    // How a document is opened on the desktop; tests replace it.
    using Opener = std::function<bool(const QString& nativePath)>;
    static void setDocumentOpener(Opener opener);
    // The word-processor side a run calls; tests replace it (the default is a MergeJob).
    using StepsFactory = std::function<MergeSteps(const MergeJobSettings& settings, MergeJob::OutputStep output)>;
    static void setStepsFactory(StepsFactory factory);

protected:
    void load() override;

private:
    bool m_printJobOpen = false;
    void buildStep1();
    void buildStep2();
    void buildAlumniPanel();
    void fillFileList();
    void fillFolderList();
    void refreshGrid() override;
    void refreshRangeNames();
    void rangeOptionClicked(int index);
    void alumniPanelRule();
    MergeSource m_source;
    QString m_folder;
    QString m_pattern = QStringLiteral("*.odt");
    int m_loadHeight = 0;
};

class FRMALWM : public FRMMMerge {
    Q_OBJECT
public:
    explicit FRMALWM(QWidget* parent = nullptr) : FRMMMerge(MergeSource::Alumni, parent) {}
};

} // namespace qm
