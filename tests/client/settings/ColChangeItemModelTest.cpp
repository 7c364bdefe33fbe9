#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>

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

}  // namespace
