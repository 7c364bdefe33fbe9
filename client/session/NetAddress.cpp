/*
 * Finds the local IPv4 and hardware address from the interface list, and the public addresses by
 * asking an echo service over HTTP. ListInterfaces turns Qt's interfaces into plain NetInterface
 * records, and the Pick functions choose from such a list without touching the system. For a
 * public address, the settings are loaded first, FetchPublicAddress then runs one bounded GET, and
 * ParsePublicAddress decides whether the body counts as an address. Failures surface as an empty
 * string, with a warning in the log for a request that was sent but brought no usable answer.
 */
#include "client/session/NetAddress.h"

#include "client/comm/StrMap.h"
#include "client/settings/CSysConfig.h"

#include "framework/log/CLogger.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <memory>

namespace Util {

namespace {

// Words in an interface name that mark an adapter unfit for the local address.
const char* const kSkippedNameWords[] = {"Virtual", "VMware", "Hyper-V", "TAP", "Tunnel", "Loopback", "vEthernet"};

// Matches by substring and without regard to case, so "VMware Network Adapter VMnet8" is skipped
// for "VMware" and "tap0" for "TAP".
bool NameIsSkipped(const std::string& name)
{
    const QString text = QString::fromStdString(name);
    for (const char* word : kSkippedNameWords)
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

std::vector<NetInterface> ListInterfaces()
{
    std::vector<NetInterface> result;
    for (const QNetworkInterface& qi : QNetworkInterface::allInterfaces()) {
        NetInterface ni;
        // This is the name the skip words are compared with, so it has to be the readable one and
        // not the system's internal identifier.
        ni.name = qi.humanReadableName().toStdString();
        ni.up = qi.flags().testFlag(QNetworkInterface::IsUp);
        ni.running = qi.flags().testFlag(QNetworkInterface::IsRunning);
        ni.loopback = qi.flags().testFlag(QNetworkInterface::IsLoopBack);
        ni.hardwareAddress = qi.hardwareAddress().toStdString();
        for (const QNetworkAddressEntry& entry : qi.addressEntries()) {
            const QHostAddress ip = entry.ip();
            ni.addresses.push_back({ip.toString().toStdString(),
                                    ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isNull()});
        }
        result.push_back(std::move(ni));
    }
    return result;
}

// List order decides: interfaces are tried in turn, and one that qualifies but has no IPv4 address
// is passed over for the next.
std::string PickLocalIp(const std::vector<NetInterface>& interfaces)
{
    for (const NetInterface& ni : interfaces) {
        if (!ni.up || !ni.running || NameIsSkipped(ni.name))
            continue;
        for (const NetInterface::Address& address : ni.addresses)
            if (address.ipv4)
                return address.text;
    }
    return std::string();
}

// The first match decides, whatever its address text is. The name words play no part here, so the
// result can belong to another interface than the one PickLocalIp chose.
std::string PickMacAddress(const std::vector<NetInterface>& interfaces)
{
    for (const NetInterface& ni : interfaces)
        if (ni.up && ni.running && !ni.loopback)
            return ni.hardwareAddress;
    return std::string();
}

std::string GetLocalIp()
{
    return PickLocalIp(ListInterfaces());
}

std::string GetMacAddress()
{
    return PickMacAddress(ListInterfaces());
}

// Starts from the built-in defaults and overwrites only what the section really supplies; a
// section that fails to load leaves all three defaults in place.
PublicIpSettings LoadPublicIpSettings()
{
    PublicIpSettings settings;
    StrMap info;
    if (CSysConfig::Instance().LoadInfoSection(info) != 0)
        return settings;
    std::string value;
    // An empty entry counts as missing, so it cannot blank out the default URL.
    if (info.Find(value, "PublicIPv4Url") && !value.empty())
        settings.ipv4Url = value;
    if (info.Find(value, "PublicIPv6Url") && !value.empty())
        settings.ipv6Url = value;
    if (info.Find(value, "PublicIPTimeoutMs")) {
        // Text that is no number gives 0 and, like a negative value, leaves the default: "3000"
        // sets 3000 ms, "abc" keeps 5000.
        const int ms = std::atoi(value.c_str());
        if (ms > 0)
            settings.timeoutMs = ms;
    }
    return settings;
}

// Works in three stages: a character pattern, Qt's own parser, then a check of the resulting
// protocol. Each stage rejects texts that the one before lets through.
std::string ParsePublicAddress(const std::string& text, IpFamily family)
{
    const QString trimmed = QString::fromUtf8(text.data(), static_cast<int>(text.size())).trimmed();
    // Only the characters of the address forms: QHostAddress alone would also
    // take a scope ("%eth0") and short IPv4 forms such as "127.1".
    const QRegularExpression v4(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    const QRegularExpression v6(QStringLiteral("^[0-9A-Fa-f:.]{2,45}$"));
    if (!(family == IpFamily::V4 ? v4 : v6).match(trimmed).hasMatch())
        return std::string();
    QHostAddress address;
    if (!address.setAddress(trimmed))
        return std::string();
    const auto wanted = family == IpFamily::V4 ? QAbstractSocket::IPv4Protocol : QAbstractSocket::IPv6Protocol;
    if (address.protocol() != wanted)
        return std::string();
    // "010.0.0.1" would be read in octal: an IPv4 text must be the plain form.
    if (family == IpFamily::V4 && address.toString() != trimmed)
        return std::string();
    // Returns Qt's normal form instead of the received text, so "2001:DB8:0:0:0:0:0:1" comes back
    // as "2001:db8::1".
    return address.toString().toStdString();
}

// Makes an asynchronous request look synchronous: the local loop runs until the reply finishes,
// and both the time-out and the length check end it by aborting the reply. The calling thread
// handles its other events while it waits here.
std::string FetchPublicAddress(const std::string& url, int timeoutMs, IpFamily family)
{
    const QUrl target(QString::fromStdString(url));
    const QString scheme = target.scheme().toLower();
    // A web service only: the manager would also read files and resources.
    if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::string();
    // The manager and the event loop belong to the calling (work) thread.
    auto manager = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(target);
    QNetworkReply* reply = manager->get(request);
    // The answer is never held whole beyond the limit: an endless or huge
    // body is cut off as soon as it passes it.
    reply->setReadBufferSize(kMaxEchoAnswerBytes + 1);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool tooLong = false;
    // The flag is set before the abort because abort makes the reply finish, which quits the loop;
    // the flag then tells a time-out from other errors. Using the loop as context ties the
    // connection to its lifetime.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    auto checkLength = [&] {
        // A missing length header reads as 0, so in that case only the bytes actually received
        // count.
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        // Testing tooLong first keeps a signal raised during or after the abort from aborting
        // again.
        if (!tooLong && (reply->bytesAvailable() > kMaxEchoAnswerBytes || announced > kMaxEchoAnswerBytes)) {
            tooLong = true;
            reply->abort();
        }
    };
    // Headers arrive before the body, so a length announced as too long stops the transfer early;
    // readyRead covers bodies whose length was not announced.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, checkLength);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, checkLength);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A time-out of 0 or less is replaced by the default, as the timer would otherwise not give
    // the request any real time.
    timer.start(timeoutMs > 0 ? timeoutMs : PublicIpSettings::kDefaultTimeoutMs);
    // If the reply has already finished, its signal will not come again and nothing would quit the
    // loop.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    // Qt does not follow a redirect and reports no error for it: any status
    // other than 2xx is no answer.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP status the attribute converts to 0, which also falls outside the range.
    const bool httpOk = status >= 200 && status <= 299;
    std::string result;
    // The two flags are tested before the reply's error, because an abort also sets an error and
    // the log would then only report a cancelled operation.
    if (timedOut)
        FWLOG(E_WARNING, "public address look-up failed: time-out");
    else if (tooLong)
        FWLOG(E_WARNING, "public address look-up failed: answer longer than %d bytes", kMaxEchoAnswerBytes);
    else if (reply->error() != QNetworkReply::NoError)
        FWLOG(E_WARNING, "public address look-up failed: %s", reply->errorString().toStdString().c_str());
    else if (!httpOk)
        FWLOG(E_WARNING, "public address look-up failed: HTTP status %d", status);
    else {
        // Reads one byte past the limit for the same reason as the buffer size: 256 bytes are
        // accepted, while 257 show that the body is too long.
        const QByteArray body = reply->read(kMaxEchoAnswerBytes + 1);
        result = body.size() > kMaxEchoAnswerBytes ? std::string()
                                                    : ParsePublicAddress(body.toStdString(), family);
        if (result.empty())
            FWLOG(E_WARNING, "public address look-up failed: the answer is not an %s address",
                  family == IpFamily::V4 ? "IPv4" : "IPv6");
    }
    // The reply is a child of the manager and goes with it.
    return result;
}

std::string FetchPublicIpv4()
{
    const PublicIpSettings settings = LoadPublicIpSettings();
    return FetchPublicAddress(settings.ipv4Url, settings.timeoutMs, IpFamily::V4);
}

std::string FetchPublicIpv6()
{
    const PublicIpSettings settings = LoadPublicIpSettings();
    return FetchPublicAddress(settings.ipv6Url, settings.timeoutMs, IpFamily::V6);
}

} // namespace Util
