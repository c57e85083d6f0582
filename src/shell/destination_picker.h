#pragma once
// Where a backup goes: a removable volume (its root; the disk steps) or a folder on this
// computer (the folder steps). The screens place the list, the folder box and its browse button
// and read the choice from here. Linux has no drive letters: the list offers the writable
// volumes mounted under /media, /run/media and /mnt, then the folder entry.
//
// The volumes come from the kernel's mount table; each is then asked about itself on a thread
// of its own for a short while at most. A mount that does not answer (a share whose server
// sleeps, a disk gone bad) would otherwise hold the whole program: it is listed as not
// answering, cannot be chosen, and comes good in the list once it answers.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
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
    // The list's text of a volume that has not answered.
    static QString notAnsweringText(const QString& root) { return root + QStringLiteral(" (not answering)"); }
    // How long a volume is waited for once it is asked about itself.
    static constexpr int kAnswerLimitMs = 300;

    // Whether a volume is mounted at its root and answers ("ready"); tests replace the check.
    static void setVolumeCheck(std::function<bool(const QString& root)> check);
    static bool volumeReady(const QString& root);
    // The writable removable volumes mounted now; tests replace the list.
    struct Volume {
        QString name;
        QString root;
        bool answering = true;
    };
    using Volumes = QList<Volume>;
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

private:
    // Puts in the volumes that have answered since the list was filled.
    void takeLateAnswers();
    QTimer* m_lateAnswers = nullptr;
};

} // namespace qm
