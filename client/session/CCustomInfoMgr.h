#pragma once
// Internal to the client: the customer's funds, positions and storage as the
// "1020" answers give them.

struct UserInfoReq;
struct UserInfoRsp;

class CCustomInfoMgr
{
public:
    static CCustomInfoMgr& Instance();

    // Sends "1020" for the parts asked (positions: deferred and forward). -1 when
    // nothing is asked, else 0 whatever the outcome.
    int RefreshCustInfo(bool positions, bool storage, bool fund);
    // Takes a successful answer and announces the parts it carried: funds (bus
    // 22), positions (127), storage (128).
    void OnCustInfoAnswer(const UserInfoRsp& answer, const UserInfoReq& request);
};
