/*
 * Checks the on-screen keyboard of a password field: how its keys are shuffled and captioned, what
 * they type, and when it opens and closes. The fixture shows a window with the password field and
 * a plain second field, and gives the password field the focus, because losing that focus closes
 * the keyboard. Keys are found by the caption they show at the moment and clicked in code. What
 * they type has to end up in the password field whichever field has the focus.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

#include "UiTestSupport.h"
#include "client/ui/KeyBoard.h"
#include "client/ui/PasswordLineEdit.h"

namespace {

QStringList Texts(const QList<KeyButton*>& keys)
{
    QStringList texts;
    for (const KeyButton* key : keys)
        texts << key->text();
    return texts;
}

// Works on a copy, so the caller's list keeps the dealt order.
QStringList Sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

class KeyBoardTest : public GuiTest
{
protected:
    KeyBoardTest()
    {
        auto* layout = new QVBoxLayout(&window);
        password = new PasswordLineEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(password);
        layout->addWidget(other);
        window.resize(300, 120);
        window.show();
        // Focus changes take effect only in an active window, so this comes before setFocus and
        // the wait.
        QApplication::setActiveWindow(&window);
        password->setFocus();
        WaitUntil([&] { return QApplication::focusWidget() == password; }, 1000);
        keyboard = password->Keyboard();
    }

    // Looks a key up by its present caption, so a letter has to be asked for as "B" while Shift is
    // on and as "b" otherwise. A missing key is recorded as a failure and gives null.
    KeyButton* Key(const QString& text)
    {
        for (KeyButton* key : keyboard->findChildren<KeyButton*>())
            if (key->text() == text)
                return key;
        ADD_FAILURE() << "no key " << text.toStdString();
        return nullptr;
    }

    // The field's button toggles, so it is clicked only while the keyboard is hidden; otherwise
    // this would close it.
    void Open()
    {
        if (!keyboard->isVisible())
            password->KeyboardButton()->click();
        ASSERT_TRUE(keyboard->isVisible());
    }

    QWidget window;
    PasswordLineEdit* password = nullptr;
    QLineEdit* other = nullptr;
    KeyBoard* keyboard = nullptr;
};

TEST_F(KeyBoardTest, EveryOpeningDealsEachGroupAnewWithNormalTexts)
{
    const QStringList digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const QStringList symbols = {"`", "-", "=", "[", "]", ";", "'", ",", ".", "/", "\\"};
    Open();
    // The keyboard opens 2 pixels under the field, flush with its left edge.
    const QPoint expected = password->mapToGlobal(QPoint(0, password->rect().bottom() + 2));
    EXPECT_EQ(keyboard->pos(), expected);
    // QRect::topRight is the last pixel inside the rectangle, hence width - 1.
    EXPECT_EQ(keyboard->CloseButton()->geometry().topRight(), QPoint(keyboard->width() - 1, 0));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(keyboard->windowFlags() & Qt::WindowDoesNotAcceptFocus);

    std::set<QString> orders;
    for (int opening = 0; opening < 4; ++opening) {
        Key(QStringLiteral("Shift"))->click();  // a reshuffle ends Shift and CapsLk
        Key(QStringLiteral("CapsLk"))->click();
        keyboard->close();
        Open();
        EXPECT_EQ(Sorted(Texts(keyboard->DigitKeys())), digits);
        EXPECT_EQ(Sorted(Texts(keyboard->SymbolKeys())), Sorted(symbols));
        const QStringList letters = Texts(keyboard->LetterKeys());
        EXPECT_EQ(letters.size(), 26);
        EXPECT_EQ(std::set<QString>(letters.begin(), letters.end()).size(), 26u);
        // All letters are lower case again although Shift and CapsLk were clicked before closing.
        EXPECT_EQ(letters.join(QString()), letters.join(QString()).toLower());
        orders.insert(Texts(keyboard->DigitKeys()).join(QString()) + Texts(keyboard->SymbolKeys()).join(QString())
                      + letters.join(QString()));
    }
    // Only one difference in four openings is asked for, since a single reshuffle may by chance
    // repeat an order.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(KeyBoardTest, KeysTypeIntoTheOwnerWithShiftAndCapsLock)
{
    Open();
    Key(QStringLiteral("Backspace"))->click();  // nothing to delete
    EXPECT_EQ(password->text(), "");
    Key(QStringLiteral("7"))->click();
    Key(QStringLiteral("a"))->click();

    Key(QStringLiteral("Shift"))->click();
    // A single "&" in a Qt button text marks a shortcut, so the caption has to double it.
    Key(QStringLiteral("&&"))->click();  // the shifted 7 inserts one "&"
    Key(QStringLiteral("B"))->click();
    Key(QStringLiteral("|"))->click();
    // Shift stays on over several keys until it is clicked again.
    Key(QStringLiteral("Shift"))->click();

    Key(QStringLiteral("CapsLk"))->click();
    Key(QStringLiteral("C"))->click();
    Key(QStringLiteral("3"))->click();  // digits keep their normal text
    EXPECT_TRUE(Key(QStringLiteral("-")) != nullptr);
    Key(QStringLiteral("CapsLk"))->click();
    Key(QStringLiteral("d"))->click();
    // Typed in turn: 7 and a plain, then &, B and | with Shift, C and 3 with CapsLk, and d plain
    // again.
    EXPECT_EQ(password->text(), "7a&B|C3d");
    Key(QStringLiteral("Backspace"))->click();
    EXPECT_EQ(password->text(), "7a&B|C3");
    // Clicking the keys has not taken the focus from the field.
    EXPECT_EQ(QApplication::focusWidget(), password);
}

TEST_F(KeyBoardTest, OtherFocusClosesItAndItNeverTypesElsewhere)
{
    Open();
    other->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == other; }, 1000));
    EXPECT_FALSE(keyboard->isVisible());

    // Opened again while the other field has the focus: still types into the owner.
    Open();
    Key(QStringLiteral("5"))->click();
    EXPECT_EQ(password->text(), "5");
    EXPECT_EQ(other->text(), "");

    password->HideKeyboard();
    EXPECT_FALSE(keyboard->isVisible());
    // Hiding a keyboard that is already hidden has no effect, and it can be opened again.
    password->HideKeyboard();
    Open();
    password->KeyboardButton()->click();
    EXPECT_FALSE(keyboard->isVisible());
}

TEST_F(KeyBoardTest, KeyboardButtonStaysASquareAtTheRightEnd)
{
    for (const QSize size : {QSize(200, 30), QSize(120, 24)}) {
        password->resize(size);
        const int h = size.height();
        // For 200 by 30 the button is at x 170, y 1 with a side of 28, and the text keeps 30
        // pixels free on the right, so it never runs under the button.
        EXPECT_EQ(password->KeyboardButton()->geometry(), QRect(size.width() - h, 1, h - 2, h - 2));
        EXPECT_EQ(password->textMargins(), QMargins(0, 0, h, 0));
    }
    // If the button took the focus, the field would lose it, and that closes the keyboard.
    EXPECT_EQ(password->KeyboardButton()->focusPolicy(), Qt::NoFocus);
}

}  // namespace
