#pragma once
// The document print screen FRMPRN6: "WPPD" prints a document merged with the students or
// alumni that a range, the target grid, a distribution list or a rule picks; "WPVF" sends a
// file of the documents folder to a device as it stands.
#include "base/record_file.h"
#include "documents/panels/target_selection.h"
#include "output/print_screen_frame.h"
#include <array>

class QListWidget;
class QPlainTextEdit;

namespace qm {

class FRMPRN6 : public PrintScreenFrame, public TargetSelection {
    Q_OBJECT
public:
    explicit FRMPRN6(QWidget* parent = nullptr);
    ~FRMPRN6() override;

    // The document choice.
    QFrame* frminpst = nullptr;
    QLineEdit* txtFLNA = nullptr;
    QListWidget* File2 = nullptr;
    QPushButton* SSCCont = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    // The selection mode (its buttons, list or rule panel and target grid are TargetSelection's).
    QFrame* PIChow = nullptr;
    // The student range's own boxes.
    QFrame* PICType = nullptr;
    QCheckBox* CHKBLNA = nullptr;
    std::array<QRadioButton*, 2> OptLT{};
    QCheckBox* ChkSkip = nullptr;
    // The alumni range and name search.
    QFrame* PicInd = nullptr;
    std::array<QLineEdit*, 2> TxtSN{};
    QLineEdit* txtstnu = nullptr;
    QLineEdit* txbalum = nullptr;
    QPushButton* sscfind = nullptr;
    QComboBox* CmbAl = nullptr;
    QLabel* LBLMESS = nullptr;

    int PrintedItemCount = 0;
    QString RecordKind = QStringLiteral("S");
    int RangeStart = 0, RangeEnd = 0;

    // The buttons as the user presses them.
    void continueClicked();
    void modeClicked(int index);
    void ruleOrListPicked(const QString& fileName);
    void alumniNameSearch();

protected:
    void setUp() override;
    bool readyToPrint() override;
    void beforeOutput() override;
    bool keepOutputOpen() const override { return m_keepLabelPage; }
    void deviceChosen() override;
    void runReport() override;
    QString rangeEntryName(int index) const override;

private:
    void buildPanels();
    void fillFileList(QListWidget* list, const QStringList& patterns);
    void runDocumentJob();
    void runViewFiles();
    RecordFile m_recordFile;
    RecordFile m_alphaList;
    bool m_keepLabelPage = false;
    QString m_codesTitle;
};

} // namespace qm
