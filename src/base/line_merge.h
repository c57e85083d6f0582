#pragma once
// Saving a list of lines (a file a screen read when it opened and now writes back) without
// losing what another machine saved in it meanwhile.
#include <QString>
#include <QStringList>
#include <functional>

namespace qm {

struct LineMerge {
    QStringList lines;      // what to write
    QStringList notApplied; // this screen's lines that would replace lines the other machine
                            // removed or changed meanwhile: left out, the other's stand
    bool othersChanged = false; // the file no longer held what the screen read
};

// base: the lines as the screen read them; mine: as the screen would write them; theirs: as
// the file holds them now. The other machine's removals stand, its added lines follow this
// screen's, and this screen's edits, insertions and removals go on top, except an edit of a
// line the other machine removed or changed (listed in notApplied). Lines are compared by key
// (default: the line itself), so a line written in another layout of the same fields is the
// same line; the lines written keep their own text.
LineMerge mergeLines(const QStringList& base, const QStringList& mine, const QStringList& theirs,
                     const std::function<QString(const QString&)>& key = {});

} // namespace qm
