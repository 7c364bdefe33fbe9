/*
 * Builds a title label above a value label, both centred, in a two-row grid. The constructor fills
 * them with placeholders and then applies its arguments through the same setters that callers use
 * later; the getters read the labels back, so the label texts are the only state.
 */
#include "client/fixing/DataDisplayWidget.h"

#include "client/ui/CtrlUtl.h"

#include <QGridLayout>
#include <QLabel>

DataDisplayWidget::DataDisplayWidget(const std::string& title, const std::string& value, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DataDisplayWidget"));
    resize(119, 82);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Tight: seven of them stand in the trade form beside the prices and
    // panels, all in a dock on a 1366x768 screen.
    grid->setVerticalSpacing(6);
    grid->setContentsMargins(10, 8, 10, 8);
    label_Title = new QLabel(QStringLiteral("市场买量"), this);
    label_Title->setObjectName(QStringLiteral("label_Title"));
    label_val = new QLabel(QStringLiteral("0"), this);
    label_val->setObjectName(QStringLiteral("label_val"));
    for (QLabel* label : {label_Title, label_val}) {
        label->setAlignment(Qt::AlignCenter);
        // Qt would otherwise detect markup by itself; as plain text, a value such as "<b>5</b>"
        // appears literally.
        label->setTextFormat(Qt::PlainText);
    }
    grid->addWidget(label_Title, 0, 0);
    grid->addWidget(label_val, 1, 0);
    CtrlUtl::SetHighlineStyle(label_val);
    SetTitle(title);
    if (!value.empty())
        SetValue(value);
}

void DataDisplayWidget::SetTitle(const std::string& title)
{
    label_Title->setText(QString::fromStdString(title));
}

void DataDisplayWidget::SetValue(const std::string& value)
{
    // Unlike in the constructor, an empty text is written here and blanks the label.
    label_val->setText(QString::fromStdString(value));
}

QString DataDisplayWidget::Title() const
{
    return label_Title->text();
}

QString DataDisplayWidget::Value() const
{
    return label_val->text();
}
