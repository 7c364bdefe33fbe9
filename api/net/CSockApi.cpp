/*
 * Wraps the system's socket calls and translates their errors into Winsock numbers, so that
 * callers compare and print one set of codes. System errors pass through FromErrno and resolver
 * errors through FromGaiError, and ErrorText looks the resulting code up in a fixed table. The
 * other functions keep no state: they close, send, receive, wait, or build a socket address from
 * text.
 */
#include "api/net/CSockApi.h"

#include <cerrno>
#include <cstdio>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct ErrText
{
    int code;
    const char* text;
};

// Searched from the top, so the order is free, but of two entries with the same code only the
// first would be found.
const ErrText kErrTexts[] = {
    {6, "Specified event object handle is invalid."},
    {8, "Insufficient memory available."},
    {87, "One or more parameters are invalid."},
    {995, "Overlapped operation aborted."},
    {996, "Overlapped I/O event object not in signaled state."},
    {10004, "Interrupted function call."},
    {10013, "Permission denied."},
    {10014, "Bad address."},
    {10022, "Invalid argument."},
    {10024, "Too many open files."},
    {10035, "Resource temporarily unavailable."},
    {10036, "Operation now in progress."},
    {10037, "Operation already in progress."},
    {10038, "Socket operation on nonsocket."},
    {10039, "Destination address required."},
    {10040, "Message too long."},
    {10041, "Protocol wrong type for socket."},
    {10042, "Bad protocol option."},
    {10043, "Protocol not supported."},
    {10044, "Socket type not supported."},
    {10045, "Operation not supported."},
    {10046, "Protocol family not supported."},
    {10047, "Address family not supported by protocol family."},
    {10048, "Address already in use."},
    {10049, "Cannot assign requested address."},
    {10050, "Network is down."},
    {10051, "Network is unreachable."},
    {10052, "Network dropped connection on reset."},
    {10053, "Software caused connection abort."},
    {10054, "Connection reset by peer."},
    {10055, "No buffer space available."},
    {10056, "Socket is already connected."},
    {10057, "Socket is not connected."},
    {10058, "Cannot send after socket shutdown."},
    {10060, "Connection timed out."},
    {10061, "Connection refused."},
    {10064, "Host is down."},
    {10065, "No route to host."},
    {10067, "Too many processes."},
    {10091, "Network subsystem is unavailable."},
    {10092, "Winsock.dll version out of range."},
    {10093, "Successful WSAStartup not yet performed."},
    {10101, "Graceful shutdown in progress."},
    {10107, "System call failure."},
    {10109, "Class type not found."},
    {11001, "Host not found."},
    {11002, "Nonauthoritative host not found."},
    {11003, "This is a nonrecoverable error."},
    {11004, "Valid name, no data record of requested type."},
};

} // namespace

// Several system errors may share a code: EPIPE becomes 10054 like ECONNRESET, so sending to a
// connection the peer has closed reads as a reset. An errno without a case is returned unchanged,
// as ENOENT stays 2.
int CSockApi::FromErrno(int err)
{
    switch (err) {
    case EAGAIN: return kWouldBlock; // EWOULDBLOCK is the same value on Linux
    case EINPROGRESS: return kInProgress;
    case EALREADY: return 10037;
    case ENOTSOCK: case EBADF: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET: case EPIPE: return 10054;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    case EINTR: return 10004;
    case EACCES: case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: case ENFILE: return 10024;
    case ENOMEM: return 8;
    default: return err;
    }
}

int CSockApi::FromGaiError(int gaiErr)
{
    switch (gaiErr) {
    case EAI_NONAME: return 11001;
    case EAI_AGAIN: return 11002;
    case EAI_FAIL: return 11003;
#ifdef EAI_NODATA
    // An extension that not every system's headers define, hence the condition.
    case EAI_NODATA: return 11004;
#endif
    case EAI_FAMILY: return 10047;
    case EAI_MEMORY: return 8;
    // Here the real cause is in errno, so the translation has to come before any call that could
    // change it.
    case EAI_SYSTEM: return FromErrno(errno);
    default: return 11003;
    }
}

// To be called straight after the failed call, since other library calls may overwrite errno.
int CSockApi::LastError()
{
    return FromErrno(errno);
}

std::string CSockApi::ErrorText(int code)
{
    char buf[300];
    // This code gets no description, just "997:".
    if (code == 997) {
        snprintf(buf, sizeof buf, "%d:", code);
        return buf;
    }
    for (const ErrText& e : kErrTexts) {
        if (e.code == code) {
            // 10054 gives "10054:Connection reset by peer. ", with a space at the end.
            snprintf(buf, sizeof buf, "%d:%s ", code, e.text);
            return buf;
        }
    }
    snprintf(buf, sizeof buf, "errno=%d:No error description", code);
    return buf;
}

int CSockApi::Close(int& sock)
{
    if (sock < 0)
        return 0;
    int fd = sock;
    // The caller's variable is reset before the close and whatever its result, so the caller does
    // not go on using a number that the system may give to a new socket.
    sock = kInvalidSocket;
    // Not repeated on EINTR, unlike the calls below: Linux has released the number by then, and a
    // second close could hit a socket just opened by another thread.
    return ::close(fd);
}

bool CSockApi::SetNonBlocking(int sock, bool on)
{
    int flags = fcntl(sock, F_GETFL, 0);
    if (flags < 0)
        return false;
    // F_SETFL replaces the whole set of status flags, so the current ones are read first and only
    // this bit is changed.
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(sock, F_SETFL, flags) == 0;
}

// Repeats only a send that a signal interrupted before any byte was taken. The result may be less
// than len, and the caller has to send the rest. MSG_NOSIGNAL makes a closed peer show up as EPIPE
// instead of a SIGPIPE, which by default ends the process.
long CSockApi::Send(int sock, const void* data, size_t len)
{
    long n;
    do {
        n = ::send(sock, data, len, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

// For a stream socket 0 means that the peer has closed its side. A negative result leaves the
// cause in errno: on a non-blocking socket without data LastError then gives kWouldBlock.
long CSockApi::Recv(int sock, void* buf, size_t len)
{
    long n;
    do {
        n = ::recv(sock, buf, len, 0);
    } while (n < 0 && errno == EINTR);
    return n;
}

int CSockApi::FamilyOf(const std::string& addr)
{
    int dots = 0;
    for (char c : addr)
        dots += (c == '.');
    return dots == 3 ? AF_INET : AF_INET6;
}

// Gives 1 when ready, 0 on timeout and -1 on failure. Poll also reports errors and hang-ups, so 1
// may mean that the next read fails or finds the end. A negative timeout waits without limit.
int CSockApi::WaitReadable(int sock, int timeoutMs)
{
    pollfd p{sock, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r < 0 ? -1 : (r == 0 ? 0 : 1);
}

bool CSockApi::MakeAddress(const std::string& addr, int port, sockaddr_storage& out, socklen_t& len)
{
    // Clears the fields that are not set below, such as the IPv6 flow label and scope.
    out = sockaddr_storage{};
    if (FamilyOf(addr) == AF_INET) {
        auto* a = reinterpret_cast<sockaddr_in*>(&out);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<uint16_t>(port));
        len = sizeof *a;
        // Only numeric addresses are accepted; a host name gives false, as no lookup is made. By
        // then out and len have been written, so the result has to be checked before they are
        // used.
        return inet_pton(AF_INET, addr.c_str(), &a->sin_addr) == 1;
    }
    auto* a = reinterpret_cast<sockaddr_in6*>(&out);
    a->sin6_family = AF_INET6;
    a->sin6_port = htons(static_cast<uint16_t>(port));
    len = sizeof *a;
    return inet_pton(AF_INET6, addr.c_str(), &a->sin6_addr) == 1;
}
