#pragma once
// Internal to the client: what the two option post-trade lists share over
// the family's list: "同步", the synchronisation of the option deals with
// the filters as they stand (the member's request), and the query under the
// names the details call. A synchronisation the request layer accepts
// ("00000000" or "000000") shows the answer's "rsp_msg" ("提示") and
// queries again without the "查询无数据" box; a failure shows only the
// request layer's message.

#include "client/otc/posttrade/CPostTradeListDlg.h"

#include <utility>
#include <vector>

class QPushButton;

class COptionPostTradeListDlg : public CPostTradeListDlg
{
    Q_OBJECT
public:
    ~COptionPostTradeListDlg() override;

    // The query with the filters as they stand; with `notifyEmpty` an
    // answer without deals shows "查询无数据".
    void QueryDeals(bool notifyEmpty);
    // QueryDeals without the box: the details' refresh after an action.
    void Refresh();

public slots:
    void on_m_btnSyn_clicked();

protected:
    COptionPostTradeListDlg(QWidget* parent, const Spec& spec);

    // Sends the member's synchronisation: 0 when accepted, `message` then
    // its answer's text.
    virtual int SendSynchronise(std::string& message) = 0;

    // The form: in a group box the filters (captions "label", "label_2"…
    // before their widgets) over "查询", "同步" and the export, then the
    // table and the note "label_6".
    void LayOutForm(const std::vector<std::pair<const char*, QWidget*>>& filters, const char* note);

    // "day" with the member's prefix in front, also when empty.
    std::string DayCell(const char* prefix, const std::string& id, const std::string& value) const;

    QPushButton* m_btnSyn = nullptr;
};
