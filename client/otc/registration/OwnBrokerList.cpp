/*
 * Queries the brokers once and keeps the rows for later calls; after a failed query the stored set
 * stays empty.
 */
#include "client/otc/registration/OwnBrokerList.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"

namespace {

constexpr int kBrokers = 5;

} // namespace

const CAlmRecordSet& OwnBrokerList::Rows()
{
    if (m_asked)
        return m_rows;
    // Set before the request, so the outcome does not matter.
    m_asked = true;
    ReqI111 request;
    request.oper_flag = kBrokers;
    RspI111 answer;
    if (OtcRequestApi::QueryReferenceInfo(answer, request, "查询经纪机构名称[I111]", CommHandlerBase::kNotifyFailure) == 0)
        m_rows = answer.htm;
    return m_rows;
}
