// Internal: the base of query windows without paging. Subclasses supply the
// request (RunQuery) and the condition values; the query button sits on a
// row of its own below the conditions, the result table below them.
#pragma once

#include "client/ui/QueryBase.h"

class UnPageQueryDlg : public QueryBase
{
    Q_OBJECT
public:
    explicit UnPageQueryDlg(QWidget* parent = nullptr);

    int LoadQuery(const std::string& menuKey, const std::string& name) override;
    // The (request field, value) pairs of the conditions, for the subclass's request.
    virtual std::vector<std::pair<std::string, std::string>> BuildConditions() = 0;
};
