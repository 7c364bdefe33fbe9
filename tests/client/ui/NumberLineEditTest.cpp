#include <gtest/gtest.h>

#include "client/ui/NumberLineEdit.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/ui/UiTestEvents.h"

namespace {

class NumberLineEditTest : public GuiTest
{
protected:
    NumberLineEdit edit;
};

TEST_F(NumberLineEditTest, DecimalKindRefusesAFourthDecimal)
{
    TypeText(&edit, QStringLiteral("12.3456"));
    EXPECT_EQ(edit.text(), QStringLiteral("12.345"));
}

TEST_F(NumberLineEditTest, DecimalKindKeyChecks)
{
    struct Case {
        const char* start;
        const char* typed;
        bool negatives;
        const char* expected;
    };
    const Case cases[] = {
        {"", ".", false, ""},          // ".000" is no number
        {"", "-", false, ""},          // negatives not allowed
        {"", "-5", true, "-5"},
        {"", "1a2", false, "12"},       // letters refused
        {"5", ".", false, "5."},        // a fresh point passes
        {"12", "3456789012345", false, "123456789012"},  // 12 characters at most
    };
    for (const Case& c : cases) {
        NumberLineEdit field;
        field.m_allowNegative = c.negatives;
        field.setText(QString::fromUtf8(c.start));
        TypeText(&field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field.text(), QString::fromUtf8(c.expected)) << c.start << " + " << c.typed;
    }
}

TEST_F(NumberLineEditTest, BackspaceOverASelectionIsPredictedWithoutIt)
{
    edit.setText(QStringLiteral("1.21"));
    edit.setSelection(3, 1);
    PressKey(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("1.2"));
    // Typing over a selection replaces it; a result with four decimals is refused.
    edit.setText(QStringLiteral("1.234"));
    edit.setSelection(0, 1);
    TypeText(&edit, QStringLiteral("7"));
    EXPECT_EQ(edit.text(), QStringLiteral("7.234"));
}

TEST_F(NumberLineEditTest, IntegerKindPassesDigitsBackspaceAndArrowsOnly)
{
    edit.SetNumberKind(NumberLineEdit::kInteger);
    edit.m_allowNegative = true;
    TypeText(&edit, QStringLiteral("1a.-2"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    PressKey(&edit, Qt::Key_Left);
    EXPECT_EQ(edit.cursorPosition(), 1);
    PressKey(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("2"));
}

TEST_F(NumberLineEditTest, LeavingTidiesTheText)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"12.", "12.000"}, {"10.", "10.000"}, {"0.", "0.000"}, {"-", ""},   {"0005", "5"}, {"-0", "0"},
        {"-007", "-7"},    {"00", "0"},       {"0", "0"},      {"100", "100"}, {"1.5", "1.5"}, {"", ""},
    };
    for (const Case& c : cases) {
        edit.setText(QString::fromUtf8(c.text));
        SendPlain(&edit, QEvent::Leave);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown)) << c.text;
    }
}

TEST_F(NumberLineEditTest, EnteringSelectsTheWholeText)
{
    edit.setText(QStringLiteral("123.4"));
    SendPlain(&edit, QEvent::Enter);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("123.4"));
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
}

}  // namespace
