#include "api/net/CTcpAppProcessClient.h"

int CTcpAppProcessClient::Init(CConfig* config)
{
    // A new connection starts in step: nothing of the last one's stream or
    // unsent data carries over.
    ResetRecv();
    ResetSend();
    return CTcpHandler::Init();
}

int CTcpAppProcessClient::OnRecv()
{
    return OnRecvTcp();
}
