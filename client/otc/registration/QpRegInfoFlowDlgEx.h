#pragma once
// Internal to the client: the list of the customer's offline trade
// registrations (线下交易登记). "查询" asks "I414" once for each trade-type group
// the chosen type covers (即远掉 oper_flag 2, 拆借 3, 期权 4) and lists every
// registration from the customer's own side, newest confirmation first, with
// "match_no" and "order_no" frozen at the left; a double click opens the
// registration's detail dialog. Columns from List/RegAllFlowInfo.ini.
//
// Empty until the first query; every query empties it first. Bus 32 (system
// initialisation) and 135 empty it on the GUI thread, whichever thread
// publishes them, and ask nothing.
//
// A row is the customer's when it names him by either of his ids: the login
// id (which the entry dialog sends) or the gold trading code ("2012", taken
// once per query). His side shows his direction: the submitter's "bs" on his
// own registrations, the opposite where he is the counterparty. Rows that
// name neither id show as received.

#include "client/comm/CSubscriberBase.h"
#include "client/ui/FrozenTableWidget.h"

#include <QMetaType>

#include <map>
#include <memory>
#include <string>

class QTableWidgetItem;

// What a row keeps of its registration beyond the cells: the raw codes its
// detail dialog needs. Stored on the row's key cell with Qt::UserRole.
struct D_CQpRegInfoFlowDlgEx
{
    std::string priceUnit;
    std::string exchUnit;
    std::string tradeType;
    std::string optionPayDate;
};
Q_DECLARE_METATYPE(D_CQpRegInfoFlowDlgEx)

// One registration of an "I414" answer: field -> raw text; a field the
// answer lacks reads as empty.
using OtcRegRecord = std::map<std::string, std::string>;

namespace OtcRegList {

// The value of a column of the list for a registration, before the column's
// format: the composite columns take the field of the registration's trade
// type, "ref_price_type" its description, "match_weight" grams for price
// unit "3"; any other column the field of its name.
std::string ColumnValue(const OtcRegRecord& record, const std::string& id);
// A weight given in kilograms ("2.5") in grams ("2500"): the leading decimal
// number of the text times 1000; 0 when the text starts with no number.
std::string KilogramsToGrams(const std::string& weight);

// The ids by which a registration names the customer; an empty one names
// nobody.
struct OwnIds
{
    std::string loginId;
    std::string tradingCode;
    bool Holds(const std::string& id) const;
};

} // namespace OtcRegList

class QpRegInfoFlowDlgEx : public FrozenTableWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    explicit QpRegInfoFlowDlgEx(QWidget* parent = nullptr);
    ~QpRegInfoFlowDlgEx() override;

    // 32 and 135 empty the list on the GUI thread; others are ignored.
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    GtTableWidget* Table() const;

public slots:
    void on_m_BtnQuery_clicked();
    void on_tableWidget_itemDoubleClicked(QTableWidgetItem* item);
    void on_m_TradeType_currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Form;

    void AddRegistration(const OtcRegRecord& record, const OtcRegList::OwnIds& own);
    // Rewrites the party columns and "buyorsell" of row `row` so that the
    // customer's own side is in the plain columns.
    void ShowOwnSide(int row, const OtcRegRecord& record, const OtcRegList::OwnIds& own);
    void ClearList();

    std::unique_ptr<Form> ui;
    const std::string m_listName = "RegAllFlowInfo";
    // Set until 即期, 远期 or 掉期 has filled the instrument combo; moving
    // between those three keeps the instruments and the choice among them.
    bool m_sfsInstsPending = true;
};
