#include "sample/sample.h"
#include "alumni/data/alumni_import_file.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "base/record_file.h"
#include <QDir>
#include <QFile>

namespace qm::sample {

// The import files as the alumni office's other machine left them: its copy of the alumni
// year, in which a few alumni moved, one died, pledges and a payment came in, a shared note was
// added to and a note written where the year has none, and two graduates were added.
void writeAlumniImport(const QString& alumniFolder) {
    const QDir dir(alumniFolder);
    RecordFile alumni(dir.filePath(AlumnusRecord::fileName(QString(), kYear1)), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    RecordFile notes(dir.filePath(AlumniNote::fileName(QString(), kYear1)), AlumniNote::kLength, RecordFile::Mode::ReadOnly);
    QVector<AlumnusRecord> records;
    for (int n = 1; n <= alumni.count(); ++n)
        records << AlumnusRecord(alumni.read(n));
    QVector<AlumniNote> noteList;
    for (int n = 1; n <= notes.count(); ++n)
        noteList << AlumniNote(notes.read(n));
    if (records.size() < 40)
        return;

    // A move: a new street and town.
    AlumnusRecord& moved = records[3];
    moved.setText(AlumnusRecord::Address1, QStringLiteral("41 QUARRY HILL RD"));
    moved.setText(AlumnusRecord::City, QStringLiteral("SALTMARSH"));
    moved.setText(AlumnusRecord::Zip, QStringLiteral("12981"));
    // A pledge raised and one given where none was: taken over by the automatic merge.
    for (int n = 2, changed = 0; n < records.size() && changed < 2; ++n) {
        AlumnusRecord& r = records[n];
        const QString pledge = r.text(AlumnusRecord::Pledge).trimmed();
        if (changed == 0 && !pledge.isEmpty() && pledge.at(0).isDigit()) {
            r.setText(AlumnusRecord::Pledge, QString::number(pledge.toInt() + 100));
            ++changed;
        } else if (changed == 1 && pledge.isEmpty() && n > 20) {
            r.setText(AlumnusRecord::Pledge, QStringLiteral("75"));
            r.setText(AlumnusRecord::Payment, QStringLiteral("75"));
            ++changed;
        }
    }
    // A death reported at the other desk, and a new employer.
    records[17].setText(AlumnusRecord::Status, QStringLiteral("D"));
    records[24].setText(AlumnusRecord::Employer, QStringLiteral("HARROW MILLS"));
    records[24].setText(AlumnusRecord::Position, QStringLiteral("FOREMAN"));
    // A line added to a note both copies share, and a note where the year has none.
    for (AlumnusRecord& r : records) {
        if (r.noteNo() > 0 && r.noteNo() <= noteList.size()) {
            noteList[r.noteNo() - 1].setLine(2, QStringLiteral("THANKED FOR THE SPRING GIFT BY LETTER."));
            break;
        }
    }
    for (int n = 30; n < records.size(); ++n) {
        if (records[n].noteNo() == 0 && !records[n].isFree()) {
            AlumniNote note = AlumniNote::empty();
            note.setLine(0, QStringLiteral("WILL SPEAK AT THE CAREER DAY IN MAY."));
            note.setAlumnusNo(n + 1);
            note.setCrossRefNo(records[n].crossRefNo());
            noteList << note;
            records[n].setNoteNo(int(noteList.size()));
            break;
        }
    }
    // Two graduates added at the other desk.
    const char* const added[][4] = {{"A25HAEL", "MS ELEANOR HALVORSEN", "12 BIRCH WAY", "HARROWGATE"},
                                    {"A25ROTH", "MR THOMAS ROSSITER", "310 SUMMIT AVE", "MILLBROOK FALLS"}};
    for (const auto& a : added) {
        AlumnusRecord r;
        r.setNoteNo(0);
        r.setCrossRefNo(0);
        r.setText(AlumnusRecord::Code, QLatin1String(a[0]));
        r.setText(AlumnusRecord::Name, QLatin1String(a[1]));
        r.setText(AlumnusRecord::Address1, QLatin1String(a[2]));
        r.setText(AlumnusRecord::City, QLatin1String(a[3]));
        r.setText(AlumnusRecord::State, QStringLiteral("NY"));
        r.setText(AlumnusRecord::Zip, QString::fromLatin1(a[3][0] == 'H' ? "12986" : "12984"));
        r.setText(AlumnusRecord::Sex, QString(QLatin1Char(a[1][1] == 'S' ? 'F' : 'M')));
        r.setText(AlumnusRecord::MatchingGift, QStringLiteral("N"));
        records << r;
    }

    QByteArray all, allNotes;
    for (const AlumnusRecord& r : records)
        all += r.raw();
    for (const AlumniNote& n : noteList)
        allNotes += n.raw();
    for (const auto& [name, bytes] : {std::pair{AlumniImportFile::alumniName(QString()), all},
                                      std::pair{AlumniImportFile::notesName(QString()), allNotes}}) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
}

} // namespace qm::sample
