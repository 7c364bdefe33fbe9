#pragma once
// Internal to the client: what the communication core asks of RFQ trading. The
// RFQ area installs its implementation; until then every operation does nothing.

class RfqServices
{
public:
    virtual ~RfqServices() = default;
    // Request R405: the margin-RFQ positions (the store publishes bus 133).
    virtual int QueryPosi(int notifyMode) { return 0; }

    // The installed services, or the empty default. Install before the threads start.
    static RfqServices& Get();
    static void Install(RfqServices* services);
};
