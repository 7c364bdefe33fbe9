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
    EXPECT_EQ(selected.front()->row(), 0);
    EXPECT_EQ(selected.front()->column(), 2);

    Button(popup, ">>")->click();
    EXPECT_EQ(popup->YearLabel()->text(), QStringLiteral("2026 年"));
    QTableWidgetItem* may = popup->Table()->item(1, 0);
    ASSERT_EQ(may->text(), QStringLiteral("五月"));
    emit popup->Table()->itemClicked(may);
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
    const QImage shot = popup->grab().toImage();
    // Halfway between the "<<" button and the year label.
    QPushButton* previous = Button(popup, "<<");
    const int buttonRight = previous->mapTo(popup, QPoint(previous->width(), 0)).x();
    const QRect label(popup->YearLabel()->mapTo(popup, QPoint(0, 0)), popup->YearLabel()->size());
    const QPoint besideTheLabel((buttonRight + label.left()) / 2, label.center().y());
    EXPECT_EQ(qAlpha(shot.pixel(besideTheLabel)), 255);
}

TEST_F(MonthDateEditTest, YearStepsHaveNoBoundAndASecondClickCloses)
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
    EXPECT_EQ(popup->Table()->currentRow(), 2);
    EXPECT_EQ(popup->Table()->currentColumn(), 3);
    edit->CalendarButton()->click();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(edit->date(), QDate(2025, 12, 1));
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
    EXPECT_EQ(popup->pos(), edit->mapToGlobal(QPoint(0, edit->height() + 3)));
}

TEST_F(MonthDateEditTest, MonthTableHasTwelveCells)
{
    MonthTableWidget popup;
    EXPECT_EQ(popup.size(), QSize(330, 250));
    ASSERT_EQ(popup.Table()->rowCount(), 3);
    ASSERT_EQ(popup.Table()->columnCount(), 4);
    EXPECT_EQ(popup.Table()->item(2, 3)->text(), QStringLiteral("十二月"));
    EXPECT_TRUE(popup.windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

}  // namespace
