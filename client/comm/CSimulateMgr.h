#pragma once
// Internal to the client: the simulation that answers requests without the
// library. Answers come from Simulate/Data.ini below the program directory (one
// section per answer key, keys "rsp_code" and "rsp_body"), read afresh for every
// request so the file can be edited while the client runs. Order and cancel
// requests also produce the broadcasts the exchange would send back; after an
// offline login a prepared list of broadcasts is replayed from Simulate/brc.ini,
// then its quotations (ten price levels a side) are replayed over and over at the
// rate of the section "brc_stream" of Data.ini, prices moving a few ticks each
// round, so that the boards and the order-entry panel live offline.
// Simulated broadcasts take the same path as real ones: the broadcast receiver.
//
// A section named "<section> +<tag>" adds to the answer of <section>: each of
// its lines "field=text" appends the text to that field's value in the
// answer's body (the field is added when the body lacks it); several such
// sections apply in file order. A feature's demo data thus adds to a shared
// answer (a code table of the login answer, say) in lines of its own.

#include "framework/threads/CMutex.h"
#include "framework/util/CSeqNumHander.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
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

    // Quotation stream of the offline mode: keys of the section "brc_stream"
    // of Data.ini. "rate" is rounds a second (default 1; 0 or less: no stream,
    // the quotations come only with the login's replay), "section" the section
    // of brc.ini replayed each round (default "quotations").
    static constexpr const char* kStreamSection = "brc_stream";
    static constexpr int kDefaultStreamRate = 1;
    // Reads the settings and starts the stream; false when the rate is 0 or
    // less. A stream already running is stopped first.
    bool StartQuoteStream();
    // Replays the brc.ini section `rate` times a second, `rounds` rounds (0
    // until stopped); each quotation's prices moved by MoveQuotation. False,
    // and no stream, when the rate is 0 or less.
    bool StartQuoteStream(int rate, const std::string& section, unsigned rounds = 0);
    // Stops the stream and waits for its thread; nothing when none runs.
    void StopQuoteStream();
    bool IsQuoteStreamRunning() const { return m_streamRunning.load(); }
    // Rounds posted since the stream started.
    unsigned QuoteRoundsPlayed() const { return m_streamRounds.load(); }
    // A quotation line of brc.ini as round `step` plays it: the prices last and
    // bid1..ask10 moved by the same few ticks (a walk of at most three ticks
    // either way, so the ladder keeps its order; empty, 0 and prices that would
    // fall to 0 or below stay as they are), high and low
    // widened to the new last, "quoteTime" the time now and "sequenceNo" counted
    // on by the step. The tick is the last decimal place of the line's "last"
    // (or "bid1"). Other broadcasts, and lines that cannot be read, come back
    // unchanged.
    static std::string MoveQuotation(const std::string& line, unsigned step);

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
    // The body ("#k=v#k=v#") with the "+" sections of `section` applied.
    std::string WithAdditions(const std::string& body, const std::string& section) const;
    // The body with `text` appended to the value of `field`; a missing field
    // is added at the end.
    static std::string AppendToField(const std::string& body, const std::string& field, const std::string& text);

    // An accepted order yields a request echo (status "1") and a return (status
    // "o" with an order number) under the local order number of its answer,
    // given to the answer unless its body has one; a refused one only gets a
    // local order number.
    // A deferred delivery or middle-position application ("deli_flag" 1 or 2)
    // is echoed as "ReqDeferDeliveryAppOrder" or "ReqMiddleAppOrder" and
    // returned as "onRecvRtnDeferDeliveryAppOrder" or "onRecvRtnMiddleAppOrder",
    // without the open or close flag.
    void SimulateOrder(CRspPacket& rsp, const CReqPacket& req, const std::string& code, const std::string& rspCode);
    // The cancel return of a stored order ("onRecvRtnDeferOrderCancel", status "d").
    void SimulateOrderCancel(const CReqPacket& req, const std::string& rspCode);

    static bool IsOrderCode(const std::string& code);

    CSimulateMgr() = default;
    ~CSimulateMgr();
    CSimulateMgr(const CSimulateMgr&) = delete;
    CSimulateMgr& operator=(const CSimulateMgr&) = delete;

private:
    std::string SimulateFile(const std::string& name) const;
    // A value read from the key's section, else from the bare code's section;
    // `section` (when given) names the one that had it.
    std::string ReadAnswerValue(const std::string& key, const std::string& answerKey, const std::string& code,
                                std::string* section = nullptr) const;
    std::string NextLocalNo();
    std::string NextOrderNo();
    static void PostBroadcast(const std::string& text);
    void StreamLoop(int rate, std::vector<std::string> lines, unsigned rounds);

    // Requests arrive on several threads; the generators are not locked themselves.
    CMutex m_seqMutex;
    CSeqNumHander m_localNo;
    CSeqNumHander m_orderNo;

    // The stream thread waits on m_streamCond between rounds, so a stop ends
    // it at once. m_streamMutex guards m_streamStop only; the thread itself is
    // started and joined by the GUI thread (login, shutdown).
    std::thread m_stream;
    std::mutex m_streamMutex;
    std::condition_variable m_streamCond;
    bool m_streamStop = false;
    std::atomic<bool> m_streamRunning{false};
    std::atomic<unsigned> m_streamRounds{0};
};
