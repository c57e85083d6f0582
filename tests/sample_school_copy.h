#pragma once
// The sample school, generated once per test program and copied into each sandbox that wants it:
// generating takes seconds under the sanitizers, a copy a few milliseconds. The generator reads
// no program state, so every copy is the school a fresh generation would write.
// A test built with QM_USE_SHIPPED_SAMPLE (and depending on the target shipped_sample) copies the
// folder the build's quillmere-sample wrote instead: the school exactly as shipped, without the
// seconds of generating it again.
#include "sample/sample.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>

namespace qm::test {

// The folder the sample school is copied from.
inline QString sampleSchoolMaster() {
#ifdef QM_USE_SHIPPED_SAMPLE
    static const QString shipped = [] {
        const QString build = qEnvironmentVariable("QM_TEST_BINARY_DIR");
        if (build.isEmpty() || !QFileInfo::exists(build + QStringLiteral("/shipped_sample.stamp")))
            qFatal("the build has not written the sample school (build the target shipped_sample)");
        return build + QStringLiteral("/shipped_sample");
    }();
    return shipped;
#else
    static QTemporaryDir master;
    static const bool generated = [] {
        sample::generateSampleSchool(master.path());
        return true;
    }();
    Q_UNUSED(generated);
    return master.path();
#endif
}

inline void copySampleSchool(const QString& startFolder) {
    namespace fs = std::filesystem;
    std::error_code e;
    fs::copy(fs::path(QFile::encodeName(sampleSchoolMaster()).constData()), fs::path(QFile::encodeName(startFolder).constData()),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, e);
    if (e)
        qFatal("cannot copy the sample school to %s: %s", qPrintable(startFolder), e.message().c_str());
}

} // namespace qm::test
