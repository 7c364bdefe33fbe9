/*
 * Checks the label that shows a verification code: which characters it draws, how it compares
 * typed input, and what a click or Refresh() does. A label is sized and configured before use;
 * without configuration it has no code and accepts nothing.
 */
#include "ShellTestSupport.h"
#include "client/shell/VerificationCodeLabel.h"

#include <QMouseEvent>
#include <QSet>
#include <QTimer>

namespace {

class VerificationCodeLabelTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // The size feeds later checks: 80 pixels for 4 characters gives steps of 20, and the noise
        // has 80 * 31 = 2480 entries.
        label.resize(80, 31);
        label.Configure(VerificationCodeLabel::kDigitsAndLetters, 4, false, 60);
    }
    VerificationCodeLabel label;
};

TEST_F(VerificationCodeLabelTest, MatchesTheWholeCodeIgnoringCaseOnly)
{
    const QString code = label.Code();
    ASSERT_EQ(code.size(), 4);
    EXPECT_TRUE(label.Check(code));
    EXPECT_TRUE(label.Check(code.toUpper()));
    // Input is not trimmed, so a trailing blank makes it wrong.
    EXPECT_FALSE(label.Check(code + QLatin1Char(' ')));
    EXPECT_FALSE(label.Check(code.left(3)));
    EXPECT_FALSE(label.Check(QString()));
}

TEST_F(VerificationCodeLabelTest, CaseSensitiveLabelRefusesOtherCase)
{
    VerificationCodeLabel strict;
    strict.resize(80, 31);
    // Letters only, because a code made of digits equals its own upper-case form and could not
    // show the refusal.
    strict.Configure(VerificationCodeLabel::kLetters, 6, true, 60);
    EXPECT_TRUE(strict.Check(strict.Code()));
    EXPECT_FALSE(strict.Check(strict.Code().toUpper()));
}

TEST_F(VerificationCodeLabelTest, UnconfiguredLabelMatchesNothingAndRefreshIsHarmless)
{
    VerificationCodeLabel idle;
    idle.Refresh();
    EXPECT_TRUE(idle.Code().isEmpty());
    // Empty input equals the empty code, so a plain comparison would let it through.
    EXPECT_FALSE(idle.Check(QString()));
    EXPECT_FALSE(idle.RefreshTimer()->isActive());
}

TEST_F(VerificationCodeLabelTest, ClickDrawsANewCodeAndRestartsThePeriod)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &press);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_TRUE(label.RefreshTimer()->isActive());
    // The period is configured in seconds and the timer counts milliseconds, so 60 becomes 60000.
    EXPECT_EQ(label.RefreshTimer()->interval(), 60000);
    EXPECT_GT(label.RefreshTimer()->remainingTime(), 59000);
    EXPECT_EQ(label.Noise().size(), 80 * 31);
    EXPECT_TRUE(label.Check(label.Code()));
}

TEST_F(VerificationCodeLabelTest, CharactersStartEveryQuarterOfTheWidth)
{
    EXPECT_EQ(label.CharacterX(0), 0);
    EXPECT_EQ(label.CharacterX(1), 20);
    EXPECT_EQ(label.CharacterX(2), 40);
    EXPECT_EQ(label.CharacterX(3), 60);
}

TEST_F(VerificationCodeLabelTest, CodesUseDigitsAndLettersButNeverLOrO)
{
    QSet<QChar> seen;
    // Sixty draws of four give 240 characters, so missing either digits or letters by chance is
    // very unlikely.
    for (int i = 0; i < 60; ++i) {
        WaitMs(1);
        label.Refresh();
        for (QChar c : label.Code())
            seen.insert(c);
    }
    EXPECT_FALSE(seen.contains(QLatin1Char('l')));
    EXPECT_FALSE(seen.contains(QLatin1Char('o')));
    bool digit = false;
    bool letter = false;
    for (QChar c : seen) {
        EXPECT_TRUE(QString::fromLatin1(VerificationCodeLabel::kAlphabet).contains(c)) << c.toLatin1();
        digit = digit || c.isDigit();
        letter = letter || c.isLetter();
    }
    EXPECT_TRUE(digit);
    EXPECT_TRUE(letter);
}

TEST_F(VerificationCodeLabelTest, DigitSetDrawsDigitsOnly)
{
    VerificationCodeLabel digits;
    digits.resize(80, 31);
    digits.Configure(VerificationCodeLabel::kDigits, 8, false, 60);
    for (QChar c : digits.Code())
        EXPECT_TRUE(c.isDigit());
}

} // namespace
