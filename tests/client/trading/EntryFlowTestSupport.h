// The entrust flow tests' set-up: the column file in a temporary program
// folder, the order-state code table, an empty order book, orders made up by
// the test, and a panel whose boxes and dialogs the test answers.
#pragma once

#include "TradeDlgTestSupport.h"

#include "client/comm/OrderInfo.h"
#include "client/session/COrderHandler.h"
#include "client/settings/CSysMsgList.h"
#include "client/trading/EntryFlowDlg.h"
#include "client/trading/ModifyOrderDlg.h"
#include "client/ui/CusTreeView.h"
#include "client/ui/TableRefDataLookup.h"

#include "client/settings/CustomSortFilterProxyModel.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTime>
#include <QTemporaryDir>

#include <fstream>
#include <functional>

// The column file of every column the panel writes, or of all but `without`.
inline std::string EntrFlowColumns(const std::string& without = std::string())
{
    const char* const ids[][2] = {{"inst_code", "合约"},      {"exchType", "交易类型"},  {"price", "委托价格"},
                                  {"amount", "委托数量"},     {"remainAmount", "剩余数量"}, {"state", "委托状态"},
                                  {"orderType", "报单类型"},  {"applyTime", "委托时间"},  {"rspMsg", "回报信息"},
                                  {"localOrderNo", "本地报单号"}, {"orderNo", "报单号"}, {"order_type", "委托类型"},
                                  {"bourse_id", "交易所"}};
    std::string indexes, names, widths, aligns, columnIds;
    int n = 0;
    for (const auto& id : ids) {
        if (without == id[0])
            continue;
        const std::string sep = n == 0 ? "" : "∧";
        indexes += sep + std::to_string(n++);
        columnIds += sep + id[0];
        names += sep + id[1];
        widths += sep + "80";
        aligns += sep + "1";
    }
    return "[Info]\nUserColumnIndexs=" + indexes + "\nAllColumnIDs=" + columnIds + "\nAllColumnNames=" + names +
           "\nAllColumnWidths=" + widths + "\nAllColumnAligns=" + aligns +
           "\n[setting]\nstate=Fmt:FmtCode:b_entr_stat\n";
}

// An order of the book: Au(T+D) buy-to-open at 451.80 unless changed.
inline OrderInfo MakeOrder(const std::string& local, const std::string& status, const std::string& time,
                           const std::string& orderNo = std::string(), int lots = 2)
{
    OrderInfo o;
    o.localOrderNo = local;
    o.orderNo = orderNo.empty() ? "N" + local : orderNo;
    o.status = status;
    o.applyTime = time;
    o.req.ins = Key("Au(T+D)");
    o.req.tradeType.direction = 1;
    o.req.tradeType.kind = 3;
    o.req.price = 451.80;
    o.req.amount = lots;
    o.req.orderType = "0";
    o.remainAmount = lots;
    return o;
}

// The panel with its boxes recorded as "info:text", "message:title|text" and
// "confirm:title"; a confirmation is answered confirmAnswer, the
// modification dialog by `modify` (rejected without one).
class RecordingFlow : public EntryFlowDlg
{
public:
    std::vector<QString> boxes;
    int confirmAnswer = 1;
    std::function<int(ModifyOrderDlg*)> modify;

    int Count(const QString& prefix) const
    {
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(),
                                              [&](const QString& b) { return b.startsWith(prefix); }));
    }
    void Click(QPushButton* button) { button->click(); }

protected:
    void ShowInfo(const QString& text) override { boxes.push_back("info:" + text); }
    void ShowMessage(const QString& text, const QString& title) override
    {
        boxes.push_back("message:" + title + "|" + text);
    }
    int RunConfirm(ConfirmDlg* dialog) override
    {
        boxes.push_back("confirm:" + dialog->windowTitle());
        delete dialog;
        return confirmAnswer;
    }
    int RunModifyDialog(ModifyOrderDlg* dialog) override
    {
        boxes.push_back("modify:" + dialog->windowTitle());
        return modify ? modify(dialog) : 0;
    }
};

class EntryFlowFixture : public PanelSendTest
{
protected:
    EntryFlowFixture()
    {
        config.m_exeDir = dir.path().toStdString() + "/";
        QDir(dir.path()).mkpath("List");
        WriteColumns(EntrFlowColumns());
        const char* const states[][2] = {{"o", "已报入"}, {"p", "部分成交"}, {"c", "全部成交"}, {"d", "已撤单"},
                                         {"1", "未报入"}, {"2", "无效"},     {"s", "系统撤单"}};
        for (const auto& s : states)
            CCodeTableMgr::Instance().AddCode("b_entr_stat", CodeItem{s[0], s[1]});
        config.m_ConfirmCancelOrder = false;
        config.m_ConfirmModifyOrder = false;
        COrderHandler::Instance().Clear();
        RefDataLookup::Install(&refData);
    }
    ~EntryFlowFixture() override
    {
        RefDataLookup::Install(nullptr);
        COrderHandler::Instance().Clear();
    }

    void WriteColumns(const std::string& text) const
    {
        std::ofstream(dir.path().toStdString() + "/List/EntrFlow.ini", std::ios::binary) << text;
    }

    // The column's texts of the top-level rows, top first.
    static std::vector<std::string> Column(const EntryFlowDlg& flow, const char* id = "localOrderNo")
    {
        std::vector<std::string> cells;
        for (int r = 0; r < flow.Table()->RowCount(); ++r)
            cells.push_back(flow.Table()->GetCellText(r, id));
        return cells;
    }
    // The cancels that reached the handler: their "cancel_order_no", in order.
    std::vector<std::string> Cancels()
    {
        std::vector<std::string> nos;
        for (const FakeCommHandler::Sent& s : fake.Requests())
            if (s.code == "4061") {
                EXPECT_EQ(s.fields.GetValue("oper_flag"), "1");
                nos.push_back(s.fields.GetValue("cancel_order_no"));
            }
        return nos;
    }
    // Selects the model rows (through the filter model).
    static void Select(EntryFlowDlg& flow, const std::vector<int>& rows)
    {
        CusTreeView* table = flow.Table();
        table->clearSelection();
        for (int row : rows) {
            QModelIndex index = table->ModelIndex(row);
            if (table->FilterModel())
                index = table->FilterModel()->mapFromSource(index);
            table->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    QTemporaryDir dir;
    TableRefDataLookup refData;
};
