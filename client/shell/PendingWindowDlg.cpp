/*
 * Shows a centred fixed notice under the menu entry's title and stores the requested page without
 * acting on it.
 */
#include "client/shell/PendingWindowDlg.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 600;
constexpr int kHeight = 400;
}

PendingWindowDlg::PendingWindowDlg(const std::string& key, QWidget* parent, const std::string& caption)
    : BaseDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_notice = new QLabel(this);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setText(QStringLiteral("该功能暂未开放"));
    layout->addWidget(m_notice);
    resetLayout(this);
    setWindowTitle(QString::fromStdString(caption.empty() ? key : caption));
    resize(kWidth, kHeight);
    SetMenuKey(key);
}

// Each call overwrites the page before it, so CurrentPage() gives the latest request; the notice
// stays the same.
void PendingWindowDlg::SetCurrentPage(const std::string& page)
{
    m_page = page;
}
