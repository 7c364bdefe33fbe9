/*
 * Opens one of four storage query pages and plays a short scripted scene on it for a picture. The
 * view name is split at its dashes: the first two parts pick the page and its button names from a
 * table, the third picks the scene. Everything after showing the page runs from timers started
 * together, so their delays must keep the order query, scene action, picture. The empty scene also
 * swaps the source of the answers, which has to happen before the query is pressed.
 */
#include "client/storage/demo/PagesDemo.h"

#include "tests/client/DemoDriverSupport.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CSimulateMgr.h"
#include "client/comm/CommHandlerBase.h"
#include "client/storage/FlowButtons.h"
#include "client/storage/ImpawnCancel.h"
#include "client/storage/ImpawnRequest.h"
#include "client/storage/LRFlowForm.h"
#include "client/storage/LRStatusForm.h"
#include "client/storage/LendOperWidget.h"
#include "client/storage/StorageFlowWidget.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <map>
#include <string>

namespace {

// The three delays count from nearly the same moment: the query at 300 ms, the action at 700 ms on
// the rows it listed, the picture at 1800 ms when the result is on screen.
constexpr int kShotDelayMs = 1800;
constexpr int kQueryDelayMs = 300;
constexpr int kActionDelayMs = 700;
constexpr int kPageWidth = 1500;
constexpr int kPageHeight = 470;

struct PageView
{
    int kind;
    const char* query;  // object names of its buttons
    const char* reset;
    const char* answerTable;  // of its list query
};

const std::map<QString, PageView>& Pages()
{
    // Built on the first call and kept until exit, so references into it stay valid.
    static const std::map<QString, PageView> pages = {
        {"page-lend", {FlowButtons::kLend, "pushButton_get", "pushButton_reset", "htm_lend_flow_detail"}},
        {"page-return",
         {FlowButtons::kLendReturn, "pushButton_get", "pushButton_reset", "htm_lend_flow_detail_cancel"}},
        {"page-pledge", {FlowButtons::kImpawn, "btnQuery", "btnReset", "htm_impawn_flow_detail"}},
        {"page-cancel", {FlowButtons::kImpawnCancel, "btnQuery", "btnReset", "htm_impawn_flow_detail_cancel"}},
    };
    return pages;
}

// Answers the list queries without rows and everything else from the
// offline demo data.
class EmptyListsComm : public CommHandlerBase
{
public:
    // Registers itself as the current handler for its whole lifetime; the destructor leaves none
    // registered.
    EmptyListsComm() { SetCurrent(this); }
    ~EmptyListsComm() { SetCurrent(nullptr); }
    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        // Request code to the name of the list table its answer must carry; codes not listed here
        // go to the simulation.
        static const std::map<std::string, std::string> tables = {
            {"5034", "htm_impawn_flow_detail"},
            {"5036", "htm_lend_flow_detail"},
            {"5105", "htm_impawn_flow_detail_cancel"},
            {"5108", "htm_lend_flow_detail_cancel"},
        };
        const auto list = tables.find(ctx.code);
        if (list == tables.end())
            return CSimulateMgr::Instance().GetPacket(rsp, req, ctx);
        // A successful answer whose table is present but has no rows. Code 5036 gives
        // "#rsp_msg=查询成功#oper_flag=1#htm_lend_flow_detail=#".
        rsp.SetAnswer("#rsp_msg=查询成功#oper_flag=1#" + list->second + "=#", "00000000", ctx);
        return 0;
    }
};

StorageQueryPage* MakePage(int kind)
{
    switch (kind) {
    case FlowButtons::kLend:
        return new LRStatusForm;
    case FlowButtons::kLendReturn:
        return new LRFlowForm;
    case FlowButtons::kImpawn:
        return new ImpawnRequest;
    // Kinds come from Pages(), so the default stands for kImpawnCancel.
    default:
        return new ImpawnCancel;
    }
}

// The first row whose button is enabled clicked.
void ClickFirstEnabled(StorageQueryPage* page, unsigned button)
{
    StorageFlowWidget* flow = page->FlowList();
    for (int row = 0; row < flow->Table()->rowCount(); ++row) {
        QPushButton* b = flow->OperWidget(row)->Button(button);
        if (b->isEnabled()) {
            b->click();
            return;
        }
    }
}

// Conditions as a user types them before "重置".
void TypeConditions(StorageQueryPage* page)
{
    // The name prefix keeps out the line edits Qt creates inside spin and date boxes, which
    // findChildren returns as well.
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        if (edit->objectName().startsWith(QLatin1String("le")))
            edit->setText(QStringLiteral("2024"));
    // Takes the second entry where there is one, so that the reset has a changed choice to undo.
    for (CCmbCodeTable* combo : page->findChildren<CCmbCodeTable*>())
        combo->setCurrentIndex(combo->count() > 1 ? 1 : 0);
    if (auto* start = page->findChild<CusDateEdit*>(QStringLiteral("dateStart")))
        start->setDate(QDate::currentDate().addDays(-30));
}

}  // namespace

bool ShowPagesDemo(const QString& view, const QString& shot)
{
    // "page-lend-delete" gives the key "page-lend" and the scene "delete"; "page" alone is
    // refused, and parts after the third are ignored.
    const QStringList parts = view.split(QLatin1Char('-'));
    if (parts.size() < 2)
        return false;
    const auto found = Pages().find(parts[0] + QLatin1Char('-') + parts[1]);
    if (found == Pages().end())
        return false;
    const PageView& v = found->second;
    const QString scene = parts.size() > 2 ? parts[2] : QString();
    if (scene == QLatin1String("empty")) {
        // Through a handler of its own: the offline simulation always has rows.
        CSysConfig::Instance().SetOffline(false);
        // Static because the query is sent from a timer after this function has returned; a plain
        // local would be gone by then.
        static EmptyListsComm comm;
    }
    StorageQueryPage* page = MakePage(v.kind);
    page->setWindowTitle(QStringLiteral("storagedemo: ") + view);
    page->resize(kPageWidth, kPageHeight);
    page->move(0, 0);
    page->show();

    const QString query = QString::fromLatin1(v.query);
    const QString reset = QString::fromLatin1(v.reset);
    // The page is the timer's context, so the call is dropped if the page is destroyed first. The
    // conditions are typed before the click so that the query runs with them.
    QTimer::singleShot(kQueryDelayMs, page, [page, query, scene] {
        if (scene == QLatin1String("reset"))
            TypeConditions(page);
        page->findChild<QPushButton*>(query)->click();
    });
    if (scene == QLatin1String("reset"))
        QTimer::singleShot(kActionDelayMs, page, [page, reset] { page->findChild<QPushButton*>(reset)->click(); });
    else if (scene == QLatin1String("delete"))
        QTimer::singleShot(kActionDelayMs, page, [page] { ClickFirstEnabled(page, FlowButtons::kDel); });
    else if (scene == QLatin1String("modify"))
        QTimer::singleShot(kActionDelayMs, page, [page] { ClickFirstEnabled(page, FlowButtons::kModify); });
    // Boxes and forms opened by a scene are windows of their own, which a picture of the page
    // alone would miss; the reset scene changes only the page.
    const bool wholeScreen = !scene.isEmpty() && scene != QLatin1String("reset");
    SaveShotLater(page, shot, kShotDelayMs, wholeScreen);
    return true;
}
