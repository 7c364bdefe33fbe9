#pragma once
// Internal to VantorApi: the small socket layer over POSIX sockets. Socket
// errors are reported with the Windows Sockets numbers and texts that the
// library's logs and callers use ("10061:Connection refused. ").

#include <string>
#include <sys/socket.h>

class CSockApi
{
public:
    static constexpr int kInvalidSocket = -1;
    static constexpr int kWouldBlock = 10035;
    static constexpr int kInProgress = 10036;

    // Error number of the last failed socket call of this thread, mapped to
    // the Windows Sockets number.
    static int LastError();
    // Maps an errno value to the Windows Sockets number; unknown values pass.
    static int FromErrno(int err);
    // Maps a getaddrinfo() result to the Windows Sockets number.
    static int FromGaiError(int gaiErr);
    // "%d:" + description + " ", or "errno=%d:No error description".
    static std::string ErrorText(int code);

    // Closes a socket once; the descriptor is set to -1 so that a second
    // call on the same variable does nothing.
    static int Close(int& sock);
    static bool SetNonBlocking(int sock, bool on = true);
    // Sends without raising SIGPIPE on a closed peer.
    static long Send(int sock, const void* data, size_t len);
    static long Recv(int sock, void* buf, size_t len);
    // Address family of an address text: IPv4 when it holds exactly three dots.
    static int FamilyOf(const std::string& addr);
    // The socket address of a numeric address text (family by FamilyOf) and
    // port; false when the text is no address of that family.
    static bool MakeAddress(const std::string& addr, int port, sockaddr_storage& out, socklen_t& len);
    // Waits until the socket is readable (timeoutMs < 0: no limit).
    // 1 ready, 0 time-out, -1 error.
    static int WaitReadable(int sock, int timeoutMs);
};
