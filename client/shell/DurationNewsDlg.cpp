/*
 * Builds a pop-up on top of the message dialog and pages through stored notices. The constructor
 * puts two arrows and a counter in the row of the base dialog's check box, hides that box and
 * places the window near the lower right corner of the screen. AddNotice and both arrows go
 * through ShowNotice, which alone moves m_current.
 */
#include "client/shell/DurationNewsDlg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {
const char* const kArrowStyle = "QToolButton { background: none; border: none; }"
                                "QToolButton:hover { background: rgba(200,200,200,200); }";
constexpr int kGapAbovePopups = 50;

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setStyleSheet(QLatin1String(kArrowStyle));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setArrowType(arrow);
    return button;
}
} // namespace

DurationNewsDlg::DurationNewsDlg(QWidget* parent) : MessgeBaseDialog(parent)
{
    QWidget* row = CheckButton()->parentWidget();
    m_previous = ArrowButton(Qt::LeftArrow, row);
    m_next = ArrowButton(Qt::RightArrow, row);
    m_counter = new QLabel(row);
    if (auto* rowLayout = qobject_cast<QHBoxLayout*>(row->layout())) {
        rowLayout->insertWidget(0, m_previous);
        rowLayout->insertWidget(1, m_counter);
        rowLayout->insertWidget(2, m_next);
    }
    CheckButton()->hide();
    // At either end the arrow passes -1 or Count(), which ShowNotice turns down, so the arrows
    // need no disabling.
    connect(m_previous, &QToolButton::clicked, this, [this] { ShowNotice(m_current - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { ShowNotice(m_current + 1); });

    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Flush right, with one dialog height plus the gap left free below: in a 1920x1040 area at
        // 0,0 a 300x200 dialog goes to 1620,590 and ends 250 above the bottom.
        move(area.left() + area.width() - width(), area.top() + area.height() - 2 * height() - kGapAbovePopups);
    }
}

void DurationNewsDlg::AddNotice(const std::string& title, const std::string& text)
{
    m_notices.push_back({title, text});
    ShowNotice(Count() - 1);
}

int DurationNewsDlg::ShowNotice(int index)
{
    if (index < 0)
        return 0;
    if (index >= Count())
        return Count();
    const News& news = m_notices[static_cast<size_t>(index)];
    setWindowTitle(QString::fromStdString(news.title));
    SetMessage(QString::fromStdString(news.text));
    m_counter->setText(QStringLiteral("%1/%2").arg(index + 1).arg(Count()));
    m_current = index;
    return 0;
}
