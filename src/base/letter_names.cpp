#include "base/letter_names.h"

namespace qm {

QString Fname(const QString& name) {
    const qsizetype p = name.indexOf(u' ') + 1; // 1-based, 0 when there is none
    if (p < 4)
        return name.trimmed();
    return name.mid(p).trimmed();
}

} // namespace qm
