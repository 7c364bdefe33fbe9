/*
 * Checks the comparison used to sort table cells as text. Numbers go by value, and blank or dash
 * cells stay at the bottom in both directions, which is why the comparison is told the sort order.
 * The tests sort small lists through a helper that imitates a table model, try each arrival order
 * to show the result does not depend on it, and then check the text classes and number reading
 * directly.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <set>

#include "client/settings/CellTextOrder.h"

namespace {

// Sorts as Qt's table models do: a stable sort by Less, with the arguments
// swapped for a descending sort.
QStringList SortedAs(QStringList texts, Qt::SortOrder order)
{
    // Stability matters: cells that compare as equal keep their arrival order, so the permutation
    // test below can notice texts that the comparison fails to separate.
    std::stable_sort(texts.begin(), texts.end(), [order](const QString& l, const QString& r) {
        return order == Qt::AscendingOrder ? CellTextOrder::Less(l, r, order) : CellTextOrder::Less(r, l, order);
    });
    return texts;
}

TEST(CellTextOrder, NumbersSortByValueWithBlankAndDashCellsLastBothWays)
{
    const QStringList board = {"10", "", "1,234.5", "-3", "--", "9.5", "0.25", "-10"};
    EXPECT_EQ(SortedAs(board, Qt::AscendingOrder),
              (QStringList{"-10", "-3", "0.25", "9.5", "10", "1,234.5", "", "--"}));
    const QStringList down = SortedAs(board, Qt::DescendingOrder);
    EXPECT_EQ(down.mid(0, 6), (QStringList{"1,234.5", "10", "9.5", "0.25", "-3", "-10"}));
    // Compared as a set, since only the place of the two blank cells at the end is required here,
    // not which of them comes first.
    EXPECT_EQ((std::set<QString>{down[6], down[7]}), (std::set<QString>{"", "--"}));
}

// Numbers, then addresses, then other texts with digits; each order the same
// whatever order the rows arrived in (a cycle in the comparison would make the
// result depend on it).
TEST(CellTextOrder, EveryArrivalOrderGivesOneResult)
{
    // The last case holds two spellings of one value, 1,234.50 and 1234.5. They still need a fixed
    // order, or the stable sort would leave them as they arrived.
    struct Case {
        QStringList texts;
        QStringList ascending;
    } cases[] = {
        {{"2", "10", "1x", "9", "1A-3"}, {"2", "9", "10", "1A-3", "1x"}},
        {{"9.0.0.1", "10.0.0.1", "1x", "12", "10.0.0.1a"}, {"12", "9.0.0.1", "10.0.0.1", "10.0.0.1a", "1x"}},
        {{"1,234.50", "1234.5", "abc", "ABC", "Abc"}, {"1,234.50", "1234.5", "Abc", "abc", "ABC"}},
    };
    for (const Case& c : cases) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            QStringList arrival = c.texts;
            // next_permutation visits every arrangement only when it starts from the sorted one;
            // five different texts give 120 arrivals.
            std::sort(arrival.begin(), arrival.end());
            std::set<QStringList> results;
            do {
                results.insert(SortedAs(arrival, order));
            } while (std::next_permutation(arrival.begin(), arrival.end()));
            ASSERT_EQ(results.size(), 1u) << c.texts.join(' ').toStdString() << " order " << order;
            if (order == Qt::AscendingOrder)
                EXPECT_EQ(*results.begin(), c.ascending) << c.texts.join(' ').toStdString();
        }
    }
}

TEST(CellTextOrder, ClassesAndNumbers)
{
    struct Case {
        const char* text;
        int ascendingClass;
    } cases[] = {
        {"123", CellTextOrder::kDigitClass}, {"abc", CellTextOrder::kLowerClass},
        {"ABC", CellTextOrder::kUpperClass}, {"黄金", CellTextOrder::kChineseClass},
        {"", CellTextOrder::kOtherAscending}, {"--", CellTextOrder::kOtherAscending},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(CellTextOrder::TextClass(text, Qt::AscendingOrder), c.ascendingClass) << c.text;
    }
    // The dash cell has a different class for a descending sort, where the swapped arguments would
    // otherwise bring it to the top.
    EXPECT_EQ(CellTextOrder::TextClass(QStringLiteral("--"), Qt::DescendingOrder), CellTextOrder::kOtherDescending);

    double value = 0;
    // Thousands commas are dropped and a closing percent sign is ignored, so 12.5% reads as 12.5
    // and not as 0.125.
    EXPECT_TRUE(CellTextOrder::ReadNumber(QStringLiteral("1,234.5"), value));
    EXPECT_EQ(value, 1234.5);
    EXPECT_TRUE(CellTextOrder::ReadNumber(QStringLiteral("12.5%"), value));
    EXPECT_EQ(value, 12.5);
    // The whole text must be a number: 1x is refused despite its leading digit, and 1e999 because
    // it exceeds the range of a double.
    for (const char* text : {"", "--", "1x", "10.0.0.1", "1e999", "%"})
        EXPECT_FALSE(CellTextOrder::ReadNumber(QString::fromLatin1(text), value)) << text;
}

}  // namespace
