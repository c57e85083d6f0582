#include "output/output_layer.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/folder_listing.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include "base/runtime_numbers.h"
#include "output/output_internal.h"
#include "output/page_view.h"
#include "output/print_frame.h"
#include "output/screen_window.h"
#include "platform/programs.h"
#include "platform/prompts.h"
#include "platform/word_document.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/paper_to_file.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <QThreadPool>
#include <atomic>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qm {
namespace {

// Starts the disk writing a file's first bytes while the rest is still being made, so the
// flush at its end waits for little more than the last of them. A start can block for
// milliseconds on a busy disk, so a thread of its own makes them on a descriptor of its own,
// and neither the report nor the flush ever waits for it. Only a hint: a file system that
// refuses is not asked again, and the flush then does it all.
class TextFileWriteBack {
public:
    explicit TextFileWriteBack(int fd) : m_fd(fd), m_state(std::make_shared<State>()) {}
    // The file's bytes from `from` to `to` are written: the disk may start on them. False when
    // the last start is still going on, so the next call takes these bytes too.
    bool start(qint64 from, qint64 to) {
        if (m_state->refused || m_state->going)
            return m_state->refused;
        const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            return true;
        m_state->going = true;
        pool().start([fd, from, to, state = m_state] {
            if (::sync_file_range(fd, from, to - from, SYNC_FILE_RANGE_WRITE) != 0)
                state->refused = true;
            ::close(fd);
            state->going = false;
        });
        return true;
    }

private:
    struct State {
        std::atomic<bool> refused = false;
        std::atomic<bool> going = false;
    };
    // One thread for every file, kept a while between runs.
    static QThreadPool& pool() {
        static QThreadPool* p = [] {
            auto* made = new QThreadPool;
            made->setMaxThreadCount(1);
            return made;
        }();
        return *p;
    }

    const int m_fd;
    std::shared_ptr<State> m_state;
};

// The question of a name another file has, as a run starts or as its new file takes the name:
// 'A' add to the file, 'D' destroy it and start over, 'S' stop.
QChar askAboutExistingFile(const QString& path) {
    const QString crLf = QStringLiteral("\r\n");
    const int answer = prompts().choose(
        QStringLiteral("FRMQEPFP"),
        QStringLiteral("CAUTION - FILE") + crLf + path + crLf + QStringLiteral("ALREADY EXISTS.") + crLf + QStringLiteral("Do you want to:"),
        QStringLiteral("QEP"), {QStringLiteral("Add to the file"), QStringLiteral("Destroy it and start over"), QStringLiteral("Stop")});
    const QChar a = answer == 0 ? u'A' : answer == 1 ? u'D' : u'S';
    outputState().FileExistsAnswer = QString(a);
    return a;
}

// The output text file (file number 6 of the old program): closed with every other open file
// when a screen closes. Lines gather in a block that is written whole, so a long report costs a
// few dozen writes rather than one per line. A file that is started over, or made new, is
// written beside the name and takes it only when the run ends: a crash or an output error
// leaves the old file as it was, and a new file never replaces one another machine made under
// the name meanwhile (the name's question is then asked again).
class OutputTextFile : public ClosableFile {
public:
    static constexpr qsizetype kBlock = 64 * 1024;
    // A new file's written bytes are handed to the disk this often while the run goes on, so
    // the flush before it is put in place waits for little more than the last of them.
    static constexpr qint64 kWriteBack = 512 * 1024;

    ~OutputTextFile() override { discard(); }

    // replacing: the file the user chose to destroy and start over; none for a name that was
    // free, which the new file claims.
    bool open(const QString& path, bool append, std::optional<FileIdentity> replacing = std::nullopt) {
        discard();
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QFileInfo target(path);
        // Devices and pipes (/dev/null, a printer queue) are written in place, never renamed over.
        bool inPlace = append || (target.exists() && !target.isFile());
        if (!inPlace) {
            try {
                m_new = std::make_unique<PendingWrite>(path, PendingWrite::Streamed{});
                m_replacing = replacing;
            } catch (const QepError& e) {
                m_error = e.description();
                // A folder that takes no new files still lets a file it holds be rewritten.
                if (!replacing || !target.isFile())
                    return false;
                inPlace = true;
            }
        }
        if (inPlace) {
            auto f = std::make_unique<QFile>(path);
            if (!f->open(append ? (QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)
                                : (QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))) {
                m_error = f->errorString();
                return false;
            }
            m_device = std::move(f);
        }
        m_path = path;
        m_used = 0;
        m_written = 0;
        m_handedToDisk = 0;
        if (m_new)
            m_writeBack = std::make_unique<TextFileWriteBack>(m_new->descriptor());
        if (m_pending.size() < kBlock + 4096)
            m_pending.resize(kBlock + 4096);
        m_byteOrderMark = false;
        m_started = false;
        registerOpen();
        return true;
    }
    // The file begins with a UTF-8 byte-order mark, unless the run declares otherwise before
    // its first text.
    void setByteOrderMark(bool on) {
        if (!m_started)
            m_byteOrderMark = on;
    }
    bool isOpen() const { return m_device || m_new; }
    const QString& path() const { return m_path; }
    // The run since the last open has put text in, an empty line counting.
    bool tookText() const { return m_started; }
    bool hasPending() const { return m_used > 0; }
    bool blockFull() const { return m_used >= kBlock; }
    QString errorText() const { return m_error; }

    // A full block goes out before the text is taken, so a write that fails and is retried
    // never takes the same text twice.
    void write(QStringView text, bool lineEnd = false) {
        // Three bytes a character at most.
        char* const lineStart = room(3 * text.size());
        char* d = appendUtf8(lineStart, text);
        if (!d) {
            const QByteArray utf8 = text.toUtf8();
            d = std::copy_n(utf8.constData(), utf8.size(), lineStart);
        }
        taken(d, lineEnd);
    }
    // Text already in UTF-8.
    void writeUtf8(QByteArrayView utf8, bool lineEnd) {
        taken(std::copy_n(utf8.data(), utf8.size(), room(utf8.size())), lineEnd);
    }
    // Writes the held block; what was written is dropped from it even when the rest fails.
    void flush() {
        if (!isOpen() || m_used == 0)
            return;
        const qint64 n = m_new ? m_new->write(m_pending.constData(), m_used) : m_device->write(m_pending.constData(), m_used);
        if (n > 0) {
            std::memmove(m_pending.data(), m_pending.constData() + n, std::size_t(m_used - n));
            m_used -= n;
            m_written += n;
            if (m_writeBack) {
                saveStepReached(); // where the kill runs end a run, as around placing the file
                startWriteBack();
            }
        }
        if (m_used > 0)
            throw QepError(err::DeviceIo, m_path, QStringLiteral("Device I/O error"));
    }
    // The end of a run: everything written, a file started put in place. The file then stays
    // open for adding, as the run's file always has. False when the user, asked about a file
    // that took the name meanwhile, chose to stop: nothing was written.
    bool finish() {
        flush();
        if (!m_new)
            return true;
        m_writeBack.reset();
        saveStepReached();
        try {
            if (!place())
                return false;
        } catch (const QepError& e) {
            // Kept for a retry; a run that gives up drops it (discard).
            m_error = e.description();
            throw QepError(err::DeviceIo, m_path, QStringLiteral("Device I/O error"));
        }
        saveStepReached();
        m_new.reset();
        auto f = std::make_unique<QFile>(m_path);
        if (f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            m_device = std::move(f);
        else
            discard();
        return true;
    }
    // Ends a run that failed: held text is dropped and a file being started is not put in place.
    void discard() {
        m_used = 0;
        m_writeBack.reset();
        m_new.reset();
        m_device.reset();
        unregisterOpen();
    }
    // Closing every open file (a screen that closes) ends the file as a run's end does.
    void close() override {
        try {
            finish();
        } catch (const QepError&) {
        }
        discard();
    }

private:
    // The run's new file takes the name, or replaces the file the user chose to destroy; a file
    // that has the name by now is asked about. False: the user chose to stop.
    bool place() {
        for (int quiet = 0;; ++quiet) {
            if (quiet == 100)
                throw QepError(err::PathFileAccess, m_path);
            if (!m_replacing) {
                const QString made = m_new->claim(m_path);
                if (!made.isEmpty()) {
                    m_path = made;
                    return true;
                }
            } else if (m_new->commitOver(m_path, *m_replacing)) {
                return true;
            }
            const QString existing = resolveFileName(m_path);
            const std::optional<FileIdentity> there = fileIdentityOf(existing);
            if (!there)
                continue; // gone again: claimed at the next turn
            quiet = 0;
            switch (askAboutExistingFile(existing).unicode()) {
            case u'A':
                addTo(existing);
                return true;
            case u'D':
                m_path = existing;
                m_replacing = there;
                break;
            default:
                discard();
                return false;
            }
        }
    }
    // The run's text goes after the existing file's, as when the run was added to it from its
    // start (no byte-order mark in the middle).
    void addTo(const QString& existing) {
        QFile out(existing);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            throw QepError::fromFile(out);
        QFile written;
        if (!written.open(m_new->descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !written.seek(m_byteOrderMark ? 3 : 0))
            throw QepError::fromFile(written);
        // A block at a time: a long report is not held whole a second time.
        for (QByteArray block; !(block = written.read(kBlock)).isEmpty();)
            if (out.write(block) != block.size())
                throw QepError::fromFile(out);
        m_path = existing;
    }

    // Hands what was written since the last start to the disk. Only a file that is flushed
    // before it is put in place gains.
    void startWriteBack() {
        if (!m_writeBack || m_written - m_handedToDisk < kWriteBack)
            return;
        // Whole pages only: the page the next write goes on to is not written twice.
        const qint64 end = m_written & ~qint64(4095);
        if (m_writeBack->start(m_handedToDisk, end))
            m_handedToDisk = end;
    }

    // Where the next text goes, with room for `bytes` of it, the line end and two more bytes.
    char* room(qsizetype bytes) {
        if (!isOpen())
            throw QepError(err::BadFileName, m_path, QStringLiteral("Bad file name or number"));
        if (blockFull())
            flush();
        const qsizetype need = m_used + 3 + bytes + 4; // the byte-order mark, the text, the line end
        if (need > m_pending.size())
            m_pending.resize(need);
        char* d = m_pending.data() + m_used;
        if (!m_started && m_byteOrderMark)
            d = std::copy_n("\xEF\xBB\xBF", 3, d);
        m_started = true;
        return d;
    }
    void taken(char* end, bool lineEnd) {
        if (lineEnd) {
            end[0] = '\r';
            end[1] = '\n';
            end += 2;
        }
        m_used = end - m_pending.constData();
    }

    // UTF-8 straight into the held block, without a converted copy of each line; d has room
    // for three bytes a character and two more. ASCII goes eight characters at a time where
    // the processor allows.
    static char* appendUtf8(char* d, QStringView text) {
        const char16_t* s = text.utf16();
        const char16_t* const end = s + text.size();
        while (s < end) {
#ifdef __SSE2__
            if (end - s >= 8 && *s < 0x80) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
                const __m128i high = _mm_and_si128(v, _mm_set1_epi16(short(0xFF80)));
                const unsigned ascii = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())));
                // All eight are written; only the ASCII ones before the first other are kept.
                _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(v, v));
                const int n = ascii == 0xFFFF ? 8 : std::countr_one(ascii) / 2;
                s += n;
                d += n;
                continue;
            }
#endif
            const char16_t u = *s++;
            if (u < 0x80) {
                *d++ = char(u);
            } else if (u < 0x800) {
                *d++ = char(0xC0 | (u >> 6));
                *d++ = char(0x80 | (u & 0x3F));
            } else if (u < 0xD800 || u > 0xDFFF) {
                d[0] = char(0xE0 | (u >> 12));
                d[1] = char(0x80 | ((u >> 6) & 0x3F));
                d[2] = char(0x80 | (u & 0x3F));
                d += 3;
            } else {
                return nullptr; // surrogates: Qt's own conversion decides about unpaired halves
            }
        }
        return d;
    }

    std::unique_ptr<QFileDevice> m_device;    // a file written in place
    std::unique_ptr<PendingWrite> m_new;       // a file started, until it is put in place
    std::optional<FileIdentity> m_replacing;  // the file it is to replace
    QString m_path;
    QString m_error;
    QByteArray m_pending; // the held block is its first m_used bytes
    qsizetype m_used = 0;
    qint64 m_written = 0;      // bytes written to the file this run
    qint64 m_handedToDisk = 0; // of them, those handed to the disk early
    std::unique_ptr<TextFileWriteBack> m_writeBack; // a new file's, until it is flushed
    bool m_byteOrderMark = false;
    bool m_started = false; // text has been taken
};

struct Layer {
    OutputTextFile file;
    std::unique_ptr<PaperJob> paper;
    std::unique_ptr<WordDocument> word;
    PageRenderer view;     // the page view's print position and font
    bool active = false;   // a run is going on
    bool dead = false;     // Stop or an output error ended the run: its lines are dropped
    bool wrote = false;    // the run has its file or document to report
    bool holdFlush = false; // an output error is being handled: the held block waits
    int labelColumns = 0;   // the run prints rows of labels this wide: no line wraps
    bool documentPages = false; // a sheet's first line at its top, as in a document
    QString wordFamily;     // the document's font of the run
    QString sharedFile;     // a text file an enclosing run owns: runs inside it add to it unasked
    bool sharedFileTookText = false; // a run inside printed into it: the enclosing run says so, once
    int depth = 0;
    int screenCapacity = 4 * 1024 * 1024;
    int eventSlice = 20;         // milliseconds between event runs while a report prints
    QElapsedTimer sinceEvents;
    int linesUntilClock = 0;     // lines still to pass before the clock is read again
    // A run to a new document reads the documents folder once, for the number and the save.
    std::optional<FolderListingScope> listings;
};

bool isSharedFile(const Layer& l, const QString& path) {
    return !l.sharedFile.isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(l.sharedFile).absoluteFilePath();
}

// Kept for the whole run of the program: its file must outlive the list of open files.
Layer& layer() {
    static Layer* l = new Layer;
    return *l;
}

struct DepthGuard {
    Layer& l = layer();
    DepthGuard() { ++l.depth; }
    ~DepthGuard() { --l.depth; }
};

// Pending events run once a time slice has passed: often enough for Cancel, Pause and the
// progress display to answer at once, seldom enough that a report is not spent in the loop.
void pump(Layer& l = layer()) {
    // Reading the clock costs more than a text file's line, so it is read every few lines; a
    // slice of 0 (tests acting between two lines) still lets events run after every one.
    if (l.eventSlice > 0 && --l.linesUntilClock > 0)
        return;
    l.linesUntilClock = 8;
    if (l.sinceEvents.isValid() && l.sinceEvents.elapsed() < l.eventSlice)
        return;
    QCoreApplication::processEvents();
    l.sinceEvents.start();
}

struct HoldFlush {
    bool was;
    HoldFlush() : was(layer().holdFlush) { layer().holdFlush = true; }
    ~HoldFlush() { layer().holdFlush = was; }
};

// The error protocol of an output failure: true when the verdict is to try the step again;
// otherwise the run has been ended.
bool retryAfterOutputError(QepError& e) {
    HoldFlush hold;
    e.atStep(1);
    if (showErrorScreen(e) == VerdictRetry)
        return true;
    FatalOutputError(e);
    return false;
}

// Writes the text file's held block (finish: and puts a new file in place) through the error
// protocol.
void flushTextFile(bool finish) {
    Layer& l = layer();
    if (l.dead || !l.file.isOpen())
        return;
    DepthGuard guard;
    resetErrorRetryCount();
    for (;;) {
        try {
            if (!finish) {
                l.file.flush();
            } else if (!l.file.finish()) {
                // Stopped at the question about a file that took the name meanwhile.
                l.dead = true;
                qep().PrintAborted = -1;
            }
            return;
        } catch (QepError& e) {
            if (!retryAfterOutputError(e))
                return;
        }
    }
}

// Before any question, the lines printed so far are in the file.
void flushBeforeQuestion() {
    Layer& l = layer();
    if (!l.holdFlush && l.file.hasPending())
        flushTextFile(false);
}

const QString kCrLf = QStringLiteral("\r\n");

// A name typed on a print screen: absolute names as they are, others inside the data folder
// (a name that already begins with the data folder is taken from the start folder as it is).
// The name of one of the program's own data files is refused with a message (no result), so a
// report never writes into the roster, a code list or the ID file.
std::optional<QString> resolveOutputName(const QString& name) {
    if (nativeSeparators(name.trimmed()).split(u'/').contains(QStringLiteral(".."))) {
        prompts().message(QStringLiteral("%1 climbs out of its folder with \"..\".  A report is written in the data folder, "
                                         "or in the folder its name gives, never above it.  Please choose another file name.")
                              .arg(name.trimmed()),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return std::nullopt;
    }
    if (isProgramDataFileName(name)) {
        prompts().message(QStringLiteral("%1 is the name of one of the program's data files.  Please choose another file "
                                         "name for the report.")
                              .arg(name.trimmed()),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return std::nullopt;
    }
    const QString dataPath = qep().DataPath;
    const QString n = name.trimmed();
    if (isAbsoluteName(n))
        return resolveFileName(n);
    if (!dataPath.isEmpty() && !isAbsoluteName(dataPath) && nativeSeparators(n).startsWith(nativeSeparators(dataPath), Qt::CaseInsensitive))
        return resolveFileName(n);
    return resolveFileName(dataPath + n);
}

WordDocument& word() {
    Layer& l = layer();
    if (!l.word)
        throw QepError(91, {}, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("WordBasic"));
    return *l.word;
}

FRMSCR* screen() {
    FRMSCR* w = screenWindow(true);
    if (!w)
        throw QepError(err::OutOfScreenRoom, {}, QStringLiteral("The screen window cannot be shown"));
    return w;
}

PicPv* picture() {
    FRMPV* w = pageViewWindow(true);
    if (!w)
        throw QepError(480, {}, QStringLiteral("The page view cannot be shown"));
    if (layer().view.sink() != w->picpv)
        layer().view.setSink(w->picpv);
    return w->picpv;
}

// Ends the device of the run without its "printed" message.
void closeDeviceQuietly() {
    Layer& l = layer();
    if (FRMSCR* w = screenWindow(false))
        w->flushOutput();
    l.file.discard();
    if (l.paper) {
        l.paper->end();
        systemPrinter().setSink(nullptr);
        l.paper.reset();
    }
    if (l.word && l.word->isOpen())
        l.word->fileSave();
    l.active = false;
    l.listings.reset();
}

void endRun() {
    Layer& l = layer();
    l.dead = true;
    qep().PrintAborted = -1;
    qep().OutputPaused = 0;
    closeDeviceQuietly();
}

// True while a positioned row prints: its lines stand where the row was placed.
bool g_placedRow = false;

bool isWideCodes() { return qep().OptionCode == u"ALPP" && qep().item(66).trimmed().toUpper() == u"W"; }

bool isShortStepCode() {
    const QString& c = qep().OptionCode.str();
    return c == u"ATPS" || c == u"BKPL" || c == u"PRPD" || c == u"ALPL";
}

// Where a sheet's first line stands on paper: below the printable area's top by half the
// unprintable height, or at that top when the run's sheets are laid out as a document's pages.
double paperSheetTop(const Layer& l) {
    return l.documentPages ? 0 : (l.paper->physicalHeight() - l.paper->printableHeight()) / 2 + 0.2;
}
// The print position from which a line goes on a new sheet.
float paperPageFull(const Layer& l) { return 0.985f * float(l.paper->printableHeight()); }

// One line on paper, with the page-full test and the line step of the option code.
void paperLine(const QString& body, bool continued, bool fixedPitch) {
    Layer& l = layer();
    PageRenderer& pr = systemPrinter();
    const double printable = l.paper->printableHeight();
    if (!fixedPitch) {
        // Continuous fanfold has no page-full check; a line past the sheet's end goes on the
        // next sheet rather than off the paper.
        if (isWideCodes() && !g_placedRow && pr.y() + pr.lineHeight() > printable)
            NewOutputPage();
        if (!isWideCodes() && !g_placedRow) {
            if (float(pr.y()) >= paperPageFull(l))
                NewOutputPage();
            if (pr.y() == 0)
                pr.setY(paperSheetTop(l));
        }
        if (isShortStepCode()) {
            const double size = pr.fontSize();
            pr.print(body, false);
            if (!continued) {
                if (size <= 12)
                    pr.setFontSize(11.5);
                pr.lineEnd();
                pr.setFontSize(size);
            }
        } else {
            pr.print(body, !continued);
        }
    } else {
        if (pr.y() >= 0.98 * printable)
            NewOutputPage();
        const double size = pr.fontSize();
        pr.print(body, false);
        if (!continued) {
            if (size < 12)
                pr.setFontSize(11.5);
            pr.lineEnd();
            pr.setFontSize(size);
        }
    }
}

// One line to the text file; raises its failure.
inline void textFileLine(Layer& l, const QString& body, bool continued, bool fixedPitch, const QByteArray* utf8) {
    if (utf8)
        l.file.writeUtf8(*utf8, !continued);
    else
        l.file.write(body, !continued);
    if (!fixedPitch) {
        if (continued)
            outputState().OutputLineBuffer += body;
        else
            outputState().OutputLineBuffer.clear();
    }
}

// One line on the current device; raises the device's failure. utf8: the body's own UTF-8,
// when the caller has it.
void deviceLine(const QString& body, bool continued, bool fixedPitch, const QByteArray* utf8) {
    Layer& l = layer();
    OutputState& st = outputState();
    switch (qep().OutputDevice) {
    case DeviceWordProcessor:
        word().insert(body);
        if (!continued && qep().OptionCode != u"WPPD")
            word().insert(kCrLf);
        break;
    case DeviceTextFile:
        textFileLine(l, body, continued, fixedPitch, utf8);
        break;
    case DeviceScreen:
        screen()->appendOutput(body, !continued);
        if (!fixedPitch) {
            if (continued)
                st.OutputLineBuffer += body;
            else
                st.OutputLineBuffer.clear();
        }
        break;
    case DevicePageView: {
        picture();
        // A line wider than the page goes on on the next line rather than past the edge.
        const QStringList pieces = l.labelColumns > 0 ? QStringList{body} : l.view.wrapped(body);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (l.view.y() > 6 * 72.0) {
                if (FRMPV* w = pageViewWindow(false))
                    w->mnunext->setEnabled(true);
            }
            l.view.print(pieces[i], i + 1 < pieces.size() || !continued);
        }
        break;
    }
    case DevicePaper: {
        if (!l.paper || !l.paper->active())
            throw QepError(482, {}, QStringLiteral("Printer error"));
        const QStringList pieces = l.labelColumns > 0 ? QStringList{body} : systemPrinter().wrapped(body);
        for (qsizetype i = 0; i < pieces.size(); ++i)
            paperLine(pieces[i], i + 1 < pieces.size() ? false : continued, fixedPitch);
        break;
    }
    default:
        break;
    }
}

void outputLine(const QString& line, bool fixedPitch, const QByteArray* utf8 = nullptr) {
    DepthGuard guard;
    Layer& l = layer();
    const bool continued = !line.isEmpty() && line.back() == u'+';
    // Most lines of a run to a text file: a whole line, with room for it in the held block, so
    // the write cannot fail and needs neither the error protocol nor a copy of the line.
    if (!continued && !l.dead && qep().OutputDevice == DeviceTextFile && l.file.isOpen() && !l.file.blockFull()) {
        resetErrorRetryCount();
        textFileLine(l, line, false, fixedPitch, utf8);
        pump(l);
        return;
    }
    if (continued)
        utf8 = nullptr; // its bytes hold the plus sign
    QString cut;
    if (continued)
        cut = line.chopped(1);
    const QString& body = continued ? cut : line;
    if (!l.dead) {
        resetErrorRetryCount();
        for (;;) {
            try {
                deviceLine(body, continued, fixedPitch, utf8);
                break;
            } catch (QepError& e) {
                HoldFlush hold;
                e.atStep(1);
                FRMSCR* scr = e.number() == err::OutOfScreenRoom ? screenWindow(false) : nullptr;
                if (scr)
                    scr->flushOutput();
                const int before = scr ? scr->scrtext->document()->characterCount() : 0;
                const int v = showErrorScreen(e);
                // A full window is retried once Next Block has made room; a wait that ended
                // without room would only fail again.
                bool retry = v == VerdictRetry;
                if (retry && e.number() == err::OutOfScreenRoom) {
                    FRMSCR* w = screenWindow(false);
                    if (w)
                        w->flushOutput();
                    retry = w && w->scrtext->document()->characterCount() < before;
                }
                if (retry)
                    continue;
                FatalOutputError(e);
                break;
            }
        }
    }
    pump();
}
} // namespace

namespace {
// A new document's page: the printer's paper with the margins a printer keeps.
WordDocument::PageLayout documentPage(bool landscape) {
    WordDocument::PageLayout page;
    QSizeF paper = outputPrinter().pageLayout().pageSize().size(QPageSize::Point);
    if (landscape != (paper.width() > paper.height()))
        paper.transpose();
    const double margin = kPaperMarginInches * 72;
    page.paper = paper;
    page.margins = QMarginsF(margin, margin, margin, margin);
    return page;
}

// The report's font size in a document, no larger than lets a fixed-pitch font's 80 columns (a
// row of labels' columns) fit between the margins (whatever font another machine puts in its
// place: none is much wider).
double documentFontSize(const QString& family, double textWidth, int columns = PageRenderer::kReportColumns, double wanted = 0) {
    if (wanted <= 0)
        wanted = qep().PrintFontSize > 0 ? double(qep().PrintFontSize) : 12.0;
    QFont f(family);
    if (!QFontInfo(f).fixedPitch() || textWidth <= 0)
        return wanted;
    f.setPixelSize(1000);
    const double em = std::max(0.6, QFontMetricsF(f).horizontalAdvance(u'0') / 1000.0);
    const double fit = std::floor(textWidth / (std::max(columns, int(PageRenderer::kReportColumns)) * em) * 2) / 2;
    return std::max(1.0, std::min(wanted, fit));
}
} // namespace

QString newDocumentName() { return WordDocument::newDocumentName(resolveFileName(qep().DataPath + QStringLiteral("DOCS"))); }

OutputState& outputState() {
    static OutputState s;
    return s;
}

bool outputRunActive() { return layer().active && !layer().dead; }
int outputCallDepth() { return layer().depth; }
int eventSliceMilliseconds() { return layer().eventSlice; }
void setEventSliceMilliseconds(int ms) { layer().eventSlice = std::max(0, ms); }
int screenTextCapacity() { return layer().screenCapacity; }
void setScreenTextCapacity(int characters) { layer().screenCapacity = characters; }

PageRenderer& systemPrinter() {
    static PageRenderer r;
    return r;
}

QPrinter& outputPrinter() {
    static QPrinter* p = [] {
        auto* printer = new QPrinter(QPrinter::HighResolution);
        // Without a printer the paper device writes a PDF file.
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            usePdfPaper(*printer);
        return printer;
    }();
    return *p;
}

namespace {
bool g_pdfTakenForPrinter = false;
}

void setPdfPaperTakenForPrinter(bool on) { g_pdfTakenForPrinter = on; }

bool PaperIsPdfFile() { return !g_pdfTakenForPrinter && outputPrinter().outputFormat() == QPrinter::PdfFormat; }

QString PrinterDeviceName() {
    QPrinter& p = outputPrinter();
    if (p.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("PDF file");
    const QString n = p.printerName();
    return n.isEmpty() ? QStringLiteral("paper") : n;
}

// --- The paper job ----------------------------------------------------------------------------

PaperJob::PaperJob() = default;
PaperJob::~PaperJob() { end(); }

namespace {
// The PDF writer takes and frees two buffers of ten megabytes and more for every page it
// compresses. With the C library's defaults each page mapped them afresh and gave them back,
// which took most of the time of a long report; blocks of that size now come from the heap and
// stay there for the next page.
void keepPageBuffersInHeap() {
#ifdef __GLIBC__
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024); // the most it takes
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(once);
#endif
}
} // namespace

bool PaperJob::begin() {
    keepPageBuffersInHeap();
    QPrinter& printer = outputPrinter();
    // A PDF file is written beside its name and takes it at the end, so that two machines
    // printing at once never write one file, and a print cut short leaves no file behind.
    m_file = startPaperFile();
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&printer)) {
        m_painter.reset();
        m_file.reset();
        return false;
    }
    m_pendingPages = 0;
    m_pageHasContent = false;
    m_fontSet = false;
    return true;
}

bool PaperJob::active() const { return m_painter && m_painter->isActive(); }

bool PaperJob::end() {
    bool written = true;
    if (m_painter && m_painter->isActive())
        written = m_painter->end();
    m_painter.reset();
    if (!written)
        m_file.reset();
    return finishPaperFile(m_file) && written;
}

const QPaintDevice* PaperJob::metricsDevice() const { return &outputPrinter(); }

double PaperJob::printableWidth() const { return outputPrinter().pageRect(QPrinter::Point).width(); }
QPointF PaperJob::sheetOrigin() const { return outputPrinter().pageRect(QPrinter::Point).topLeft(); }
double PaperJob::printableHeight() const { return outputPrinter().pageRect(QPrinter::Point).height(); }
double PaperJob::physicalHeight() const { return outputPrinter().paperRect(QPrinter::Point).height(); }

void PaperJob::drawText(const QPointF& pos, const QString& text, const QFont& font) {
    if (!active())
        return;
    QPrinter& printer = outputPrinter();
    for (; m_pendingPages > 0; --m_pendingPages)
        printer.newPage();
    if (!m_fontSet || !(font == m_lastFont)) {
        m_painter->setFont(font);
        m_ascent = QFontMetricsF(font, &printer).ascent();
        m_lastFont = font;
        m_fontSet = true;
    }
    const double scale = printer.resolution() / 72.0;
    m_painter->drawText(QPointF(pos.x() * scale, pos.y() * scale + m_ascent), text);
    m_pageHasContent = true;
}

void PaperJob::drawImage(const QRectF& rect, const QImage& image) {
    if (!active())
        return;
    QPrinter& printer = outputPrinter();
    for (; m_pendingPages > 0; --m_pendingPages)
        printer.newPage();
    const double scale = printer.resolution() / 72.0;
    const QRectF target(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
    if (image.isNull())
        m_painter->drawRect(target);
    else
        m_painter->drawImage(target, image);
    m_pageHasContent = true;
}

void PaperJob::newPage() {
    // Kept back until the next page gets something, so a run's last page end adds no blank page.
    ++m_pendingPages;
    m_pageHasContent = false;
}

// --- Fonts ----------------------------------------------------------------------------------

namespace {
QHash<QString, QString>& fontCache() {
    static QHash<QString, QString> c;
    return c;
}
} // namespace

QString installedFontFamily(const QString& name) {
    auto& cache = fontCache();
    if (const auto it = cache.constFind(name); it != cache.cend())
        return *it;
    const QStringList families = QFontDatabase::families();
    auto installed = [&](const QString& f) { return families.contains(f, Qt::CaseInsensitive); };
    QString result;
    if (installed(name)) {
        result = name;
    } else {
        for (const QString& s : QFont::substitutes(name))
            if (installed(s)) {
                result = name;
                break;
            }
    }
    if (result.isEmpty()) {
        // The installed font a family name really draws with, when that one is fixed pitch.
        auto realFixed = [](const QString& family) {
            const QFontInfo info{QFont(family)};
            return info.fixedPitch() ? info.family() : QString();
        };
        result = realFixed(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        for (qsizetype i = 0; result.isEmpty() && i < families.size(); ++i)
            if (QFontDatabase::isFixedPitch(families[i]))
                result = realFixed(families[i]);
    }
    cache.insert(name, result);
    return result;
}

void installLineDrawFontSubstitutions() {
    for (const char* name : {"MS LineDraw", "Terminal"})
        QFont::insertSubstitutions(QString::fromLatin1(name), {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    fontCache().clear();
}

// --- The output procedures ----------------------------------------------------------------

void OpenOutput(const QString& fileName, int device, double pageWidth, double pageHeight) {
    DepthGuard guard;
    Layer& l = layer();
    l.listings.reset();
    ProgramState& s = qep();
    OutputState& st = outputState();
    s.PrintAborted = 0;
    s.OutputPaused = 0;
    st.PageCount = 0;
    st.OutputLineBuffer.clear();
    s.OutputDevice = toInt16(device);
    st.PageWidth = pageWidth;
    st.PageHeight = pageHeight;
    l.sinceEvents.start();
    setBeforeQuestion(flushBeforeQuestion);
    // A run that was never closed (its job gave up on an error) ends here.
    if (l.paper) {
        l.paper->end();
        l.paper.reset();
        systemPrinter().setSink(nullptr);
    }
    l.active = true;
    l.dead = false;
    l.wrote = false;
    if (l.sharedFile.isEmpty())
        l.sharedFileTookText = false;
    l.labelColumns = 0;
    l.documentPages = false;
    l.wordFamily.clear();
    systemPrinter().setLineStep(0);
    systemPrinter().setColumns(PageRenderer::kReportColumns);
    l.view.setColumns(PageRenderer::kReportColumns);

    switch (device) {
    case DevicePageView: {
        FRMPV* w = pageViewWindow(true);
        showRunWindow(w);
        st.ViewRatio = w->fitToPage(pageWidth, pageHeight);
        l.view.setSink(w->picpv);
        // A new or cleared view starts at the top; otherwise the run goes on below the last one.
        if (w->picpv->itemCount() == 0)
            l.view.home();
        const PageRenderer& printer = systemPrinter();
        QString name = printer.fontName();
        if (name == u"Arial")
            name = s.LineDrawFont.isEmpty() ? QStringLiteral("MS LineDraw") : s.LineDrawFont;
        l.view.setFontName(name);
        l.view.setFontSize(printer.fontSize());
        break;
    }
    case DeviceScreen:
        showRunWindow(screenWindow(true));
        break;
    case DevicePaper: {
        l.paper = std::make_unique<PaperJob>();
        if (!l.paper->begin()) {
            l.paper.reset();
            l.active = false;
            l.dead = true;
            throw QepError(482, PrinterDeviceName(), QStringLiteral("Printer error"));
        }
        systemPrinter().setSink(l.paper.get());
        systemPrinter().home();
        break;
    }
    case DeviceTextFile: {
        l.file.close();
        const std::optional<QString> resolved = resolveOutputName(fileName);
        if (!resolved) {
            l.active = false;
            l.dead = true;
            s.PrintAborted = -1;
            return;
        }
        const QString path = *resolved;
        s.CurrentFileName = path;
        st.OutputFileName = path;
        bool append = false;
        std::optional<FileIdentity> replacing;
        if (isSharedFile(l, path)) {
            append = true;
        } else {
            // A new report of this name that a kill stopped as it took the name is finished.
            finishInterruptedClaims(path);
            if (QFile probe(path); QFileInfo(path).isFile() && probe.open(QIODevice::ReadOnly)) {
                probe.close();
                const QChar answer = askAboutExistingFile(path);
                if (answer == u'S') {
                    // Stop: the run ends before anything is written.
                    l.active = false;
                    l.dead = true;
                    s.PrintAborted = -1;
                    return;
                }
                append = answer == u'A';
                if (!append)
                    replacing = fileIdentityOf(path);
            }
        }
        resetErrorRetryCount();
        for (;;) {
            if (l.file.open(path, append, replacing)) {
                // Word processors choose how to read a ".DOC" by its name, and read the report's
                // UTF-8 as an old code page unless a byte-order mark says otherwise.
                l.file.setByteOrderMark(!append && path.endsWith(QLatin1String(".DOC"), Qt::CaseInsensitive));
                break;
            }
            const int v = showErrorScreen(QepError(err::PathFileAccess, path, l.file.errorText()).atStep(5));
            if (v != VerdictRetry) {
                endRun();
                return;
            }
        }
        l.wrote = true;
        break;
    }
    case DeviceWordProcessor: {
        l.listings.emplace();
        const bool numbered = fileName.trimmed().isEmpty() || isOfferedDocumentName(fileName);
        const std::optional<QString> resolved = numbered ? std::optional<QString>(QString()) : resolveOutputName(fileName);
        if (!resolved) {
            l.listings.reset();
            l.active = false;
            l.dead = true;
            s.PrintAborted = -1;
            return;
        }
        l.word = std::make_unique<WordDocument>();
        l.word->setNewPageLayout(documentPage(pageWidth > pageHeight));
        l.word->appShow();
        // A new document's name is claimed when it is saved: another machine may take the
        // first free one meanwhile.
        if (numbered)
            l.word->fileCreateNumbered(resolveFileName(qep().DataPath + QStringLiteral("DOCS")));
        const QString path = numbered ? l.word->path() : *resolved;
        s.CurrentFileName = path;
        st.OutputFileName = path;
        if (!numbered) {
            finishInterruptedClaims(path); // a new document a kill stopped as it took this name
            if (l.word->fileOpen(path) == WordDocument::FileNotFound)
                l.word->fileCreate(path);
        }
        try {
            l.word->endOfDocument();
        } catch (QepError&) {
            l.listings.reset();
            l.active = false;
            l.dead = true;
            throw;
        }
        l.wrote = true;
        break;
    }
    default:
        break;
    }
}

void SetOutputFontName(const QString& fontName) {
    DepthGuard guard;
    Layer& l = layer();
    resetErrorRetryCount();
    for (;;) {
        try {
            const QString family = installedFontFamily(fontName);
            if (family.isEmpty())
                throw QepError(err::InvalidProperty, {}, QStringLiteral("Invalid property value"));
            switch (qep().OutputDevice) {
            case DevicePageView:
                picture();
                l.view.setFontName(family);
                break;
            case DeviceScreen:
                screen()->setTextFont(family, 0);
                break;
            case DevicePaper:
                systemPrinter().setFontName(family);
                break;
            case DeviceWordProcessor:
                if (!l.dead) {
                    l.wordFamily = family;
                    word().font(family);
                    word().fontSize(documentFontSize(family, word().textWidth(), l.labelColumns));
                }
                break;
            default:
                break;
            }
            return;
        } catch (QepError& e) {
            if (showErrorScreen(e.atStep(1)) != VerdictRetry)
                return;
        }
    }
}

void SetOutputFontSize(double points) {
    DepthGuard guard;
    Layer& l = layer();
    switch (qep().OutputDevice) {
    case DevicePageView:
        // The view draws in page points, so a size needs no scaling by the view ratio.
        if (outputState().ViewRatio > 0) {
            picture();
            l.view.setFontSize(points);
        }
        break;
    case DeviceScreen:
        screen()->setTextFont(QString(), points);
        break;
    case DevicePaper:
        systemPrinter().setFontSize(points);
        break;
    default:
        break;
    }
}

void PrintLine(const QString& line) { outputLine(line, false); }
void PrintLine(const RepeatedLine& line) { outputLine(line.text(), false, &line.utf8()); }

void PrintPicture(const QImage& image, const QSizeF& points) {
    DepthGuard guard;
    Layer& l = layer();
    if (l.dead || points.isEmpty())
        return;
    switch (qep().OutputDevice) {
    case DevicePageView:
        picture();
        l.view.printPicture(image, points);
        break;
    case DevicePaper: {
        if (!l.paper || !l.paper->active())
            break;
        PageRenderer& pr = systemPrinter();
        const double printable = l.paper->printableHeight();
        if (pr.y() > 0 && pr.y() + points.height() > printable)
            NewOutputPage();
        if (pr.y() == 0)
            pr.setY(paperSheetTop(l));
        pr.printPicture(image, points);
        break;
    }
    default:
        break;
    }
    pump();
}
namespace {
// The renderer of a run on the page view or paper; null on the devices of text.
PageRenderer* sheetRenderer() {
    Layer& l = layer();
    if (qep().OutputDevice == DevicePageView) {
        picture();
        return &l.view;
    }
    if (qep().OutputDevice == DevicePaper && l.paper && l.paper->active())
        return &systemPrinter();
    return nullptr;
}
} // namespace

std::optional<QPointF> OutputSheetPosition() {
    if (layer().dead)
        return std::nullopt;
    const PageRenderer* r = sheetRenderer();
    if (!r || !r->sink())
        return std::nullopt;
    return r->sink()->sheetOrigin() + QPointF(r->x(), r->y());
}

void PrintInFrame(const QRectF& onSheet, const QList<FramePiece>& pieces) {
    if (layer().dead || onSheet.isEmpty())
        return;
    PageRenderer* r = qep().OutputDevice == DevicePageView || qep().OutputDevice == DevicePaper ? sheetRenderer() : nullptr;
    if (!r || !r->sink()) {
        if (qep().OutputDevice == DevicePaper)
            return; // no printer started: nothing to place on
        QString text;
        for (const FramePiece& p : pieces)
            text += p.text;
        for (const QString& line : text.split(u'\n'))
            PrintLine(line);
        return;
    }
    DepthGuard guard;
    const double below = r->y();
    const QRectF frame = onSheet.translated(-r->sink()->sheetOrigin());
    r->setFrame(frame);
    for (const FramePiece& p : pieces) {
        if (!p.points.isEmpty()) {
            if (r->x() > 0 && r->x() + p.points.width() > frame.width() + 0.01)
                r->lineEnd();
            r->printPicture(p.picture, p.points);
            continue;
        }
        const QStringList lines = p.text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                r->lineEnd();
            const QStringList wrapped = r->wrapped(lines[i]);
            for (qsizetype j = 0; j < wrapped.size(); ++j)
                r->print(wrapped[j], j + 1 < wrapped.size());
        }
    }
    r->setFrame({});
    r->setY(std::max(below, frame.bottom()));
    pump();
}

void PrintLineFixedPitch(const QString& line) { outputLine(line, true); }
void PrintLineFixedPitch(const RepeatedLine& line) { outputLine(line.text(), true, &line.utf8()); }

void SetOutputLineStep(double points) { systemPrinter().setLineStep(points); }

void SetOutputPagesAsDocument() {
    Layer& l = layer();
    PageRenderer* r = sheetRenderer();
    if (l.dead || !r || !r->sink())
        return;
    l.documentPages = true;
    r->setFontSize(documentFontSize(r->fontName(), r->sink()->printableWidth(), r->columns(), r->fontSize()));
}

void SetOutputSheetLines(int lines) {
    Layer& l = layer();
    PageRenderer* r = sheetRenderer();
    if (l.dead || !r || !r->sink() || lines <= 0)
        return;
    // The height the lines may take: on paper from a sheet's first line to the page-full test,
    // on the page view the page.
    const double room = qep().OutputDevice == DevicePaper ? double(paperPageFull(l)) - paperSheetTop(l) : outputState().PageHeight * 72;
    for (double size = r->fontSize(); size > 1 && r->lineHeight() * lines > room;) {
        size -= 0.5;
        r->setFontSize(size);
    }
}

void SetOutputLabelColumns(int columns) {
    Layer& l = layer();
    l.labelColumns = std::max(columns, 1);
    systemPrinter().setColumns(columns);
    l.view.setColumns(columns);
    if (qep().OutputDevice == DeviceWordProcessor && l.word && !l.dead && !l.wordFamily.isEmpty())
        l.word->fontSize(documentFontSize(l.wordFamily, l.word->textWidth(), columns));
}

void OutputTab(int column) {
    DepthGuard guard;
    Layer& l = layer();
    if (l.dead)
        return;
    OutputState& st = outputState();
    // Every device puts the next character where the text file does: after `column` characters.
    switch (qep().OutputDevice) {
    case DevicePageView:
        picture();
        l.view.tabTo(column + 1);
        break;
    case DevicePaper:
        systemPrinter().tabTo(column + 1);
        break;
    case DeviceScreen:
    case DeviceTextFile: {
        const int n = column - int(st.OutputLineBuffer.size());
        if (n <= 0)
            break;
        const QString spaces(n, u' ');
        if (qep().OutputDevice == DeviceScreen) {
            screen()->appendOutput(spaces, false);
        } else {
            // A full block goes out here, so that its failure is an output error as a line's is.
            if (l.file.blockFull())
                flushTextFile(false);
            if (l.dead)
                break;
            l.file.write(spaces);
        }
        st.OutputLineBuffer += spaces;
        break;
    }
    case DeviceWordProcessor: {
        // A tab stop where the text file puts the column, so the word processor lines it up.
        WordDocument& w = word();
        w.insert(QStringLiteral("\t"));
        const WordDocument::CharStyle& look = w.currentStyle();
        if (!look.family.isEmpty() && look.points > 0) {
            QFont f(look.family);
            f.setPixelSize(1000);
            w.addTabStop(column * QFontMetricsF(f).horizontalAdvance(u'0') / 1000.0 * look.points);
        }
        break;
    }
    default:
        break;
    }
}

std::optional<PaperHeights> OutputPaperHeights() {
    Layer& l = layer();
    if (qep().OutputDevice != DevicePaper || !l.paper || !l.paper->active())
        return std::nullopt;
    return PaperHeights{double(int(outputPrinter().paperRect(QPrinter::Point).height() * 20)) / 20, l.paper->printableHeight(),
                        systemPrinter().y()};
}

double PrintPositionedRow(double top, const QStringList& lines) {
    if (qep().OutputDevice != DevicePaper || !OutputPaperHeights()) {
        for (const QString& line : lines)
            PrintLine(line);
        return -1;
    }
    systemPrinter().setY(top);
    const double placed = systemPrinter().y();
    g_placedRow = true;
    try {
        for (const QString& line : lines)
            PrintLine(line);
    } catch (...) {
        g_placedRow = false;
        throw;
    }
    g_placedRow = false;
    return placed;
}

void NewOutputPage() {
    DepthGuard guard;
    Layer& l = layer();
    OutputState& st = outputState();
    if (st.PageCount == 32767)
        throw QepError(6, {}, QStringLiteral("Overflow"));
    ++st.PageCount;
    if (l.dead)
        return;
    switch (qep().OutputDevice) {
    case DevicePageView: {
        const int answer = prompts().message(QStringLiteral("Page ") + QString::number(st.PageCount)
                                                 + QStringLiteral(" completed. Select OK to continue."),
                                             MsgButtons::OkCancel, MsgIcon::None, QStringLiteral("Quillmere"));
        if (answer == MsgCancel) {
            qep().PrintAborted = -1;
        } else {
            picture()->clearPage();
            l.view.home();
        }
        break;
    }
    case DeviceScreen:
        screen()->appendOutput(QString::fromUtf16(kPageBreakMarker), true);
        break;
    case DevicePaper:
        systemPrinter().newPage();
        pump();
        break;
    case DeviceWordProcessor:
        word().insertPageBreak();
        break;
    default:
        break;
    }
}

void CloseOutput() {
    DepthGuard guard;
    Layer& l = layer();
    const bool report = l.active && !l.dead && l.wrote;
    switch (qep().OutputDevice) {
    case DeviceScreen:
        if (FRMSCR* w = screenWindow(false))
            w->flushOutput();
        break;
    case DevicePaper:
        if (l.paper) {
            const bool content = l.paper->pageHasContent();
            const bool written = l.paper->end();
            l.paper.reset();
            systemPrinter().setSink(nullptr);
            QCoreApplication::processEvents();
            // A report that ends with a page end leaves an empty last page; it still printed.
            if ((content || outputState().PageCount > 0) && l.active && !l.dead)
                sayPaperPrinted(written);
        }
        break;
    case DeviceTextFile:
        // The file is whole and in place before the run says so, under the name it took.
        if (l.active)
            flushTextFile(true);
        if (l.file.isOpen() && l.file.path() != outputState().OutputFileName) {
            // A file the report named since (its notes, say) stays the one named.
            if (qep().CurrentFileName == outputState().OutputFileName)
                qep().CurrentFileName = l.file.path();
            outputState().OutputFileName = l.file.path();
        }
        // A run that printed nothing (a list built, a choice missing) claims no printout; one
        // that printed into an enclosing run's file leaves the saying to that run.
        if (report && !l.dead && l.file.tookText() && isSharedFile(l, l.file.path()))
            l.sharedFileTookText = true;
        else if ((report && !l.dead && l.file.tookText()) || std::exchange(l.sharedFileTookText, false))
            prompts().message(QStringLiteral("Document printed to file ")
                                  + QDir::toNativeSeparators(QFileInfo(l.file.path()).absoluteFilePath()) + u'.',
                              MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
        break;
    case DeviceWordProcessor:
        if (report && l.word) {
            const bool saved = l.word->fileSave();
            qep().CurrentFileName = l.word->path();
            outputState().OutputFileName = l.word->path();
            if (!saved) {
                prompts().message(QStringLiteral("The document ") + l.word->path() + QStringLiteral(" could not be written."),
                                  MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
            } else if (l.word->showOnDesktop()) {
                prompts().message(QStringLiteral("Document printed to WORD"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
            } else {
                sayDocumentNotOpened(l.word->path());
            }
        }
        renewWordNameBox();
        break;
    default:
        break;
    }
    l.active = false;
    l.listings.reset();
}

void MarkOutputAsDataExport() { layer().file.setByteOrderMark(false); }

SharedOutputFile::SharedOutputFile(const QString& path) : m_was(layer().sharedFile) { layer().sharedFile = path; }
SharedOutputFile::~SharedOutputFile() { layer().sharedFile = m_was; }

void FatalOutputError(const QepError& e) {
    HoldFlush hold; // the run's held lines are dropped with it, not written first
    prompts().message(QStringLiteral("An error has occurred") + kCrLf + QStringLiteral("in routine ") + qep().OptionCode.str() + kCrLf
                          + QStringLiteral("Error number ") + numberText(e.number()) + kCrLf + e.description(),
                      MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP - ERROR Warning"));
    endRun();
}

} // namespace qm
