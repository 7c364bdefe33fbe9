#pragma once
// Internal to the client: "申报流水", the customer's fixing-price declarations
// of one instrument in the current game, one row per order in ascending time
// of application. Rebuilt from the store on demand and kept current from the
// store's pushes: a declaration (bus 80) inserts or moves its row, a
// cancellation (bus 81) removes the row of the declaration the store removed
// for it, and a declaration of another game than the current one empties the
// table.
//
// The pushes arrive on the broadcast receiver thread; the table copies the
// record there and applies the copy on the GUI thread.

#include "client/comm/CSubscriberBase.h"
#include "client/fixing/FpRecords.h"
#include "client/ui/GtTableWidget.h"

#include <string>

class FPOrderFlowTableWidget : public GtTableWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListId = "TransFpAGOrderFlow";

    explicit FPOrderFlowTableWidget(QWidget* parent = nullptr);
    ~FPOrderFlowTableWidget() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Takes the instrument and reloads.
    void SetInst(const std::string& prodCode);
    const std::string& Inst() const { return m_inst; }
    // The orders of the store's current game and the table's instrument.
    void Reload();
    // Inserts the order at its time position; returns the row.
    int AddOrderRow(const FpOrderInfo& order);
    // The row before which an order applied at `applyTime` goes: below every
    // row of the same or an earlier time. "hhmmss" reads like "hh:mm:ss"; a
    // time that reads as neither goes last.
    int FindInsertRow(const std::string& applyTime) const;

    // GUI thread: a declaration push and a cancellation push.
    void OnFpOrderFlow(const FpOrderInfo& order);
    void OnFpOrderCancel(const FpOrderCancel& cancel);

private:
    void FillRow(int row, const FpOrderInfo& order);

    std::string m_inst;
};
