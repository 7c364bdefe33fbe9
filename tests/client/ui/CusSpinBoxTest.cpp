#include <gtest/gtest.h>

#include <QClipboard>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "client/settings/WidgetHelpers.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/ui/UiTestEvents.h"

namespace {

class CusSpinBoxTest : public GuiTest
{
protected:
    static QLineEdit* Text(QAbstractSpinBox* box) { return box->findChild<QLineEdit*>(); }

    // Selects the whole text and types over it, then Enter.
    static void TypeOver(QAbstractSpinBox* box, const QString& typed)
    {
        Text(box)->selectAll();
        TypeText(box, typed);
        PressKey(box, Qt::Key_Return);
    }
};

TEST_F(CusSpinBoxTest, BoldRightAlignedAndNeverNegative)
{
    CusSpinBox lots;
    EXPECT_EQ(lots.minimum(), 0);
    EXPECT_EQ(lots.maximum(), 2147483647);
    lots.setValue(-3);
    EXPECT_EQ(lots.value(), 0);
    EXPECT_TRUE(lots.font().bold());
    EXPECT_EQ(lots.alignment(), Qt::AlignRight | Qt::AlignVCenter);

    CusDoubleSpinBox price;
    EXPECT_DOUBLE_EQ(price.maximum(), 2147483647.0);
    EXPECT_EQ(price.decimals(), 2);
    price.setValue(-1.5);
    EXPECT_DOUBLE_EQ(price.value(), 0.0);
}

TEST_F(CusSpinBoxTest, MouseOverSelectsAndLeavingDropsTheSelection)
{
    CusDoubleSpinBox price;
    price.setValue(12.5);
    SendPlain(&price, QEvent::Enter);
    QLineEdit* text = price.findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->selectedText(), QStringLiteral("12.50"));
    SendPlain(&price, QEvent::Leave);
    EXPECT_TRUE(text->selectedText().isEmpty());

    // A disabled price box ignores the mouse.
    price.setEnabled(false);
    SendPlain(&price, QEvent::Enter);
    EXPECT_TRUE(text->selectedText().isEmpty());

    CusSpinBox lots;
    lots.setValue(7);
    SendPlain(&lots, QEvent::Enter);
    EXPECT_EQ(lots.findChild<QLineEdit*>()->selectedText(), QStringLiteral("7"));
}

// Under a user locale that writes "12,5" a typed "12.5" must stay 12.5: read
// by that locale it would be 125, an order price ten times too high.
TEST_F(CusSpinBoxTest, PriceReadsAndShowsADecimalPointWhateverTheUserLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CusDoubleSpinBox price;
    QLocale::setDefault(saved);
    price.setValue(1234.5);
    QLineEdit* text = price.findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("1234.50"));
    text->setText(QStringLiteral("12.5"));
    price.interpretText();
    EXPECT_DOUBLE_EQ(price.value(), 12.5);
}

TEST_F(CusSpinBoxTest, LotsRefuseSeparatorsInsteadOfDroppingThem)
{
    CusSpinBox lots;
    for (const char* pasted : {"1,5", "1.5", "1,500"}) {
        lots.setValue(3);
        QApplication::clipboard()->setText(QString::fromLatin1(pasted));
        Text(&lots)->selectAll();
        Text(&lots)->paste();
        PressKey(&lots, Qt::Key_Return);
        EXPECT_EQ(lots.value(), 3) << pasted;
    }
    TypeOver(&lots, QStringLiteral("15"));
    EXPECT_EQ(lots.value(), 15);
}

// Typed "-0" and its like end as 0, never as a negative zero that a later
// text would print as "-0.00".
TEST_F(CusSpinBoxTest, AZeroIsNeverNegative)
{
    for (double minimum : {0.0, -10.0}) {
        for (const char* typed : {"-0", "-00", "-0.0"}) {
            CusDoubleSpinBox price;
            price.setMinimum(minimum);
            price.setValue(5);
            TypeOver(&price, QString::fromLatin1(typed));
            EXPECT_EQ(price.value(), 0.0) << minimum << " " << typed;
            EXPECT_FALSE(std::signbit(price.value())) << minimum << " " << typed;
            EXPECT_EQ(price.text(), QStringLiteral("0.00")) << minimum << " " << typed;
        }
    }
}

// Up, Down, Page Up and Page Down from a price between two ticks land on the
// tick; from a price on the tick they move by whole ticks.
TEST_F(CusSpinBoxTest, AStepFromAnOffTickPriceLandsOnTheTick)
{
    struct Case {
        double tick;
        double start;
        int key;
        double expected;
    };
    const Case cases[] = {
        {0.05, 300.13, Qt::Key_Up, 300.15},       {0.05, 300.13, Qt::Key_Down, 300.10},
        {0.05, 300.15, Qt::Key_Up, 300.20},       {0.05, 300.15, Qt::Key_Down, 300.10},
        {0.05, 300.13, Qt::Key_PageUp, 300.60},   {0.05, 300.13, Qt::Key_PageDown, 299.65},
        {0.01, 1.005, Qt::Key_Up, 1.02},          // 1.005 is 1.01 in the box, on the tick
        {5, 12, Qt::Key_Up, 15},                  {0.001, 2.0004995, Qt::Key_Down, 1.999},
        {0.05, 0.03, Qt::Key_Down, 0},            // not below the minimum
    };
    for (const Case& c : cases) {
        CusDoubleSpinBox price;
        Util::ApplyPriceTick(&price, c.tick);
        Util::SetPriceValue(&price, c.start);
        PressKey(&price, c.key);
        EXPECT_NEAR(price.value(), c.expected, 1e-9) << c.tick << " " << c.start << " key " << c.key;
    }
}

}  // namespace
