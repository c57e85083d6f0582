// A file system of the tests' own: an empty, writable folder served over the kernel's FUSE
// device, which a test stops (SIGSTOP) to stand for a share whose server has gone to sleep.
// Every request then waits in the kernel until the server answers or is killed.
//
//   hang_fs <mount point>
//
// Mounts, answers the kernel's first request, writes "mounted" on its standard output and
// serves until it is killed; it dies with the process that started it, so no mount is left
// served by nobody's daemon. Needs the right to mount (root, or root of a user namespace).
#include <linux/fuse.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

int g_fd = -1;

void reply(const fuse_in_header& in, int error, const void* body = nullptr, size_t size = 0) {
    fuse_out_header out{};
    out.len = uint32_t(sizeof out + (error ? 0 : size));
    out.error = -error;
    out.unique = in.unique;
    iovec parts[2] = {{&out, sizeof out}, {const_cast<void*>(body), error ? 0 : size}};
    (void)::writev(g_fd, parts, body && !error ? 2 : 1);
}

// Attributes are never kept by the kernel: each look asks the server again.
fuse_attr rootAttributes() {
    fuse_attr a{};
    a.ino = FUSE_ROOT_ID;
    a.mode = S_IFDIR | 0755;
    a.nlink = 2;
    a.uid = ::getuid();
    a.gid = ::getgid();
    a.blksize = 4096;
    return a;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hang_fs <mount point>\n");
        return 2;
    }
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        return 1; // the test is gone already
    g_fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (g_fd < 0) {
        std::fprintf(stderr, "hang_fs: /dev/fuse: %s\n", std::strerror(errno));
        return 3;
    }
    char options[128];
    std::snprintf(options, sizeof options, "fd=%d,rootmode=40000,user_id=%u,group_id=%u", g_fd, ::getuid(), ::getgid());
    if (::mount("hang_fs", argv[1], "fuse.hang_fs", MS_NOSUID | MS_NODEV, options) != 0) {
        std::fprintf(stderr, "hang_fs: mount %s: %s\n", argv[1], std::strerror(errno));
        return 4;
    }
    std::vector<char> buffer(FUSE_MIN_READ_BUFFER + 128 * 1024);
    for (;;) {
        const ssize_t n = ::read(g_fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == ENOENT)
                continue;
            return errno == ENODEV ? 0 : 5; // ENODEV: unmounted
        }
        if (size_t(n) < sizeof(fuse_in_header))
            continue;
        const auto& in = *reinterpret_cast<const fuse_in_header*>(buffer.data());
        const char* body = buffer.data() + sizeof in;
        switch (in.opcode) {
        case FUSE_INIT: {
            const auto& init = *reinterpret_cast<const fuse_init_in*>(body);
            fuse_init_out out{};
            out.major = FUSE_KERNEL_VERSION;
            out.minor = FUSE_KERNEL_MINOR_VERSION;
            out.max_readahead = init.max_readahead;
            out.max_write = 64 * 1024;
            reply(in, 0, &out, sizeof out);
            std::printf("mounted\n");
            std::fflush(stdout);
            break;
        }
        case FUSE_GETATTR: {
            if (in.nodeid != FUSE_ROOT_ID) {
                reply(in, ENOENT);
                break;
            }
            fuse_attr_out out{};
            out.attr = rootAttributes();
            reply(in, 0, &out, sizeof out);
            break;
        }
        case FUSE_STATFS: {
            fuse_statfs_out out{};
            out.st.blocks = out.st.bfree = out.st.bavail = 1u << 20;
            out.st.files = out.st.ffree = 1u << 16;
            out.st.bsize = out.st.frsize = 4096;
            out.st.namelen = 255;
            reply(in, 0, &out, sizeof out);
            break;
        }
        case FUSE_OPENDIR: {
            fuse_open_out out{};
            reply(in, 0, &out, sizeof out);
            break;
        }
        case FUSE_READDIR:
        case FUSE_RELEASEDIR:
        case FUSE_ACCESS:
        case FUSE_FLUSH:
        case FUSE_RELEASE:
            reply(in, 0);
            break;
        case FUSE_LOOKUP:
            reply(in, ENOENT);
            break;
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
            break; // never answered
        case FUSE_DESTROY:
            reply(in, 0);
            return 0;
        default:
            reply(in, ENOSYS);
            break;
        }
    }
}
