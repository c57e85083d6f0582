#pragma once
// Where a backup goes: a removable volume (its root; the disk steps) or a folder on this
// computer (the folder steps). The screens place the list, the folder box and its browse button
// and read the choice from here. Linux has no drive letters: the list offers the writable
// volumes mounted under /media, /run/media and /mnt, then the folder entry.
#include <QList>
#include <QObject>
#include <utility>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qm {

class DestinationPicker : public QObject {
    Q_OBJECT
public:
    DestinationPicker(QWidget* screen, const QString& defaultFolder);

    QComboBox* Drive1 = nullptr;
    QLineEdit* txtpath = nullptr;
    QPushButton* cmdBrowse = nullptr;

    static QString folderEntryText() { return QStringLiteral("Folder on this computer"); }
    // Whether a volume is mounted at its root ("ready"); tests replace the check.
    static void setVolumeCheck(std::function<bool(const QString& root)> check);
    static bool volumeReady(const QString& root);
    // The writable removable volumes mounted now, as (name, root); tests replace the list.
    using Volumes = QList<std::pair<QString, QString>>;
    static void setVolumeList(std::function<Volumes()> list);

    // The list afresh: the mounted removable volumes, then the folder entry, which is chosen.
    void fillVolumes();
    // Adds a volume before the folder entry.
    void addVolume(const QString& name, const QString& root);
    bool volumeChosen() const;
    QString volumeRoot() const;
    QString volumeName() const;
    // The folder typed, absolute from startFolder.
    QString folder(const QString& startFolder) const;

signals:
    // The choice in the list changed.
    void changed();
};

} // namespace qm
