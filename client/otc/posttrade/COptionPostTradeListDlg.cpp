#include "client/otc/posttrade/COptionPostTradeListDlg.h"

#include "client/otc/posttrade/PostTradeForm.h"
#include "client/ui/StandardBoxes.h"

#include <QPushButton>

COptionPostTradeListDlg::COptionPostTradeListDlg(QWidget* parent, const Spec& spec) : CPostTradeListDlg(parent, spec)
{
    m_btnSyn = posttradeform::Button(this, "m_btnSyn", "同步");
}

COptionPostTradeListDlg::~COptionPostTradeListDlg() = default;

void COptionPostTradeListDlg::QueryDeals(bool notifyEmpty)
{
    RunQuery(notifyEmpty);
}

void COptionPostTradeListDlg::Refresh()
{
    RefreshList();
}

void COptionPostTradeListDlg::on_m_btnSyn_clicked()
{
    if (!QueryAllowed())
        return;
    std::string message;
    if (SendSynchronise(message) != 0)
        return;
    ShowInfoBox(this, QString::fromStdString(message), QStringLiteral("提示"));
    Refresh();
}

std::string COptionPostTradeListDlg::DayCell(const char* prefix, const std::string& id, const std::string& value) const
{
    return id == "day" ? prefix + value : value;
}
