#pragma once
// Internal to the client: "即远掉经纪机构补录入", the customer's spot,
// forward and swap deals open for a broker entered afterwards (deal query
// kind 2, narrowed by the deal number, the trade dates and the
// foreign-exchange deal number), opened by the menu key "EcoSuppleInput".
// Every query checks the date range first: a start after the end shows the
// tips "TimeError" ";" "Tips", sends nothing and keeps the rows. "同步" asks
// the server to synchronise the deals (kind 11, with the session's member
// id and the filters) and then queries silently. A double-click opens the
// deal in CSubsistEcoSuppleInputMListDataDlg; nothing re-queries after it.

#include "client/otc/posttrade/CPostTradeListDlg.h"

class SubsistEcoSuppleInputDlg : public CPostTradeListDlg
{
    Q_OBJECT
public:
    static constexpr const char* kMenuKey = "EcoSuppleInput";

    explicit SubsistEcoSuppleInputDlg(QWidget* parent = nullptr);
    ~SubsistEcoSuppleInputDlg() override;

    // True when the start date is not after the end date; otherwise the
    // date-range box, then false.
    bool CheckDateRange();
    // The family's query (after the date check); the columns then fit their contents.
    void RunQuery(bool notifyEmpty) override;

public slots:
    void on_btnSyn_clicked();

protected:
    void OpenDetail(int row) override;
    void FillQuery(ReqI427& request) const override;
    bool QueryAllowed() override;

private:
    QLineEdit* m_editCefMatchNo = nullptr;
    QPushButton* btnSyn = nullptr;
};
