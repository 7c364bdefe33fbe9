/*
 * Prepares a pop-up for one of three notice kinds and turns the view button into a bus message.
 * Each setter records the kind and sets title and text; the two record setters also keep their own
 * copy. OnView then picks the message by kind, so a setter must run first: with kNone nothing is
 * published.
 */
#include "client/shell/MessageDialog.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/CMessageBus.h"
#include "client/settings/CTextMgr.h"
#include "client/shell/ShellBusMsg.h"

namespace {
constexpr int kPublishFlag = 1;

QString InfoText(const char* key)
{
    return CTextMgr::Instance().GetQTextStd(key, "Info");
}
} // namespace

MessageDialog::MessageDialog(QWidget* parent) : MessgeBaseDialog(parent) {}

// Defined here because the unique_ptr members need the complete record types to delete them; the
// header only forward-declares both.
MessageDialog::~MessageDialog() = default;

void MessageDialog::SetUnconfirmedStatements(int count)
{
    m_kind = kStatements;
    setWindowTitle(InfoText("交易公告"));
    // The looked-up text must keep its %1: a count of 3 gives "您有3天的日结单未确认".
    SetMessage(InfoText("您有%1天的日结单未确认").arg(count));
}

void MessageDialog::SetRiskNotice(const RiskNotice& notice)
{
    m_kind = kRiskNotice;
    setWindowTitle(InfoText("风险通知"));
    SetMessage(InfoText("    系统向您发送了一条风险通知，请查看！"));
    m_riskNotice = std::make_unique<RiskNotice>(notice);
}

void MessageDialog::SetNewBulletin(const BulletinNotice& bulletin)
{
    m_kind = kBulletin;
    setWindowTitle(InfoText("会员公告"));
    SetMessage(QString::fromStdString(bulletin.title));
    m_bulletin = std::make_unique<BulletinNotice>(bulletin);
}

void MessageDialog::OnView()
{
    CMessageBus& bus = CMessageBus::Instance();
    switch (m_kind) {
    case kStatements:
        bus.Publish(ShellBusMsg::kViewStatements, 0, 0, kPublishFlag);
        break;
    case kRiskNotice:
        // The message carries the bare address of this dialog's copy, which stays the owner; a
        // receiver that needs the record later must copy it.
        if (m_riskNotice)
            bus.Publish(ShellBusMsg::kViewRiskNotice, reinterpret_cast<WPARAM>(m_riskNotice.get()), 0, kPublishFlag);
        break;
    case kBulletin:
        if (m_bulletin)
            bus.Publish(ShellBusMsg::kViewBulletin, reinterpret_cast<WPARAM>(m_bulletin.get()), 0, kPublishFlag);
        break;
    default:
        break;
    }
}
