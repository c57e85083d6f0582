#pragma once
// The word-processor side of one merge run: the template is filled for each record the run
// hands over, letters one document each, labels filling one growing document.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace qm {

enum class MergeLayout { Letters, Labels };
enum class MergeOutputChoice { Edit, PrintPreview, Print };
enum class MergeSource { Students, Alumni };

struct MergeJobSettings {
    QString dataFolder;   // the school's data folder
    QString docsFolder;   // where merged documents are written
    QString templatePath; // the chosen document
    QString yearCode;     // the report-card year code of the student files
    MergeLayout layout = MergeLayout::Letters;
    MergeOutputChoice output = MergeOutputChoice::Edit;
    MergeSource source = MergeSource::Students;
    // The ID file's school level ("H" names high-school grades), the photographs' extension
    // (blank or not a plain name: "JPG"), and the alumni folder and year code of ALUMNI.L.
    QString schoolLevel;
    QString pictureFileType = QStringLiteral("JPG");
    QString alumniFolder;
    QString alumniYearCode;
};

class MergeJob {
public:
    // Called with each finished document (a letter, or the label document at the end); the
    // screen opens, previews or prints it and asks its question. False stops the run.
    using OutputStep = std::function<bool(const QString& documentPath)>;

    MergeJob(MergeJobSettings settings, OutputStep output);
    ~MergeJob();
    MergeJob(const MergeJob&) = delete;
    MergeJob& operator=(const MergeJob&) = delete;

    // Start of run; false with a message when the template or a file it needs cannot be used.
    bool start(QString* error);
    // One record that passed the run's filters: a student number or an alumni record number.
    bool mergeRecord(int recordNumber, QString* error);
    // End of run (the label document's output step).
    bool finish(QString* error);

    int mergedCount() const;
    QStringList documentsWritten() const;
    // The output step answered false: the run ended there (not an error; no message).
    bool stoppedByUser() const;
    // The placeholders the document holds, one letter each ("A" {SName} ... "U" {Grade}), as
    // the first student merged found them; empty for alumni, who are searched for all.
    QString mergeFieldLetters() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace qm
