/*
 * Checks that a quotation returns the price belonging to a type code, and 0 for codes outside the
 * known range.
 */
#include "client/refdata/QtCommon.h"

#include <gtest/gtest.h>

TEST(QtCommon, PriceByTypeCode)
{
    QtCommon q(InsInfo("Au(T+D)"));
    q.open = 1;
    q.last = 2;
    q.lastSettle = 3;
    q.lastClose = 4;
    for (int i = 0; i < QtCommon::kLevels; ++i) {
        q.bid[i].price = 100 + i;
        q.ask[i].price = 200 + i;
    }
    // Codes 2 to 11 alternate bid and ask for levels 0 to 4, and 14 to 23 for levels 5 to 9: 15
    // gives ask[5], 205.
    const std::pair<int, double> cases[] = {
        {0, 1}, {1, 2}, {12, 3}, {13, 4}, {2, 100}, {3, 200}, {10, 104}, {11, 204},
        {14, 105}, {15, 205}, {22, 109}, {23, 209}, {24, 0}, {-1, 0},
    };
    for (const auto& [type, price] : cases)
        EXPECT_DOUBLE_EQ(q.GetPriceByType(type), price) << type;
    EXPECT_EQ(q.ins.prodCode, "Au(T+D)");
    EXPECT_DOUBLE_EQ(QtCommon().GetPriceByType(2), 0);
}
