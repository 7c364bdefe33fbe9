/*
 * Lays out four rows of keys, gives them random texts and turns each click into an edit of the
 * owner field. One table of text pairs per key group feeds Deal, which spreads the pairs over that
 * group's buttons. The clicks of all text keys end in btn_clicked, which tells the keys apart by
 * the text they show at that moment, so the buttons themselves carry no fixed meaning. The
 * constructor creates the keys and deals once; showEvent places the window and deals again.
 */
#include "client/ui/KeyBoard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyleOption>
#include <QVBoxLayout>

#include "client/ui/CtrlUtl.h"

namespace {

constexpr int kShiftWidth = 54;
constexpr int kKeyHeight = 27;
constexpr int kLettersPerRow = 13;
constexpr int kCloseWidth = 11;
constexpr int kCloseHeight = 13;
constexpr int kGapUnderField = 2;

const QString kShift = QStringLiteral("Shift");
const QString kCapsLock = QStringLiteral("CapsLk");
const QString kBackspace = QStringLiteral("Backspace");
// A push button shows "&&" as one ampersand.
const QString kDoubleAmpersand = QStringLiteral("&&");

// The texts are read as Latin-1, so a literal outside that set would come out as wrong characters.
QList<KeyButton::TextPair> Pairs(std::initializer_list<std::pair<const char*, const char*>> texts)
{
    QList<KeyButton::TextPair> pairs;
    for (const auto& t : texts)
        pairs.append({QString::fromLatin1(t.first), QString::fromLatin1(t.second)});
    return pairs;
}

}  // namespace

KeyBoard::KeyBoard(QLineEdit* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    setAttribute(Qt::WA_StyledBackground);
    // Together with the keys' NoFocus policy these flags keep the focus in the field. If a click
    // moved the focus to a key, focusChanged would close the keyboard.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint);

    // The shifted text of 7 is doubled because a button takes a single "&" as a shortcut marker
    // and would not show it; btn_clicked turns it back into one character.
    m_digitPairs = Pairs({{"0", ")"}, {"1", "!"}, {"2", "@"}, {"3", "#"}, {"4", "$"},
                          {"5", "%"}, {"6", "^"}, {"7", "&&"}, {"8", "*"}, {"9", "("}});
    m_symbolPairs = Pairs({{"`", "~"}, {"-", "_"}, {"=", "+"}, {"[", "{"}, {"]", "}"}, {";", ":"},
                           {"'", "\""}, {",", "<"}, {".", ">"}, {"/", "?"}, {"\\", "|"}});
    for (char c = 'a'; c <= 'z'; ++c)
        m_letterPairs.append({QString(QLatin1Char(c)), QString(QLatin1Char(c)).toUpper()});

    m_row1 = new QHBoxLayout;
    m_row1->addStretch();
    for (const auto& pair : m_digitPairs)
        m_digitKeys.append(AddKey(m_row1, pair));
    m_backspace = AddKey(m_row1, {kBackspace, kBackspace});
    m_row1->addStretch();

    m_row2 = new QHBoxLayout;
    m_row2->addStretch();
    m_shift = AddKey(m_row2, {kShift, kShift});
    m_shift->setFixedSize(kShiftWidth, kKeyHeight);
    for (const auto& pair : m_symbolPairs)
        m_symbolKeys.append(AddKey(m_row2, pair));
    m_capsLock = AddKey(m_row2, {kCapsLock, kCapsLock});
    m_row2->addStretch();

    m_row3 = new QHBoxLayout;
    m_row4 = new QHBoxLayout;
    m_row3->addStretch();
    for (int i = 0; i < m_letterPairs.size(); ++i) {
        // Letter keys 0 to 12 go to the third row and 13 to 25 to the fourth. The fourth row's
        // leading stretch is added just once, before its first key, to centre the row.
        if (i == kLettersPerRow)
            m_row4->addStretch();
        // Letter keys start without texts; ShuffleKeys below fills them.
        m_letterKeys.append(AddKey(i < kLettersPerRow ? m_row3 : m_row4, {}));
    }
    m_row3->addStretch();
    m_row4->addStretch();

    m_column = new QVBoxLayout;
    for (QHBoxLayout* row : {m_row1, m_row2, m_row3, m_row4})
        m_column->addLayout(row);
    m_column->setContentsMargins(0, kGapUnderField, 0, 0);
    m_column->setSpacing(1);
    setLayout(m_column);

    // Must follow the creation of all keys, since Deal only reaches buttons already in the group
    // lists.
    ShuffleKeys();
    for (KeyButton* key : AllKeys())
        connect(key, &QPushButton::clicked, this, &KeyBoard::btn_clicked);
    connect(qApp, &QApplication::focusChanged, this, &KeyBoard::focusChanged);

    // The close button stays out of the layout and of AllKeys, so SetKeyStyleSheet does not
    // restyle it and showEvent has to position it.
    m_close = new QPushButton(this);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setFixedSize(kCloseWidth, kCloseHeight);
    const QString normal = CtrlUtl::ImagePath(QStringLiteral("btn_exit1.png"));
    const QString hover = CtrlUtl::ImagePath(QStringLiteral("btn_exit2.png"));
    m_close->setStyleSheet(
        QStringLiteral("QPushButton{background-image: url(%1);background-repeat: no-repeat;border:none;}"
                       "QPushButton:hover{background-image: url(%2);background-repeat: no-repeat;border:none;}")
            .arg(normal, hover));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

// The key is created without a parent; setLayout in the constructor later makes it a child of the
// keyboard, which then owns it.
KeyButton* KeyBoard::AddKey(QHBoxLayout* row, const KeyButton::TextPair& texts)
{
    auto* key = new KeyButton;
    key->SetTexts(texts);
    row->addWidget(key);
    return key;
}

QList<KeyButton*> KeyBoard::AllKeys() const
{
    QList<KeyButton*> keys = m_digitKeys + m_symbolKeys + m_letterKeys;
    keys << m_backspace << m_shift << m_capsLock;
    return keys;
}

void KeyBoard::SetKeySize(int width, int height)
{
    for (KeyButton* key : m_digitKeys + m_symbolKeys + m_letterKeys)
        key->setFixedSize(width, height);
}

void KeyBoard::SetBackspaceSize(int width, int height)
{
    m_backspace->setFixedSize(width, height);
}

void KeyBoard::SetShiftSize(int width, int height)
{
    m_shift->setFixedSize(width, height);
}

void KeyBoard::SetCapsLockSize(int width, int height)
{
    m_capsLock->setFixedSize(width, height);
}

void KeyBoard::SetSpacing(int n)
{
    for (QHBoxLayout* row : {m_row1, m_row2, m_row3, m_row4})
        row->setSpacing(n);
    m_column->setSpacing(1);
}

void KeyBoard::SetKeyStyleSheet(const QString& sheet)
{
    for (KeyButton* key : AllKeys())
        key->setStyleSheet(sheet);
}

// Expects keys and pairs of equal length; with unequal lists the loop stops at the shorter one.
void KeyBoard::Deal(const QList<KeyButton*>& keys, const QList<KeyButton::TextPair>& pairs)
{
    // Fisher-Yates over the order, drawn from the operating system's source:
    // the order must not be guessable from the time the keyboard opened.
    QList<int> order;
    for (int i = 0; i < pairs.size(); ++i)
        order.append(i);
    QRandomGenerator* random = QRandomGenerator::system();
    // Position i swaps with one drawn from 0 to i, itself included. For the ten digits i runs from
    // 9 down to 1, and the first draw is from 0 to 9.
    for (int i = order.size() - 1; i > 0; --i)
        order.swapItemsAt(i, static_cast<int>(random->bounded(static_cast<quint32>(i + 1))));
    for (int i = 0; i < keys.size() && i < order.size(); ++i)
        keys[i]->SetTexts(pairs[order[i]]);
}

// Each group is dealt on its own, so a digit never lands on a symbol or letter key. SetTexts also
// undoes any Shift or CapsLk state.
void KeyBoard::ShuffleKeys()
{
    Deal(m_digitKeys, m_digitPairs);
    Deal(m_symbolKeys, m_symbolPairs);
    Deal(m_letterKeys, m_letterPairs);
}

void KeyBoard::btn_clicked()
{
    auto* key = qobject_cast<KeyButton*>(sender());
    if (!key || !m_owner)
        return;
    const QString text = key->text();
    // Comparing texts is enough to recognise the special keys: the dealt texts are single
    // characters or "&&", so none equals one of these names.
    if (text == kShift) {
        // Shift flips each key from its present state and stays on until clicked again. After
        // CapsLk has turned "a" into "A", Shift brings back "a" while "1" becomes "!".
        for (KeyButton* k : m_digitKeys + m_symbolKeys + m_letterKeys)
            k->ToggleText();
    } else if (text == kCapsLock) {
        for (KeyButton* k : m_letterKeys)
            k->ToggleText();
    } else if (text == kBackspace) {
        m_owner->backspace();
    } else {
        // The insertion goes to the field's cursor and replaces selected text. For "&&" only the
        // last character is typed.
        m_owner->insert(text == kDoubleAmpersand ? text.right(1) : text);
    }
}

// A null `now` means that no widget of the program has the focus, as after switching to another
// program; the keyboard then stays open.
void KeyBoard::focusChanged(QWidget* /*old*/, QWidget* now)
{
    // Typing goes only to the owner: any other focus closes the keyboard.
    if (!now || now == m_owner)
        return;
    close();
}

void KeyBoard::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

// The position is in screen coordinates because the keyboard is a window of its own. A field 24
// high has its bottom at 23, so the keyboard starts at 25 below the field's top.
void KeyBoard::showEvent(QShowEvent* event)
{
    if (m_owner) {
        const QRect field = m_owner->rect();
        move(m_owner->mapToGlobal(QPoint(field.left(), field.bottom() + kGapUnderField)));
    }
    m_close->move(width() - m_close->width(), 0);
    ShuffleKeys();
    QWidget::showEvent(event);
}
