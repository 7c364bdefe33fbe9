/*
 * Puts two cancellation pages, one for spot, forward and swap deals and one for lending deals,
 * into a tabbed dialog. The pages share CPostTradeCancelPage and differ in the constant spec
 * handed to its constructor and in four overrides: the state text, the trade type code, the
 * withdrawal question and the cell texts. The dialog itself builds the tabs and keeps pointers to
 * the pages; it passes no data between them.
 */
#include "client/otc/posttrade/CSubsistQpCancelDlg.h"

#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/ui/GtTableWidget.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const CPostTradeCancelPage::Spec kLendSpec = {
    "CSubsistLendCanelDlg", "SubsistLendCanel", "28", "询价拆借交易查询", 2, 926, 548, 10, 10, 136, true,
};
const CPostTradeCancelPage::Spec kSfsSpec = {
    "CSubsistSFSCanelDlg", "SubsistSFSCanel", "25", "询价即远掉交易查询", 1, 927, 548, 10, -1, 135, false,
};
// Repeats the "28" of kLendSpec, so the two have to change together.
const char* const kLendTradeType = "28";
constexpr int kWidth = 1065;
constexpr int kHeight = 629;
constexpr int kMargin = 9;

// An empty application state is one not applied for.
bool NotAppliedCell(const std::string& id, const std::string& value)
{
    // The column id is part of the test, so an empty cell of another column is not taken for a
    // state.
    return id == "entr_stat" && value.empty();
}

} // namespace

CSubsistLendCanelDlg::CSubsistLendCanelDlg(QWidget* parent) : CPostTradeCancelPage(parent, kLendSpec)
{
}

CSubsistLendCanelDlg::~CSubsistLendCanelDlg() = default;

QString CSubsistLendCanelDlg::StateText(const QString& cell) const
{
    return QString::fromStdString(CCodeTableMgr::Instance().GetCodeDesc("b_oper_flag_cancel", cell.toStdString()));
}

std::string CSubsistLendCanelDlg::CancelTradeType(int) const
{
    return kLendTradeType;
}

QString CSubsistLendCanelDlg::WithdrawQuestion(const QString& custId, const QString& matchNo) const
{
    return QStringLiteral("确定要取消撤销客户【") + custId + QStringLiteral("】的成交单【") + matchNo +
           QStringLiteral("】吗？");
}

std::string CSubsistLendCanelDlg::CellValue(const std::string& id, const std::string& value) const
{
    if (NotAppliedCell(id, value))
        return "未申请";
    // The interest is money with two decimals, as every amount of the page
    // (the interest of other deals, the notional principal): a bare ".5"
    // reads "0.50" beside them.
    if (id == "interest") {
        std::string amount = value;
        return Business::FormatMoneyText(amount);
    }
    return value;
}

CSubsistSFSCanelDlg::CSubsistSFSCanelDlg(QWidget* parent) : CPostTradeCancelPage(parent, kSfsSpec)
{
}

CSubsistSFSCanelDlg::~CSubsistSFSCanelDlg() = default;

QString CSubsistSFSCanelDlg::StateText(const QString& cell) const
{
    return cell;
}

std::string CSubsistSFSCanelDlg::CancelTradeType(int row) const
{
    // Works back from the text shown in the row to its code, which holds only while CellValue
    // leaves "otc_trade_type" as it is.
    return CCodeTableMgr::Instance().GetCodeId("b_otc_trade_type", Table()->CellText(row, "otc_trade_type").toStdString());
}

QString CSubsistSFSCanelDlg::WithdrawQuestion(const QString& custId, const QString& matchNo) const
{
    return QStringLiteral("取消 撤销客户【") + custId + QStringLiteral("】的成交单【") + matchNo + QStringLiteral("】？");
}

std::string CSubsistSFSCanelDlg::CellValue(const std::string& id, const std::string& value) const
{
    if (NotAppliedCell(id, value))
        return "未申请";
    if (id == "stor_id" || id == "remote_stor_id")
        return StoreCell(value);
    return value;
}

CSubsistQpCancelDlg::CSubsistQpCancelDlg(QWidget* parent) : BaseDialog(parent)
{
    setObjectName(QStringLiteral("CSubsistQpCancelDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kWidth, kHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    outer->addWidget(tabWidget);
    // Runs while the tab widget is still empty, since the pages are added below.
    resetLayout(this);
    setWindowTitle(QStringLiteral("询价交易撤销"));
    // addTab makes the page a descendant of the tab widget, so m_sfs and m_lend do not own what
    // they point to. The first page added becomes the current one.
    m_sfs = new CSubsistSFSCanelDlg(this);
    tabWidget->addTab(m_sfs, QStringLiteral("即远掉交易撤销"));
    m_lend = new CSubsistLendCanelDlg(this);
    tabWidget->addTab(m_lend, QStringLiteral("拆借交易撤销"));
}

CSubsistQpCancelDlg::~CSubsistQpCancelDlg() = default;
