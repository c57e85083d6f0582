#pragma once
// Documents read back by the office suite a school uses: each converted to UTF-8 text, as it
// shows them, into a folder of the test's sandbox.
#include <QProcess>
#include <QStringList>

namespace qm::test {

// The documents as LibreOffice (`office`) reads them, written as <name>.txt into `outDir`; the
// profile folder keeps the run away from the user's own settings.
inline bool convertToText(const QString& office, const QString& profile, const QString& outDir, const QStringList& documents,
                          int waitMs) {
    QProcess lo;
    lo.start(office, QStringList{QStringLiteral("-env:UserInstallation=file://") + profile, QStringLiteral("--headless"),
                                 QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
                                 outDir}
                         + documents);
    return lo.waitForFinished(waitMs);
}

} // namespace qm::test
