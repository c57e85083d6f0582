/*
 * Carries one merge run from the template to the written documents. start checks the settings,
 * opens the record file and loads the name tables; mergeRecord then fills the template for one
 * record at a time, and finish closes the files. A letter is saved and handed to the output step
 * within mergeRecord, while labels collect in one document that finish saves. What the steps share
 * lives in State, which start resets, so mergeRecord needs a successful start before it.
 */
#include "merge/data/merge_job.h"
#include "alumni/data/alumni_photo.h"
#include "alumni/data/alumnus_record.h"
#include "base/file_names.h"
#include "base/folder_listing.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "codelists/data/code_list_file.h"
#include "merge/data/merge_fields.h"
#include "platform/prompts.h"
#include "platform/word_document.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <optional>

namespace qm {

// Settings and output step stay from the constructor; the rest belongs to one run and is set
// afresh by start, so one job can run again.
struct MergeJob::State {
    MergeJobSettings settings;
    OutputStep output;
    int merged = 0;
    QStringList written;
    bool started = false;
    bool stopped = false;
    bool scanned = false;
    QString dataPath;  // the data folder as a prefix of stored names
    QString docs;      // the folder merged documents go to
    int nextDocument = 1;
    QString templatePath;
    QString letters;   // the student placeholders the document holds
    RecordFile records;
    RecordFile roster;
    // The roster is opened by the first student's scan, and just when the template holds {HR} or
    // {Grade}.
    bool rosterOpen = false;
    MergeNameTable districts, parishes;
    std::optional<MergePhotoFolder> pictures;
    std::unique_ptr<WordDocument> labels; // the label document of the run
    // The documents folder is read once for the run's letters, not once for each.
    std::optional<FolderListingScope> listings;

    bool isLabels() const { return settings.layout == MergeLayout::Labels; }
};

MergeJob::MergeJob(MergeJobSettings settings, OutputStep output) : d(std::make_unique<State>()) {
    d->settings = std::move(settings);
    d->output = std::move(output);
}

// Defined here because the header knows State by name alone, and unique_ptr needs the whole type
// to delete it.
MergeJob::~MergeJob() = default;

namespace {
// An empty folder gives an empty prefix, so names built on it stay relative.
QString mergeFolderPrefix(const QString& folder) { return folder.isEmpty() ? QString() : withTrailingSeparator(folder); }

// The result is false in either case, so a caller can set its message and return in one statement;
// error may be null.
bool mergeFail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// A name table read for the student fields; a file longer than the table is used as far as
// the table reaches, and the user is told.
bool loadMergeTable(MergeNameTable& table, const QString& dataPath, const QString& base, const QString& year, int limit,
               const QString& nothing, QString* error) {
    const QString path = CodeListFile::fileName(dataPath, base, year);
    try {
        table = loadMergeNameTable(path, limit, nothing);
    } catch (const QepError& e) {
        return mergeFail(error, QStringLiteral("%1 cannot be read: %2").arg(QFileInfo(nativeSeparators(path)).fileName(), e.description()));
    }
    if (table.overlong)
        prompts().message(QStringLiteral("%1 holds more than %2 names; only the first %2 are used.")
                              .arg(QFileInfo(nativeSeparators(path)).fileName())
                              .arg(limit),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    return true;
}

// A picture placeholder: a photograph that cannot be read leaves "No Picture" at the first
// place found; a file that holds no picture leaves a blank.
void mergePictureStep(WordDocument& doc, const QString& placeholder, const QString& photo, const MergePicture& picture, bool every) {
    // Opening the file is the test, which covers a missing photograph as well as one that may not
    // be read. It is closed again before the document reads it.
    QFile test(photo);
    if (photo.isEmpty() || !test.open(QIODevice::ReadOnly)) {
        doc.fillReplace(placeholder, QStringLiteral("No Picture"), false);
        return;
    }
    test.close();
    if (doc.fillReplaceWithPicture(placeholder, photo, picture.points, every) == WordDocument::NotAPicture)
        doc.fillReplace(placeholder, QStringLiteral(" "), every);
}
} // namespace

bool MergeJob::start(QString* error) {
    State& s = *d;
    s.merged = 0;
    s.written.clear();
    s.started = s.stopped = s.scanned = false;
    s.letters.clear();
    s.nextDocument = 1;
    s.labels.reset();
    s.records.close();
    s.roster.close();
    s.rosterOpen = false;
    s.pictures.reset();
    s.listings.reset();
    // The prefix ends in a separator because file names and "pictures" are appended to it
    // directly.
    s.dataPath = mergeFolderPrefix(s.settings.dataFolder);

    s.templatePath = resolveFileName(s.settings.templatePath);
    const QString shown = QFileInfo(s.templatePath).fileName();
    if (s.settings.templatePath.trimmed().isEmpty())
        return mergeFail(error, QStringLiteral("Choose the document to merge first."));
    // This comes before the general test below so that the user learns how to convert the document
    // instead of just that it cannot be read.
    if (QFileInfo(s.templatePath).isFile() && WordDocument::isOldBinaryDocument(s.templatePath))
        return mergeFail(error, QStringLiteral("\"%1\" is an old binary word-processor document and cannot be merged. Open it in your word "
                                          "processor, save it as OpenDocument text (.odt) and choose that file.")
                               .arg(shown));
    {
        // The probe is thrown away at the end of the block; mergeRecord opens its own copies.
        // Testing here refuses a bad template before a record is touched.
        WordDocument probe;
        const int opened = probe.openToFill(s.templatePath);
        if (opened == WordDocument::FileNotFound)
            return mergeFail(error, QStringLiteral("The document \"%1\" was not found.").arg(shown));
        if (opened != 0)
            return mergeFail(error, QStringLiteral("The document \"%1\" cannot be read as an OpenDocument text document.").arg(shown));
    }
    if (s.settings.docsFolder.trimmed().isEmpty())
        return mergeFail(error, QStringLiteral("No folder is set for the merged documents."));
    s.docs = resolveFileName(s.settings.docsFolder);
    // mkpath also makes missing parent folders and succeeds when the folder is already there.
    if (!QDir().mkpath(s.docs))
        return mergeFail(error, QStringLiteral("The folder %1 for the merged documents cannot be made.").arg(QDir::toNativeSeparators(s.docs)));

    // Declared outside the try block so that the handler can name the file that failed.
    QString file;
    try {
        if (s.settings.source == MergeSource::Students) {
            file = StudentDataRecord::fileName(s.dataPath, s.settings.yearCode);
            s.records.open(openablePath(file), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        } else {
            file = AlumnusRecord::fileName(mergeFolderPrefix(s.settings.alumniFolder), s.settings.alumniYearCode);
            s.records.open(openablePath(file), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        }
    } catch (const QepError&) {
        return mergeFail(error, QStringLiteral("%1 cannot be opened.").arg(QFileInfo(nativeSeparators(file)).fileName()));
    }
    if (s.settings.source == MergeSource::Students) {
        if (!loadMergeTable(s.districts, s.dataPath, code_list_names::Districts, s.settings.yearCode, 50, QStringLiteral("No District Recorded"),
                       error)
            || !loadMergeTable(s.parishes, s.dataPath, code_list_names::Parishes, s.settings.yearCode, 100, QStringLiteral("No Parish Recorded"),
                          error)) {
            // started is still false here, so finish would return without closing the file.
            s.records.close();
            return false;
        }
    }
    s.started = true;
    s.listings.emplace();
    return true;
}

bool MergeJob::mergeRecord(int recordNumber, QString* error) {
    State& s = *d;
    if (!s.started || s.stopped)
        return mergeFail(error, QStringLiteral("The merge has not been started."));
    if (recordNumber < 1)
        return mergeFail(error, QStringLiteral("There is no record %1 to merge.").arg(recordNumber));
    const bool labels = s.isLabels();
    // A letter belongs to one record, so its placeholders are replaced throughout. On labels just
    // the first place found is filled, which leaves the next one for the next record: a sheet with
    // {SName} in 30 labels takes 30 students.
    const bool every = !labels;

    std::unique_ptr<WordDocument> letter;
    WordDocument* doc = nullptr;
    if (labels && s.labels) {
        doc = s.labels.get();
    } else {
        auto fresh = std::make_unique<WordDocument>();
        if (fresh->openToFill(s.templatePath) != 0)
            return mergeFail(error, QStringLiteral("The document \"%1\" cannot be read.").arg(QFileInfo(s.templatePath).fileName()));
        // The pointer is taken before the move; moving the unique_ptr changes the owner, not the
        // address. A label run comes this way for its first record and reuses s.labels afterwards,
        // while a letter starts from a fresh template each time.
        doc = fresh.get();
        if (labels)
            s.labels = std::move(fresh);
        else
            letter = std::move(fresh);
    }
    const bool first = s.merged == 0;
    // Counted before the record is read, so a record that then fails is included in mergedCount.
    // The test for the first record has to come before this step.
    ++s.merged;

    try {
        if (s.settings.source == MergeSource::Students) {
            const StudentDataRecord student(s.records.read(recordNumber));
            // The template is searched once a run, before the first replacement removes
            // placeholders from it. Later students rely on the letters found here.
            if (!s.scanned) {
                s.scanned = true;
                for (const StudentMergeField& f : studentMergeFields()) {
                    if (!doc->fillContains(f.placeholder))
                        continue;
                    s.letters += f.letter;
                    if ((f.letter == u'T' || f.letter == u'U') && !s.rosterOpen) {
                        const QString roster = ReportCardRecord::fileName(s.dataPath, s.settings.yearCode);
                        try {
                            s.roster.open(openablePath(roster), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
                        } catch (const QepError&) {
                            return mergeFail(error, QStringLiteral("%1 cannot be opened.").arg(QFileInfo(nativeSeparators(roster)).fileName()));
                        }
                        s.rosterOpen = true;
                    }
                }
            }
            // This has to precede the first replacement, while the label sheet still holds its
            // placeholders; fillAppendClean further on needs that clean state.
            if (labels && first)
                doc->fillKeepClean();
            // No brace left means that the labels so far are used up, so a clean sheet is added
            // before this record is filled in.
            if (labels && !doc->fillContains(QStringLiteral("{")))
                doc->fillAppendClean();
            std::optional<ReportCardRecord> roster;
            // The roster is read at the student's own number: record n of one file goes with
            // record n of the other.
            if (s.rosterOpen)
                roster.emplace(s.roster.read(recordNumber));
            // The sources point to locals of this call and must not be kept beyond it.
            StudentMergeSources sources{&student, roster ? &*roster : nullptr, &s.districts, &s.parishes, s.settings.schoolLevel};
            for (const StudentMergeField& f : studentMergeFields()) {
                if (!s.letters.contains(f.letter))
                    continue;
                if (f.picture.isPicture) {
                    // The scan found the placeholder, but on labels its places may be used up by
                    // now; then no photograph is looked for.
                    if (!doc->fillContains(f.placeholder))
                        continue;
                    if (!s.pictures)
                        s.pictures.emplace(s.dataPath);
                    mergePictureStep(*doc, f.placeholder, studentMergePhoto(student, *s.pictures, s.settings.pictureFileType), f.picture, every);
                } else {
                    doc->fillReplace(f.placeholder, studentMergeValue(f.letter, sources), every);
                }
            }
        } else {
            const AlumnusRecord alumnus(s.records.read(recordNumber));
            if (labels && first)
                doc->fillKeepClean();
            if (labels && !doc->fillContains(QStringLiteral("{")))
                doc->fillAppendClean();
            // Fields and values go together by index. Alumni have no scan, so each text
            // placeholder is tried for each record.
            const QStringList values = alumnusMergeValues(alumnus);
            const auto& fields = alumnusMergeFields();
            for (qsizetype i = 0; i < fields.size(); ++i) {
                const AlumnusMergeField& f = fields.at(i);
                if (!f.picture.isPicture) {
                    doc->fillReplace(f.placeholder, values.at(i), every);
                    continue;
                }
                if (!doc->fillContains(f.placeholder))
                    continue;
                // The message does not end the merge: the photograph's name comes out empty and
                // mergePictureStep writes "No Picture". A template with two picture sizes shows it
                // twice for the record.
                if (!SplitAlumnusName(alumnus.code(), alumnus.name()).ok)
                    prompts().message(QStringLiteral("ERROR in name"));
                mergePictureStep(*doc, f.placeholder, alumnusMergePhoto(alumnus, mergeFolderPrefix(s.settings.alumniFolder), s.settings.pictureFileType),
                            f.picture, every);
            }
        }
    } catch (const QepError& e) {
        return mergeFail(error, e.description());
    }

    // Labels have no output step yet; their document may still take more records.
    if (labels)
        return true;
    const QString path = letter->fillSaveAsNewDocument(s.docs, s.nextDocument);
    if (path.isEmpty())
        return mergeFail(error, QStringLiteral("The merged letter %1 cannot be written.")
                                    .arg(QDir::toNativeSeparators(QDir(s.docs).filePath(QStringLiteral("DOCUMENT%1.ODT").arg(s.nextDocument)))));
    // Noted before the output step, so a letter at which the user stops is still listed as
    // written.
    s.written << path;
    if (s.output && !s.output(path)) {
        s.stopped = true;
        // The empty text is how the caller tells a stop by the user from a failure; MergeRun::run
        // reads it that way.
        return mergeFail(error, QString());
    }
    return true;
}

bool MergeJob::finish(QString* error) {
    State& s = *d;
    // A call without a started run, or a second call, does nothing and succeeds.
    if (!s.started)
        return true;
    s.started = false;
    s.records.close();
    s.roster.close();
    s.rosterOpen = false;
    s.pictures.reset();
    // The listing scope has to last through the save below, and the guard ends it on whichever
    // return is taken.
    const auto endRun = qScopeGuard([&s] { s.listings.reset(); });
    if (s.stopped || !s.isLabels() || !s.labels || s.merged == 0)
        return true;
    std::unique_ptr<WordDocument> doc = std::move(s.labels);
    // Labels that no record reached still hold placeholders; their cells are removed before the
    // save.
    doc->fillDeleteCellsHolding(QStringLiteral("{"));
    const QString path = doc->fillSaveAsNewDocument(s.docs, s.nextDocument);
    if (path.isEmpty())
        return mergeFail(error, QStringLiteral("The label document %1 cannot be written.")
                                    .arg(QDir::toNativeSeparators(QDir(s.docs).filePath(QStringLiteral("DOCUMENT%1.ODT").arg(s.nextDocument)))));
    s.written << path;
    // The last document is already written, so a stop here sets the flag but still returns true.
    if (s.output && !s.output(path))
        s.stopped = true;
    return true;
}

int MergeJob::mergedCount() const { return d->merged; }

QStringList MergeJob::documentsWritten() const { return d->written; }

bool MergeJob::stoppedByUser() const { return d->stopped; }

QString MergeJob::mergeFieldLetters() const { return d->letters; }

} // namespace qm
