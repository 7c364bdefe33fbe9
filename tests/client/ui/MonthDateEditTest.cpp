/*
 * Drives a month picker through its button, its drop-down and the table of months, and checks the
 * date that ends up in the edit. One button opens and closes the drop-down, which shows a single
 * year at a time. Its "<<" and ">>" buttons change only the year on view; the edit's date changes
 * when a month is clicked, which also closes the drop-down. The edit's date range limits both the
 * years that can be reached and the months that can be picked.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "client/ui/MonthDateEdit.h"
#include "client/ui/MonthTableWidget.h"
#include "tests/client/settings/HelpersGuiApp.h"

namespace {

class MonthDateEditTest : public GuiTest
{
protected:
    // Searches all descendants of the drop-down for an exact caption and returns null when none
    // matches. The callers use the result at once, so a changed caption must be changed in these
    // tests too.
    QPushButton* Button(MonthTableWidget* popup, const char* text)
    {
        for (QPushButton* button : popup->findChildren<QPushButton*>())
            if (button->text() == QLatin1String(text))
                return button;
        return nullptr;
    }
};

TEST_F(MonthDateEditTest, PickingAMonthOfTheNextYear)
{
    QWidget window;
    // The window owns the edit as its parent and deletes it at the end of the test.
    auto* edit = new MonthDateEdit(&window);
    window.show();
    edit->setDate(QDate(2025, 3, 14));
    EXPECT_EQ(edit->text(), QStringLiteral("2025年3月"));

    edit->CalendarButton()->click();
    MonthTableWidget* popup = edit->Popup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->YearLabel()->text(), QStringLiteral("2025 年"));
    const QList<QTableWidgetItem*> selected = popup->Table()->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front()->text(), QStringLiteral("三月"));
    // Months fill rows of four from January: March has index 2, so row 0 and column 2; May has
    // index 4, so row 1 and column 0.
    EXPECT_EQ(selected.front()->row(), 0);
    EXPECT_EQ(selected.front()->column(), 2);

    Button(popup, ">>")->click();
    EXPECT_EQ(popup->YearLabel()->text(), QStringLiteral("2026 年"));
    QTableWidgetItem* may = popup->Table()->item(1, 0);
    ASSERT_EQ(may->text(), QStringLiteral("五月"));
    emit popup->Table()->itemClicked(may);
    // The edit held the 14th, but the pick gives the 1st: the old day is not carried over.
    EXPECT_EQ(edit->date(), QDate(2026, 5, 1));
    EXPECT_FALSE(popup->isVisible());
}

// The drop-down window is see-through around its shadow; the year row in
// between the two buttons must still be painted, not show what lies behind.
TEST_F(MonthDateEditTest, YearRowIsPaintedNotSeeThrough)
{
    QWidget window;
    auto* edit = new MonthDateEdit(&window);
    window.show();
    edit->CalendarButton()->click();
    MonthTableWidget* popup = edit->Popup();
    ASSERT_TRUE(popup->isVisible());
    // The grabbed image keeps the alpha channel, so an unpainted spot shows up as a value below
    // 255.
    const QImage shot = popup->grab().toImage();
    // Halfway between the "<<" button and the year label.
    QPushButton* previous = Button(popup, "<<");
    // Both edges are mapped into the drop-down's coordinates, because the image is addressed in
    // them. If the button ended at x 60 and the label began at 100, the pixel tested would be at
    // 80.
    const int buttonRight = previous->mapTo(popup, QPoint(previous->width(), 0)).x();
    const QRect label(popup->YearLabel()->mapTo(popup, QPoint(0, 0)), popup->YearLabel()->size());
    const QPoint besideTheLabel((buttonRight + label.left()) / 2, label.center().y());
    EXPECT_EQ(qAlpha(shot.pixel(besideTheLabel)), 255);
}

TEST_F(MonthDateEditTest, YearStepsKeepTheMonthAndASecondClickCloses)
{
    QWidget window;
    auto* edit = new MonthDateEdit(&window);
    window.show();
    edit->setDate(QDate(2025, 12, 1));
    edit->CalendarButton()->click();
    MonthTableWidget* popup = edit->Popup();
    for (int i = 0; i < 3; ++i)
        Button(popup, "<<")->click();
    EXPECT_EQ(popup->Year(), 2022);
    // December has index 11: row 11 / 4 = 2, column 11 % 4 = 3. The selection stays there while
    // the year goes from 2025 to 2022.
    EXPECT_EQ(popup->Table()->currentRow(), 2);
    EXPECT_EQ(popup->Table()->currentColumn(), 3);
    edit->CalendarButton()->click();
    EXPECT_FALSE(popup->isVisible());
    // Closing without picking a month leaves the date alone, although the drop-down showed 2022.
    EXPECT_EQ(edit->date(), QDate(2025, 12, 1));
}

// "<<" and ">>" stop at the first and last year of the edit's range, and
// months outside it cannot be picked: no year or date is offered that the
// edit would move to the nearest end of its range.
TEST_F(MonthDateEditTest, YearsAndMonthsStayWithinTheRange)
{
    QWidget window;
    auto* edit = new MonthDateEdit(&window);
    window.show();
    edit->setDateRange(QDate(2020, 3, 15), QDate(2022, 6, 30));
    edit->setDate(QDate(2021, 5, 1));
    edit->CalendarButton()->click();
    MonthTableWidget* popup = edit->Popup();
    QPushButton* previous = Button(popup, "<<");
    QPushButton* next = Button(popup, ">>");
    const auto enabled = [popup](int row, int column) {
        return bool(popup->Table()->item(row, column)->flags() & Qt::ItemIsEnabled);
    };

    // One click already reaches 2020 from 2021; the other two must change nothing. Going forward
    // later, two clicks reach 2022 and the third is the spare one.
    for (int i = 0; i < 3; ++i)
        previous->click();
    EXPECT_EQ(popup->Year(), 2020);
    EXPECT_EQ(popup->YearLabel()->text(), QStringLiteral("2020 年"));
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(enabled(0, 1));  // 二月 2020
    EXPECT_TRUE(enabled(0, 2));   // 三月 2020, its 15th day is in the range
    // Emitting the signal directly gets past the item's disabled flag, so this checks that the
    // handler itself turns the month down.
    emit popup->Table()->itemClicked(popup->Table()->item(0, 0));  // 一月: nothing
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(edit->date(), QDate(2021, 5, 1));

    for (int i = 0; i < 3; ++i)
        next->click();
    EXPECT_EQ(popup->Year(), 2022);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(enabled(1, 1));   // 六月 2022
    EXPECT_FALSE(enabled(1, 2));  // 七月 2022
    EXPECT_TRUE(enabled(0, 0));
    // The refused pick left the drop-down open, so the same one is used here, now showing 2022,
    // where January is within the range.
    emit popup->Table()->itemClicked(popup->Table()->item(0, 0));
    EXPECT_EQ(edit->date(), QDate(2022, 1, 1));
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(MonthDateEditTest, UnlimitedEditStopsAtTheFirstAndLastYearItShows)
{
    QWidget window;
    auto* edit = new MonthDateEdit(&window);
    window.show();
    const struct
    {
        QDate date;
        const char* outward;
        const char* label;
    } ends[] = {{edit->minimumDate(), "<<", "1752 年"}, {edit->maximumDate(), ">>", "9999 年"}};
    for (const auto& end : ends) {
        edit->setDate(end.date);
        edit->CalendarButton()->click();
        MonthTableWidget* popup = edit->Popup();
        ASSERT_TRUE(popup->isVisible());
        Button(popup, end.outward)->click();
        // Asks for a year beyond the end without the button: 1751 at the minimum, 10000 at the
        // maximum. The label must still show the end year.
        popup->SetYear(end.date.year() + (end.date == edit->minimumDate() ? -1 : 1));
        EXPECT_EQ(popup->YearLabel()->text(), QString::fromUtf8(end.label));
        EXPECT_FALSE(Button(popup, end.outward)->isEnabled()) << end.outward;
        // The button toggles, so without this click the next pass would close the drop-down
        // instead of opening it.
        edit->CalendarButton()->click();  // closes
    }
}

TEST_F(MonthDateEditTest, OpenDropDownFollowsTheEdit)
{
    QWidget window;
    auto* edit = new MonthDateEdit(&window);
    window.show();
    MonthTableWidget* popup = edit->Popup();
    const QPoint before = popup->pos();
    edit->PlacePopup();  // closed: nothing
    EXPECT_EQ(popup->pos(), before);

    edit->CalendarButton()->click();
    window.move(window.pos() + QPoint(40, 30));
    edit->PlacePopup();
    // The drop-down lines up with the edit's left side and starts 3 pixels below its height: for
    // an edit 30 pixels high, at y 33 in the edit's own coordinates.
    EXPECT_EQ(popup->pos(), edit->mapToGlobal(QPoint(0, edit->height() + 3)));
}

TEST_F(MonthDateEditTest, MonthTableHasTwelveCells)
{
    MonthTableWidget popup;
    EXPECT_EQ(popup.size(), QSize(330, 250));
    ASSERT_EQ(popup.Table()->rowCount(), 3);
    ASSERT_EQ(popup.Table()->columnCount(), 4);
    // The last cell is index 2 * 4 + 3 = 11, the twelfth month.
    EXPECT_EQ(popup.Table()->item(2, 3)->text(), QStringLiteral("十二月"));
    EXPECT_TRUE(popup.windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

}  // namespace
