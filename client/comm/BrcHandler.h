#pragma once
// Internal to the client: the dispatcher of the broadcast receiver. Decodes
// one broadcast text, logs it when the packet-log control asks for its name,
// and calls the handler that the dispatch table holds for its "ApiName".

#include <string>

class BrcHandler
{
public:
    // A handler that throws is caught and logged (level 1) with the broadcast's
    // name; the receiver goes on with the next broadcast.
    static void OnRevPacket(const std::string& text);
};
