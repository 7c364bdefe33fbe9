#pragma once
// Internal to the client: "拆借主动还金申请", the list of the customer's
// lending deals open to an active gold return (deal query kind 7), opened
// by the menu key "OtcLendActiveReturnToday". A double-click opens the deal
// in CSubsistLendActveReturnApplyMListDataDlg, which applies ("I424").

#include "client/otc/posttrade/CPostTradeListDlg.h"

class CSubsistLendActveReturnApplyDlg : public CPostTradeListDlg
{
    Q_OBJECT
public:
    static constexpr const char* kMenuKey = "OtcLendActiveReturnToday";

    explicit CSubsistLendActveReturnApplyDlg(QWidget* parent = nullptr);
    ~CSubsistLendActveReturnApplyDlg() override;

protected:
    void OpenDetail(int row) override;
};
