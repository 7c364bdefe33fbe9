/*
 * Reads the session values from CGlobalMgr afresh on every call, so nothing here can go stale.
 */
#include "client/fixing/FpSession.h"

#include "client/session/CGlobalMgr.h"

namespace FpSession {

std::string TellerId() { return CGlobalMgr::Instance().GetSessionId(); }

std::string CustCode() { return CGlobalMgr::Instance().CopyCustId(); }

std::string BourseId() { return CGlobalMgr::NormalizeBourseId("01"); }

} // namespace FpSession
