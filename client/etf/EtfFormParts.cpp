/*
 * Small factory functions give the ETF forms their Qt widgets already parented and named, so a
 * form only has to place and connect them. Captions are read as UTF-8, object names as Latin-1.
 * FramedColumn and PanelGrid build the nested boxes the other widgets go into. What is created
 * belongs to the parent passed in, which deletes it with itself, so callers keep the returned
 * pointers without deleting them.
 */
#include "client/etf/EtfFormParts.h"

#include "client/ui/CtrlUtl.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/StandardBoxes.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace EtfFormParts {

namespace {

constexpr int kPanelSpacing = 12;
constexpr int kPanelLeftMargin = 18;

} // namespace

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string Text(const QString& text)
{
    return text.toStdString();
}

QLabel* Label(const char* text, QWidget* parent, const char* name)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit* LineEdit(QWidget* parent, const char* name, bool readOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    return edit;
}

QPushButton* Button(const char* text, QWidget* parent, const char* name)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QVBoxLayout* FramedColumn(QWidget* form, int spacing)
{
    QGridLayout* outer = nullptr;
    QGridLayout* inner = nullptr;
    FrameCentral::FillWithGrid(form, outer, inner);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    // 0 is a real value and packs the widgets without a gap; only a negative one skips the call.
    if (spacing >= 0)
        column->setSpacing(spacing);
    // The column has no owner until here; addLayout hands it to the inner grid.
    inner->addLayout(column, 0, 0);
    return column;
}

QGridLayout* PanelGrid(QWidget* parent, const char* frameName, const char* widgetName, QWidget*& frame)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(frameName));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* widget = new QWidget(box);
    widget->setObjectName(QString::fromLatin1(widgetName));
    CtrlUtl::SetBgColStyle(widget);
    boxLayout->addWidget(widget);
    auto* grid = new QGridLayout(widget);
    grid->setSpacing(kPanelSpacing);
    // -1 leaves the top, right and bottom margins to the style.
    grid->setContentsMargins(kPanelLeftMargin, -1, -1, -1);
    // The frame is in no layout yet, while the returned grid already sits two levels inside it.
    frame = box;
    return grid;
}

void Tell(QWidget* parent, const QString& text)
{
    ShowInfoBox(parent, text, QStringLiteral("提示"));
}

bool Ask(QWidget* parent, const QString& text)
{
    return AskYesNo(parent, text, QStringLiteral("确认"));
}

} // namespace EtfFormParts
