#pragma once
// Internal to the client: the simulation that answers requests without the
// library. Answers come from Simulate/Data.ini below the program directory (one
// section per answer key, keys "rsp_code" and "rsp_body"), read afresh for every
// request so the file can be edited while the client runs. Order and cancel
// requests also produce the broadcasts the exchange would send back; after an
// offline login a prepared list of broadcasts is replayed from Simulate/brc.ini.
// Simulated broadcasts take the same path as real ones: the broadcast receiver.

#include "framework/threads/CMutex.h"
#include "framework/util/CSeqNumHander.h"

#include <string>
#include <vector>

class CReqPacket;
class CRspPacket;
struct CallContext;

class CSimulateMgr
{
public:
    static constexpr const char* kSuccessCode = "00000000";
    static constexpr const char* kCancelCode = "4061";

    static CSimulateMgr& Instance();

    // Fills the answer's code and fields; runs the order and cancel simulation.
    // Always 0: a missing file, section or key gives "00000000" and no fields.
    int GetPacket(CRspPacket& rsp, CReqPacket& req, CallContext& ctx);
    // Restarts the local numbers at "001" and the order numbers at twenty digits
    // ending in "1". Returns 0.
    int InitSeqNum();
    // Posts every line of the section of Simulate/brc.ini, in file order, to the
    // broadcast receiver. Nothing when the file or the section is missing.
    void ReplayBrcSection(const std::string& section);
    std::string GetBrcIniPath() const;
    std::string GetDataIniPath() const;

    // The section's value of the key; `value` unchanged when file, section or
    // key is missing.
    void ReadDataIni(std::string& value, const std::string& key, const std::string& section) const;
    // Appends "_" and the request field's value when that value is not empty.
    static void MakeKey(std::string& key, const std::string& field, const CReqPacket& req);
    // The section name that answers a request of this code.
    static std::string AnswerKey(const std::string& code, const CReqPacket& req);
    void GetRspCode(std::string& value, const std::string& section) const;
    void GetRspBody(std::string& value, const std::string& section) const;

    // An accepted order yields a request echo (status "1") and a return (status
    // "o" with an order number); a refused one only gets a local order number.
    void SimulateOrder(CRspPacket& rsp, const CReqPacket& req, const std::string& code, const std::string& rspCode);
    // The cancel return of a stored order ("onRecvRtnDeferOrderCancel", status "d").
    void SimulateOrderCancel(const CReqPacket& req, const std::string& rspCode);

    static bool IsOrderCode(const std::string& code);

    CSimulateMgr() = default;
    CSimulateMgr(const CSimulateMgr&) = delete;
    CSimulateMgr& operator=(const CSimulateMgr&) = delete;

private:
    std::string SimulateFile(const std::string& name) const;
    // A value read from the key's section, else from the bare code's section.
    std::string ReadAnswerValue(const std::string& key, const std::string& answerKey, const std::string& code) const;
    std::string NextLocalNo();
    std::string NextOrderNo();
    static void PostBroadcast(const std::string& text);

    // Requests arrive on several threads; the generators are not locked themselves.
    CMutex m_seqMutex;
    CSeqNumHander m_localNo;
    CSeqNumHander m_orderNo;
};
