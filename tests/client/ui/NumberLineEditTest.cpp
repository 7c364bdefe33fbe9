#include <gtest/gtest.h>

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>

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
        {"", "12,5", false, "12,5"},    // a comma stays while typing; taking the text decides
        {"12.5", ",", false, "12.5"},   // no comma after the point
        {"", "12,345,678.9", false, "12,345,678.9"},  // grouping commas do not count to the 12
        {"", "ï¼ï¼", false, ""},  // full-width digits are no number here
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
        // A zero is never negative, however many zeros it has.
        {"-00", "0"},      {"-000", "0"},     {"-0.000", "0.000"}, {"-0.", "0.000"}, {"-0.5", "-0.5"},
    };
    for (const Case& c : cases) {
        edit.setText(QString::fromUtf8(c.text));
        SendPlain(&edit, QEvent::Leave);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown)) << c.text;
    }
}

TEST_F(NumberLineEditTest, IntegerKindRefusesACommaLikeAnyOtherKey)
{
    edit.SetNumberKind(NumberLineEdit::kInteger);
    TypeText(&edit, QStringLiteral("1,5"));
    EXPECT_EQ(edit.text(), QStringLiteral("15"));
}

// Text that arrives by Paste (keyboard or context menu) or by a drop passes
// the test a typed key passes; a refused text leaves the field as it was.
TEST_F(NumberLineEditTest, PastedAndDroppedTextPassesTheKeyTest)
{
    struct Case {
        int kind;
        bool negatives;
        const char* inserted;
        const char* expected;  // after inserting into "7" with the cursor at the end
    };
    const Case cases[] = {
        // Commas before the point pass as typed ones do; taking the text decides.
        {NumberLineEdit::kDecimal, false, "1,234.5", "71,234.5"},
        {NumberLineEdit::kDecimal, false, "12,5", "712,5"},
        {NumberLineEdit::kDecimal, false, "1.2,5", "7"},
        {NumberLineEdit::kDecimal, false, "1e3", "7"},
        {NumberLineEdit::kDecimal, false, "abc", "7"},
        {NumberLineEdit::kDecimal, false, "ï¼ï¼", "7"},  // full-width 12
        {NumberLineEdit::kDecimal, false, ".1234", "7"},                      // a fourth decimal
        {NumberLineEdit::kDecimal, false, ".25", "7.25"},
        {NumberLineEdit::kInteger, false, "12", "712"},
        {NumberLineEdit::kInteger, false, "1.5", "7"},
    };
    QClipboard* clipboard = QApplication::clipboard();
    for (const Case& c : cases) {
        const QString inserted = QString::fromUtf8(c.inserted);
        for (const char* way : {"menu", "keys", "drop"}) {
            NumberLineEdit field;
            field.SetNumberKind(c.kind);
            field.m_allowNegative = c.negatives;
            field.setText(QStringLiteral("7"));
            if (QLatin1String(way) == QLatin1String("drop")) {
                QMimeData data;
                data.setText(inserted);
                // Dragged in and dropped at the right edge, after the text.
                const QPoint end(field.width() - 2, field.height() / 2);
                QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&field, &enter);
                QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&field, &drop);
            } else {
                clipboard->setText(inserted);
                if (QLatin1String(way) == QLatin1String("menu"))
                    field.paste();  // what the context menu's Paste calls
                else
                    PressKey(&field, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
            }
            EXPECT_EQ(field.text(), QString::fromUtf8(c.expected)) << c.inserted << " by " << way;
        }
    }
}

TEST_F(NumberLineEditTest, PastedSignFollowsTheNegativeFlag)
{
    QApplication::clipboard()->setText(QStringLiteral("-5"));
    edit.paste();
    EXPECT_EQ(edit.text(), QString());
    edit.m_allowNegative = true;
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("-5"));
}

TEST_F(NumberLineEditTest, EnteringSelectsTheWholeText)
{
    edit.setText(QStringLiteral("123.4"));
    SendPlain(&edit, QEvent::Enter);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("123.4"));
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
}

}  // namespace
