#pragma once
// Rewriting a shared record without losing what another machine wrote: take the record's
// lock, read it afresh, apply only what this screen changed, write, unlock.
#include <QByteArray>
#include <functional>

namespace qm {

class RecordFile;
class RecordLayout;

// Copies into current the bytes of every field whose bytes differ between before (the record
// as this screen read it) and after (as the screen would write it). Returns how many fields
// were copied.
int applyChangedFields(const RecordLayout& layout, const QByteArray& before, const QByteArray& after,
                       QByteArray& current);

// QepError 75 when the file's name leads to another file than the one held open (another
// machine replaced it whole since): a save that waited through that must not write.
void refuseReplacedFile(const RecordFile& file);

// Locks record n (a lock held elsewhere raises QepError 70 at once, or once waitMs have passed),
// reads it, lets apply change the bytes, writes them back and unlocks, on every path. When apply
// returns false nothing is written; when the file's name leads to another file by then (it was
// replaced whole), QepError 75 and nothing is written. Returns the record's bytes as they stand
// afterwards.
QByteArray updateRecordLocked(RecordFile& file, int n, const std::function<bool(QByteArray&)>& apply, int waitMs = 0);

} // namespace qm
