#include "client/rfq/EarnestMoney.h"

#include "client/rfq/CRFQDafultDlg.h"
#include "client/rfq/EntryFlowRfq.h"
#include "client/rfq/MatchFlowRfq.h"
#include "client/rfq/PosiRfq.h"
#include "client/rfq/RfqQtDlg.h"
#include "client/rfq/RfqRegConfirmDlg.h"
#include "client/rfq/RfqRegMgrDlg.h"
#include "client/rfq/RfqUnStdQtDlg.h"
#include "client/rfq/TradeRfq.h"
#include "client/ui/CtrlUtl.h"

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <functional>

namespace {

// The area a dock's reference names: none (the first dock), or the area that
// an earlier dock opened.
enum Area { kNoArea = -1, kAreaA, kAreaB, kAreaC, kAreaCount };

struct DockSpec
{
    const char* title;
    ads::DockWidgetArea where;
    Area reference;
    Area opens;  // the area this dock's placement makes, kNoArea for a tab
    std::function<QWidget*(QWidget* page)> create;
};

template <class Panel>
std::function<QWidget*(QWidget*)> Make()
{
    return [](QWidget* page) -> QWidget* { return new Panel(page); };
}

// The default arrangement: quotation boards left, the ticket right of them;
// the registration lists below, the order, match and position lists right
// of those. Docks are made in this order.
const std::vector<DockSpec>& Docks()
{
    static const std::vector<DockSpec> docks = {
        {"标准行情", ads::LeftDockWidgetArea, kNoArea, kAreaA, Make<RfqQtDlg>()},
        {"非标准行情", ads::CenterDockWidgetArea, kAreaA, kNoArea, Make<RfqUnStdQtDlg>()},
        {"登记管理", ads::BottomDockWidgetArea, kAreaA, kAreaB, Make<RfqRegMgrDlg>()},
        {"登记确认", ads::CenterDockWidgetArea, kAreaB, kNoArea, Make<RfqRegConfirmDlg>()},
        {"违约申报", ads::CenterDockWidgetArea, kAreaB, kNoArea, Make<CRFQDafultDlg>()},
        {"保证金询价", ads::RightDockWidgetArea, kAreaA, kNoArea, Make<TradeRfq>()},
        {"保证金询价报单流水", ads::RightDockWidgetArea, kAreaB, kAreaC, Make<EntryFlowRfq>()},
        {"保证金询价成交流水", ads::CenterDockWidgetArea, kAreaC, kNoArea, Make<MatchFlowRfq>()},
        {"保证金询价持仓", ads::CenterDockWidgetArea, kAreaC, kNoArea, Make<PosiRfq>()},
    };
    return docks;
}

}  // namespace

EarnestMoney::EarnestMoney(QWidget* parent) : ADSBaseWidget(parent)
{
    m_pageName = QString::fromLatin1(kPageName);
    ads::CDockManager* manager = DockManager();
    ads::CDockAreaWidget* areas[kAreaCount] = {};
    for (const DockSpec& spec : Docks()) {
        const QString title = QString::fromUtf8(spec.title);
        ads::CDockWidget* dock = CtrlUtl::CreateDockWidget(title, spec.create(this));
        // The saved layouts name docks by object name.
        dock->setObjectName(title);
        ads::CDockAreaWidget* reference = spec.reference == kNoArea ? nullptr : areas[spec.reference];
        ads::CDockAreaWidget* area = manager->addDockWidget(spec.where, dock, reference);
        if (spec.opens != kNoArea)
            areas[spec.opens] = area;
    }
    // The first tab of each area is the one in front.
    for (ads::CDockAreaWidget* area : areas)
        if (area && area->dockWidgetsCount() > 0)
            area->setCurrentIndex(0);
    CollectDockGroups();
    SaveDefaultLayout(0);
    RestoreUserLayoutLater();
}

EarnestMoney::~EarnestMoney() = default;

QWidget* EarnestMoney::Panel(const QString& title) const
{
    ads::CDockManager* manager = DockManager();
    ads::CDockWidget* dock = manager ? manager->findDockWidget(title) : nullptr;
    return dock ? dock->widget() : nullptr;
}
