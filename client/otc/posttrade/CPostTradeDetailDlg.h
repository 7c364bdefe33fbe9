#pragma once
// Internal to the client: the base of the post-trade detail dialogs. A
// detail shows one deal as one row of its list shows it and sends the
// member's request for it: the application, its withdrawal or the answer to
// the counterparty's. It keeps no deal record: each value label holds the
// row's cell under its column id (plain text, "" for an id the column file
// lacks), and the action reads the labels back.
//
// The action worker, ApplyOperation, holds for every member:
// - the deal must be the customer's (PostTradeIdentity): a row of another
//   customer gets "该成交单不属于当前客户，不能操作！" and nothing is sent;
// - the request names the customer by the session's codes;
// - success is the request layer's result, "00000000" and "000000" alike;
// - once the first request is accepted, the action buttons and inputs are
//   disabled, whatever the member's synchronisation after it gives, so an
//   accepted application never goes out twice;
// - after the synchronisation: "请求成功！", the answer's text followed by
//   the member's suffix (both "提示"), the silent refresh of the list that
//   opened it (RefreshOwner), the close.
// A failure shows nothing of the dialog's own (the request layer's system
// message says why) and leaves it open.
//
// Building a member, in this order: CPostTradeDetailDlg(parent, title,
// table, row), the form with its value labels (AddCustomerLabel, AddValue,
// AddPairGrid), the customer label and the identity columns, the action
// widgets, then FinishForm(); a member that fills itself then calls
// FillFromListRow. The row is the one the user double-clicked, never the
// table's selection, which Ctrl or Shift may have widened. GUI thread;
// every request blocks it for its exchange.

#include "client/comm/CommHandlerBase.h"
#include "client/ui/BaseDialog.h"

#include <string>
#include <utility>
#include <vector>

#include <QPointer>

class GtTableWidget;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
struct PostTradeIdentity;

class CPostTradeDetailDlg : public BaseDialog
{
    Q_OBJECT
public:
    // One caption and its value of a detail form.
    struct ValuePair
    {
        const char* captionName;
        const char* caption;
        const char* valueName;
        const char* columnId; // "" for a value no column fills
    };

    ~CPostTradeDetailDlg() override;

    // The customer label gets the session's code, every value label the
    // row's cell under its column id; the member then sets its enabled
    // states. No table or a row below 0 fills nothing (the labels keep "-").
    void FillFromRow(GtTableWidget* table, int row);
    // FillFromRow over the table and row given at construction.
    void FillFromListRow();
    // The member's action `code` under `operFlag` (see above).
    void ApplyOperation(int operFlag, const std::string& code);

    // The text of the value label of that object name; "" without one.
    QString ValueText(const char* name) const;
    // Whether a deal whose list shows this application state takes a new
    // application: none yet ("未申请") or the own one withdrawn ("取消申请").
    static bool OpenToApplication(const QString& state);
    // Whether an application of this dialog was accepted.
    bool Accepted() const { return m_accepted; }

protected:
    // `table` and `row`: the list's table and the deal's row in it, when the
    // member fills itself (FillFromListRow).
    CPostTradeDetailDlg(QWidget* parent, const char* windowTitle, GtTableWidget* table, int row = -1);

    // A value label ("-" until filled, plain text) filled from `columnId`.
    QLabel* AddValue(QWidget* parent, const char* name, const char* columnId);
    // Lays the pairs out `perRow` to a grid row, each caption right-aligned
    // before its value; the last value spans `lastSpan` grid columns.
    void AddPairGrid(QGridLayout* grid, QWidget* parent, const std::vector<ValuePair>& pairs, int perRow,
                     int lastSpan = 1);
    // The pairs one after the other in a row.
    void AddPairRow(QHBoxLayout* row, QWidget* parent, const std::vector<ValuePair>& pairs);
    // A titled group of a detail form and the pairs of its grid.
    struct PairGroup
    {
        const char* name;
        const char* title;
        const char* gridName;
        const std::vector<ValuePair>& pairs;
    };
    // Two groups side by side in a row named `rowName`, two pairs a grid row,
    // the rows `spacing` apart (the style's when negative).
    QHBoxLayout* AddGroupRow(QWidget* parent, const char* rowName, const PairGroup& left, const PairGroup& right,
                             int spacing = -1);
    // The deal's group "groupBox_2": the `head` pairs in a row over the own
    // side's and the counterparty's groups (a row named `sidesName`).
    QGroupBox* AddDealGroup(const std::vector<ValuePair>& head, const char* sidesName, const PairGroup& ownSide,
                            const PairGroup& counterSide, int spacing = -1);
    // The label of "当前客户：" ("-" until filled, plain text): the session's code.
    QLabel* AddCustomerLabel(QWidget* parent, const char* name);
    // The value labels whose texts are the row's customer code and, when
    // given, its own member id: the deal's owner.
    void SetIdentityLabels(const char* custIdName, const char* memberIdName);
    // Disabled once an application is accepted.
    void AddActionWidget(QWidget* widget) { m_actions.push_back(widget); }
    // The title bar over the form, the window title, the slots by name.
    void FinishForm();

    // The member's enabled states after the fill.
    virtual void AfterFill(GtTableWidget* table, int row);
    // The member's checks before anything is sent; false (after its box)
    // sends nothing.
    virtual bool CheckOperation(int operFlag, const std::string& code);
    // Sends the operation's request: 0 when accepted, `message` its answer's text.
    virtual int SendOperation(int operFlag, const std::string& code, const PostTradeIdentity& own,
                              std::string& message) = 0;
    // The request that follows an accepted one (a synchronisation): 0 when
    // it succeeded, `message` then its answer's text. Default: none, the
    // first answer's text stands.
    virtual int Synchronise(const PostTradeIdentity& own, std::string& message);
    // What follows the answer's text in the second success box.
    virtual QString SuccessSuffix() const;
    // After an accepted application and its synchronisation: by default
    // ShowSuccess, RefreshOwner and the close.
    virtual void Succeeded(const std::string& message);
    // The success boxes after the synchronisation: "请求成功！", then the
    // answer's text with the suffix (both "提示").
    virtual void ShowSuccess(const std::string& message);
    // After the success boxes: the silent refresh of the list or tab that
    // opened the detail. Default: the parent's RefreshList when the parent
    // is a post-trade list.
    virtual void RefreshOwner();

    // Sends `request` through the request layer's `operation` with the empty
    // title and the failure notice; `message` gets the answer's text.
    template <class Answer, class Request>
    static int Send(int (*operation)(Answer&, Request&, const std::string&, int), Request& request,
                    std::string& message)
    {
        Answer answer;
        const int result = operation(answer, request, std::string(), CommHandlerBase::kNotifyFailure);
        message = answer.rsp_msg;
        return result;
    }

    GtTableWidget* m_table = nullptr; // the list's, not owned
    int m_row = -1;                   // the deal's row in it

private:
    bool OwnsRow(PostTradeIdentity& own) const;

    const char* m_windowTitle;
    std::vector<std::pair<QLabel*, std::string>> m_values; // label, column id
    QLabel* m_customer = nullptr;
    QLabel* m_rowCustId = nullptr;
    QLabel* m_rowMemberId = nullptr;
    std::vector<QPointer<QWidget>> m_actions;
    bool m_busy = false;
    bool m_accepted = false;
};
