/*
 * Runs one registration view as a timed sequence over the registration list: the detail dialog
 * opens, a button in it is pressed, the system messages are listed and the picture is taken.
 * RunRegView queries the list and sets all timers before it enters the event loop, so the steps
 * are held together by their delays alone. For a refused request, RefuseDemoRequests puts itself
 * in front of the current communication handler and has to be there before the button is pressed.
 */
#include "client/otc/demo/RegDemo.h"

#include "tests/client/DemoDriverSupport.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/registration/QpRegInfoFlowDlgEx.h"
#include "client/settings/CSysMsgList.h"
#include "client/ui/GtTableWidget.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <map>

namespace {

constexpr int kClickDelayMs = 400;
constexpr int kOpenDelayMs = 300;
// All delays count from the same start: the dialog opens at 300 ms, the button is pressed at 300 +
// 400 = 700 ms and the picture follows at 1500 ms. A longer opening or click delay must leave this
// order intact.
constexpr int kShotDelayMs = 1500;
constexpr int kMessageWidth = 420;
constexpr int kMessageMargin = 24;
constexpr int kListWidth = 1180;
constexpr int kListHeight = 560;

// The registrations of the offline demo data ("I414" 2, 3 and 4) that the
// views open; the demo customer is "1001000001".
const char* const kLendOut = "M28000201";      // lent out by the customer, pairs enabled
const char* const kLendCancelled = "M28000202"; // borrowed, both pairs decided
const char* const kOptionOwn = "M29000201";    // the customer buys
const char* const kSwapOthers = "M27000201";   // two other customers, both legs
const char* const kForwardCounter = "M26000201"; // the customer is the counterparty, weight in kilograms

} // namespace

// The current handler is taken in the initializer list, before SetCurrent replaces it; the other
// way round this object would forward to itself. The earlier handler is held by reference and must
// outlive this one. Two objects for different codes chain, the later one asking the earlier.
RefuseDemoRequests::RefuseDemoRequests(std::string code, std::string rspCode, std::string message)
    : m_inner(CommHandlerBase::Current()), m_code(std::move(code)), m_rspCode(std::move(rspCode)),
      m_message(std::move(message))
{
    SetCurrent(this);
}

int RefuseDemoRequests::Init(StrRecord2& result, CallContext& params)
{
    return m_inner.Init(result, params);
}

int RefuseDemoRequests::SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx)
{
    return m_inner.SendAndReceive(rsp, req, ctx);
}

// A refused request never reaches the inner handler, so the demo data behind it stays as it was.
// The refusal travels in rsp while the return value is 0, and answer is left untouched.
int RefuseDemoRequests::HandlePacketCommon(CRspPacket& rsp, StrRecord2& answer, CReqPacket& req, CallContext& ctx)
{
    if (ctx.code != m_code)
        return m_inner.HandlePacketCommon(rsp, answer, req, ctx);
    rsp.SetError(m_rspCode, m_message);
    return 0;
}

// Each call builds a new box from the messages present at that moment; later ones are not added to
// it.
void ShowSystemMessages()
{
    auto* box = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    box->setObjectName(QStringLiteral("SysMsgDemo"));
    box->setStyleSheet(QStringLiteral("#SysMsgDemo { background: #fdf6e3; border: 1px solid #c0a060; }"));
    auto* layout = new QVBoxLayout(box);
    auto* head = new QLabel(QStringLiteral("系统消息"), box);
    head->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(head);
    for (const SysMsgInfo& m : CSysMsgList::Instance().GetAll()) {
        auto* text = new QLabel(QString::fromStdString(m.content + "\n" + m.title), box);
        // Keeps QLabel from reading a message with angle brackets as rich text.
        text->setTextFormat(Qt::PlainText);
        layout->addWidget(text);
    }
    box->setFixedWidth(kMessageWidth);
    // The width is fixed first so that the height can follow from the labels, and the position
    // below needs both. On a screen area 1920 wide starting at 0, right() is 1919 and the box
    // starts at 1919 - 420 - 24 = 1475.
    box->adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    box->move(screen.right() - box->width() - kMessageMargin, screen.bottom() - box->height() - kMessageMargin);
    box->show();
}

namespace {

// Presses a button of the open detail dialog, then lists the system messages.
void PressLater(const char* button)
{
    // The name is captured as a bare pointer, so callers pass string literals. If no modal dialog
    // is open or it has no such button, the press is skipped and the messages are still listed.
    QTimer::singleShot(kOpenDelayMs + kClickDelayMs, [button] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            if (auto* pressed = dialog->findChild<QPushButton*>(QString::fromUtf8(button)))
                pressed->click();
        ShowSystemMessages();
    });
}

// Double-clicks the registration's row a moment after the list shows: its
// detail dialog opens window-modal over the list.
void OpenLater(QpRegInfoFlowDlgEx* list, const char* matchNo)
{
    QTimer::singleShot(kOpenDelayMs, list, [list, matchNo] {
        GtTableWidget* table = list->Table();
        const int row = table->FindRow(0, "match_no", matchNo);
        // Emits the signal a real double click would cause, so the list opens the dialog by its
        // usual way. A deal that is not listed leaves the list without a dialog.
        if (row >= 0)
            emit table->itemDoubleClicked(table->item(row, 0));
    });
}

// The registration's row selected.
void ShowRow(QpRegInfoFlowDlgEx* list, const char* matchNo)
{
    QTimer::singleShot(kOpenDelayMs, list, [list, matchNo] {
        GtTableWidget* table = list->Table();
        const int row = table->FindRow(0, "match_no", matchNo);
        if (row >= 0)
            table->selectRow(row);
    });
}

} // namespace

bool IsRegView(const QString& view)
{
    return view.startsWith(QLatin1String("reg-"));
}

// Returns 1 for a failed login and 2 for an unknown view, otherwise the result of the event loop.
int RunRegView(QApplication& app, const DemoArgs& args)
{
    if (!OfflineDemoLogIn())
        return 1;
    OtcInstList::Instance().Load();
    const QString& view = args.view;
    // Serves both as the list of known detail views and as the choice of registration. The check
    // below it guarantees that at(view) finds an entry later.
    const std::map<QString, const char*> opened = {
        {"reg-lend", kLendOut},         {"reg-cust-pass", kLendOut},       {"reg-option", kOptionOwn},
        {"reg-member-refuse", kOptionOwn}, {"reg-member-refuse-failed", kOptionOwn}, {"reg-sfs", kSwapOthers},
        {"reg-disabled", kLendCancelled}, {"reg-forward", kForwardCounter}};
    const bool listOnly = view == "reg-list" || view == "reg-list-counter";
    if (!listOnly && opened.count(view) == 0)
        return 2;

    auto* list = new QpRegInfoFlowDlgEx();
    list->setWindowTitle(QStringLiteral("线下交易登记查询"));
    list->resize(kListWidth, kListHeight);
    list->show();
    list->on_m_BtnQuery_clicked();
    if (view == "reg-list")
        QTimer::singleShot(kOpenDelayMs, list, [list] {
            // Read in the timer because the scroll range is settled only once the list is laid
            // out. A maximum of 900 would give position 300.
            QScrollBar* bar = list->Table()->horizontalScrollBar();
            bar->setValue(bar->maximum() / 3);
        });
    else if (view == "reg-list-counter")
        ShowRow(list, kForwardCounter);
    else
        OpenLater(list, opened.at(view));
    if (view == "reg-cust-pass")
        PressLater("m_BtnPass");
    if (view.startsWith("reg-member-refuse")) {
        if (view.endsWith("-failed")) {
            // Static, so the handler outlives this block and stays valid while the event loop
            // sends requests. It is constructed only when this view gets here.
            static RefuseDemoRequests refusing("I414", "ERR4140", "登记状态不允许会员确认");
            (void)refusing;
        }
        PressLater("m_BtnMemberNotPass");
    }
    SaveShotLater(list, args.shot, kShotDelayMs, true);
    return app.exec();
}
