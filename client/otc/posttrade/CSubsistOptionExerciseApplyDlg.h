#pragma once
// Internal to the client: "期权行权申请", the customer's option deals open
// to an exercise (deal query kind 4, filtered by the exercise type), opened
// by the menu key "OtcOptionPort". "同步" sends "I420" oper_flag 3 with the
// filters; a double-click opens the deal in
// CSubsistOptionExerciseApplyMListDataDlg, which applies for the exercise.
// A start exercise date before the exchange's trade date is refused with
// "开始行权日期不能小于当前交易日" before "查询", "同步" or a refresh sends
// anything, and the rows stay. "day" reads "T + " and the value.

#include "client/otc/posttrade/COptionPostTradeListDlg.h"

class CCmbCodeTable;

class CSubsistOptionExerciseApplyDlg : public COptionPostTradeListDlg
{
    Q_OBJECT
public:
    static constexpr const char* kMenuKey = "OtcOptionPort";

    explicit CSubsistOptionExerciseApplyDlg(QWidget* parent = nullptr);
    ~CSubsistOptionExerciseApplyDlg() override;

    // True when the start exercise date is not before the exchange's trade
    // date, or no trade date is known; otherwise the box, and false.
    bool CheckExerciseStartDate();

protected:
    void FillQuery(ReqI427& request) const override;
    std::string CellValue(const std::string& id, const std::string& value) const override;
    bool QueryAllowed() override;
    int SendSynchronise(std::string& message) override;
    void OpenDetail(int row) override;

private:
    CCmbCodeTable* m_cmbExeciseType = nullptr;
};
