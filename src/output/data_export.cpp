#include "output/data_export.h"
#include "output/output_layer.h"

namespace qm {

QString exportRow(const QStringList& fields) {
    QString row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += u'~';
        QString field = fields[i];
        for (QChar& c : field)
            if (c == u'~' || c == u'\r' || c == u'\n')
                c = u' ';
        row += field;
    }
    return row;
}

void PrintExportRow(const QStringList& fields) {
    const QString row = exportRow(fields);
    // A line ending in "+" would be taken as continued by the next.
    if (row.endsWith(u'+')) {
        PrintLine(row + u'+');
        PrintLine(QString());
    } else {
        PrintLine(row);
    }
}

} // namespace qm
