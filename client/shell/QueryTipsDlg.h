// Internal: the list of all system messages with their read state, filtered
// by all, read or unread. The status bar keeps one for the session; a double
// click pops the message up in the pager (bus 48) and marks it read.
#pragma once

#include "client/comm/CSubscriberBase.h"
#include "client/ui/BaseDialog.h"

#include <string>

class GtTableWidget;
class QRadioButton;

class QueryTipsDlg : public BaseDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    enum Filter { kAll = 0, kRead = 1, kUnread = 2 };

    explicit QueryTipsDlg(QWidget* parent = nullptr);
    ~QueryTipsDlg() override;

    // Bus 48 refreshes the table while the window is shown; off the GUI
    // thread the refresh is queued. A hidden window holds no rows: its owner
    // refills it each time it shows it, so a day's messages are not copied
    // into it again at every new message nobody looks at.
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    int GetFilter() const { return m_filter; }
    GtTableWidget* Table() const { return m_table; }

public slots:
    void RefreshList();

private slots:
    void on_m_btn_readall_clicked();
    void on_m_btnReaded_clicked();
    void on_m_btnUnReaded_clicked();
    void ShowMsgInfo();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void RefreshIfShown();

    GtTableWidget* m_table = nullptr;
    int m_filter = kAll;
    std::string m_listName = "QueryTips";
};
