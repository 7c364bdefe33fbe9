#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>

#include "client/ui/CDateEdit.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/CusDateEditEx.h"
#include "client/ui/MonthDateEdit.h"
#include "client/ui/MonthTableWidget.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "tests/client/settings/HelpersGuiApp.h"

namespace {

class CusDateEditTest : public GuiTest
{
};

TEST_F(CusDateEditTest, StartsTodayAndReadsWireText)
{
    CusDateEdit edit;
    EXPECT_EQ(edit.date(), QDate::currentDate());
    edit.SetDateText("20240229");
    EXPECT_EQ(edit.DateText(QStringLiteral("yyyyMMdd")), "20240229");
    // No such day, and no date at all: the date stays.
    for (const char* text : {"20230229", "", "2024-03-01", "abc"}) {
        edit.SetDateText(text);
        EXPECT_EQ(edit.date(), QDate(2024, 2, 29)) << text;
    }
}

// Offline the date inputs start from the demo data's trade date, not the
// machine's; online, and before a login gave a trade date, from the machine's.
TEST_F(CusDateEditTest, OfflineInputsStartFromTheSessionsTradeDate)
{
    const QDate trade = QDate::currentDate().addDays(-2);
    CGlobalMgr::Instance().SetExchDate(trade.toString(QStringLiteral("yyyyMMdd")).toStdString());
    CSysConfig::Instance().SetOffline(true);
    {
        CusDateEdit day;
        MonthDateEdit month;
        EXPECT_EQ(day.date(), trade);
        EXPECT_EQ(month.date(), trade);
        day.setDate(QDate(2024, 1, 5));
        day.SetToday();
        EXPECT_EQ(day.date(), trade);
        // An empty date input that a digit fills starts from that day too.
        CDateEdit empty;
        empty.setNullable(true);
        empty.setDate(QDate());
        QKeyEvent digit(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
        QApplication::sendEvent(&empty, &digit);
        EXPECT_EQ(empty.date().day(), trade.day());
        EXPECT_EQ(empty.date().month(), trade.month());
    }
    CSysConfig::Instance().SetOffline(false);
    EXPECT_EQ(CusDateEdit().date(), QDate::currentDate()) << "online: the machine's date";
    CSysConfig::Instance().SetOffline(true);
    CGlobalMgr::Instance().SetExchDate("");
    EXPECT_EQ(CusDateEdit().date(), QDate::currentDate()) << "no trade date yet";
    CSysConfig::Instance().SetOffline(false);
}

// Both date inputs show a day the way the tables show it, whatever the locale.
TEST_F(CusDateEditTest, DateInputsShowTheDayAsTheTablesDo)
{
    const QLocale previous;
    for (const QLocale& locale : {QLocale(QLocale::Chinese, QLocale::China), QLocale::c()}) {
        QLocale::setDefault(locale);
        CusDateEdit plain;
        plain.setDate(QDate(2024, 1, 5));
        EXPECT_EQ(plain.text(), QStringLiteral("2024-01-05"));
        CDateEdit nullable;
        nullable.setNullable(false);
        nullable.setDate(QDate(2024, 1, 5));
        EXPECT_EQ(nullable.text(), QStringLiteral("2024-01-05"));
    }
    QLocale::setDefault(previous);
}

// A real day the edit cannot show is not moved to the nearest end of the
// range: the date stays as it was, as for a text that names no day.
// A date typed as it is written, separators and all, from a Tab into the
// field: a part typed to its full length has moved the edit on already, and
// its separator does not move it past the next part.
TEST_F(CusDateEditTest, ADateTypedWithItsSeparatorsReadsAsTyped)
{
    const struct
    {
        const char* typed;
        QDate date;
    } cases[] = {
        {"2024-03-05", QDate(2024, 3, 5)},
        {"20240305", QDate(2024, 3, 5)},
        {"2024-3-5", QDate(2024, 3, 5)},
        {"2024-1-5", QDate(2024, 1, 5)},
        {"2024-11-30", QDate(2024, 11, 30)},
    };
    for (const auto& c : cases) {
        CusDateEdit edit;
        edit.setDate(QDate(2026, 12, 28));
        edit.show();
        QApplication::setActiveWindow(&edit);
        edit.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(edit.hasFocus()) << c.typed;
        for (const char* key = c.typed; *key; ++key) {
            const QString text = QString(QLatin1Char(*key));
            QKeyEvent press(QEvent::KeyPress, *key == '-' ? int(Qt::Key_Minus) : Qt::Key_0 + (*key - '0'), Qt::NoModifier,
                            text);
            QApplication::sendEvent(&edit, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
        EXPECT_EQ(edit.date(), c.date) << c.typed << " read " << edit.text().toStdString();
    }
}

TEST_F(CusDateEditTest, DayOutsideTheRangeLeavesTheDate)
{
    CusDateEdit edit;
    edit.SetDateText("20240229");
    edit.SetDateText("17500101");  // before the first day a date edit shows
    EXPECT_EQ(edit.date(), QDate(2024, 2, 29));

    edit.setDateRange(QDate(2020, 1, 1), QDate(2030, 12, 31));
    for (const char* text : {"20191231", "20310101"}) {
        edit.SetDateText(text);
        EXPECT_EQ(edit.date(), QDate(2024, 2, 29)) << text;
    }
    edit.SetDateText("20200101");
    EXPECT_EQ(edit.date(), QDate(2020, 1, 1));
    edit.SetDateText("20301231");
    EXPECT_EQ(edit.date(), QDate(2030, 12, 31));
}

TEST_F(CusDateEditTest, CheckBoxSwitchesTheDateOnAndOff)
{
    CusDateEditEx edit;
    EXPECT_FALSE(edit.IsChecked());
    EXPECT_FALSE(edit.DateEdit()->isEnabled());
    EXPECT_EQ(edit.DateEdit()->date(), QDate::currentDate());
    EXPECT_TRUE(edit.DateEdit()->calendarPopup());

    edit.CheckBox()->click();
    EXPECT_TRUE(edit.IsChecked());
    EXPECT_TRUE(edit.DateEdit()->isEnabled());
    edit.SetDate(QDate(2025, 1, 2));
    EXPECT_EQ(edit.DateText(QStringLiteral("yyyyMMdd")), "20250102");

    edit.CheckBox()->click();
    EXPECT_FALSE(edit.DateEdit()->isEnabled());
}

}  // namespace
