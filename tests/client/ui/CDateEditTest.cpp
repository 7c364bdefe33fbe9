/*
 * Exercises a date editor that can also be empty, driving it with key, mouse and focus events as
 * well as direct calls. A test sets up its own edit, changes it, and then compares the views of
 * its state that must agree: isNull(), date(), DateText() and the text of the inner line edit.
 * Most checks concern the step between empty and filled, in both directions.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>

#include "client/ui/CDateEdit.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/ui/UiTestEvents.h"

namespace {

class CDateEditTest : public GuiTest
{
protected:
    // QAbstractSpinBox keeps its lineEdit() accessor protected, so the inner editor is looked up
    // by the object name Qt gives it. The lookup returns null if that name does not match, and the
    // callers use the result directly.
    QLineEdit* Text(CDateEdit& edit) { return edit.findChild<QLineEdit*>(QStringLiteral("qt_spinbox_lineedit")); }
};

TEST_F(CDateEditTest, NewEditIsEmptyAndGivesNoDateText)
{
    CDateEdit edit;
    edit.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit.show();
    EXPECT_TRUE(edit.isNull());
    EXPECT_TRUE(Text(edit)->text().isEmpty());
    EXPECT_FALSE(edit.date().isValid());
    EXPECT_EQ(edit.DateText(QStringLiteral("yyyyMMdd")), "");
}

TEST_F(CDateEditTest, ADigitFillsTodayThenApplies)
{
    CDateEdit edit;
    edit.setDisplayFormat(QStringLiteral("yyyyMMdd"));
    PressKey(&edit, Qt::Key_2, QStringLiteral("2"));
    EXPECT_FALSE(edit.isNull());
    ASSERT_TRUE(edit.date().isValid());
    // The digit went into the first section (the year), the rest is today's.
    EXPECT_EQ(edit.date().month(), QDate::currentDate().month());
    EXPECT_EQ(edit.date().day(), QDate::currentDate().day());
    EXPECT_FALSE(edit.DateText(QStringLiteral("yyyyMMdd")).empty());
}

// The first digit fills today's date and starts the first section, so a
// whole date typed into an empty edit is the date the edit then holds, typed
// with its separators or without them.
TEST_F(CDateEditTest, ADateTypedIntoAnEmptyEditIsTaken)
{
    // In the last case the month has one digit, so the typed "-" must end that section for 29 to
    // land in the day. 29 February exists only in leap years, so a year left at a non-leap value
    // could not give the expected date.
    const struct
    {
        const char* format;
        const char* typed;
    } cases[] = {
        {"yyyy-MM-dd", "20240229"},   {"yyyy/MM/dd", "20240229"}, {"yyyy-MM-dd", "2024-02-29"},
        {"yyyy/MM/dd", "2024/02/29"}, {"yyyy-MM-dd", "2024-2-29"},
    };
    for (const auto& c : cases) {
        CDateEdit edit;
        edit.setDisplayFormat(QString::fromLatin1(c.format));
        ASSERT_TRUE(edit.isNull());
        TypeText(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.date(), QDate(2024, 2, 29)) << c.format << " " << c.typed << " read " << edit.text().toStdString();
        EXPECT_EQ(edit.DateText(QStringLiteral("yyyyMMdd")), "20240229") << c.format << " " << c.typed;
    }
}

TEST_F(CDateEditTest, BackspaceOverTheWholeTextEmptiesIt)
{
    CDateEdit edit;
    edit.setDate(QDate(2024, 5, 6));
    ASSERT_EQ(edit.DateText(QStringLiteral("yyyyMMdd")), "20240506");
    // The selection has to cover the whole text before the key arrives, because this test is about
    // clearing the date as a whole, not deleting one digit.
    Text(edit)->selectAll();
    PressKey(&edit, Qt::Key_Backspace);
    EXPECT_TRUE(edit.isNull());
    EXPECT_FALSE(edit.date().isValid());
    EXPECT_TRUE(Text(edit)->text().isEmpty());
}

TEST_F(CDateEditTest, InvalidDateEmptiesOnlyANullableEdit)
{
    CDateEdit edit;
    edit.setDate(QDate(2024, 2, 29));
    edit.setDate(QDate());
    EXPECT_TRUE(edit.isNull());

    CDateEdit fixed;
    // Without the empty state, setDate(QDate()) must leave the earlier date standing, whereas the
    // nullable edit above becomes null.
    fixed.setNullable(false);
    fixed.setDate(QDate(2024, 2, 29));
    fixed.setDate(QDate());
    EXPECT_EQ(fixed.date(), QDate(2024, 2, 29));
    EXPECT_EQ(fixed.DateText(QStringLiteral("yyyyMMdd")), "20240229");
}

TEST_F(CDateEditTest, ForbiddingTheEmptyStateShowsTheDateAgain)
{
    CDateEdit edit;
    edit.setDisplayFormat(QStringLiteral("yyyyMMdd"));
    edit.setDate(QDate(2024, 5, 6));
    edit.SetEmpty();
    EXPECT_TRUE(Text(edit)->text().isEmpty());
    edit.setNullable(false);
    EXPECT_FALSE(edit.isNull());
    // Whatever date the edit holds, it is shown and read alike.
    ASSERT_FALSE(Text(edit)->text().isEmpty());
    // The display format and the requested format are both yyyyMMdd, so the two texts can be
    // compared directly.
    EXPECT_EQ(Text(edit)->text().toStdString(), edit.DateText(QStringLiteral("yyyyMMdd")));
    // update() only schedules a paint, while grab() renders at once, so the paint code has run
    // before the text is read again.
    edit.update();
    edit.grab();  // a repaint does not empty it again
    EXPECT_FALSE(Text(edit)->text().isEmpty());
}

TEST_F(CDateEditTest, OpeningTheCalendarOfAnEmptyEditFillsToday)
{
    CDateEdit edit;
    edit.setCalendarPopup(true);
    // At this size the press below is sent to (154, 13).
    edit.resize(160, 26);
    edit.show();
    // The drop-down arrow sits at the right end.
    MouseAt(&edit, QEvent::MouseButtonPress, QPoint(edit.width() - 6, edit.height() / 2));
    if (!edit.calendarWidget()->isVisible())
        GTEST_SKIP() << "the style opened no calendar";
    EXPECT_EQ(edit.date(), QDate::currentDate());
    // The popup is a window of its own, so it is hidden before the edit goes out of scope.
    edit.calendarWidget()->window()->hide();
}

TEST_F(CDateEditTest, EmptyEditAcceptsAnyTextAndTabLeavesIt)
{
    QWidget window;
    // Both edits belong to window and are deleted with it. Their creation order is also the tab
    // order, which is why Tab leads from edit to next.
    auto* edit = new CDateEdit(&window);
    auto* next = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return edit->hasFocus(); }, 1000));
    QString text = QStringLiteral("abc");
    int pos = 0;
    // validate() is public in QAbstractSpinBox but protected in QDateTimeEdit, hence the cast. The
    // call is virtual and still reaches the override.
    EXPECT_EQ(static_cast<QAbstractSpinBox*>(edit)->validate(text, pos), QValidator::Acceptable);
    PressKey(edit, Qt::Key_Tab);
    EXPECT_TRUE(WaitUntil([&] { return next->hasFocus(); }, 1000));
    EXPECT_TRUE(edit->isNull());
}

}  // namespace
