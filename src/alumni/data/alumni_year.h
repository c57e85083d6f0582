#pragma once
// The year-end utilities of the alumni file: capitals in every field but the status (each record
// changed under its lock, so a gift another machine enters meanwhile stays), and the move to
// the next alumni year, whose files are all made in one save with the ID file naming the new
// year, so that the year moves wholly or not at all.
#include "alumni/data/alumni_run.h"
#include <QByteArray>
#include <QString>

namespace qm {

class AlumniFixCaps {
public:
    AlumniFixCaps(const QString& alumniPath, const QString& yearCode);
    AlumniRunHooks hooks;
    // Every field but the status and the two record numbers, in capitals.
    static void capitalise(AlumnusRecord& r);
    // Raises QepError; a missing alumni file is an empty one.
    void run();

private:
    QString m_alumni;
};

class AlumniYearMove {
public:
    AlumniYearMove(const QString& alumniPath, const QString& yearCode);
    AlumniRunHooks hooks;
    // The last two characters of the year as a number + 101: "99" gives "00".
    static QString nextYear(const QString& yearCode);
    // The record as the next year begins it: the oldest year added into the earlier giving,
    // the years moved on, the year's payment (or a refusal without payment) into last year,
    // pledge and payment blank. False when the earlier giving no longer fits its field.
    static bool moveOn(AlumnusRecord& r);

    QString next() const { return m_next; }
    bool nextYearExists() const;
    struct Outcome {
        bool done = false;
        int tooWide = 0; // the record whose earlier giving does not fit; nothing written
    };
    // Writes the next year's alumni file and the copies of the code list, the notes and the
    // alpha list (a missing one leaves none in the next year) together with idFile (the ID
    // file naming the next year). Raises QepError naming what failed; then nothing changed.
    Outcome run(const QString& idFilePath, const QByteArray& idFile);

private:
    QString m_path, m_year, m_next;
};

} // namespace qm
