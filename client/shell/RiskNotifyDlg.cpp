/*
 * Shows one risk notice in read-only fields. The constructor builds the form with empty fields,
 * and SetNotice then converts and copies each value into its widget, so the notice need not
 * outlive the call. A later call replaces all the shown values. Numbers and the date go through
 * the shared formatting helpers, the risk degree through RiskText.
 */
#include "client/shell/RiskNotifyDlg.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/NumberText.h"
#include "client/shell/ShellWidgets.h"

#include <QGridLayout>

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>

namespace {
constexpr int kDateLength = 8;

QLabel* FieldLabel(const QString& text, QWidget* parent, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    return ShellWidgets::MakeLabel(parent, text, nullptr, alignment);
}

QLineEdit* ReadOnlyEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

// The length is passed along, so the text is not cut at an embedded zero byte.
QString Utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}
} // namespace

RiskNotifyDlg::RiskNotifyDlg(QWidget* parent) : BaseDialog(parent)
{
    setObjectName(QStringLiteral("RiskNotifyDlg"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_title = ReadOnlyEdit("NotifyTitleEdit", this);
    m_acctNo = ReadOnlyEdit("AcctNoEdit", this);
    m_risk = ReadOnlyEdit("RiskEdit", this);
    m_callMargin = ReadOnlyEdit("CallMarginEdit", this);
    m_exchDate = ReadOnlyEdit("ExchDateEdit", this);
    m_content = new QTextEdit(this);
    m_content->setObjectName(QStringLiteral("NotifyContentEdit"));
    m_content->setReadOnly(true);
    m_content->setAcceptRichText(false);

    grid->addWidget(FieldLabel(QStringLiteral("风险通知标题"), this), 0, 0);
    grid->addWidget(m_title, 0, 1, 1, 3);
    grid->addWidget(FieldLabel(QStringLiteral("相关交易编码"), this), 1, 0);
    grid->addWidget(m_acctNo, 1, 1);
    grid->addWidget(FieldLabel(QStringLiteral("客户风险度"), this), 1, 2);
    grid->addWidget(m_risk, 1, 3);
    grid->addWidget(FieldLabel(QStringLiteral("追保金额"), this), 2, 0);
    grid->addWidget(m_callMargin, 2, 1);
    grid->addWidget(FieldLabel(QStringLiteral("交易日期"), this), 2, 2);
    grid->addWidget(m_exchDate, 2, 3);
    grid->addWidget(FieldLabel(QStringLiteral("风险通知内容"), this, Qt::AlignLeft | Qt::AlignTop), 3, 0);
    grid->addWidget(m_content, 3, 1, 1, 3);

    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("widget"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    rowLayout->addItem(new QSpacerItem(353, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* close = new QPushButton(QStringLiteral("关闭"), row);
    close->setObjectName(QStringLiteral("closeBtn"));
    rowLayout->addWidget(close);
    grid->addWidget(row, 4, 1, 1, 3);
    // Needs closeBtn to exist under that name, or on_closeBtn_clicked stays unconnected.
    QMetaObject::connectSlotsByName(this);

    resetLayout(this);
    setFixedSize(kWidth, kHeight);
    setWindowTitle(QStringLiteral("风险通知"));
}

// Text that does not parse as a number after formatting counts as 0 and gives "0%".
QString RiskNotifyDlg::RiskText(const std::string& riskIndex)
{
    std::string cut = Util::FormatNumber(riskIndex, true, 2, 2);
    cut.erase(std::remove(cut.begin(), cut.end(), ','), cut.end());
    const double percent = QString::fromStdString(cut).toDouble() * 100;
    // Six significant digits hide binary rounding: 0.29 times 100 is slightly below 29 as a
    // double, yet prints as "29%". The 'g' format also drops trailing zeros, and switches to
    // exponent form once the percentage reaches a million.
    return QStringLiteral("%1%").arg(QString::number(percent, 'g', 6));
}

void RiskNotifyDlg::SetNotice(const RiskNotice& notice)
{
    m_title->setText(Utf8(notice.notify_title));
    m_acctNo->setText(Utf8(notice.acct_no));
    m_risk->setText(RiskText(notice.risk_idx1));
    m_callMargin->setText(Utf8(Util::FormatNumber(notice.call_margin, true, 2, 2)));
    // Keeps just the leading date: "20240115093000" is cut to "20240115". A shorter or empty text
    // passes whole, as substr from position 0 does not throw.
    m_exchDate->setText(Utf8(Util::FormatDateText(notice.exch_date.substr(0, kDateLength))));
    // Server text: shown as it is, never as markup.
    m_content->setPlainText(Utf8(notice.notify_content));
}

void RiskNotifyDlg::on_closeBtn_clicked()
{
    close();
}
