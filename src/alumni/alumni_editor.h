#pragma once
// FRMALEA, the alumni editor, in three modes by option code: "ALEA" edits an alumnus found by
// reference number or by name (its record, note, designation, cross-reference, new alumni);
// "ALEP" and "ALEL" are the cashier's desk of the fund drive, one payment or pledge after
// another into the alumnus's record and the day's log, with running counters. One save serves
// all three modes.
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumni_store.h"
#include "alumni/data/gift_logs.h"
#include "shell/screen_base.h"
#include <QVector>
#include <functional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qm {

class CellGrid;

class FRMALEA : public QepScreen {
    Q_OBJECT
public:
    explicit FRMALEA(QWidget* parent = nullptr);
    ~FRMALEA() override;

    static constexpr int kCells = 30;
    static constexpr int kNoteCell = 27; // cells 27 to 29: the note's lines

    // The lookup frame.
    QGroupBox* frminpst = nullptr;
    QLineEdit *txtstnu = nullptr, *txbalum = nullptr;
    QComboBox* Cmbs = nullptr;
    QPushButton *sscfind = nullptr, *SSCFNS = nullptr, *SSCsn = nullptr, *sscnn = nullptr, *SSCExit = nullptr;
    QLabel* lblmax = nullptr;
    // The record.
    QLabel *lblstn = nullptr, *lbldes = nullptr, *lblclass = nullptr;
    QLabel *lblyr = nullptr, *lblyrb1 = nullptr, *lblyrb2 = nullptr, *lblyrb3 = nullptr, *lblyrb4 = nullptr;
    QVector<QLineEdit*> txtbk;
    QFrame* sspcontrol = nullptr;
    QPushButton *SSCCROSS = nullptr, *sscsave = nullptr, *sscquit = nullptr;
    QLabel *QEPPIX = nullptr, *Image1 = nullptr;
    QComboBox* cmbd = nullptr;
    QLabel* lblcono = nullptr;
    QPushButton *SSCapply = nullptr, *SSCNote = nullptr;
    // The log frame and the gift frames.
    QGroupBox* FRMLOG = nullptr;
    QLabel* LBLTYPE = nullptr;
    QRadioButton *OPTNEW = nullptr, *OPTOLD = nullptr;
    QPushButton *SSCCONT = nullptr, *SSCNO = nullptr;
    QGroupBox* FRMPAY = nullptr;
    QLineEdit* txbpayam = nullptr;
    QPushButton *cmbpayen = nullptr, *cmbpayfu = nullptr, *cmbpaycr = nullptr, *cmbqpay = nullptr;
    QLabel *lblpayen = nullptr, *lblpayto = nullptr;
    QGroupBox* frmpledge = nullptr;
    QLineEdit* txbplam = nullptr;
    QPushButton *cmbplen = nullptr, *cmbplful = nullptr, *cmbplcro = nullptr, *cmbqpl = nullptr, *cmdreset = nullptr;
    QLabel *lblplent = nullptr, *lblpltot = nullptr, *lblplque = nullptr, *lblplref = nullptr;

    QString mode() const { return m_mode; }
    int recordCount() const { return m_count; }
    bool showingRecord() const { return !frminpst->isVisible(); }
    QStringList cellTexts() const;
    QString logPath() const { return m_logPath; }

    // The operations, as their controls run them.
    void ShowRecord();          // the record whose number is in lblstn (else txtstnu)
    void ShowAlumnusByNumber(); // the linked alumnus: cell 26 into lblstn, then shown
    void LoadAlumniNote();
    // The save of every mode: the note, the record, the alpha list, the linked alumnus's note.
    // The gift modes write the record through writeRecord (its gift and log line); the editor
    // merges its edits. False when the record was not written.
    using RecordWriter = std::function<bool(const AlumnusRecord& edited, AlumnusRecord& written)>;
    bool SaveAlumnusRecord(const RecordWriter& writeRecord = {});
    void Save();
    void Crossref();
    void Quit();
    void AddNewAlumnus();
    void Apply();
    void AddNote();
    void WritePledgeTotals();
    void Find();
    // What the name list shows until a name is chosen from it after a Find.
    static QString foundCaption(int matches);
    void FullNameSearch();
    void ContinueLog();
    bool sureToStartNewLog(const QString& path, bool payments);
    void PaymentEntry(QPushButton* button);
    void PledgeEntry(QPushButton* button);
    void GiftQuit();
    void ResetCounters();
    PledgeTotals shownTotals() const;
    // An amount typed and not yet entered (or entered and not yet finished) waits for its
    // frame's Enter; otherwise Save while it is enabled.
    QAbstractButton* unsavedWorkButton() const override;

protected:
    void load() override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A numbered step under the error screen's protocol; its failure names the file it failed on.
    static bool guardedStep(int step, const std::function<void()>& f);
    bool lookupEvent(QObject* watched, QEvent* event);
    bool giftEvent(QObject* watched, QEvent* event);
    void buildLookup();
    void buildRecordArea(QWidget* area);
    void buildGiftFrames();
    void attachTips();
    bool openFiles();
    void resetToLookup();
    void fillCells(const AlumnusRecord& r);
    void setCellsEnabled(bool on);
    void showNoteCells(bool on);
    void refreshCodeLabels();
    QString designationOf(const QString& code) const;
    void updateCrossButton();
    int shownNumber() const;
    bool checkCellsBeforeSave();
    void afterSave(bool crossref);
    void offerAlphaList();
    void chooseMatch(int index);
    void nameTyped();
    void runWholeFileSearch(const QString& text);
    void showGiftControls();
    void enableGiftControls(bool on);
    bool runGift(bool payment, const GiftEntry& entry, AlumnusRecord& written);
    void giftFollowUp(QPushButton* button);
    void exitScreen();
    bool alphaFile(RecordFile& f);
    void showMessage(const QString& text, int icon, const QString& title);

    QString m_mode;
    QString m_year;
    AlumniFiles m_files;
    int m_count = 0;
    CellGrid* m_grid = nullptr;
    AlumnusRecord m_shown;         // the cells as they were shown, packed
    AlumniNote m_noteBuffer;       // the note last read (zero bytes until one is)
    AlumniNote m_noteShown;        // what the note lines showed
    int m_noteShownNo = 0;
    bool m_notesLoaded = false;
    bool m_noteStarted = false;    // "Add Note" gave this record its note number
    bool m_newAlumnus = false;     // the record on view was started with "Add new alumnus"
    bool m_alumnusAdded = false;   // set by "Add new alumnus", kept until the screen closes
    QString m_oldKey;
    AlphaMessageGate m_gate;
    // The gift modes.
    QString m_logPath;
    GiftProgress m_progress;
    QString m_pendingAmount; // an entry whose save is recorded and still to be finished
    // The pledge totals as last read or written: the counters add what they counted since then to
    // the file as another machine may have left it, unless a reset or a new log replaces it.
    PledgeTotals m_totalsSince;
    bool m_totalsReplace = false;
};

} // namespace qm
