/*
 * Builds a fixed-size notice window with a message above a right-aligned button and places it at
 * the lower right of the primary screen. A click on the button runs the virtual OnView and then
 * closes the window, so a derived notice only overrides OnView.
 */
#include "client/ui/MessgeBaseDialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kFormWidth = 400;
constexpr int kFormHeight = 300;
constexpr int kSpacerWidth = 266;
constexpr int kSpacerHeight = 20;

}  // namespace

MessgeBaseDialog::MessgeBaseDialog(QWidget* parent) : BaseDialog(parent)
{
    resize(kFormWidth, kFormHeight);
    setWindowTitle(QStringLiteral("Dialog"));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    m_message = new QLabel(QStringLiteral("TextLabel"), this);
    m_message->setObjectName(QStringLiteral("MessageLabel"));
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    column->addWidget(m_message);

    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("widget"));
    // The fixed vertical policy keeps the button row at its own height and leaves the remaining
    // space to the message.
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setObjectName(QStringLiteral("horizontalLayout"));
    rowLayout->setSpacing(0);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_check = new QPushButton(QStringLiteral("查看"), row);
    m_check->setObjectName(QStringLiteral("btnCheck"));
    rowLayout->addWidget(m_check);
    column->addWidget(row);
    // Connects on_btnCheck_clicked by the object name "btnCheck". The button must exist and be
    // named before this call, and renaming either side breaks the link.
    QMetaObject::connectSlotsByName(this);

    resetLayout(this);
    setFixedSize(kWidth, kHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area's origin is not added: the corner of the primary
        // screen, above its task bar.
        const QRect available = screen->availableGeometry();
        // With an available area of 1920 by 1040 the window goes to x 1600, y 800, and its lower
        // edge lies at 1000.
        move(available.width() - kWidth, available.height() - kHeight - kBottomGap);
    }
}

void MessgeBaseDialog::SetMessage(const QString& text)
{
    m_message->setText(text);
}

// Does nothing by default, so the button then merely closes the notice.
void MessgeBaseDialog::OnView() {}

void MessgeBaseDialog::on_btnCheck_clicked()
{
    OnView();
    close();
}
