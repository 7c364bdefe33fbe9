/*
 * Stamps a pre-order with its local creation time, measures its age from that stamp, and stores
 * the match number and last seen state in fixed-size fields.
 */
#include "client/comm/PreOrderInfo.h"

#include <cstring>
#include <ctime>

PreOrderInfo::PreOrderInfo()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts months from 0 and years from 1900; SecondsSinceCreation takes both offsets off
    // again.
    createDate.month = local.tm_mon + 1;
    createDate.day = local.tm_mday;
    createDate.year = local.tm_year + 1900;
    createDate.weekday = local.tm_wday;
    createTime.second = local.tm_sec;
    createTime.minute = local.tm_min;
    createTime.hour = local.tm_hour;
}

void PreOrderInfo::SetMatchNo(const std::string& text)
{
    const size_t length = text.size() < kMatchNoLength ? text.size() : kMatchNoLength;
    std::memcpy(matchNo, text.data(), length);
    matchNo[length] = '\0';
}

void PreOrderInfo::SetLastSeenState(char stateChar)
{
    // Going through unsigned char keeps a byte of 0x80 or more from sign-extending into the upper
    // bytes.
    triggerPriceType = static_cast<unsigned char>(stateChar);
}

char PreOrderInfo::LastSeenState() const
{
    return static_cast<char>(triggerPriceType & 0xff);
}

long long PreOrderInfo::SecondsSinceCreation() const
{
    std::tm created{};
    created.tm_year = createDate.year - 1900;
    created.tm_mon = createDate.month - 1;
    created.tm_mday = createDate.day;
    created.tm_hour = createTime.hour;
    created.tm_min = createTime.minute;
    created.tm_sec = createTime.second;
    // A negative value lets mktime work out whether daylight saving time applied at that moment.
    created.tm_isdst = -1;
    return static_cast<long long>(std::difftime(std::time(nullptr), std::mktime(&created)));
}
