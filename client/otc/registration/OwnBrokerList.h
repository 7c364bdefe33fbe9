#pragma once
// Internal to the client: the brokers a customer may name as his own in an
// offline registration ("I111" kind 5 with no customer or seat,
// "查询经纪机构名称[I111]"). The registration page asks once and the entry
// dialogs it builds share the answer; a dialog built on its own asks for
// itself. GUI thread.

#include "client/comm/CAlmRecordSet.h"

class OwnBrokerList
{
public:
    // The answer's rows ("broker_id", "broker_name"). The first call asks,
    // later ones give the same rows; a failed query (its system message
    // shown) gives none and is not asked again.
    const CAlmRecordSet& Rows();

private:
    bool m_asked = false;
    CAlmRecordSet m_rows;
};
