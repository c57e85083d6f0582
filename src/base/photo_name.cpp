/*
 * Builds one file name from two fields, split at the first comma.
 */
#include "base/photo_name.h"
#include "base/file_names.h"

namespace qm {

QString photoFileBaseName(const QString& classField, const QString& studentName) {
    QString name = classField + u'_' + studentName;
    const qsizetype comma = name.indexOf(u',');
    if (comma < 0)
        return {};
    // Comma + 2 skips the comma and one character: "5A_Doe, Ann" gives "5A_Doe_Ann".
    name = (name.left(comma) + u'_' + name.mid(comma + 2, 30)).trimmed();
    name.replace(u' ', u'_');
    name.remove(u'.');
    return safeFileNamePart(name);
}

} // namespace qm
