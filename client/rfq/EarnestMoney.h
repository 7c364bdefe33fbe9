// Internal: the margin-RFQ page (保证金询价) of the navigation bar. It holds
// the nine RFQ panels as docks: the two quotation boards, the order ticket,
// the order, match and position lists, the registration management and
// confirmation lists and the default declaration list. It adds no behaviour
// beyond building and docking them; each panel starts its own work when it
// is made. The RFQ manager has loaded the reference data before the page is
// built (the page's loader).
#pragma once

#include "client/ui/ADSBaseWidget.h"

class EarnestMoney : public ADSBaseWidget
{
    Q_OBJECT
public:
    static constexpr const char* kPageName = "RFQ";

    explicit EarnestMoney(QWidget* parent = nullptr);
    ~EarnestMoney() override;

    // The panel of a dock, by its title; null when the page has none.
    QWidget* Panel(const QString& title) const;
};
