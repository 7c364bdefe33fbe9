#include "client/ui/MyHelpMessboxBox.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kFormWidth = 595;
constexpr int kFormHeight = 589;
constexpr int kSpacerWidth = 448;
constexpr int kSpacerHeight = 20;
constexpr int kTextPointSize = 11;

}  // namespace

MyHelpMessboxBox::MyHelpMessboxBox(QWidget* parent, const std::string& title) : BaseDialog(parent)
{
    resize(kFormWidth, kFormHeight);
    setWindowTitle(QStringLiteral("Dialog"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("plainTextEdit"));
    inner->addWidget(m_text);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("pushButton"));
    row->addWidget(ok);
    inner->addLayout(row);
    outer->addLayout(inner);
    QMetaObject::connectSlotsByName(this);

    resetLayout(this);
    setWindowTitle(QString::fromUtf8(title.c_str()));
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void MyHelpMessboxBox::SetHelpText(const QString& text)
{
    QFont font = m_text->font();
    font.setPointSize(kTextPointSize);
    m_text->setFont(font);
    m_text->setPlainText(text);
    m_text->setReadOnly(true);
}

void MyHelpMessboxBox::on_pushButton_clicked()
{
    close();
}
