#pragma once
// The error type of the program: a failing step raises QepError carrying the run-time
// error number the error screen decides on (53 file not found, 70 file in use, ...).
#include <QString>
#include <QFileDevice>
#include <exception>

namespace qm {

namespace err {
// The error numbers the error screen tells apart, and the others this program raises.
enum : int {
    OutOfScreenRoom = 7,
    BadFileName = 52,
    FileNotFound = 53,
    InputPastEnd = 62,
    FileInUse = 70,
    PathFileAccess = 75,   // permission denied: no retry can cure it
    PathNotFound = 76,
    InvalidProperty = 380, // a font that is not installed
    NoSuchMethod = 438,
    PrinterInfo = 484,
    DiskFull = 61,
    DeviceIo = 57,
    InvalidFileFormat = 321, // a damaged file: far more records or lines than it can hold
};
}

class QepError : public std::exception {
public:
    QepError(int number, QString fileName = {}, QString description = {}, QString source = QStringLiteral("Quillmere"));

    int number() const { return m_number; }
    const QString& fileName() const { return m_fileName; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }
    int step() const { return m_step; }
    QepError& atStep(int step) { m_step = step; return *this; }
    const char* what() const noexcept override;

    // The standard description of an error number.
    static QString standardDescription(int number);
    // Maps a failure of a Qt file operation (and errno where Qt keeps it) to an error number.
    static QepError fromFile(const QFileDevice& file, int fallback = err::PathFileAccess);
    static QepError fromErrno(int errnoValue, const QString& fileName);

private:
    int m_number;
    QString m_fileName;
    QString m_description;
    QString m_source;
    int m_step = 0;
    mutable QByteArray m_what;
};

} // namespace qm
