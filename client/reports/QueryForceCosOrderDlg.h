// Internal: "强平单查询", the customer's forced-close orders of one deferred
// instrument between two dates ("3069"), on the unpaged query window
// described by List/QueryForceCosOrder.ini.
#pragma once

#include <string>
#include <vector>

#include "client/ui/ListBase.h"
#include "client/ui/QueryAlm.h"
#include "client/ui/UnPageQueryDlg.h"

class CCmbInst;
class CusDateEdit;

class QueryForceCosOrderDlg : public UnPageQueryDlg, public QueryAlm, public ListBase
{
    Q_OBJECT
public:
    static constexpr int kWidth = 622;
    static constexpr int kHeight = 419;
    static constexpr int kFieldCount = 16;
    static constexpr int kOrderPriceField = 2;
    static constexpr int kInstPosition = 4;

    explicit QueryForceCosOrderDlg(QWidget* parent = nullptr);
    ~QueryForceCosOrderDlg() override;

    // Reads the description and finds the three conditions; -1 when the
    // description cannot be read or one of them is missing (then no query is sent).
    int Setup(const std::string& menuKey);
    void RunQuery() override;
    std::vector<std::pair<std::string, std::string>> BuildConditions() override;
    void InitAlmMap();
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // The field names, in field order (the column keys).
    static const std::string* FieldNames();

private:
    int BindFields();

    CCmbInst* m_instCombo = nullptr;     // owned by the query window
    CusDateEdit* m_startDate = nullptr;  // owned by the query window
    CusDateEdit* m_endDate = nullptr;    // owned by the query window
    bool m_complete = false;
};
