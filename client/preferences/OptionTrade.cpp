/*
 * Builds a page of check boxes from one table and writes their states back into the settings. The
 * table gives each row its caption, its key and a pointer to the CSysConfig member it shows, so
 * the constructor and Save need no code per switch. The constructor copies memory into the boxes;
 * nothing flows back until Save runs. Two rows of the order-entry panel are stored last, and a
 * change in either is announced on the message bus.
 */
#include "client/preferences/OptionTrade.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSpacerItem>

#include <string>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/settings/CSysConfig.h"

namespace {

constexpr int kWidth = 758;
constexpr int kHeight = 592;
constexpr int kMargin = 25;
constexpr int kRowSpacing = 12;
constexpr int kBottomSpacerHeight = 126;

// The message carries the address of a local string, so a receiver may read the text only until
// this function returns and has to copy what it keeps.
void PublishRowChange(const char* name)
{
    const std::string text = name;
    CMessageBus::Instance().Publish(BusMsgId::kTradeOption, reinterpret_cast<WPARAM>(&text), 0, 0);
}

}  // namespace

// The position in this table is also the grid row, the index into m_boxes and the value of the
// header's k...Row constants. "ShowDeferMode" is the seventh entry, hence kShowDeferModeRow = 6; a
// row inserted above it shifts all four constants.
const std::vector<OptionTrade::Row>& OptionTrade::Rows()
{
    static const std::vector<Row> rows = {
        {"chkboxConfirmAsk", "下单前确认", "ConfirmSendOrder", &CSysConfig::m_ConfirmSendOrder},
        {"chkboxCancelOrder", "撤单前确认", "ConfirmCancelOrder", &CSysConfig::m_ConfirmCancelOrder},
        {"chkboxModifyorderConfirm", "改单前确认", "ConfirmModifyOrder", &CSysConfig::m_ConfirmModifyOrder},
        {"chkboxCovPosiConfirm", "平仓、卖出库存确认", "ConfirmOverClose", &CSysConfig::m_ConfirmOverClose},
        {"chkboxOppCovConfirm", "市价反手平仓确认", "ConfirmOppCov", &CSysConfig::m_ConfirmOppCov},
        {"chkboxPosiOFConfirm", "报单超过现有持仓或者库存提醒", "ConfirmPosiOF", &CSysConfig::m_ConfirmPosiOF},
        {"chkboxShowDeferMode", "显示延期方式行", "ShowDeferMode", &CSysConfig::m_ShowDeferMode},
        {"chkboxShowOrderType", "显示下单指令行", "ShowOrderType", &CSysConfig::m_ShowOrderType},
        {"chkboxClickCustomInfo", "单击持仓、库存在下单面板填入反向信息", "ClickUpdateOrder",
         &CSysConfig::m_ClickUpdateOrder},
        {"chkboxDbClickCustomInfo", "双击持仓、库存在下单面板填入反向信息并报单", "DbClickSendOrder",
         &CSysConfig::m_DbClickSendOrder},
        {"chkboxClickMultiQt", "单击多档行情在下单界面填入反向信息", "ClickMultiQtUpdateOrder",
         &CSysConfig::m_ClickMultiQtUpdateOrder},
        {"chkboxDbClickMultiQt", "双击多档行情在下单界面填入反向信息并报单", "DbClickMultiQtSendOrder",
         &CSysConfig::m_DbClickMultiQtSendOrder},
        {"chkboxPreOrderConfirm", "手动发送预埋单确认", "PreOrderConfirm", &CSysConfig::m_PreOrderConfirm},
        {"chkboxCheckAskCreatePreorder", "生成本地预埋单提醒（仅对本地预埋单有效，不支持服务器预埋单的提醒）",
         "CheckAskCreatePreorder", &CSysConfig::m_CheckAskCreatePreorder},
    };
    return rows;
}

OptionTrade::OptionTrade(QWidget* parent) : OptionPageBase(parent)
{
    setObjectName(QStringLiteral("OptionTrade"));
    resize(kWidth, kHeight);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Only the left and top margins are set; the right and bottom ones keep what the layout
    // already had.
    grid->setContentsMargins(kMargin, kMargin, grid->contentsMargins().right(), grid->contentsMargins().bottom());
    grid->setVerticalSpacing(kRowSpacing);
    const CSysConfig& config = CSysConfig::Instance();
    const std::vector<Row>& rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(rows[i].caption), this);
        box->setObjectName(QString::fromLatin1(rows[i].objectName));
        box->setChecked(config.*(rows[i].flag));
        grid->addWidget(box, static_cast<int>(i), 0);
        // clicked comes from a click and not from setChecked, so loading the stored values does
        // not mark the page as changed.
        connect(box, &QCheckBox::clicked, this, &OptionPageBase::NotifyChanged);
        m_boxes.push_back(box);
    }
    // The stretching spacer sits in the row below the last box and takes up spare height, which
    // keeps the boxes together at the top.
    grid->addItem(new QSpacerItem(20, kBottomSpacerHeight, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  static_cast<int>(rows.size()), 0);
    // This has to follow the loop, because Box() throws while m_boxes is still empty. The hidden
    // boxes keep the state loaded above.
    if (!config.GetServerStopPL()) {
        Box(kPreOrderConfirmRow)->hide();
        Box(kCheckAskCreatePreorderRow)->hide();
    }
}

bool OptionTrade::StoreFlag(int row)
{
    const Row& entry = Rows()[static_cast<size_t>(row)];
    return StoreSystemValue(Box(row)->isChecked(), CSysConfig::Instance().*(entry.flag), entry.key);
}

void OptionTrade::Save()
{
    // A refused input leaves memory and stored values as they were, for all rows.
    if (!CheckInput())
        return;
    // A hidden row cannot have been changed, so storing it writes nothing.
    for (int row = 0; row < static_cast<int>(m_boxes.size()); ++row)
        if (row != kShowDeferModeRow && row != kShowOrderTypeRow)
            StoreFlag(row);
    // The flag is stored before the message goes out, so a receiver that reads CSysConfig finds
    // the new value. An unchanged row announces nothing.
    if (StoreFlag(kShowDeferModeRow))
        PublishRowChange("ShowDefer");
    if (StoreFlag(kShowOrderTypeRow))
        PublishRowChange("ShowOrder");
}
