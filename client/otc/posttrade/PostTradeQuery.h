#pragma once
// Internal to the client: the deal query ("I427") and the table fill that
// every post-trade list window and page shares. A window derives it beside
// its Qt base and brings what is its own: the table, the query title, the
// request's filter values and the rewrite of particular columns.
//
// RunQuery empties the table before anything is sent, so a failed query
// leaves it empty (the request layer's system message says why); an answer
// fills one row per deal, each cell the deal's field named by the column's
// id, rewritten by CellValue and then shown through the column's format. The
// deal's rate ("annualrate", a fraction) reaches CellValue as percent.
// GUI thread; the query blocks it for the exchange.

#include <string>

class CAlmRecordSet;
class GtTableWidget;
class QWidget;
struct ReqI427;

class PostTradeQuery
{
public:
    // With `notifyEmpty`, an answer without deals shows "查询无数据" titled
    // with the query title; without it (a refresh after an action) nothing.
    // A window may check its filters first or add to the fill.
    virtual void RunQuery(bool notifyEmpty);
    // The query with the filters as they stand, silent on an empty answer.
    void RefreshList();

    // One row per record from row 0 on, through CellValue and the column
    // formats; the table's rows are replaced. Also the benchmark's path.
    void FillTable(const CAlmRecordSet& deals);

protected:
    PostTradeQuery() = default;
    virtual ~PostTradeQuery() = default;

    virtual GtTableWidget* ListTable() const = 0;
    // The parent of the "查询无数据" box.
    virtual QWidget* ListWidget() = 0;
    virtual std::string QueryTitle() const = 0;
    // The window's filter values; "cust_id" is the request layer's.
    virtual void FillQuery(ReqI427& request) const = 0;
    // The text written into the cell of column `id` for the deal's value
    // (the rate already as percent); the value itself unless the window
    // rewrites the column.
    virtual std::string CellValue(const std::string& id, const std::string& value) const;

    // A warehouse cell: "[id]name", "[id]" for an id no warehouse has, ""
    // for none.
    static std::string StoreCell(const std::string& storId);
    // An application-state cell: the server sends the states as codes, "0"
    // "未申请", "1" "本方已申请", "2" "对方已申请" and "3" "取消申请", and the
    // details enable their actions by these texts, so the list writes them
    // itself whatever code tables the server sends; any other value (a text
    // already, or a code of no known state) stays as it came.
    static std::string ApplyStateCell(const std::string& state);
    // Asked before the table is emptied: false (after the window's own box)
    // sends nothing and keeps the rows. Default: true.
    virtual bool QueryAllowed();
};
