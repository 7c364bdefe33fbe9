#pragma once
// Internal to the client: "ETF基金信息", every fund of the fund cache, one row
// each in ascending numeric order of the fund code, with the context action
// "刷新": reload the cache from the server, refill, and tell the other ETF
// widgets (bus 147) whether or not the reload succeeded. GUI thread.

#include <QWidget>

class GtTableWidget;

class ETFFundInformation : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "ETFInfo";

    explicit ETFFundInformation(QWidget* parent = nullptr);
    ~ETFFundInformation() override;

    // The cached funds (loaded first when there are none).
    void Fill();

    GtTableWidget* tableWidget = nullptr;

public slots:
    void HandleRefresh();
};
