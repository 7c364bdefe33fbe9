// Internal: the query window of the margin-RFQ instruments and their trading
// parameters (menu key "ProdCodeInfo"). Its query is the RFQ instrument query
// R101; every successful query also refreshes the RFQ instrument table that
// the other RFQ pages use.
#pragma once

#include "client/ui/QueryBase.h"

#include <string>

class QVBoxLayout;

class CRFQProdCodeInfoDlg : public QueryBase
{
    Q_OBJECT
public:
    static constexpr const char* kQueryName = "RFQProdCodeInfo";

    explicit CRFQProdCodeInfoDlg(QWidget* parent = nullptr);
    ~CRFQProdCodeInfoDlg() override;

    // The description and columns of "RFQProdCodeInfo" under the menu key.
    void InitQuery(const std::string& menuKey);
    // R101; one row per instrument of a successful answer.
    void RunQuery() override;
};
