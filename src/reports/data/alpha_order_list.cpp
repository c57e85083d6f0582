/*
 * Keeps a roster's alphabetical order in a small text file and brings it up to date on each build.
 * The stored numbers are first repaired against the present count, then sorted by keys the caller
 * supplies, then written back for the next build. Because the repair comes before the sort, a
 * stale or damaged file costs time but cannot lose or double a student.
 */
#include "reports/data/alpha_order_list.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include <QFile>
#include <QVector>

namespace qm {

QString AlphaOrderList::fileName(const QString& dataPath, const QString& yearCode) {
    return dataPath + QStringLiteral("ALPHADAT.L") + yearCode;
}

std::optional<QList<int>> AlphaOrderList::read(const QString& storedPath) {
    QFile f(resolveFileName(storedPath));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<int> order;
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Lines are split at LF, so trimming also removes the CR that write() puts before it.
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        order << int(numericValue(QString::fromLatin1(line)));
        // Stops at 1000 numbers, however long the file is.
        if (order.size() >= 1000)
            break;
    }
    return order;
}

void AlphaOrderList::write(const QString& storedPath, const QList<int>& order) {
    QByteArray bytes;
    bytes.reserve(order.size() * 5);
    for (const int n : order)
        bytes += QByteArray::number(n).rightJustified(3, '0') + "\r\n";
    writeFileWhole(resolveFileName(storedPath), bytes);
}

QList<int> AlphaOrderList::startOrder(const std::optional<QList<int>>& stored, int count) {
    QList<int> order;
    order.reserve(count);
    // One place more than count, so that student numbers index it directly; place 0 stays unused.
    QVector<bool> seen(count + 1, false);
    if (stored) {
        for (const int n : *stored) {
            if (n >= 1 && n <= count && !seen[n]) {
                seen[n] = true;
                order << n;
            }
        }
    }
    for (int n = 1; n <= count; ++n)
        if (!seen[n])
            order << n;
    return order;
}

void AlphaOrderList::insertionSort(QList<int>& order, const std::function<QString(int)>& keyOf) {
    QVector<QString> keys(order.size());
    // Each key is fetched once and then moved along with its number, so keyOf is not called again
    // during the sort.
    for (int i = 0; i < order.size(); ++i)
        keys[i] = keyOf(order[i]);
    for (int i = 1; i < order.size(); ++i) {
        if (QString::compare(keys[i], keys[i - 1], Qt::CaseSensitive) >= 0)
            continue;
        const QString key = keys[i];
        const int n = order[i];
        int j = i;
        // Only strictly greater keys are passed, so students with equal keys keep the order they
        // started in.
        while (j > 0 && QString::compare(keys[j - 1], key, Qt::CaseSensitive) > 0) {
            keys[j] = keys[j - 1];
            order[j] = order[j - 1];
            --j;
        }
        keys[j] = key;
        order[j] = n;
    }
}

QList<int> AlphaOrderList::build(const QString& storedPath, int count, const std::function<QString(int)>& keyOf,
                                 const std::function<void(bool)>& pause) {
    std::optional<QList<int>> stored;
    // The pause is signalled only when there is a file to read.
    if (QFile::exists(resolveFileName(storedPath))) {
        if (pause)
            pause(true);
        stored = read(storedPath);
        if (pause)
            pause(false);
    }
    QList<int> order = startOrder(stored, count);
    insertionSort(order, keyOf);
    write(storedPath, order);
    return order;
}

} // namespace qm
