#pragma once
// The document job: a document printed once for every student or alumnus that a range, the
// target grid, a distribution list or a distribution rule picks, each variable replaced by
// the record's value; lists and labels run their block per record and their trailer once.
// It knows neither screen nor device: the print screen hands it its settings, answers its
// questions through the hooks and prints through a DocumentOutput.
#include "base/record_file.h"
#include "documents/data/distribution_rule.h"
#include "documents/data/document_lines.h"
#include "documents/data/document_variable.h"
#include "documents/data/merge_values.h"
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

namespace qm {

// Where the job's lines go: a text ending in "+" leaves the line open.
class DocumentOutput {
public:
    virtual ~DocumentOutput();
    virtual void printLine(const QString& text) = 0;
    virtual void outputTab(int column) = 0;
    virtual void newPage() = 0;
    // The word processor: a hard break ends a paragraph with CR LF.
    virtual bool wordDevice() const { return false; }
    // What follows are rows of labels side by side, this many characters wide.
    virtual void labelRows(int columns) { Q_UNUSED(columns); }
};

// The lines as a text file would hold them; a page end is the line "\f".
class TextDocumentOutput : public DocumentOutput {
public:
    QStringList lines;
    void printLine(const QString& text) override;
    void outputTab(int column) override;
    void newPage() override;
    // The lines joined with CR LF after each.
    QString text() const;

private:
    QString m_open;
    bool m_isOpen = false;
};

struct DocumentJobSettings {
    enum Mode { NoTarget = 0, TargetCode = 1, UseList = 2, UseRule = 3 };
    QString dataPath, alumniPath, billsPath;
    QString documentsYearCode, alumniYearCode, userDatabaseYearCode;
    QString documentName;                   // as typed in the name box
    Mode mode = NoTarget;
    std::array<QString, 20> grid;           // TxtTar(0..19)
    QString sequenceStart, sequenceEnd;     // TXTTarN(0), TXTTarN(1)
    bool insertSequenceNumber = false;      // chkseq
    QString listOrRuleName;                 // txtrl
    QString studentStart = QStringLiteral("1"), studentEnd;
    bool onlyOne = false;                   // optsren(2)
    bool alphaOrder = false;                // OptLT(1)
    bool skipInactive = false, skipBlankName = false;
    QString alumniStart = QStringLiteral("1"), alumniEnd;
    bool gradeCaptionE = false;             // ID item 41 "E"
};

struct DocumentJobHooks {
    std::function<QString(int n)> idItem;
    std::function<QString(const QString& prompt)> manualEntry;
    // The user database for U or V: a letter A-Z, or a null QChar when none was given.
    std::function<QChar(QChar which)> userDatabaseLetter;
    std::function<void(const QString& text)> message;       // OK box, no title
    std::function<void(const QString& text)> nameCodeError;
    std::function<void(int record)> progress;               // lblprnum
    std::function<void(const QString& text)> status;        // LBLMESS
    std::function<bool()> aborted;                          // PrintAborted
    // Yes/No ("End of data. Save this rule?"); Yes/No/Cancel (replace): 6 Yes, 7 No, 2 Cancel.
    std::function<int(const QString& text, bool withCancel)> question;
    std::function<QString(const QString& prompt)> input;
};

class DocumentJob {
public:
    enum class End { Printed, NoDocument, Empty, NoReport, Aborted, NoRule, NoList };

    DocumentJob(const DocumentJobSettings& settings, DocumentJobHooks hooks, DocumentOutput& out);
    ~DocumentJob();

    // Runs the job. printedItemCount is the screen's count, carried on from job to job.
    End run(int& printedItemCount);

    const DocumentLayout& layout() const { return m_layout; }
    const QString& variableLetters() const { return m_letters; }
    // The stored name of the document (with its "DOCS\" part); empty when the typed name is refused.
    QString documentName() const;
    // The record numbers visited, in order (for tests of the selection).
    const QList<int>& acceptedRecords() const { return m_accepted; }

private:
    struct Sources;
    void openSources(bool first);
    void openSource(int which);
    void readRecord(int n);
    void loadSampleCaptions();
    bool readRule(DistributionRule& rule);
    bool readGrid(DistributionRule& rule);
    bool readList();
    void buildRecordList();
    void visit(int r, int& printed);
    bool testRecord(int sequenceNumber);
    void printCopy();
    void emitLine(QString outputLine, QString& carry, int i);
    void labelLine(const QString& text);
    void printLabelRow();
    void endWordParagraph();
    void flushLabels();
    void saveRuleQuestion();
    VariableContext& context();
    QString documentPath() const;

    DocumentJobSettings m_s;
    DocumentJobHooks m_h;
    DocumentOutput& m_out;
    DocumentLayout m_layout;
    DocumentLines m_doc;
    MergeValues m_values;
    VariableContext m_ctx;
    std::unique_ptr<Sources> m_src;
    QString m_letters;
    QString m_listExtension;
    DistributionRule m_rule;
    QStringList m_recordList; // entry i at index i - 1
    bool m_alumni = false;
    bool m_sampleFlag = false;
    int m_rangeStart = 0, m_rangeEnd = 0;
    int m_sequenceNumber = 0, m_sequenceItemCount = 0;
    int m_acceptedRecord = 0;
    int m_currentR = 0;
    int m_printed = 0;
    bool m_codeListsLoaded = false;
    QList<int> m_accepted;
    // Labels: line k of label j at m_labels[k - 1][j - 1].
    QVector<QVector<QString>> m_labels;
    int m_labelLine = 1, m_labelColumn = 1;
    bool m_wordRunOn = false; // the word processor's paragraph goes on at the next line
    bool m_listBlock = false; // the lines printed are a LIST block's: one line a record
};

// The alphabetical order of the roster learned through ALPHADAT.L: record numbers, the first
// five letters of the name deciding, then the number; free records last.
QList<int> learnAlphabeticalOrder(const QString& dataPath, const QString& yearCode, const RecordFile& roster, int count);
// The key a roster record sorts by.
QString alphabeticalKey(const QString& rosterName, int recordNo);

} // namespace qm
