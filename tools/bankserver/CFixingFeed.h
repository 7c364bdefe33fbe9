// Internal header of the bank-server stand-in: the fixing-price auction of the
// trading link and the broadcast link.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tools/bankserver/CAnswerBook.h"
#include "tools/bankserver/CPeriodicThread.h"

class CBankServer;
class CBrcServer;

// Answers and pushes of the fixing-price transactions (codes "F000" to
// "F407"):
// - an F-code request is answered from the section "<code>_<oper_flag>" of the
//   answers file when there is one, else from "<code>"; "{fp_server_time}" in
//   a body is the stand-in's clock as "yyyyMMdd-hh:mm:ss.zzz";
// - while the switch file (settings folder, "fp_refuse_next") exists, the next
//   F401, F402, F405 or F406 gets the section "<code> refused" and the file is
//   removed;
// - an accepted F401 or F402 brings the declaration's status push
//   ("onRecvRspFpAgEntrStatus"), an accepted F405 the cancellation push of
//   every open declaration of that side;
// - the game script (a file of lines "<offset ms> <pairs>") is played to
//   every logged-in broadcast link over and over, from the server's start;
//   "{now}" in a value is the time of the push ("yyyyMMdd-hh:mm:ss"),
//   "{hms}" its time of day ("hh:mm:ss") and "{date}" the server's trade
//   date ("yyyyMMdd");
// - a broadcast link that logs in gets at once what of the current game of
//   each product was pushed: its initial price, its last game state and the
//   quotations of its rounds, so that a client sees a running game without
//   waiting for the next push;
// - the declarations it pushed (its own and the script's) and the game states
//   of the script are kept: F407 answers from them once the product has a
//   game state, the customer's open declarations (oper_flag 1) or their lots
//   by round, phase and side (oper_flag 2: the current and the last round of
//   the current game); a cancellation push closes the declarations of its
//   account, product, game, round, phase and side;
// - F302 of the trade date (or of no date) answers the games played so far:
//   a game's initial price from its push on, its fixing price once the
//   game's fixing-price quotation went out; the initial price of a game
//   starts it afresh, with the games after it (the script plays the day
//   again). An earlier date is answered from the answers file, a later one
//   has no rows.
//
// Lock order: the trading link's rule lock, then m_lock, then the link's
// record and the broadcast server's locks.
class CFixingFeed
{
public:
    CFixingFeed(CBankServer& bank, CBrcServer& brc, const std::string& scriptPath, const std::string& switchPath);
    ~CFixingFeed();
    CFixingFeed(const CFixingFeed&) = delete;
    CFixingFeed& operator=(const CFixingFeed&) = delete;

    // Reads the script; 0, or -1 when the file cannot be read (nothing is played).
    int LoadScript(const std::string& path);
    // One step: catches up with the requests and pushes the script's due lines.
    void PollOnce();
    void Start(int periodMs = 100) { m_thread.Start(periodMs, [this] { PollOnce(); }); }
    void Stop() { m_thread.Stop(); }

    // The stand-in's clock in the form of F000's "server_time".
    static std::string ServerTime();

private:
    struct Step
    {
        int offsetMs = 0;
        std::string pairs;
    };
    struct Declaration
    {
        std::map<std::string, std::string> fields;
        bool open = true;
    };

    using Pushed = std::map<std::string, std::string>;
    // What was pushed of the current game of one product.
    struct GameState
    {
        std::string game;
        std::string round;
        Pushed initPrice;
        Pushed state;
        std::vector<Pushed> rounds;
    };

    // The answer of a fixing-price request of the demo customer `customer`
    // (his own sections first); false when the answers file has none.
    bool Decide(const std::string& code, const std::string& text, const std::string& customer,
                CAnswerBook::Answer& answer);
    // F407 from the kept declarations; false when the product has no game state.
    bool AnswerOrderFlow(const std::string& text, CAnswerBook::Answer& answer);
    // F302 from the games played; false for a date before the trade date.
    bool AnswerFixingPrice(const std::string& text, CAnswerBook::Answer& answer);
    // Keeps what a push tells: a declaration, a cancellation, a game state,
    // an initial price, a round's quotation.
    void Remember(const std::map<std::string, std::string>& push);
    // The pushes a link gets at its login.
    std::vector<Pushed> CurrentGames();
    void CatchUp();
    void PlayScript();
    int Push(const std::string& pairs);

    CBankServer& m_bank;
    CBrcServer& m_brc;
    std::string m_switchPath;
    std::mutex m_lock;
    std::size_t m_seen = 0;
    std::vector<Step> m_script;
    int m_cycleMs = 0;
    long long m_startMs = 0;
    std::size_t m_next = 0;
    long long m_cycle = 0;
    std::map<std::string, Declaration> m_declarations; // by order number
    std::map<std::string, GameState> m_games;          // by product
    struct GamePrice
    {
        std::string initPrice;
        std::string fixingPrice;
    };
    std::map<std::string, std::map<int, GamePrice>> m_prices; // by product, then game
    int m_orderSeq = 1;
    CPeriodicThread m_thread;
};
