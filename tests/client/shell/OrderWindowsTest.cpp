// The menu keys of the batch and forecast orders open their windows through
// the program's window factory, once per key.

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include "client/orders/BatchTradeDlg.h"
#include "client/orders/ForecastsOrderDlg.h"
#include "client/shell/WindowFactory.h"
#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/ui/UiTestSupport.h"

TEST(OrderWindows, MenuKeysOpenTheirWindowsOnce)
{
    EnsureGuiApp();
    FakeCommHandler comm; // the batch window asks for the customer's funds
    WindowFactory factory(nullptr);
    for (const char* key : {"BatchTrade", "ForecastsOrder"}) {
        factory.OnMenuItem(key);
        QPointer<QWidget> window = factory.FindOpenWindow(key);
        ASSERT_TRUE(window) << key;
        EXPECT_EQ(window->objectName(), std::string(key) == "BatchTrade" ? "BatchTradeDlg" : "ForecastsOrderDlg");
        factory.OnMenuItem(key);
        EXPECT_EQ(factory.FindOpenWindow(key), window.data()) << "the open window is brought to the front";
        delete window.data();
        EXPECT_EQ(factory.FindOpenWindow(key), nullptr) << "a closed window is forgotten";
    }
}
