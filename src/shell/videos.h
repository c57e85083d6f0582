#pragma once
// Tutorial videos: each topic ("ATOV", "WPLetrs") is a media file named after it in the
// "video" folder of the program folder, opened with the desktop's own player.
#include <QString>
#include <QStringList>
#include <span>

namespace qm {

// The media types looked for, in this order.
QStringList videoFileTypes();
// The folder the videos are looked for in.
QString videoFolder();
// The video file of a topic (letter case of the name does not matter); empty when none.
QString videoFileFor(const QString& topic);

// Plays the topic's video and returns at once; a missing video is reported.
void VidVew(const QString& topic);

// The menu's help buttons that each play one topic.
struct VideoButton {
    const char* control;
    const char* topic;
};
std::span<const VideoButton> videoTopicButtons();

} // namespace qm
