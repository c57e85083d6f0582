// Preloaded into a child of the claim tests, it makes the disk one without the atomic ways of
// taking a name (as a FAT disk through a FUSE driver): a rename that refuses to replace, hard
// links and files of no name are refused. Once a claim has turned to the way left (a hard link
// refused, or a file made only where none is, not a temporary), it counts each call that makes,
// removes, renames or looks up (lstat) a path holding the text of QM_SHIM_WATCH; with
// QM_SHIM_KILL_AT=n it kills the process before the n-th. At its end a process says how many
// it counted ("shim calls N").
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {

static int g_calls;
static bool g_armed; // a claim has turned to the way left

static int watched(const char* path) {
    const char* watch = getenv("QM_SHIM_WATCH");
    return path && watch && *watch && strcasestr(path, watch);
}

// One call on the path (or on either of two paths).
static void passing2(const char* path, const char* other) {
    if (!g_armed || (!watched(path) && !watched(other)))
        return;
    ++g_calls;
    const char* at = getenv("QM_SHIM_KILL_AT");
    if (at && atoi(at) == g_calls)
        raise(SIGKILL);
}

static void passing(const char* path) { passing2(path, nullptr); }

__attribute__((destructor)) static void sayCalls(void) {
    char line[64];
    const int n = snprintf(line, sizeof line, "shim calls %d\n", g_calls);
    if (write(2, line, size_t(n)) < 0)
        return;
}

#define REAL(name) static const auto real_##name = reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name))

int renameat2(int olddirfd, const char* from, int newdirfd, const char* to, unsigned int flags) {
    REAL(renameat2);
    passing2(from, to);
    if (flags != 0) {
        errno = EINVAL;
        return -1;
    }
    return real_renameat2(olddirfd, from, newdirfd, to, flags);
}

int rename(const char* from, const char* to) {
    REAL(rename);
    passing2(from, to);
    return real_rename(from, to);
}

int renameat(int olddirfd, const char* from, int newdirfd, const char* to) {
    REAL(renameat);
    passing2(from, to);
    return real_renameat(olddirfd, from, newdirfd, to);
}

int link(const char*, const char* to) {
    g_armed = true;
    passing(to);
    errno = EPERM;
    return -1;
}

int linkat(int, const char*, int, const char* to, int) {
    g_armed = true;
    passing(to);
    errno = EPERM;
    return -1;
}

int unlink(const char* path) {
    REAL(unlink);
    passing(path);
    return real_unlink(path);
}

int lstat(const char* path, struct stat* st) {
    REAL(lstat);
    passing(path);
    return real_lstat(path, st);
}

int lstat64(const char* path, struct stat64* st) {
    REAL(lstat64);
    passing(path);
    return real_lstat64(path, st);
}

static int opening(const char* path, int flags) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    if ((flags & O_CREAT) && (flags & O_EXCL) && watched(path) && !strstr(path, ".qmtmp-"))
        g_armed = true;
    if (flags & O_CREAT)
        passing(path);
    return 0;
}

// The mode an open call carries when it makes a file.
#define TAKE_MODE(flags)                                                                  \
    mode_t mode = 0;                                                                      \
    if ((flags) & (O_CREAT | __O_TMPFILE)) {                                              \
        va_list ap;                                                                       \
        va_start(ap, flags);                                                              \
        mode = va_arg(ap, mode_t);                                                        \
        va_end(ap);                                                                       \
    }

int open(const char* path, int flags, ...) {
    REAL(open);
    TAKE_MODE(flags);
    return opening(path, flags) != 0 ? -1 : real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    REAL(open64);
    TAKE_MODE(flags);
    return opening(path, flags) != 0 ? -1 : real_open64(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    REAL(openat);
    TAKE_MODE(flags);
    return opening(path, flags) != 0 ? -1 : real_openat(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    REAL(openat64);
    TAKE_MODE(flags);
    return opening(path, flags) != 0 ? -1 : real_openat64(dirfd, path, flags, mode);
}

} // extern "C"
