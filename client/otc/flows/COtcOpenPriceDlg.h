#pragma once
// Internal to the client: the customer's own OTC public quotes ("公开报价"),
// opened by the window factory for the menu key "OtcOpenPrice" over the main
// window. "查询" lists the quotes of the chosen instrument (all for the empty
// item) with "I401" oper_flag 1; "撤销当前合约报价" cancels the quote of the
// current row (oper_flag 5 with the row's key cells), "撤销全部合约报价"
// every own quote (oper_flag 5, every field empty); "增加" opens the public
// quote entry. The table is the only store of the listed quotes; the dialog
// subscribes to nothing and sends nothing when it opens. GUI thread only;
// every request blocks until its answer.

#include "client/ui/BaseDialog.h"

#include <memory>

struct ReqI401;
struct RspI401;

class COtcOpenPriceDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "OtcOpenprice";
    static constexpr int kWidth = 914;
    static constexpr int kHeight = 556;

    explicit COtcOpenPriceDlg(QWidget* parent = nullptr);
    ~COtcOpenPriceDlg() override;

public slots:
    void on_BtnAdd_clicked();
    void on_BtnQuery_clicked();
    void on_BtnCancel_clicked();
    void on_BtnCancelAll_clicked();

private:
    struct Form;

    // Sends the query and, when it succeeds, shows exactly the quotes of the
    // answer: an answer without rows empties the table. A failure keeps the
    // rows (the request layer has reported it).
    void QueryAndFill(RspI401& answer, ReqI401& request);
    // Sends a cancel; on success queries again, then shows `done`.
    void Cancel(ReqI401& request, const QString& done);

    std::unique_ptr<Form> m_ui;
};
