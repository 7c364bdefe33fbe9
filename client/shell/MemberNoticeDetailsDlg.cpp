/*
 * Builds the detail window of one bulletin in code and fills its three value fields. LoadBulletin
 * sends the request, then passes either the first answer row or a fallback text to SetBulletin,
 * the one place that writes the fields after construction. A caller that already has the texts can
 * call SetBulletin directly. The text getters read the widgets back, so they return what is
 * displayed, not a separately kept record.
 */
#include "client/shell/MemberNoticeDetailsDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/DateTextHelpers.h"
#include "client/session/AccountQueryRecords.h"
#include "client/session/CTradeHandler.h"
#include "client/shell/ShellWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>

namespace {
constexpr int kFormWidth = 782;
constexpr int kFormHeight = 519;

QLabel* PlainLabel(const char* name, const QString& text, QWidget* parent)
{
    return ShellWidgets::MakeLabel(parent, text, name);
}
} // namespace

MemberNoticeDetailsDlg::MemberNoticeDetailsDlg(QWidget* parent) : BaseDialog(parent)
{
    setObjectName(QStringLiteral("MemberNoticeDetailsDlg"));
    resize(kFormWidth, kFormHeight);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(12);
    grid->addWidget(PlainLabel("label", QStringLiteral("公告标题："), this), 0, 0);
    // "TextLabel" stays visible until SetBulletin runs, so fill the dialog before showing it.
    m_title = PlainLabel("lbTitle", QStringLiteral("TextLabel"), this);
    grid->addWidget(m_title, 0, 1);
    grid->addWidget(PlainLabel("label_3", QStringLiteral("发布时间："), this), 1, 0);
    m_time = PlainLabel("lbTime", QStringLiteral("TextLabel"), this);
    grid->addWidget(m_time, 1, 1);
    grid->addWidget(PlainLabel("label_5", QStringLiteral("公告内容："), this), 2, 0);
    m_content = new QTextEdit(this);
    m_content->setObjectName(QStringLiteral("textEdit"));
    m_content->setReadOnly(true);
    m_content->setAcceptRichText(false);
    grid->addWidget(m_content, 3, 0, 1, 2);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addItem(new QSpacerItem(358, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* button = new QPushButton(QStringLiteral("关闭"), this);
    button->setObjectName(QStringLiteral("pushButton"));
    row->addWidget(button);
    row->addItem(new QSpacerItem(313, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(row, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Connects on_pushButton_clicked through the object name "pushButton". The button must
    // therefore already exist as a child with that name; renaming it or the slot, or moving this
    // call above the button, leaves the click without effect.
    QMetaObject::connectSlotsByName(this);

    resetLayout(this);
    setWindowTitle(CTextMgr::Instance().GetQTextStd("公告详情", "Info"));
    button->setText(QStringLiteral("我已确认知晓并接收"));
}

void MemberNoticeDetailsDlg::SetBulletin(const QString& title, const QString& time, const QString& content)
{
    m_title->setText(title);
    m_time->setText(time);
    m_content->setPlainText(content);
}

QString MemberNoticeDetailsDlg::DecodeContent(const std::string& encoded)
{
    // The escapes become bytes first and are read as UTF-8 afterwards, because one character can
    // span several escapes: "%E5%85%AC" gives three bytes and then the single character "公".
    return QString::fromStdString(Util::UrlDecodeText(encoded));
}

int MemberNoticeDetailsDlg::LoadBulletin(const std::string& bulletinId, const std::string& title)
{
    BulletinRequest request;
    request.oper_flag = 1;
    request.bulletin_id = bulletinId;
    request.title = title;
    BulletinAnswer answer;
    if (CTradeHandler::SendBulletinRequest(answer, request, "查询公告详情", CommHandlerBase::kNotifyFailure) != 0) {
        // Overwrites all three fields, so a dialog used again can't keep showing the previous
        // bulletin beside a failed request.
        const QString failed = QStringLiteral("获取数据失败");
        SetBulletin(failed, failed, failed);
        return -1;
    }
    // Only row 0 is read; further rows are ignored.
    if (answer.alm_result.Count() > 0) {
        const CAlmList row = answer.alm_result.GetChild(0);
        // The row's order differs from the parameters: item 1 is the title, item 3 the time and
        // item 2 the content, which alone is URL-decoded.
        SetBulletin(QString::fromStdString(row.GetString(1)), QString::fromStdString(row.GetString(3)),
                    DecodeContent(row.GetString(2)));
        return 0;
    }
    const QString none = QStringLiteral("查无记录");
    SetBulletin(none, none, none);
    return 1;
}

QString MemberNoticeDetailsDlg::TitleText() const
{
    return m_title->text();
}

QString MemberNoticeDetailsDlg::TimeText() const
{
    return m_time->text();
}

QString MemberNoticeDetailsDlg::ContentText() const
{
    return m_content->toPlainText();
}

void MemberNoticeDetailsDlg::on_pushButton_clicked()
{
    close();
}
