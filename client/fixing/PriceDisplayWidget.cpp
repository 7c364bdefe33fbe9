/*
 * Lays out four captioned prices in a grid, morning on the left and afternoon on the right, and
 * paints its own styled background. The setters show the text exactly as given, so number
 * formatting is up to the caller. Until a setter runs, its prices read "--".
 */
#include "client/fixing/PriceDisplayWidget.h"

#include "client/ui/CtrlUtl.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>

namespace {

// The parent owns the label. The object name lets findChild and style sheet selectors reach it,
// and plain text stops Qt from reading a value as rich text.
QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

PriceDisplayWidget::PriceDisplayWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PriceDisplayWidget"));
    resize(326, 88);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Tight, as the statistics beside it.
    grid->setVerticalSpacing(8);
    grid->setContentsMargins(12, 8, 12, 8);
    lbMInitPrice = Label(this, "lbMInitPrice", QStringLiteral("--"));
    lbMFixingPrice = Label(this, "lbMFixingPrice", QStringLiteral("--"));
    lbNInitPrice = Label(this, "lbNInitPrice", QStringLiteral("--"));
    lbNFixingPrice = Label(this, "lbNFixingPrice", QStringLiteral("--"));
    grid->addWidget(Label(this, "label", QStringLiteral("早盘初始价")), 0, 0);
    grid->addWidget(lbMInitPrice, 0, 1);
    // Column 2 holds no widget; its minimum width alone keeps the two halves apart.
    grid->setColumnMinimumWidth(2, 20);
    grid->addWidget(Label(this, "label_3", QStringLiteral("午盘初始价")), 0, 3);
    grid->addWidget(lbNInitPrice, 0, 4);
    grid->addWidget(Label(this, "label_2", QStringLiteral("早盘基准价")), 1, 0);
    grid->addWidget(lbMFixingPrice, 1, 1);
    grid->addWidget(Label(this, "label_4", QStringLiteral("午盘基准价")), 1, 3);
    grid->addWidget(lbNFixingPrice, 1, 4);
    QFont font = lbMInitPrice->font();
    font.setPointSize(9);
    for (QLabel* value : {lbMInitPrice, lbMFixingPrice, lbNInitPrice, lbNFixingPrice}) {
        value->setFont(font);
        CtrlUtl::SetHighlineStyle(value);
    }
    CtrlUtl::SetBgColStyle(this);
}

void PriceDisplayWidget::SetMorningPrices(const std::string& initPrice, const std::string& fixingPrice)
{
    lbMInitPrice->setText(QString::fromStdString(initPrice));
    lbMFixingPrice->setText(QString::fromStdString(fixingPrice));
}

void PriceDisplayWidget::SetAfternoonPrices(const std::string& initPrice, const std::string& fixingPrice)
{
    lbNInitPrice->setText(QString::fromStdString(initPrice));
    lbNFixingPrice->setText(QString::fromStdString(fixingPrice));
}

// A plain QWidget subclass does not draw its style sheet background by itself. initFrom hands the
// widget's state and rectangle to the style, and PE_Widget then draws the background and border
// from them.
void PriceDisplayWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
