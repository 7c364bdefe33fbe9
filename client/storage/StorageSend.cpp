/*
 * Answers in the server's place when Send finds a malformed amount: it logs the field, fills the
 * answer's code and message, and queues a system message if the mode asks for one.
 */
#include "client/storage/StorageSend.h"

#include "framework/log/CLogger.h"

namespace StorageWire {

void RefuseMalformed(StrRecord2& answer, const std::string& key, const std::string& value, const std::string& name,
                     int mode)
{
    FWLOG(E_ERROR, "%s: field %s holds no decimal number [%s]; not sent", name.c_str(), key.c_str(), value.c_str());
    // Only the answer is filled here; the -1 comes from Send.
    answer.rsp_code = CommHandlerBase::kBadField;
    answer.rsp_msg = "请求字段[" + key + "]不是有效的数字：" + value;
    // Worded as the send template words a failed request.
    if (CommHandlerBase::NeedNotify(-1, mode))
        CommSettings::AddRequestResultMessage(CommSettings::InfoText("提示信息：") + answer.rsp_msg,
                                              name + CommSettings::InfoText("失败"));
}

}  // namespace StorageWire
