#include "client/shell/PendingWindowDlg.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 600;
constexpr int kHeight = 400;
}

PendingWindowDlg::PendingWindowDlg(const std::string& key, QWidget* parent) : BaseDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setTextFormat(Qt::PlainText);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_pageLabel);
    resetLayout(this);
    setWindowTitle(QString::fromStdString(key));
    resize(kWidth, kHeight);
    SetMenuKey(key);
}

void PendingWindowDlg::SetCurrentPage(const std::string& page)
{
    m_page = page;
    m_pageLabel->setText(QString::fromStdString(page));
}
