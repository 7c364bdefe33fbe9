#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QStringList>

#include <map>
#include <set>

#include "HelpersGuiApp.h"
#include "client/settings/ColChangeItemModel.h"

namespace {

// Records the dataChanged signals of a model.
struct ChangeLog
{
    explicit ChangeLog(QAbstractItemModel* model)
    {
        QObject::connect(model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& tl, const QModelIndex&, const QVector<int>& roles) {
                             cells.push_back(tl);
                             rolesOf.push_back(roles);
                         });
    }
    int count() const { return static_cast<int>(cells.size()); }
    std::vector<QModelIndex> cells;
    std::vector<QVector<int>> rolesOf;
};

class ColChangeItemModelTest : public GuiTest
{
protected:
    void SetUp() override
    {
        EnsureGuiApp();
        model.setRowCount(2);
        model.setColumnCount(2);
        model.SetFlag(true);
    }

    QModelIndex cell(int r = 0, int c = 0) const { return model.index(r, c); }

    QVariant foreground(const QModelIndex& index) const { return model.data(index, Qt::ForegroundRole); }

    ColChangeItemModel model;
};

struct ChangeCase
{
    const char* from;
    const char* to;
    const char* colour;  // null: no change colour
};

TEST_F(ColChangeItemModelTest, ColoursNumericChangesByDirection)
{
    const ChangeCase cases[] = {
        {"1,234.5", "1,234.6", "#F01432"},
        {"1,234.5", "1,234.4", "#0ACC5A"},
        {"1,234.5", "1,234.50", nullptr},  // equal numbers
        {"abc", "1", nullptr},             // old text is no number
        {"10", "--", nullptr},
        {"-0.5", "0.5", "#F01432"},
        {"0", "0.0000000000001", nullptr},  // within the fuzzy comparison
    };
    for (const ChangeCase& c : cases) {
        ColChangeItemModel m;
        m.setRowCount(1);
        m.setColumnCount(1);
        m.setData(m.index(0, 0), QString::fromLatin1(c.from), Qt::DisplayRole);
        m.SetFlag(true);
        m.setData(m.index(0, 0), QString::fromLatin1(c.to), Qt::DisplayRole);
        const QVariant fg = m.data(m.index(0, 0), Qt::ForegroundRole);
        if (c.colour) {
            ASSERT_TRUE(fg.canConvert<QColor>()) << c.from << " -> " << c.to;
            EXPECT_EQ(fg.value<QColor>(), QColor(c.colour)) << c.from << " -> " << c.to;
        } else {
            EXPECT_FALSE(fg.isValid()) << c.from << " -> " << c.to;
        }
        EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString(), QString::fromLatin1(c.to));
    }
}

TEST_F(ColChangeItemModelTest, ColourClearsAfterOneSecondWithForegroundSignal)
{
    model.SetFlag(false);  // the first value starts no timer
    model.setData(cell(), "1,234.5", Qt::DisplayRole);
    model.SetFlag(true);
    ChangeLog spy(&model);
    QElapsedTimer clock;
    clock.start();
    model.setData(cell(), "1,234.6", Qt::DisplayRole);
    EXPECT_EQ(foreground(cell()).value<QColor>(), QColor("#F01432"));

    // The colour stays until the timer fires, however late a loaded machine
    // lets it run, and is never replaced by another one meanwhile.
    qint64 clearedAt = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QVariant fg = foreground(cell());
            if (fg.isValid()) {
                EXPECT_EQ(fg.value<QColor>(), QColor("#F01432"));
                return false;
            }
            clearedAt = clock.elapsed();
            return true;
        },
        10000));
    EXPECT_GE(clearedAt, 950);

    // Base dataChanged for the value, then the clearing one for the foreground only.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.cells.back(), cell());
    EXPECT_EQ(spy.rolesOf.back(), QVector<int>{Qt::ForegroundRole});
}

TEST_F(ColChangeItemModelTest, OtherRolesAndFlagOffStartNoTimer)
{
    ChangeLog spy(&model);
    model.setData(cell(), "5", Qt::EditRole);  // EditRole and DisplayRole share storage
    model.setData(cell(), QColor(Qt::red), Qt::ForegroundRole);
    model.SetFlag(false);
    model.setData(cell(0, 1), "1", Qt::DisplayRole);
    model.setData(cell(0, 1), "2", Qt::DisplayRole);
    const int direct = spy.count();
    WaitMs(1150);
    EXPECT_EQ(spy.count(), direct);  // no timer announced a clearing
}

TEST_F(ColChangeItemModelTest, FlagOffHidesStoredColours)
{
    model.setData(cell(), "1", Qt::DisplayRole);
    model.setData(cell(), "2", Qt::DisplayRole);
    ASSERT_TRUE(foreground(cell()).isValid());
    model.SetFlag(false);
    EXPECT_FALSE(foreground(cell()).isValid());
    model.SetFlag(true);
    EXPECT_TRUE(foreground(cell()).isValid());
}

TEST_F(ColChangeItemModelTest, LatestChangeWinsUntilFirstTimerFires)
{
    model.SetFlag(false);
    model.setData(cell(), "10", Qt::DisplayRole);
    model.SetFlag(true);
    model.setData(cell(), "11", Qt::DisplayRole);  // first timer
    WaitMs(500);
    ASSERT_EQ(foreground(cell()).value<QColor>(), QColor("#F01432"));  // first timer still pending
    QElapsedTimer sinceLatest;
    sinceLatest.start();
    model.setData(cell(), "9", Qt::DisplayRole);  // second timer
    EXPECT_EQ(foreground(cell()).value<QColor>(), QColor("#0ACC5A"));
    // The first pending timer clears it, about half a second after the
    // latest change rather than a whole second.
    ASSERT_TRUE(WaitUntil([&] { return !foreground(cell()).isValid(); }, 10000));
    EXPECT_LT(sinceLatest.elapsed(), 1000);
}

TEST_F(ColChangeItemModelTest, RemovedRowIsNotAnnouncedWhenTimerFires)
{
    model.setData(cell(1, 0), "1", Qt::DisplayRole);
    model.setData(cell(1, 0), "2", Qt::DisplayRole);
    model.removeRow(1);
    ChangeLog spy(&model);
    WaitMs(1150);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(model.rowCount(), 1);
}

// Records K0..K2 with a name and a price; the colour of a record's price is
// looked up through its name, wherever sorts and removals put the row.
class ColourFollowsRecordTest : public GuiTest
{
protected:
    void SetUp() override
    {
        model.setColumnCount(2);
        for (int i = 0; i < 3; ++i)
            AddRecord(model.rowCount(), i, 10 * (i + 1));
        model.SetFlag(true);
    }

    void AddRecord(int row, int key, int price)
    {
        const bool colouring = model.Flag();
        model.SetFlag(false);
        model.insertRow(row);
        model.setData(model.index(row, 0), QStringLiteral("K%1").arg(key), Qt::DisplayRole);
        model.setData(model.index(row, 1), QString::number(price), Qt::DisplayRole);
        model.SetFlag(colouring);
    }

    int RowOf(const QString& key) const
    {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, 0).data().toString() == key)
                return row;
        return -1;
    }

    // The price colour of every record by name; "" for none.
    std::map<QString, QString> Colours() const
    {
        std::map<QString, QString> colours;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QVariant fg = model.data(model.index(row, 1), Qt::ForegroundRole);
            colours[model.index(row, 0).data().toString()] = fg.isValid() ? fg.value<QColor>().name().toUpper() : "";
        }
        return colours;
    }

    ColChangeItemModel model;
};

TEST_F(ColourFollowsRecordTest, ThroughSortsInsertsAndRemovals)
{
    model.setData(model.index(RowOf("K0"), 1), QStringLiteral("40"), Qt::DisplayRole);  // K0 rose
    const std::map<QString, QString> risen = {{"K0", "#F01432"}, {"K1", ""}, {"K2", ""}};
    ASSERT_EQ(Colours(), risen);

    model.sort(1, Qt::AscendingOrder);  // K0 moves from the top to the bottom
    ASSERT_EQ(RowOf("K0"), 2);
    EXPECT_EQ(Colours(), risen);
    model.removeRow(RowOf("K1"));  // a removal above
    EXPECT_EQ(Colours(), (std::map<QString, QString>{{"K0", "#F01432"}, {"K2", ""}}));
    AddRecord(0, 3, 5);  // an insert above
    EXPECT_EQ(Colours(), (std::map<QString, QString>{{"K0", "#F01432"}, {"K2", ""}, {"K3", ""}}));

    // The clearing names the record's cell where it now stands.
    ChangeLog spy(&model);
    ASSERT_TRUE(WaitUntil([&] { return Colours().at("K0").isEmpty(); }, 10000));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.cells[0], model.index(RowOf("K0"), 1));
}

TEST_F(ColourFollowsRecordTest, SortsNumbersByValueWithBlankCellsLast)
{
    model.SetFlag(false);
    const QStringList prices = {"", "--", "-10", "-3", "0.25", "1,234.5", "10", "9.5"};
    model.setRowCount(0);
    for (int i = 0; i < prices.size(); ++i)
        AddRecord(i, i, 0);
    // Stored in text order, the order a plain model would keep.
    for (int i = 0; i < prices.size(); ++i)
        model.setData(model.index(i, 1), prices[i], Qt::DisplayRole);
    auto column = [this] {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, 1).data().toString();
        return texts;
    };
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(column(), (QStringList{"-10", "-3", "0.25", "9.5", "10", "1,234.5", "", "--"}));
    model.sort(1, Qt::DescendingOrder);
    const QStringList down = column();
    EXPECT_EQ(down.mid(0, 6), (QStringList{"1,234.5", "10", "9.5", "0.25", "-3", "-10"}));
    EXPECT_EQ((std::set<QString>{down[6], down[7]}), (std::set<QString>{"", "--"}));
}

}  // namespace
