#pragma once
// What a long alumni run asks of the screen that drives it, so the runs themselves stay free of
// widgets: a line for the printout, the phase and progress shown while it goes, the Cancel
// test, and the error screen around each step that may fail (a record locked elsewhere).
#include "alumni/data/alumnus_record.h"
#include <QString>
#include <functional>

namespace qm {

class RecordFile;

struct AlumniRunHooks {
    std::function<void(const QString& line)> print;
    std::function<void(const QString& text)> phase;
    // Item done of all; false stops the run (Cancel).
    std::function<bool(int done, int all)> step;
    // Runs one step that may fail; the default lets the error through.
    std::function<void(const std::function<void()>& work)> guard;

    void line(const QString& text) const {
        if (print)
            print(text);
    }
    void say(const QString& text) const {
        if (phase)
            phase(text);
    }
    bool go(int done, int all) const { return !step || step(done, all); }
    void guarded(const std::function<void()>& work) const {
        if (guard)
            guard(work);
        else
            work();
    }
};

enum class RunEnd { Done, Cancelled };

// Changes one field of record n under its lock, from the record as the file holds it now, so
// whatever another machine wrote to the other fields stays. A lock held elsewhere raises
// QepError 70 once its short wait is over.
void updateAlumnus(RecordFile& file, int n, const std::function<void(AlumnusRecord&)>& change);
void updateAlumnusField(RecordFile& file, int n, AlumnusRecord::Field field, const QString& text);
void updateAlumnusNumber(RecordFile& file, int n, AlumnusRecord::Field field, int value);

// Records 1..count of a record file in one read.
QVector<AlumnusRecord> readAlumni(const RecordFile& file);

} // namespace qm
