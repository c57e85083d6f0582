#include "shell/destination_picker.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStorageInfo>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace qm {

namespace {

// ---- The mount table ------------------------------------------------------------------------

struct Mount {
    QString root;
    QString type;
    bool readOnly = false;
};

// A field of the mount table: blanks, tabs, new lines and backslashes are written as octal escapes.
QString mountField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto octal = [&](qsizetype at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return QFile::decodeName(out);
}

bool hasOption(const QByteArray& options, const char* option) { return options.split(',').contains(QByteArray(option)); }

// Every mount as the kernel lists it. Reading the table asks no file system anything.
QList<Mount> mountTable() {
    QList<Mount> out;
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // id parent major:minor root mount-point options [optional fields...] - type source super-options
    for (QByteArray line = f.readLine(); !line.isEmpty(); line = f.readLine()) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        const qsizetype dash = fields.indexOf(QByteArray("-"));
        if (dash < 6 || fields.size() < dash + 4)
            continue;
        Mount m;
        m.root = mountField(fields[4]);
        m.type = QString::fromLatin1(fields[dash + 1]);
        m.readOnly = hasOption(fields[5], "ro") || hasOption(fields[dash + 3], "ro");
        // A mount over another at the same place hides it.
        out.removeIf([&](const Mount& o) { return o.root == m.root; });
        out.append(m);
    }
    return out;
}

bool isRemovableRoot(const QString& root) {
    return root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/"))
           || root.startsWith(QStringLiteral("/mnt/"));
}

// ---- Asking a volume about itself -----------------------------------------------------------

struct Answer {
    bool mounted = false; // mounted at the root asked about, and ready
    bool writable = false;
    QString name;
};

struct Question {
    std::chrono::steady_clock::time_point asked = std::chrono::steady_clock::now();
    bool answered = false;
    Answer answer;
};

// A question is asked on a thread of its own, which a file system that does not answer holds
// for as long as it does not. Such a volume is asked once: a later look finds the question
// still open rather than leaving one more thread waiting. Never destroyed: a thread still
// waiting at the program's end must find these in place.
struct Questions {
    std::mutex lock;
    std::condition_variable answered;
    std::map<QString, std::shared_ptr<Question>> latest; // by root
};
Questions& questions() {
    static auto* q = new Questions;
    return *q;
}

std::shared_ptr<Question> ask(const QString& root) {
    Questions& q = questions();
    const std::lock_guard guard(q.lock);
    std::shared_ptr<Question>& latest = q.latest[root];
    if (latest && !latest->answered)
        return latest;
    auto asked = std::make_shared<Question>();
    latest = asked;
    try {
        std::thread([asked, root] {
            const QStorageInfo info(root);
            Answer a;
            a.mounted = info.isValid() && info.isReady() && QDir::cleanPath(info.rootPath()) == QDir::cleanPath(root);
            a.writable = a.mounted && !info.isReadOnly();
            a.name = info.displayName();
            Questions& all = questions();
            const std::lock_guard done(all.lock);
            asked->answer = a;
            asked->answered = true;
            all.answered.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the volume is not offered rather than asked on the screen's own.
        asked->answered = true;
    }
    return asked;
}

// Waits for the answers until the limit from each question; what has not answered by then is
// said not to answer. A question left open by an earlier look is not waited for again.
void awaitAnswers(const std::vector<std::shared_ptr<Question>>& asked) {
    Questions& q = questions();
    std::unique_lock guard(q.lock);
    auto until = std::chrono::steady_clock::now();
    for (const auto& a : asked)
        until = std::max(until, a->asked + std::chrono::milliseconds(DestinationPicker::kAnswerLimitMs));
    q.answered.wait_until(guard, until, [&] { return std::all_of(asked.cbegin(), asked.cend(), [](const auto& a) { return a->answered; }); });
}

// The answer to the latest question about a root, without waiting; nothing while it is open.
std::optional<Answer> answerNow(const QString& root) {
    Questions& q = questions();
    const std::lock_guard guard(q.lock);
    const auto it = q.latest.find(root);
    if (it == q.latest.end() || !it->second->answered)
        return std::nullopt;
    return it->second->answer;
}

bool mountedAtRoot(const QString& root) {
    const std::shared_ptr<Question> asked = ask(root);
    awaitAnswers({asked});
    const std::lock_guard guard(questions().lock);
    return asked->answered && asked->answer.mounted;
}

std::function<bool(const QString&)>& volumeCheck() {
    static std::function<bool(const QString&)> check = mountedAtRoot;
    return check;
}

DestinationPicker::Volumes mountedVolumes() {
    QStringList roots;
    for (const Mount& m : mountTable())
        // An automount point mounts its file system when asked: only what is mounted is listed.
        if (!m.readOnly && m.type != u"autofs" && isRemovableRoot(m.root))
            roots << m.root;
    std::vector<std::shared_ptr<Question>> asked;
    for (const QString& root : std::as_const(roots))
        asked.push_back(ask(root));
    awaitAnswers(asked);
    DestinationPicker::Volumes out;
    const std::lock_guard guard(questions().lock);
    for (size_t i = 0; i < asked.size(); ++i) {
        const Question& q = *asked[i];
        if (!q.answered)
            out.append({QString(), roots[qsizetype(i)], false});
        else if (q.answer.writable)
            out.append({q.answer.name, roots[qsizetype(i)], true});
    }
    return out;
}

std::function<DestinationPicker::Volumes()>& volumeList() {
    static std::function<DestinationPicker::Volumes()> list = mountedVolumes;
    return list;
}

// The list's text of a volume: a volume without a label is named by its path, once.
QString volumeText(const QString& name, const QString& root) {
    const bool plain = name.isEmpty() || QDir::cleanPath(name) == QDir::cleanPath(root);
    return plain ? root : name + QStringLiteral(" (") + root + u')';
}

// Marks the entries of volumes that have not answered yet.
constexpr int kAwaitedRole = Qt::UserRole + 1;

} // namespace

DestinationPicker::DestinationPicker(QWidget* screen, const QString& defaultFolder) : QObject(screen) {
    Drive1 = new QComboBox(screen);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setMinimumContentsLength(30);
    txtpath = new QLineEdit(defaultFolder, screen);
    txtpath->setObjectName(QStringLiteral("txtpath"));
    cmdBrowse = new QPushButton(QStringLiteral("..."), screen);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    m_lateAnswers = new QTimer(this);
    m_lateAnswers->setInterval(1000);
    connect(m_lateAnswers, &QTimer::timeout, this, [this] { takeLateAnswers(); });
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
    bool awaited = false;
    for (const Volume& v : volumeList()()) {
        addVolume(v.name, v.root);
        if (!v.answering) {
            // Listed, so the user sees why it cannot be chosen.
            const int at = Drive1->count() - 2;
            Drive1->setItemText(at, notAnsweringText(v.root));
            Drive1->setItemData(at, true, kAwaitedRole);
            if (auto* model = qobject_cast<QStandardItemModel*>(Drive1->model()))
                model->item(at)->setEnabled(false);
            awaited = true;
        }
    }
    // A volume is used only when the user picks it: a mounted one may be any disk at all.
    Drive1->setCurrentIndex(Drive1->count() - 1);
    if (awaited)
        m_lateAnswers->start();
    else
        m_lateAnswers->stop();
}

void DestinationPicker::takeLateAnswers() {
    bool awaited = false;
    for (int i = 0; i < Drive1->count(); ++i) {
        if (!Drive1->itemData(i, kAwaitedRole).toBool())
            continue;
        const QString root = Drive1->itemData(i).toString();
        const std::optional<Answer> a = answerNow(root);
        if (!a) {
            awaited = true;
            continue;
        }
        Drive1->setItemData(i, false, kAwaitedRole);
        // One that answers it cannot be written to, or is gone, stays as it is.
        if (!a->writable)
            continue;
        Drive1->setItemText(i, volumeText(a->name, root));
        if (auto* model = qobject_cast<QStandardItemModel*>(Drive1->model()))
            model->item(i)->setEnabled(true);
    }
    if (!awaited)
        m_lateAnswers->stop();
}

void DestinationPicker::addVolume(const QString& name, const QString& root) {
    const int at = std::max(0, Drive1->count() - 1); // before the folder entry
    Drive1->insertItem(at, volumeText(name, root), root);
}

bool DestinationPicker::volumeChosen() const { return !volumeRoot().isEmpty(); }
QString DestinationPicker::volumeRoot() const { return Drive1->currentData().toString(); }
QString DestinationPicker::volumeName() const { return Drive1->currentText(); }

QString DestinationPicker::folder(const QString& startFolder) const {
    return QDir(startFolder.isEmpty() ? QDir::currentPath() : startFolder).absoluteFilePath(txtpath->text().trimmed());
}

} // namespace qm
