// Internal header of the bank-server stand-in: the OTC requests ("I" and
// three digits: I101 to I501) of the trading and query links. Their answers
// come from the answers file like any code's ("<code>_<oper_flag>", then
// "<code>"); while the switch file exists, the next OTC request gets the
// section "<code> refused" (or a made-up refusal) instead, and the file is
// removed. A price curve ("I501") is answered by its curve type from the
// section "I501 curve<curve_type>" when the file has it, and a reference
// query ("I111") naming a customer or a seat from "I111_<oper_flag> <clientID>"
// or "I111_<oper_flag> <seatID>".
// In a refusal, "{request:<field>}" is the request's value of that field.
#pragma once

#include <string>

class CBankServer;

class COtcDesk
{
public:
    COtcDesk(CBankServer& bank, const std::string& refuseFile);
    ~COtcDesk();
    COtcDesk(const COtcDesk&) = delete;
    COtcDesk& operator=(const COtcDesk&) = delete;

    static bool IsOtcCode(const std::string& code);

private:
    CBankServer& m_bank;
};
