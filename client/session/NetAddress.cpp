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
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <memory>

namespace Util {

namespace {

// Words in an interface name that mark an adapter unfit for the local address.
const char* const kSkippedNameWords[] = {"Virtual", "VMware", "Hyper-V", "TAP", "Tunnel", "Loopback", "vEthernet"};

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

PublicIpSettings LoadPublicIpSettings()
{
    PublicIpSettings settings;
    StrMap info;
    if (CSysConfig::Instance().LoadInfoSection(info) != 0)
        return settings;
    std::string value;
    if (info.Find(value, "PublicIPv4Url") && !value.empty())
        settings.ipv4Url = value;
    if (info.Find(value, "PublicIPv6Url") && !value.empty())
        settings.ipv6Url = value;
    if (info.Find(value, "PublicIPTimeoutMs")) {
        const int ms = std::atoi(value.c_str());
        if (ms > 0)
            settings.timeoutMs = ms;
    }
    return settings;
}

std::string FetchPublicAddress(const std::string& url, int timeoutMs)
{
    const QUrl target(QString::fromStdString(url));
    if (!target.isValid() || target.scheme().isEmpty())
        return std::string();
    // The manager and the event loop belong to the calling (work) thread.
    auto manager = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(target);
    QNetworkReply* reply = manager->get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs > 0 ? timeoutMs : PublicIpSettings::kDefaultTimeoutMs);
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    std::string result;
    if (!timedOut && reply->error() == QNetworkReply::NoError)
        result = QString::fromUtf8(reply->readAll()).trimmed().toStdString();
    else
        FWLOG(E_WARNING, "public address look-up failed: %s", timedOut ? "time-out"
                                                                       : reply->errorString().toStdString().c_str());
    // The reply is a child of the manager and goes with it.
    return result;
}

std::string FetchPublicIpv4()
{
    const PublicIpSettings settings = LoadPublicIpSettings();
    return FetchPublicAddress(settings.ipv4Url, settings.timeoutMs);
}

std::string FetchPublicIpv6()
{
    const PublicIpSettings settings = LoadPublicIpSettings();
    return FetchPublicAddress(settings.ipv6Url, settings.timeoutMs);
}

} // namespace Util
