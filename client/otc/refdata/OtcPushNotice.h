#pragma once
// Internal to the client: one OTC post-trade notice (a K-code broadcast such
// as "K162"), as COtcDataMgr publishes it on bus 145 and the main window's
// notice pager shows it (title as headline, text as plain body).

#include <string>

class CPairPacket;

struct OtcPushNotice
{
    std::string ApiName;              // the K-code
    std::string matchNo;              // the deal's match ticket number
    std::string otcMatchTicketState;  // code of "b_omt_state"
    std::string brokerID;
    std::string optionExerciseStatus; // code of "b_oe_status"
    std::string clientID;
    std::string wareParamModifyState; // code of "b_opo_state"
    std::string returnWareState;      // code of "b_returnstate"
    std::string otcPortOperationFlag; // code of "b_oper_flag_cancel"
    std::string lendState;            // code of "b_lendstate"
    std::string title;                // built: the headline
    std::string text;                 // built: the body

    // Reads the first ten fields from the broadcast; a missing key is empty.
    static void Decode(OtcPushNotice& notice, const CPairPacket& packet);
};
