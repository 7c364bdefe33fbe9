#pragma once
// Internal to the client: the public best-quote board ("公开报价最优行情"),
// three tabs: "即远掉" (swap instruments), "拆借" and "期权". Opened from the
// title-bar menu key "OtcQuote" without blocking; deletes itself when closed.

#include "client/ui/BaseDialog.h"

class CSfsPublicQt;
class QTabWidget;

class COtcPublicQtDlg : public BaseDialog
{
    Q_OBJECT
public:
    explicit COtcPublicQtDlg(QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_tabs; }
    CSfsPublicQt* Board(int index) const;

private:
    QTabWidget* m_tabs = nullptr;
};
