/*
 * Checks how a list maps its own field numbers to the columns a table shows, and how a keyed
 * lookup reports a miss. A binding test writes a column file, loads it with InitColumns and only
 * then calls BindColumns, since the fields are matched by name against the columns the table has
 * loaded. ColumnOf then gives the shown position, or -1 for a field without one.
 */
#include <gtest/gtest.h>

#include "client/ui/GtTableWidget.h"
#include "client/ui/ListBase.h"
#include "client/ui/QueryAlm.h"
#include "tests/client/ui/UiTestSupport.h"

namespace {

class ListBaseTest : public GuiTest
{
protected:
    // The argument holds indexes into the AllColumn lists, in display order: {"2", "0"} puts vol
    // first and prod_code second, and leaves last out.
    std::string Columns(const std::string& shown)
    {
        return files.WriteColumns("Board.ini",
                                  {{"UserColumnIndexs", shown},
                                   {"AllColumnIDs", ColumnFiles::List({"prod_code", "last", "vol"})},
                                   {"AllColumnNames", ColumnFiles::List({"合约", "最新价", "成交量"})},
                                   {"AllColumnWidths", ColumnFiles::List({"1", "1", "1"})},
                                   {"AllColumnAligns", ColumnFiles::List({"1", "1", "1"})}});
    }

    ColumnFiles files;
    GtTableWidget table;
    ListBase list;
};

// kLastField is the highest field number, not the count, so four names go with a last field of 3.
enum Field { kProd, kLast, kVol, kHigh, kLastField = kHigh };
const std::string kNames[] = {"prod_code", "last", "vol", "high"};

TEST_F(ListBaseTest, FieldsFollowTheUsersColumns)
{
    ASSERT_EQ(table.InitColumns(Columns(ColumnFiles::List({"2", "0"})).c_str()), 0);
    ASSERT_EQ(list.BindColumns(&table, kNames, 4, kLastField), 0);
    EXPECT_EQ(list.ColumnOf(kVol), 0);
    EXPECT_EQ(list.ColumnOf(kProd), 1);
    EXPECT_EQ(list.ColumnOf(kLast), -1);  // hidden by the user
    EXPECT_EQ(list.ColumnOf(kHigh), -1);  // not in the file
    for (int field : {-1, 4, 100})
        EXPECT_EQ(list.ColumnOf(field), -1) << field;

    // The user changed the columns: binding again updates every named field.
    ASSERT_EQ(table.InitColumns(Columns(ColumnFiles::List({"0", "1", "2"})).c_str()), 0);
    ASSERT_EQ(list.BindColumns(&table, kNames, 4, kLastField), 0);
    EXPECT_EQ(list.ColumnOf(kProd), 0);
    EXPECT_EQ(list.ColumnOf(kLast), 1);
    EXPECT_EQ(list.ColumnOf(kVol), 2);
}

TEST_F(ListBaseTest, MismatchedNameTableIsRefused)
{
    ASSERT_EQ(table.InitColumns(Columns(ColumnFiles::List({"0", "1"})).c_str()), 0);
    ASSERT_EQ(list.BindColumns(&table, kNames, 2, 1), 0);
    // Four names with a last field of 2 do not agree, so the call returns -1 and the earlier
    // binding stays.
    EXPECT_EQ(list.BindColumns(&table, kNames, 4, 2), -1);
    EXPECT_EQ(list.ColumnOf(kLast), 1);  // unchanged
    EXPECT_EQ(list.ColumnOf(kVol), -1);

    // An empty name keeps the field's earlier column; fields added by growing start at -1.
    const std::string partial[] = {"", "last", "vol"};
    ASSERT_EQ(list.BindColumns(&table, partial, 3, 2), 0);
    EXPECT_EQ(list.ColumnOf(kProd), 0);
    EXPECT_EQ(list.ColumnOf(kVol), -1);
}

class FixedAlm : public QueryAlm
{
public:
    FixedAlm() { m_map = {{1, 4}, {7, 0}}; }
};

TEST_F(ListBaseTest, QueryAlmFindsStoredKeysOnly)
{
    FixedAlm alm;
    EXPECT_EQ(alm.Find(1), 4);
    // A stored 0 must stay distinct from a miss, which gives -1.
    EXPECT_EQ(alm.Find(7), 0);
    EXPECT_EQ(alm.Find(2), -1);
}

}  // namespace
