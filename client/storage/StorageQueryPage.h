#pragma once
// Internal to the client: what the four lend and pledge query pages share
// (LRStatusForm, LRFlowForm, ImpawnRequest, ImpawnCancel). A page is a panel
// of filter conditions above one flow list; it sends the list query of its
// kind with the conditions and hands the answer's rows to the list. What
// differs between the pages (conditions, captions, object names, the
// request, the texts of an empty answer, whether it adds applications) is
// one row of a table in StorageQueryPage.cpp, chosen by the list kind; the
// pages themselves wire their buttons and their refreshes.
//
// The two lend pages also query again, silently, on bus message 136,
// published on any thread: the query runs on the GUI thread, and not once
// the page is gone.
//
// Nothing is queried at construction. GUI thread only; a query blocks until
// its answer.

#include "client/comm/CSubscriberBase.h"

#include <QWidget>

#include <memory>

class QPushButton;
class StorageFlowWidget;

class StorageQueryPage : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kConditionMinWidth = 130;

    ~StorageQueryPage() override;

    // Empties the list and sends the query with the conditions; the rows of
    // the answer fill the list. `report`: an empty answer and dates in the
    // wrong order are said in a box; silent, nothing is shown (a failed
    // request is a system message either way).
    void QueryFlow(bool report);

    // StorageBusMsg::kLendFlowsChanged (lend pages only), on any thread: a
    // silent query on the GUI thread.
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    StorageFlowWidget* FlowList() const { return m_flow; }
    int ListKind() const { return m_listKind; }

protected:
    // Builds the page of the list kind (FlowButtons::ListKind): the form,
    // the flow list set up, the state combos filled, the buttons styled.
    StorageQueryPage(int listKind, QWidget* parent);

    // Empties the code fields, leaves the state combos with no item and sets
    // both dates to today; queries nothing.
    void ResetConditions();
    // Opens the application form of the page's business to add one,
    // window-modal; true when it was accepted.
    bool AddApplication();
    QPushButton* Button(const char* objectName) const;

private:
    struct Form;

    const int m_listKind;
    std::unique_ptr<Form> m_form;
    StorageFlowWidget* m_flow = nullptr;
};
