#pragma once
// Internal to the client: "期权平仓申请", the customer's option deals open
// to a close-out (deal query kind 5, filtered by the close-out state),
// opened by the menu key "OtcPortOperation". "同步" sends "I421" oper_flag 1
// with the filters and the session's codes; a double-click opens the deal
// in CSubsistOptionClosePositionApplyMListDataDlg, which applies, withdraws,
// agrees or refuses. The state column shows an empty state and "0" as
// "未申请"; "day" reads "T+" and the value.

#include "client/otc/posttrade/COptionPostTradeListDlg.h"

class CmbEntrState;

class SubsistOptionClosePositionApplyDlg : public COptionPostTradeListDlg
{
    Q_OBJECT
public:
    static constexpr const char* kMenuKey = "OtcPortOperation";

    explicit SubsistOptionClosePositionApplyDlg(QWidget* parent = nullptr);
    ~SubsistOptionClosePositionApplyDlg() override;

protected:
    void FillQuery(ReqI427& request) const override;
    std::string CellValue(const std::string& id, const std::string& value) const override;
    int SendSynchronise(std::string& message) override;
    void OpenDetail(int row) override;

private:
    CmbEntrState* m_cmbEntrState = nullptr;
};
