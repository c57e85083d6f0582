/*
 * Finds and opens tutorial videos. A topic is checked as a plain file name, tried with each media
 * type in turn in the video folder, and the first file found goes to the desktop's player; a
 * message covers both a missing file and a failed opening.
 */
#include "shell/videos.h"
#include "base/file_names.h"
#include "platform/prompts.h"
#include "shell/globals.h"
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace qm {
namespace {
constexpr VideoButton kVideoButtons[] = {
    {"SSCMM", "QEPMM"},     {"SSCCtrl", "QEPCTRL"}, {"SSCATOV", "ATOV"},   {"SSCATHB", "ATHB"},
    {"SSCBKOV", "BKOV"},    {"SSCBKHB", "BKHB"},    {"SSCRCOV", "RCOV"},   {"SSCRCHB", "RCHB"},
    {"SSCommand3", "QEPQV"}, {"SSCSPOV", "SPOV"},   {"SSCSPHB", "SPHB"},   {"SSCASP", "ASP"},
    {"SSCUTOV", "UTOV"},    {"SSCWPOV", "WPOV"},    {"SSCWPLR", "WPLetrs"}, {"ssclabs", "WPLABELS"},
};
} // namespace

QStringList videoFileTypes() {
    // The order is a preference: with both an mp4 and an avi of one topic present, the mp4 is
    // played.
    return {QStringLiteral("mp4"), QStringLiteral("webm"), QStringLiteral("ogv"), QStringLiteral("avi"),
            QStringLiteral("mkv"), QStringLiteral("mov"), QStringLiteral("mpg")};
}

QString videoFolder() {
    // An empty program path falls back to the current directory.
    const QString program = qep().ProgramPath;
    return withTrailingSeparator(program.isEmpty() ? QStringLiteral(".") : program) + QStringLiteral("video");
}

QString videoFileFor(const QString& topic) {
    // A topic is a short word; anything else cannot name a video.
    if (topic.isEmpty() || safeFileNamePart(topic) != topic || topic.contains(u' '))
        return {};
    const QString folder = withTrailingSeparator(videoFolder());
    for (const QString& type : videoFileTypes()) {
        // The path is resolved before the test, and a folder bearing the wanted name is passed
        // over because isFile must hold.
        const QFileInfo fi(resolveFileName(folder + topic + u'.' + type));
        if (fi.isFile())
            return fi.absoluteFilePath();
    }
    return {};
}

void VidVew(const QString& topic) {
    const QString file = videoFileFor(topic);
    if (file.isEmpty()) {
        // Both values go into one arg call, so a percent sign in the first is not taken for a
        // placeholder.
        prompts().message(QStringLiteral("The video %1 is not available.  Videos are kept in the folder %2.")
                              .arg(topic, QDir::toNativeSeparators(QFileInfo(resolveFileName(videoFolder())).absoluteFilePath())),
                          MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        prompts().message(QStringLiteral("The video %1 could not be played: no program on this computer opens %2.")
                              .arg(topic, QFileInfo(file).fileName()),
                          MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
    // Lets pending events, such as repaints, run before control returns to the caller.
    QApplication::processEvents();
}

std::span<const VideoButton> videoTopicButtons() { return kVideoButtons; }

} // namespace qm
