// The business areas' pushes as a server sends them, through the client's
// broadcast receiver to the areas' stores and pages. The client starts as the
// program does, offline over the demo data (Simulate/Data.ini answers every
// request), with the services of the layers below the areas and of the OTC,
// fixing-price and RFQ areas installed and the demo customer logged in; the
// three areas' pages are built, hidden, as after a login, so that their
// handling of each push runs too. Nothing may crash, overflow or touch freed
// memory. At the end the client's threads stop, as at the main window's end,
// and the number of pushes delivered goes to standard error.
//
// Input: broadcasts as the library hands them to the client (eight-digit
// length, then the key=value pairs), one a line. Each is converted as the
// library's callback converts it and processed as the receiver thread does;
// then the work the pages queued for the GUI thread runs, delivered as Qt's
// own event dispatcher delivers it (to nested event loops too). Every 1,000 inputs
// the fixing-price and RFQ order stores are emptied and every 10,000 the
// pages are built anew (some seconds), so that what the pushes leave stays
// bounded; the pages' ends run too.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "client/comm/CBroadcastReciver.h"
#include "client/comm/ResourceMgr.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FixingInstaller.h"
#include "client/fixing/FocusPricing.h"
#include "client/orders/OrdersInstaller.h"
#include "client/otc/OtcInstaller.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/rfq/EarnestMoney.h"
#include "client/rfq/OrderMgrRfq.h"
#include "client/rfq/RfqInstaller.h"
#include "client/ui/ADSBaseWidget.h"
#include "client/ui/RefDataLookupInstaller.h"
#include "fuzz/FuzzClient.h"
#include "tests/client/DemoDriverSupport.h"

namespace {

// The receiver's own processing of one text, on the calling thread.
class Receiver : public CBroadcastReciver
{
public:
    void Deliver(const std::string& line)
    {
        std::string text = TextOf(line.c_str(), static_cast<int>(line.size()));
        ProcessItem(text);
    }
};

// A box or dialog that a push opens is closed at once, so that no modal loop
// waits for a user.
void CloseModalWindows()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

struct Client
{
    Client()
    {
        app = StartFuzzApplication("fuzz_area_push");
        // The pages' default layouts go beside the program, as its own go.
        ADSBaseWidget::SetDefaultStateDir(QCoreApplication::applicationDirPath());
        StartDemoClient(true, [] {
            InstallOrderServices();
            InstallRfqServices();
            InstallFixingServices();
            InstallOtcServices();
            InstallRefDataLookups();
        });
        if (!OfflineDemoLogIn())
            std::abort();
        BuildPages();
        auto* closer = new QTimer(app);
        QObject::connect(closer, &QTimer::timeout, &CloseModalWindows);
        closer->start(1);
    }

    void BuildPages()
    {
        pages[0] = new EnquiryPrice;
        pages[1] = new FocusPricing;
        pages[2] = new EarnestMoney;
    }

    void Renew()
    {
        CFPAgInfoMgr::GetInstance().Clear();
        OrderMgrRfq::Instance().Clear();
        if (inputs % 10000 != 0)
            return;
        for (QWidget*& page : pages) {
            delete page;
            page = nullptr;
        }
        BuildPages();
    }

    QApplication* app = nullptr;
    QWidget* pages[3] = {};
    Receiver receiver;
    unsigned inputs = 0;
};

unsigned long long g_pushes = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzClient<Client>();
    // Registered after the client's start, so it runs before the stores the
    // threads use are destroyed.
    std::atexit([] {
        ResourceMgr::Clear();
        std::fprintf(stderr, "pushes delivered: %llu\n", g_pushes);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Client* client = &FuzzClient<Client>();
    if (++client->inputs % 1000 == 0)
        client->Renew();
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int pushes = 0; start < input.size() && pushes < 32; ++pushes) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        client->receiver.Deliver(input.substr(start, end - start));
        ++g_pushes;
        start = end + 1;
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return 0;
}
