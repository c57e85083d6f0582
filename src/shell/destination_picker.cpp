#include "shell/destination_picker.h"
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>

namespace qm {

namespace {
bool mountedAtRoot(const QString& root) {
    const QStorageInfo info(root);
    return info.isValid() && info.isReady() && QDir::cleanPath(info.rootPath()) == QDir::cleanPath(root);
}

std::function<bool(const QString&)>& volumeCheck() {
    static std::function<bool(const QString&)> check = mountedAtRoot;
    return check;
}

bool isRemovableMount(const QStorageInfo& v) {
    const QString root = v.rootPath();
    return root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/"))
           || root.startsWith(QStringLiteral("/mnt/"));
}

DestinationPicker::Volumes mountedVolumes() {
    DestinationPicker::Volumes out;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !v.isReadOnly() && isRemovableMount(v))
            out.append({v.displayName(), v.rootPath()});
    return out;
}

std::function<DestinationPicker::Volumes()>& volumeList() {
    static std::function<DestinationPicker::Volumes()> list = mountedVolumes;
    return list;
}
} // namespace

DestinationPicker::DestinationPicker(QWidget* screen, const QString& defaultFolder) : QObject(screen) {
    Drive1 = new QComboBox(screen);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setMinimumContentsLength(30);
    txtpath = new QLineEdit(defaultFolder, screen);
    txtpath->setObjectName(QStringLiteral("txtpath"));
    cmdBrowse = new QPushButton(QStringLiteral("..."), screen);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    connect(Drive1, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { emit changed(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this, screen] {
        const QString d = QFileDialog::getExistingDirectory(screen, QStringLiteral("Backup folder"), txtpath->text());
        if (!d.isEmpty())
            txtpath->setText(d);
    });
}

void DestinationPicker::setVolumeCheck(std::function<bool(const QString&)> check) {
    volumeCheck() = check ? std::move(check) : std::function<bool(const QString&)>(mountedAtRoot);
}

bool DestinationPicker::volumeReady(const QString& root) { return volumeCheck()(root); }

void DestinationPicker::setVolumeList(std::function<Volumes()> list) {
    volumeList() = list ? std::move(list) : std::function<Volumes()>(mountedVolumes);
}

void DestinationPicker::fillVolumes() {
    const QSignalBlocker block(Drive1);
    Drive1->clear();
    Drive1->addItem(folderEntryText(), QString());
    for (const auto& [name, root] : volumeList()())
        addVolume(name, root);
    // A volume is used only when the user picks it: a mounted one may be any disk at all.
    Drive1->setCurrentIndex(Drive1->count() - 1);
}

void DestinationPicker::addVolume(const QString& name, const QString& root) {
    const int at = std::max(0, Drive1->count() - 1); // before the folder entry
    // A volume without a label is named by its path: once is enough.
    const bool plain = name.isEmpty() || QDir::cleanPath(name) == QDir::cleanPath(root);
    Drive1->insertItem(at, plain ? root : name + QStringLiteral(" (") + root + u')', root);
}

bool DestinationPicker::volumeChosen() const { return !volumeRoot().isEmpty(); }
QString DestinationPicker::volumeRoot() const { return Drive1->currentData().toString(); }
QString DestinationPicker::volumeName() const { return Drive1->currentText(); }

QString DestinationPicker::folder(const QString& startFolder) const {
    return QDir(startFolder.isEmpty() ? QDir::currentPath() : startFolder).absoluteFilePath(txtpath->text().trimmed());
}

} // namespace qm
