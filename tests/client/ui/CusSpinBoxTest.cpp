#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>

#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/ui/UiTestEvents.h"

namespace {

class CusSpinBoxTest : public GuiTest
{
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

}  // namespace
