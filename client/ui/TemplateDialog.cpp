/*
 * Builds a dialog in two forms on one frame: BuildForm makes the size, the outer layout and a
 * placeholder title, then the constructor fills that layout with a text and its buttons or with a
 * given widget. In the text form the buttons call accept or reject, so the answer is the dialog's
 * result code.
 */
#include "client/ui/TemplateDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "client/ui/CtrlUtl.h"

namespace {

constexpr int kFormWidth = 400;
constexpr int kFormHeight = 250;
constexpr int kButtonSpacing = 6;

}  // namespace

void TemplateDialog::BuildForm()
{
    resize(kFormWidth, kFormHeight);
    m_formLayout = new QVBoxLayout(this);
    m_formLayout->setObjectName(QStringLiteral("verticalLayout"));
    setWindowTitle(QStringLiteral("Dialog"));
}

TemplateDialog::TemplateDialog(const QString& text, const QString& title, int type, QWidget* parent)
    : BaseDialog(parent)
{
    // Comes first, since m_formLayout must exist before anything is added; its placeholder title
    // is replaced below.
    BuildForm();
    resetLayout(this);
    setWindowTitle(title);

    auto* container = new QWidget;
    auto* column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);

    m_text = new QTextEdit;
    m_text->insertPlainText(text);
    m_text->setReadOnly(true);
    // Inserting leaves the cursor behind the text; without this a long text could open scrolled to
    // its end.
    m_text->moveCursor(QTextCursor::Start);
    column->addWidget(m_text);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kButtonSpacing);
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定"));
    CtrlUtl::SetOkStyle(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    // Any other type, unknown numbers included, gets OK alone.
    if (type == kQuestionBox) {
        auto* cancel = new QPushButton(QStringLiteral("取消"));
        CtrlUtl::SetCancelStyle(cancel);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(cancel);
    }
    buttons->addStretch();
    column->addLayout(buttons);

    m_formLayout->addWidget(container);
}

TemplateDialog::TemplateDialog(QWidget* content, QWidget* parent) : BaseDialog(parent)
{
    BuildForm();
    resetLayout(this);
    // A null content leaves the frame empty. In this form m_text stays null, and so does
    // TextEdit().
    if (content)
        m_formLayout->addWidget(content);
}
