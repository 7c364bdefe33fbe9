/*
 * Builds a panel that shows one fund summary in two views, a one-row table and a grid of caption
 * and value labels, both laid out from the same column file. Bus messages start the updates: on
 * the widget's own thread the work runs at once, otherwise a tick is requested that runs it later.
 * A full refresh reads the summary and writes each figure to both views, while the floating profit
 * path touches one table cell. A column change rebuilds both views and then fills them again.
 * Widgets must exist before columns are loaded, and columns before figures are written.
 */
#include "client/trading/FundDlg.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayoutItem>
#include <QMenu>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

#include <cstdlib>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/IniMap.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/FundSummary.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/NumberText.h"
#include "client/settings/StringHelpers.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/SteadyLabel.h"

#include "framework/log/CLogger.h"

namespace {

// The title bar opens the fund transfer window on this message.
constexpr int kFundTransferMsg = 124;
// Qt::AlignRight | Qt::AlignVCenter.
constexpr int kValueAlignment = 130;
const char* const kBourse = "01";
const char* const kListSeparator = "∧";
// An account of this type moves no money through the client.
const char* const kNoTransferAcctType = "1";

// The Chinese captions passed in by the menu code are lookup keys in section "Info"; the text
// shown is whatever the text manager returns for them.
QString InfoText(const char* key)
{
    return CTextMgr::Instance().GetQTextStd(key, "Info");
}

}  // namespace

FundDlg::FundDlg(QWidget* parent)
    : QWidget(parent), m_fundTick([this] { Refresh(); }), m_surplusTick([this] { RefreshSurplus(); })
{
    BuildForm();
    LoadColumns();
    m_table->verticalHeader()->hide();
    BuildMenus();
    m_grid->setContentsMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
    // Subscribing before the first read means that a change published from another thread in
    // between still requests a tick and is not lost.
    for (int id : {BusMsgId::kFloatPL, BusMsgId::kFunds, BusMsgId::kColumnsChanged})
        CMessageBus::Instance().Subscribe(id, this);
    EnsureRow();
    ShowFund(CCustomInfoMgr::Instance().GetFund(kBourse));
}

FundDlg::~FundDlg()
{
    // Must list the same ids as the constructor, or the bus would keep a pointer to a destroyed
    // panel.
    for (int id : {BusMsgId::kFloatPL, BusMsgId::kFunds, BusMsgId::kColumnsChanged})
        CMessageBus::Instance().Unsubscribe(id, this);
}

void FundDlg::BuildForm()
{
    setObjectName(QStringLiteral("FundDlg"));
    resize(715, 441);
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_frame = new FrameCentral(this);
    m_frame->setObjectName(QStringLiteral("frame_central"));
    m_outerLayout->addWidget(m_frame);
    m_frameLayout = new QVBoxLayout(m_frame);
    m_frameLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_frameLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(m_frame);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_frameLayout->addWidget(m_stack);

    // Created without a parent; addWidget below hands ownership to the stacked widget. The order
    // of the two addWidget calls makes the table index 0, the page shown first, and the labels
    // index 1.
    m_tablePage = new QWidget();
    m_tablePage->setObjectName(QStringLiteral("page"));
    m_tablePageLayout = new QVBoxLayout(m_tablePage);
    m_tablePageLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_tablePageLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new GtTableWidget(m_tablePage);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_tablePageLayout->addWidget(m_table);
    m_stack->addWidget(m_tablePage);

    m_labelPage = new QWidget();
    m_labelPage->setObjectName(QStringLiteral("page_2"));
    // With this policy Qt emits customContextMenuRequested instead of handling the event itself;
    // BuildMenus connects that signal.
    m_labelPage->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid = new QGridLayout(m_labelPage);
    m_grid->setObjectName(QStringLiteral("gridLayout_FundWidget"));
    m_stack->addWidget(m_labelPage);
    m_stack->setCurrentIndex(0);
}

void FundDlg::BuildMenus()
{
    m_table->SetMenuEnabled(true);
    m_pageMenu = new QMenu(this);
    // The signal gives the position in the label page's coordinates, but popup needs screen
    // coordinates.
    connect(m_labelPage, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_pageMenu->popup(m_labelPage->mapToGlobal(pos)); });
    // One action object sits in both the table's menu and the label page's menu, so a single
    // connection serves both.
    auto add = [this](const char* caption, void (FundDlg::*slot)()) {
        QAction* action = m_table->AddMenuAction(InfoText(caption));
        connect(action, &QAction::triggered, this, slot);
        m_pageMenu->addAction(action);
    };
    add("刷新", &FundDlg::QueryFromServer);
    // The account type is read once, while the panel is built; a column reload does not rebuild
    // the menus.
    if (CGlobalMgr::Instance().GetAcctType() != kNoTransferAcctType) {
        QAction* transfer = m_table->AddMenuAction(InfoText("出入金"));
        connect(transfer, &QAction::triggered, this,
                [] { CMessageBus::Instance().Publish(kFundTransferMsg, 0, 0, 0); });
        m_pageMenu->addAction(transfer);
    }
    add("切换显示", &FundDlg::SwitchView);
}

void FundDlg::LoadColumns()
{
    const std::string path = CSysConfig::Instance().GetListIniPath(m_listName);
    // A failure is only logged: the label grid is still read and rebuilt below.
    if (m_table->InitColumns(path.c_str()) != 0)
        FWLOG(E_ERROR, "column file %s cannot be loaded: the funds table has no columns", path.c_str());
    ReadFieldList(path);
    BuildGrid();
}

// Picks fields by position from two parallel lists, in the order of the index list. With ids a, b,
// c and indexes 2, 0 the result is c, then a. The old list is dropped first, so a file that fails
// to load gives an empty label page.
void FundDlg::ReadFieldList(const std::string& path)
{
    m_fields.clear();
    IniMap ini;
    if (ini.Load(path, "Info") != 0)
        return;
    std::string indexText, idText, nameText;
    ini.Find(indexText, "UserColumnIndexs", "Info");
    ini.Find(idText, "AllColumnIDs", "Info");
    ini.Find(nameText, "AllColumnNames", "Info");
    std::vector<std::string> indexes, ids, names;
    Util::SplitInto(indexes, indexText, kListSeparator, true);
    Util::SplitInto(ids, idText, kListSeparator, true);
    Util::SplitInto(names, nameText, kListSeparator, true);
    // The same index is used on both lists, so equal lengths make the single bounds check below
    // enough for names as well.
    if (ids.size() != names.size()) {
        FWLOG(E_ERROR, "%s: %d field ids but %d captions; the label page stays empty", path.c_str(),
              static_cast<int>(ids.size()), static_cast<int>(names.size()));
        return;
    }
    for (const std::string& entry : indexes) {
        // Text that is no number reads as 0, as atoi reads it; negative
        // indexes wrap to large ones and are skipped with the others.
        const unsigned index = static_cast<unsigned>(std::atoi(entry.c_str()));
        if (index < ids.size())
            m_fields.push_back(FundFieldItem{ids[index], names[index], nullptr});
    }
}

void FundDlg::BuildGrid()
{
    // takeAt only detaches the layout item; the label belongs to the page and would stay visible
    // there unless deleted too.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The map still points to the labels just deleted, so it is emptied before anything can look
    // them up.
    m_labels.clear();
    int row = 0;
    int column = 0;
    for (FundFieldItem& field : m_fields) {
        auto* caption = new QLabel(QString::fromStdString(field.caption), m_labelPage);
        auto* value = new QLabel(QString(), m_labelPage);
        for (QLabel* label : {caption, value}) {
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(static_cast<Qt::Alignment>(kValueAlignment));
        }
        field.valueLabel = value;
        m_labels[field.id] = value;
        m_grid->addWidget(caption, row, column);
        m_grid->addWidget(value, row, column + 1);
        // Each pair takes two columns. With a width of 4, the first pair goes to column 0, the
        // second to column 2, and since 2 + 2 is not below 4 the third starts the next row.
        if (column + 2 < m_gridWidth) {
            column += 2;
        } else {
            column = 0;
            ++row;
        }
    }
}

QLabel* FundDlg::ValueLabel(const std::string& id) const
{
    const auto found = m_labels.find(id);
    return found == m_labels.end() ? nullptr : found->second;
}

void FundDlg::WriteField(const std::string& id, double value)
{
    const std::string text = Util::FormatDouble(value, kDecimals, true);
    m_table->SetCellText(0, id, text);
    // Null when the column file did not choose this field for the label page; then only the table
    // is written.
    if (QLabel* label = ValueLabel(id))
        SteadyLabel::SetText(label, QString::fromStdString(text));
}

// These ids must match those in the column file. A field chosen there but not written here keeps
// an empty value label.
void FundDlg::ShowFund(const FundSummary& fund)
{
    WriteField("f_curr_bal", fund.curr_bal);
    WriteField("f_can_use_bal", fund.can_use_bal);
    WriteField("f_exch_froz_bal", fund.exch_froz_bal);
    WriteField("r_surplus", fund.float_pl);
    WriteField("f_offset_quota", fund.offset_quota);
    WriteField("f_avaliable_offset_quota", fund.avaliable_offset_quota);
    WriteField("day_long_froz", fund.day_long_froz);
}

// Figures are always written to row 0, so this comes before each write and does nothing once a row
// exists.
void FundDlg::EnsureRow()
{
    if (m_table->rowCount() == 0)
        m_table->insertRow(0);
}

void FundDlg::Refresh()
{
    EnsureRow();
    ShowFund(CCustomInfoMgr::Instance().GetFund(kBourse));
}

void FundDlg::RefreshSurplus()
{
    EnsureRow();
    const FundSummary fund = CCustomInfoMgr::Instance().GetFund(kBourse);
    // The label page keeps its surplus until the next funds message. The
    // cell repaints its own rectangle when its text changed.
    m_table->SetCellText(0, "r_surplus", Util::FormatDouble(fund.float_pl, kDecimals, true));
}

void FundDlg::SwitchView()
{
    const int pages = m_stack->count();
    // Wraps around: with two pages, 0 goes to 1 and 1 back to 0. The test also avoids a remainder
    // by zero.
    if (pages > 0)
        m_stack->setCurrentIndex((m_stack->currentIndex() + 1) % pages);
}

// The answer is local and is dropped on return; the views change only when a refresh reads the
// summary again.
void FundDlg::QueryFromServer()
{
    UserInfoReq request;
    request.qry_fund = "1";
    UserInfoRsp answer;
    CTradeHandler::Instance().QueryCustInfo(answer, request, CommHandlerBase::kNotifyFailure);
}

// Off the widget's thread only the tick's own callback runs and the work argument is ignored, so
// callers must pass the method that the tick was constructed with.
void FundDlg::RunOrRequest(TickedRefresh& refresh, void (FundDlg::*work)())
{
    if (QThread::currentThread() == thread())
        (this->*work)();
    else
        refresh.Request();
}

void FundDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    switch (msgId) {
    case BusMsgId::kFloatPL:
        RunOrRequest(m_surplusTick, &FundDlg::RefreshSurplus);
        return;
    case BusMsgId::kFunds:
        RunOrRequest(m_fundTick, &FundDlg::Refresh);
        return;
    case BusMsgId::kColumnsChanged:
        // The parameter carries a pointer to the list name, and other lists' changes are ignored.
        // This branch rebuilds widgets directly, without a tick, so it has to be called on the GUI
        // thread.
        if (wparam != 0 && *reinterpret_cast<const std::string*>(wparam) == m_listName) {
            m_table->ClearAll();
            LoadColumns();
            // The rebuilt labels start empty, so the figures are written again at once instead of
            // waiting for the next funds message.
            Refresh();
        }
        return;
    default:
        return;
    }
}
