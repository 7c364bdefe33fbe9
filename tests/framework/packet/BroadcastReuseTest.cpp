// A broadcast read into the storage of one handled before holds only what it
// read: no field, name, flag or kept text of the earlier packet.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "framework/packet/CBroadcastPacket.h"

namespace {

std::string Framed(const std::string& body)
{
    char head[16];
    std::snprintf(head, sizeof head, "%08zu", body.size());
    return head + body;
}

TEST(BroadcastReuse, AReusedPacketHoldsOnlyWhatItReads)
{
    std::thread([] {
        const std::string first = Framed("ApiName=onRtnQuote#instID=Au99.99#last=410.00#bid1=409.99#");
        const std::string second = Framed("ApiName=onRtnOrder#orderNo=7#");
        CBroadcastPacket a = CBroadcastPacket::Reused();
        ASSERT_EQ(a.Decode(first.data(), static_cast<int>(first.size())), 0);
        a.GetCmdID();
        a.SetQuotation(true);
        a.SetPublicStream(true);
        a.SetField("bid1", "1"); // the kept text no longer holds
        CBroadcastPacket::Recycle(std::move(a));

        CBroadcastPacket b = CBroadcastPacket::Reused();
        EXPECT_EQ(b.FieldCount(), 0u);
        EXPECT_TRUE(b.Name().empty());
        EXPECT_FALSE(b.IsQuotation());
        EXPECT_FALSE(b.IsPublicStream());
        ASSERT_EQ(b.Decode(second.data(), static_cast<int>(second.size())), 0);
        EXPECT_EQ(b.GetCmdID(), "onRtnOrder");
        EXPECT_EQ(b.GetValue("instID"), "");
        int len = 0;
        const char* text = b.Encode(len);
        EXPECT_EQ(std::string(text, static_cast<size_t>(len)), second);
        CBroadcastPacket::Recycle(std::move(b));
    }).join();
}

} // namespace
