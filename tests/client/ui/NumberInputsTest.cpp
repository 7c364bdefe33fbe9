// Both number inputs read a comma as the customer meant it: commas that group
// the integer digits by three are dropped when the text is taken, and any
// other comma makes the text no number, refused with the field's invalid
// state, never a number a thousand times smaller.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstdlib>

#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/NumberLineEdit.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/ui/UiTestEvents.h"

namespace {

struct Case {
    const char* text;
    bool negatives;     // the field allows a sign
    const char* taken;  // the number read; null: refused
};
const Case kCases[] = {
    {"1,234.5", false, "1234.5"},
    {"12,345,678.90", false, "12345678.90"},
    {"12,5", false, nullptr},
    {"1,23", false, nullptr},
    {",5", false, nullptr},
    {"1,,234", false, nullptr},
    {"1234.5", false, "1234.5"},
    {"12.5", false, "12.5"},
    {"-1,234.5", true, "-1234.5"},
};

enum class Way { Typed, Pasted };
const Way kWays[] = {Way::Typed, Way::Pasted};
const char* Name(Way way) { return way == Way::Typed ? "typed" : "pasted"; }

// Puts the text over the whole of the field's text, as the customer would.
void PutText(QLineEdit* text, QWidget* keysTo, const QString& input, Way way)
{
    text->selectAll();
    if (way == Way::Typed) {
        TypeText(keysTo, input);
    } else {
        QApplication::clipboard()->setText(input);
        text->paste();
    }
}

// Presses Enter; true when the field handed it on (to a dialog's default button).
bool PressEnter(QWidget* field)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field, &release);
    return !press.isAccepted();
}

void LoseFocus(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

class NumberInputsTest : public GuiTest
{
};

}  // namespace

TEST_F(NumberInputsTest, LineEditDropsGroupingCommasAndRefusesAnyOther)
{
    for (const Case& c : kCases) {
        for (Way way : kWays) {
            const QString input = QString::fromLatin1(c.text);
            NumberLineEdit edit;
            edit.m_allowNegative = c.negatives;
            edit.setText(QStringLiteral("7"));
            PutText(&edit, &edit, input, way);
            EXPECT_EQ(edit.text(), input) << c.text << " " << Name(way) << ": a comma stays while typing";
            const bool handedOn = PressEnter(&edit);
            if (c.taken) {
                EXPECT_EQ(edit.text(), QString::fromLatin1(c.taken)) << c.text << " " << Name(way);
                EXPECT_FALSE(IsNumberRefused(&edit)) << c.text << " " << Name(way);
            } else {
                EXPECT_EQ(edit.text(), input) << c.text << " " << Name(way) << ": the text stays to be mended";
                EXPECT_TRUE(IsNumberRefused(&edit)) << c.text << " " << Name(way);
                EXPECT_FALSE(handedOn) << c.text << " " << Name(way) << ": Enter goes no further";
                EXPECT_FALSE(edit.TakeText()) << c.text << " " << Name(way);
            }
        }
    }
}

TEST_F(NumberInputsTest, PriceBoxTakesGroupedNumbersAndKeepsItsValueForAnyOtherComma)
{
    for (const Case& c : kCases) {
        for (Way way : kWays) {
            const QString input = QString::fromLatin1(c.text);
            CusDoubleSpinBox box;
            if (c.negatives)
                box.setMinimum(-1e9);
            QLineEdit* text = box.findChild<QLineEdit*>();
            ASSERT_NE(text, nullptr);
            PutText(text, &box, input, way);
            EXPECT_EQ(text->text(), input) << c.text << " " << Name(way) << ": a comma stays while typing";
            const double before = box.value();
            const bool handedOn = PressEnter(&box);
            if (c.taken) {
                const double expected = std::atof(c.taken);
                EXPECT_DOUBLE_EQ(box.value(), expected) << c.text << " " << Name(way);
                EXPECT_EQ(text->text(), QString::number(expected, 'f', 2)) << c.text << " " << Name(way);
                EXPECT_FALSE(IsNumberRefused(&box)) << c.text << " " << Name(way);
            } else {
                EXPECT_DOUBLE_EQ(box.value(), before) << c.text << " " << Name(way) << ": no value taken";
                EXPECT_EQ(text->text(), input) << c.text << " " << Name(way) << ": the text stays to be mended";
                EXPECT_TRUE(IsNumberRefused(&box)) << c.text << " " << Name(way);
                EXPECT_FALSE(handedOn) << c.text << " " << Name(way) << ": Enter goes no further";
            }
        }
    }
}

// The focus leaving takes the text as Enter does; a refused text survives it
// (the standard spin box would write its last value over it), and mending it
// clears the invalid state.
TEST_F(NumberInputsTest, LeavingTakesTheTextAndARefusedOneStays)
{
    NumberLineEdit edit;
    edit.setText(QStringLiteral("1,234.5"));
    LoseFocus(&edit);
    EXPECT_EQ(edit.text(), QStringLiteral("1234.5"));

    CusDoubleSpinBox box;
    box.setValue(7);
    QLineEdit* text = box.findChild<QLineEdit*>();
    PutText(text, &box, QStringLiteral("12,5"), Way::Typed);
    const double tracked = box.value();
    LoseFocus(&box);
    EXPECT_EQ(text->text(), QStringLiteral("12,5"));
    EXPECT_TRUE(IsNumberRefused(&box));
    EXPECT_DOUBLE_EQ(box.value(), tracked);
    // Up from a refused text steps from nothing.
    PressKey(&box, Qt::Key_Up);
    EXPECT_EQ(text->text(), QStringLiteral("12,5"));

    text->setCursorPosition(text->text().size());
    PressKey(&box, Qt::Key_Backspace, QStringLiteral("\b"));
    PressKey(&box, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_FALSE(IsNumberRefused(&box)) << "mending the text clears the invalid state";
    LoseFocus(&box);
    EXPECT_DOUBLE_EQ(box.value(), 12.0);
}

// A box with a prefix and a suffix judges the commas of the number between
// them: the suffix neither refuses a grouped number nor lets "12,5" through.
TEST_F(NumberInputsTest, ABoxWithAffixesJudgesTheNumberBetweenThem)
{
    for (const Case& c : kCases) {
        if (c.negatives)
            continue;
        CusDoubleSpinBox box;
        box.setDecimals(4);
        box.setRange(0, 1e9);
        box.setPrefix(QStringLiteral("约"));
        box.setSuffix(QStringLiteral(" 亿元"));
        box.setValue(7);
        box.selectAll();
        TypeText(&box, QString::fromUtf8(c.text));
        QLineEdit* text = box.findChild<QLineEdit*>();
        EXPECT_EQ(text->text().toStdString(), std::string("约") + c.text + " 亿元") << c.text;
        EXPECT_EQ(box.TakeText(), c.taken != nullptr) << c.text;
        if (c.taken)
            EXPECT_DOUBLE_EQ(box.value(), std::atof(c.taken)) << c.text;
        else
            EXPECT_TRUE(IsNumberRefused(&box)) << c.text;
    }
}

// A button that sends what the inputs hold takes them all first: one refused
// input stops it (the focus goes there), and nothing is read from it.
TEST_F(NumberInputsTest, AFormSendsNothingWhileAnInputIsRefused)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* rate = new NumberLineEdit(&form);
    auto* price = new CusDoubleSpinBox(&form);
    layout->addWidget(rate);
    layout->addWidget(price);
    rate->setText(QStringLiteral("2,5"));
    price->findChild<QLineEdit*>()->setText(QStringLiteral("1,234.5"));
    EXPECT_FALSE(TakeNumberInputs(&form));
    EXPECT_TRUE(IsNumberRefused(rate));
    EXPECT_EQ(QToolTip::text(), NumberRefusedText()) << "the message stays up after the focus moved there";
    EXPECT_DOUBLE_EQ(price->value(), 1234.5) << "the others are taken all the same";

    rate->setText(QStringLiteral("2.5"));
    EXPECT_TRUE(TakeNumberInputs(&form));
    EXPECT_FALSE(IsNumberRefused(rate));

    // A hidden or disabled input is not read by the form, so it stops nothing.
    rate->setText(QStringLiteral("2,5"));
    rate->setEnabled(false);
    EXPECT_TRUE(TakeNumberInputs(&form));
}
