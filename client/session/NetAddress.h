#pragma once
// Internal to the client: where the terminal sits on the network: its local
// IPv4 and hardware addresses from the interfaces, and its public addresses as
// an IP-echo web service sees them.
//
// The echo endpoints and the time-out are settings of config.ini section
// "info": "PublicIPv4Url", "PublicIPv6Url" and "PublicIPTimeoutMs" (default
// 5000). The look-ups run on the work thread, which does nothing else while
// one waits, so each is bounded by the time-out.

#include <string>
#include <vector>

namespace Util {

// One network interface as the address choice sees it.
struct NetInterface
{
    std::string name;  // human-readable name
    bool up = false;
    bool running = false;
    bool loopback = false;
    std::string hardwareAddress;
    // Addresses in the system's order; `ipv4` tells which are IPv4 and not null.
    struct Address
    {
        std::string text;
        bool ipv4 = false;
    };
    std::vector<Address> addresses;
};

struct PublicIpSettings
{
    static constexpr int kDefaultTimeoutMs = 5000;
    std::string ipv4Url = "https://api.ipify.org";
    std::string ipv6Url = "http://api6.ipify.org";
    int timeoutMs = kDefaultTimeoutMs;
};

// The interfaces of this computer in the system's order.
std::vector<NetInterface> ListInterfaces();
// The first IPv4 address of an up and running interface whose name holds none
// of the words that mark virtual or loopback adapters; empty when none.
std::string PickLocalIp(const std::vector<NetInterface>& interfaces);
// The hardware address of the first up, running, non-loopback interface.
std::string PickMacAddress(const std::vector<NetInterface>& interfaces);

std::string GetLocalIp();
std::string GetMacAddress();

// The settings of config.ini (defaults for what is missing).
PublicIpSettings LoadPublicIpSettings();
enum class IpFamily
{
    V4,
    V6,
};

// The longest answer an echo service may give; a longer one is cut off and
// counts as no answer.
constexpr int kMaxEchoAnswerBytes = 256;

// The text of an address of `family` in its plain form ("203.0.113.7",
// "2001:db8::1"), or empty when `text` (trimmed) is anything else.
std::string ParsePublicAddress(const std::string& text, IpFamily family);

// GET of the URL with a local event loop, bounded by `timeoutMs`: the
// address of `family` that a 2xx answer of at most kMaxEchoAnswerBytes holds,
// or empty on any error, time-out, other status, longer answer or a body
// that is not such an address.
std::string FetchPublicAddress(const std::string& url, int timeoutMs, IpFamily family);
std::string FetchPublicIpv4();
std::string FetchPublicIpv6();

} // namespace Util
