#pragma once
// The alpha-list utility's build of ALPHA.L: every record's key by the alpha key rule, the
// records whose code does not fit their name listed (and, when asked, their codes corrected on
// the spot), then the whole index written at once in ascending order of key and record number
// (the number compared as text, so 100 stands before 12 before 2).
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumni_run.h"
#include <QString>
#include <QVector>
#include <functional>

namespace qm {

class AlphaListBuild {
public:
    AlphaListBuild(const QString& alumniPath, const QString& yearCode);
    AlumniRunHooks hooks;
    // Asked for each bad code when set (the prompt and the proposed code); the answer, put in
    // capitals, replaces the code unless it is empty.
    std::function<QString(const QString& prompt, const QString& proposed)> askCode;

    // Raises QepError for a file that cannot be read or written; ALPHA.L is then as it was.
    RunEnd run();
    int entryCount() const { return m_entries; }
    int corrected() const { return m_corrected; }

    // The 18-character text the entries are ordered by: the key, then the record number with
    // its leading blank, blank-filled.
    static QString orderText(const QString& key, int recordNo);
    // The index of records (record i + 1 is records[i]) under the keys given, failed ones left
    // out: ascending by orderText.
    static QVector<AlphaEntry> order(const QVector<QString>& keys, const QVector<bool>& failed);
    // "ERROR in" with the record number, the code and the name as stored.
    static QString failedLine(int recordNo, const AlumnusRecord& r);

private:
    QString m_alumni, m_alpha;
    int m_entries = 0;
    int m_corrected = 0;
};

} // namespace qm
