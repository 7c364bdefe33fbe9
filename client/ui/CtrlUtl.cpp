#include "client/ui/CtrlUtl.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <qtadvanceddocking/DockWidget.h>

#include "client/settings/DateTextHelpers.h"
#include "client/settings/StyleSheets.h"

namespace {

constexpr int kTitleLabelPointSize = 18;

QToolButton* CreateTypedToolButton(const char* type, const QString& tooltip)
{
    auto* button = new QToolButton;
    button->setToolTip(tooltip);
    button->setProperty(CtrlUtl::kTypeProperty, QString::fromLatin1(type));
    return button;
}

// A dock whose smallest size is the minimum size its content sets
// (setMinimumSize; none for most panels), not the size the content would
// like: a form wider or taller than its dock scrolls in the dock's scroll
// area instead of widening the page, and the main window with it.
// The content is followed by a guarded pointer: it may be deleted while its
// dock lives on (the dock's own pointer to it is then left dangling).
class ContentMinimumDock : public ads::CDockWidget
{
public:
    using ads::CDockWidget::CDockWidget;

    void SetContent(QWidget* content)
    {
        m_content = content;
        setWidget(content, ads::CDockWidget::AutoScrollArea);
    }

    QSize minimumSizeHint() const override
    {
        return m_content ? m_content->minimumSize() : ads::CDockWidget::minimumSizeHint();
    }

private:
    QPointer<QWidget> m_content;
};

}  // namespace

const char* const CtrlUtl::kTypeProperty = "type";

bool CtrlUtl::SetStyleType(QWidget* widget, const char* type)
{
    if (widget)
        widget->setProperty(kTypeProperty, QString::fromLatin1(type));
    return true;
}

bool CtrlUtl::SetOkStyle(QWidget* widget)
{
    return SetStyleType(widget, "ok");
}

bool CtrlUtl::SetCancelStyle(QWidget* widget)
{
    return SetStyleType(widget, "cancel");
}

bool CtrlUtl::SetBgColStyle(QWidget* widget)
{
    return SetStyleType(widget, "bgCol");
}

bool CtrlUtl::SetBorderTopStyle(QWidget* widget)
{
    return SetStyleType(widget, "borderTop");
}

bool CtrlUtl::SetHighlineStyle(QWidget* widget)
{
    return SetStyleType(widget, "highline");
}

QToolButton* CtrlUtl::CreateCloseButton()
{
    return CreateTypedToolButton("close", tr("关闭"));
}

QToolButton* CtrlUtl::CreateMaxButton()
{
    return CreateTypedToolButton("max", tr("向下还原"));
}

QToolButton* CtrlUtl::CreateMinButton()
{
    QToolButton* button = CreateTypedToolButton("min", tr("最小化"));
    button->setObjectName(QStringLiteral("minbtn"));
    return button;
}

QLabel* CtrlUtl::CreateTitleLabel(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font;
    font.setPointSize(kTitleLabelPointSize);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

QAction* CtrlUtl::CreateAction(const QString& text, bool checkable)
{
    auto* action = new QAction(text, nullptr);
    action->setCheckable(checkable);
    return action;
}

QMenu* CtrlUtl::CreateCheckMenu(const QString& title, const QStringList& texts, bool checkable)
{
    auto* menu = new QMenu(title);
    for (const QString& text : texts)
        menu->addAction(text)->setCheckable(checkable);
    return menu;
}

ads::CDockWidget* CtrlUtl::CreateDockWidget(const QString& title, QWidget* content)
{
    auto* dock = new ContentMinimumDock(title);
    dock->SetContent(content);
    return dock;
}

void CtrlUtl::LoadDockStyle(QWidget* widget)
{
    if (!widget)
        return;
    QFile file(Util::GetQssDir() + QStringLiteral("ads.css"));
    QString sheet;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        sheet = QString::fromUtf8(file.readAll());
        file.close();
    }
    widget->setStyleSheet(sheet);
}

QString CtrlUtl::ImagePath(const QString& name)
{
    // The style sheets set the same search path when they are applied.
    static const QString kPrefix = QStringLiteral("images");
    if (QDir::searchPaths(kPrefix).isEmpty())
        QDir::setSearchPaths(kPrefix, {QString::fromStdString(Util::GetExeDir()) + kPrefix});
    return kPrefix + QLatin1Char(':') + name;
}
