/*
 * Looks up one named parameter at a time, first in a map shared between threads and then by a
 * request to the server. QueryPara does the work; GetParaValue drops its status, so its callers
 * cannot tell a default from a real value.
 */
#include "client/refdata/CSysParaMgr.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CommHandlerBase.h"
#include "client/refdata/TableQueryReq.h"

#include "framework/threads/CMutexGuard.h"

namespace {

struct SysParaReq
{
    int oper_flag = 1;
    std::string para_id;
};

void PackRequest(const SysParaReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("para_id", req.para_id);
    packet.SetString("para_type", "");
    packet.SetString("para_desc", "");
    packet.SetString("para_value", "");
}

} // namespace

CSysParaMgr& GetSysParaMap()
{
    static CSysParaMgr instance;
    return instance;
}

int CSysParaMgr::QueryPara(std::string& out, const std::string& name, const std::string& def)
{
    {
        // The block releases the lock before the request. Two threads missing the same name may
        // therefore both ask, and the later store overwrites the earlier one.
        CMutexGuard guard(&m_mutex);
        auto it = m_values.find(name);
        if (it != m_values.end()) {
            out = it->second;
            return 0;
        }
    }
    SysParaReq request;
    request.para_id = name;
    NamedTableAnswer answer("htm_para_info");
    if (CommHandlerBase::Current().SendTypedRequest(answer, request, "9030", "查询参数",
                                                    CommHandlerBase::kNotifyFailure, 0)
            != 0
        || answer.table.RowCount() == 0) {
        // The default is not put in the map, otherwise it would hide the real value from later
        // calls.
        out = def;
        return -1;
    }
    // An empty value from the server still counts as found: it is returned and kept, not replaced
    // by the default.
    out = answer.table.GetString(0, "para_value");
    CMutexGuard guard(&m_mutex);
    m_values[name] = out;
    return 0;
}

std::string CSysParaMgr::GetParaValue(const std::string& name, const std::string& def)
{
    std::string value;
    QueryPara(value, name, def);
    return value;
}

void CSysParaMgr::Clear()
{
    CMutexGuard guard(&m_mutex);
    m_values.clear();
}
