/*
 * Checks a filtering and sorting proxy over five source rows whose texts partly contain one
 * another. Tests set values through Filter, which stores them for a column and then has the proxy
 * judge its rows again, and read the surviving rows back in proxy order through Visible. A row
 * shows only when it passes the filter of each column that has one.
 */
#include <gtest/gtest.h>

#include <QStandardItemModel>

#include "HelpersGuiApp.h"
#include "client/settings/CustomSortFilterProxyModel.h"

namespace {

QStringList Visible(const QSortFilterProxyModel& proxy, int column = 0)
{
    QStringList texts;
    for (int r = 0; r < proxy.rowCount(); ++r)
        texts << proxy.index(r, column).data().toString();
    return texts;
}

class CustomSortFilterProxyModelTest : public GuiTest
{
protected:
    void SetUp() override
    {
        EnsureGuiApp();
        const char* rows[][2] = {{"01", "x"}, {"010", "y"}, {"A01", "x"}, {"02", "z"}, {"1", "x"}};
        for (const auto& row : rows)
            source.appendRow({new QStandardItem(row[0]), new QStandardItem(row[1])});
        proxy.setSourceModel(&source);
    }

    void Filter(int column, const QStringList& values)
    {
        proxy.SetColumnFilter(column, values);
        proxy.invalidateFilter();
    }

    QStandardItemModel source;
    CustomSortFilterProxyModel proxy{0};
};

// A lone "01" also keeps "010" and "A01", which contain it. Once "02" joins the list, a cell must
// equal one of the entries, so both drop out.
TEST_F(CustomSortFilterProxyModelTest, OneEntryMatchesSubstringSeveralMatchExactly)
{
    struct Case
    {
        QStringList filter;
        QStringList expected;
    } cases[] = {
        {{}, {"01", "010", "A01", "02", "1"}},
        {{"01"}, {"01", "010", "A01"}},
        {{"01", "02"}, {"01", "02"}},
        {{"a01"}, {}},  // case-sensitive
        {{""}, {"01", "010", "A01", "02", "1"}},
    };
    for (const Case& c : cases) {
        Filter(0, c.filter);
        EXPECT_EQ(Visible(proxy), c.expected) << c.filter.join('|').toStdString();
    }
}

TEST_F(CustomSortFilterProxyModelTest, EveryFilteredColumnMustPass)
{
    Filter(0, {"01"});
    Filter(1, {"x"});
    EXPECT_EQ(Visible(proxy), (QStringList{"01", "A01"}));
    // With column 0 cleared, "x" in column 1 still applies, so "1" comes back but "010" and "02"
    // do not.
    Filter(0, {});
    EXPECT_EQ(Visible(proxy), (QStringList{"01", "A01", "1"}));
}

TEST_F(CustomSortFilterProxyModelTest, ColumnsOutOfRangeAreIgnored)
{
    Filter(100, {"nothing"});
    Filter(-1, {"nothing"});
    EXPECT_EQ(proxy.rowCount(), 5);

    // Built with 1, this proxy already ignores column 1, while the fixture's, built with 0,
    // accepts columns 1 and 5.
    CustomSortFilterProxyModel narrow(1);
    narrow.setSourceModel(&source);
    narrow.SetColumnFilter(1, {"y"});
    narrow.invalidateFilter();
    EXPECT_EQ(narrow.rowCount(), 5);

    // A filter on a column the source does not have reads empty cells.
    Filter(5, {"a", "b"});
    EXPECT_EQ(proxy.rowCount(), 0);
}

TEST_F(CustomSortFilterProxyModelTest, SortsThroughTheBaseProxy)
{
    proxy.sort(0, Qt::DescendingOrder);
    // The order is by text, not by number: "1" stands above "02" because its first character is
    // greater.
    EXPECT_EQ(Visible(proxy), (QStringList{"A01", "1", "02", "010", "01"}));
    EXPECT_TRUE(QMetaType::type("Qt::SortOrder") != QMetaType::UnknownType);
}

}  // namespace
