/*
 * Lets the user enter public quotes for one contract over several periods and sends each checked
 * side as a request of its own. Choosing a trade type rebuilds the rows, one per period, and
 * choosing a contract fills in the quotes now standing. A send first gathers and checks the sides,
 * then puts them out one by one and reports the result in a single box. The table itself holds the
 * state between these steps: its cells are the input, its check boxes the selection, and its edit
 * triggers are closed by a send and reopened by the next choice of trade type.
 */
#include "client/otc/flows/COtcAddOpenPriceDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/refdata/COtcDataMgr.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/refdata/OtcPublicQuote.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

constexpr int kAdd = 4;
// This trade type alone shows and requires an option type and a delta, and it gets no current
// quotes in the table.
const char* const kOption = "29";
// Shown in the current-quote cells for an empty value. It must not get into the price cells, where
// a send would take it for a price.
const char* const kNoQuote = "-";
const char* const kDeltas[] = {"25D", "50D"};
// The period whose spot quote is a price; every other spot period carries
// forward points.
const char* const kSpotPeriod = "SPOT";
const char* const kTitle = "提示";

// Form geometry: the choices' row sits at a fixed place in its group box.
constexpr int kChoicesX = 10;
constexpr int kChoicesY = 20;
constexpr int kChoicesWidth = 816;
constexpr int kChoicesHeight = 41;
constexpr int kChoicesSpacing = 6;
constexpr int kChoicesTopMargin = 9;
constexpr int kLayoutLeftMargin = 9;
// A negative margin makes the layout use the style's own value for that side.
constexpr int kStyleDefault = -1;
// Stretch factors of 2 and 13 give the choices about 2/15 of the height and the table the rest, as
// far as the widgets' size limits allow.
constexpr int kChoicesStretch = 2;
constexpr int kTableStretch = 13;
constexpr Qt::Alignment kLabelAlignment = Qt::AlignRight | Qt::AlignVCenter;

// Form and the helpers here are no QObjects with a tr() of their own, so the context is spelled
// out. It has to match the context of the translations; without a match the text comes back
// unchanged.
QString Tr(const char* text)
{
    return QCoreApplication::translate("COtcAddOpenPriceDlg", text);
}

// What the "price_type" cell of a row says for a trade type; null: not written.
const char* PriceKind(const std::string& tradeType, const std::string& period)
{
    // For type "25" the period decides: "SPOT" gives "价格", while "1M" gives "远期点". The other types
    // give the same word for each period.
    if (tradeType == "25")
        return period == kSpotPeriod ? "价格" : "远期点";
    if (tradeType == "26")
        return "远期点";
    if (tradeType == "28")
        return "年利率(%)";
    if (tradeType == kOption)
        return "隐含波动率";
    return nullptr;
}

// One side of a checked row that a send puts out. The check box is kept by
// its item, so that the row is unchecked wherever a sort has put it.
struct Side
{
    // Owned by the table, not by this struct. The rows must not be cleared between gathering the
    // sides and unchecking them, or this pointer dangles. Both sides of one row point to the same
    // item.
    QTableWidgetItem* select;
    std::string period;
    const char* bs;
    // The cell text as entered; nothing in this file checks that it is a number.
    std::string price;
    std::string validTime;
};

// The columns of the two sides of a row.
struct SideColumns
{
    const char* bs;
    const char* price;
    const char* validTime;
};
// The buy side comes first, which sets the order of sending and of the lines in a failure message.
const SideColumns kSides[] = {{"b", "buyprice", "buyvalitime"}, {"s", "sellprice", "sellvalitime"}};

// The line of one refused quote, from row 0 of its answer's list (the
// communication core keeps a refused "I401" whole). An answer without rows is
// described by the quote that was sent, so that the line still names the
// quote; the reason is the row's "fail_info", the answer's message when the
// row gives none.
QString FailureLine(const RspI401& answer, const ReqI401& request)
{
    const CAlmRecordSet& rows = answer.htm_open_price_list;
    const bool named = rows.RowCount() > 0;
    const std::string failInfo = named ? rows.GetString(0, "fail_info") : std::string();
    const CCodeTableMgr& codes = CCodeTableMgr::Instance();
    // One source serves the whole line: either the answer's row or the request, not a mix. A field
    // that is empty in the row is therefore shown empty rather than filled from the request.
    auto value = [&](const char* field, const std::string& sent) { return named ? rows.GetString(0, field) : sent; };
    const std::string& tradeType = named ? answer.otc_trade_type : request.otc_trade_type;
    std::string line = "交易合约：" + value("prod_code", request.prod_code) + "； 期限：" +
                       value("period", request.period) + "； 买卖方向：" +
                       codes.GetCodeDesc("b_buyorsell", value("bs", request.bs));
    if (tradeType == kOption)
        line += "； Delta：" + value("option_delta", request.option_delta) + "； 期权类型：" +
                codes.GetCodeDesc("b_option_type", value("option_type", request.option_type));
    line += "； 价格：" + value("price", request.price) + "； 失败原因：" +
            (failInfo.empty() ? answer.rsp_msg : failInfo) + "；\n";
    return QString::fromStdString(line);
}

} // namespace

// The widgets of the dialog as plain pointers. Qt's parent chain owns the widgets, so destroying
// this struct frees none of them. Their object names are part of the wiring, since the slots are
// connected by name.
struct COtcAddOpenPriceDlg::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QWidget* layoutWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    CCmbCodeTable* ComTradetype = nullptr;
    QLabel* label_2 = nullptr;
    CmbInstOtc* CombProdcode = nullptr;
    QLabel* label_3 = nullptr;
    CCmbCodeTable* CombOptiontype = nullptr;
    QLabel* label_4 = nullptr;
    QComboBox* CombDelta = nullptr;
    QPushButton* BtnSend = nullptr;
    GtTableWidget* tableWidget = nullptr;

    // Needs layoutWidget and horizontalLayout to exist. The row is built by appending, so the
    // sequence of the Label and Choice calls in setupUi is the sequence on screen from left to
    // right.
    QLabel* Label(const char* name, const char* text)
    {
        auto* l = new QLabel(Tr(text), layoutWidget);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(kLabelAlignment);
        horizontalLayout->addWidget(l);
        return l;
    }

    // The name given here is the middle part of the slot's name: "CombProdcode" is what ties the
    // combo to on_CombProdcode_currentIndexChanged.
    template <class Combo>
    Combo* Choice(const char* name)
    {
        auto* combo = new Combo(layoutWidget);
        combo->setObjectName(QString::fromLatin1(name));
        horizontalLayout->addWidget(combo);
        return combo;
    }

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("COtcAddOpenPriceDlg"));
        dialog->resize(kWidth, kHeight);
        dialog->setWindowTitle(Tr("Dialog"));
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(kLayoutLeftMargin, 0, kStyleDefault, kStyleDefault);

        groupBox = new QGroupBox(dialog);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        layoutWidget = new QWidget(groupBox);
        layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
        layoutWidget->setGeometry(kChoicesX, kChoicesY, kChoicesWidth, kChoicesHeight);
        horizontalLayout = new QHBoxLayout(layoutWidget);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(kChoicesSpacing);
        horizontalLayout->setContentsMargins(0, kChoicesTopMargin, 0, 0);
        label = Label("label", "交易类型");
        ComTradetype = Choice<CCmbCodeTable>("ComTradetype");
        label_2 = Label("label_2", "交易合约");
        CombProdcode = Choice<CmbInstOtc>("CombProdcode");
        label_3 = Label("label_3", "期权类");
        CombOptiontype = Choice<CCmbCodeTable>("CombOptiontype");
        label_4 = Label("label_4", "Delta:");
        CombDelta = Choice<QComboBox>("CombDelta");
        BtnSend = new QPushButton(Tr("发送"), layoutWidget);
        BtnSend->setObjectName(QStringLiteral("BtnSend"));
        horizontalLayout->addWidget(BtnSend);
        verticalLayout->addWidget(groupBox, kChoicesStretch);

        tableWidget = new GtTableWidget(dialog);
        tableWidget->setObjectName(QStringLiteral("tableWidget"));
        verticalLayout->addWidget(tableWidget, kTableStretch);

        // Looks for children whose names match slots of the form on_name_signal, so it has to
        // follow the creation and naming of the widgets. A renamed widget still compiles but loses
        // its slot. The constructor loads the combos after this, so the slots can already run
        // during loading and have to cope with empty choices.
        QMetaObject::connectSlotsByName(dialog);
    }

    // Hides the labels together with their combos. Hidden combos keep their selection, which is
    // why a send asks for the trade type before it reads them.
    void ShowOptionChoices(bool show)
    {
        for (QWidget* w : std::initializer_list<QWidget*>{label_3, CombOptiontype, label_4, CombDelta})
            w->setVisible(show);
    }
};

COtcAddOpenPriceDlg::COtcAddOpenPriceDlg(QWidget* parent) : BaseDialog(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    resetLayout(this);
    setWindowTitle(Tr("增加"));
    // The cells are addressed by column keys such as "select", "period" and "buyprice", so the
    // list configuration named by kListName has to define these keys.
    m_ui->tableWidget->InitColumns(CSysConfig::Instance().GetListIniPath(kListName).c_str());
    m_ui->ComTradetype->LoadCodeTable("b_otc_trade_type", true, true);
    m_ui->CombOptiontype->LoadCodeTable("b_option_type", true, true);
    // Text and data are the same code. There is no empty item, so "25D" is the current delta from
    // the start.
    for (const char* delta : kDeltas)
        m_ui->CombDelta->addItem(QString::fromLatin1(delta), QString::fromLatin1(delta));
    m_ui->ShowOptionChoices(false);
}

// Defined here because the unique_ptr needs the complete Form to destroy it, and Form is complete
// only in this source file.
COtcAddOpenPriceDlg::~COtcAddOpenPriceDlg() = default;

void COtcAddOpenPriceDlg::on_ComTradetype_currentIndexChanged(int)
{
    const std::string tradeType = ComboCurrentData(m_ui->ComTradetype);
    // The empty item: what was built for the last trade type stays.
    if (tradeType.empty())
        return;
    // Refilling the contracts can trigger the contract slot while the old rows still stand.
    // ClearRows below then drops whatever that wrote, so the rows must be rebuilt after this call,
    // not before it.
    m_ui->CombProdcode->Fill(tradeType, true, true);
    m_ui->ShowOptionChoices(tradeType == kOption);

    GtTableWidget* table = m_ui->tableWidget;
    table->ClearRows();
    // Opens the cells again after a send has closed them; this is the only place that does so.
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    std::vector<std::string> periods;
    COtcDataMgr::Instance().GetPeriods(tradeType, periods);
    // The cells start empty, and that has a meaning later: a send reads an empty "buyprice" or
    // "sellprice" as a side that is not quoted. The current-quote cells stay empty until the
    // contract changes and RefreshCurrentQuotes runs.
    const char* const emptyBefore[] = {"cur_buyprice_valitime", "cur_buyprice", "buyprice", "buyvalitime"};
    const char* const emptyAfter[] = {"cur_sellprice_valitime", "cur_sellprice", "sellprice", "sellvalitime"};
    for (size_t i = 0; i < periods.size(); ++i) {
        const int row = static_cast<int>(i);
        table->insertRow(row);
        auto* select = new QTableWidgetItem();
        select->setCheckState(Qt::Unchecked);
        // The table takes ownership only when it accepts the item. On refusal the item still
        // belongs to this function and would leak without the delete.
        if (!table->SetItemAt(row, "select", select))
            delete select;
        table->SetCellText(row, "period", periods[i]);
        for (const char* column : emptyBefore)
            table->SetCellText(row, column, std::string());
        if (const char* kind = PriceKind(tradeType, periods[i]))
            table->SetCellText(row, "price_type", kind);
        for (const char* column : emptyAfter)
            table->SetCellText(row, column, std::string());
    }
}

void COtcAddOpenPriceDlg::on_CombProdcode_currentIndexChanged(int)
{
    RefreshCurrentQuotes();
}

void COtcAddOpenPriceDlg::on_CombOptiontype_currentIndexChanged(int)
{
    RefreshCurrentQuotes();
}

// Fills the four current-quote cells of each row and leaves the input cells alone. Quotes are
// looked up by contract and period joined with a space, such as "AU9999.W 1M". Option quotes have
// longer keys, such as "AU9999.O 1M PUT 25D", which these two parts cannot form, so options are
// skipped.
void COtcAddOpenPriceDlg::RefreshCurrentQuotes()
{
    const std::string prodCode = ComboCurrentData(m_ui->CombProdcode);
    const std::string tradeType = ComboCurrentData(m_ui->ComTradetype);
    if (prodCode.empty() || tradeType.empty() || tradeType == kOption)
        return;
    GtTableWidget* table = m_ui->tableWidget;
    const COtcDataMgr& quotes = COtcDataMgr::Instance();
    auto shown = [](const std::string& value) { return value.empty() ? std::string(kNoQuote) : value; };
    for (int row = 0; row < table->rowCount(); ++row) {
        // Used both ways: rowText goes in as the key, the prices come back in the same object. A
        // fresh one for each row keeps the prices of the previous period out of a row that has no
        // quote; its fields stay empty and show as "-".
        OtcPublicQuote quote;
        quote.rowText = prodCode + " " + table->GetCellText(row, "period");
        quotes.GetPublicQuote(quote);
        table->SetCellText(row, "cur_buyprice_valitime", shown(quote.bidValidTime));
        table->SetCellText(row, "cur_buyprice", shown(quote.bidPrice));
        table->SetCellText(row, "cur_sellprice_valitime", shown(quote.askValidTime));
        table->SetCellText(row, "cur_sellprice", shown(quote.askPrice));
    }
}

// Works in two phases, gathering and then sending. Up to the check for an empty list each refusal
// returns with nothing sent and the table still editable; after that point the send runs through
// to its report.
void COtcAddOpenPriceDlg::on_BtnSend_clicked()
{
    const std::string tradeType = ComboCurrentData(m_ui->ComTradetype);
    const std::string prodCode = ComboCurrentData(m_ui->CombProdcode);
    // The option combos may still hold a choice from an earlier trade type while hidden. For other
    // types both values are left empty, so the old choice does not get into the requests.
    const bool option = tradeType == kOption;
    const std::string optionType = option ? ComboCurrentData(m_ui->CombOptiontype) : std::string();
    const std::string delta = option ? ComboCurrentData(m_ui->CombDelta) : std::string();
    auto refuse = [this](const char* text) { ShowInfoBox(this, QString::fromUtf8(text), QString::fromUtf8(kTitle)); };
    if (tradeType.empty())
        return refuse("请选择交易类型！");
    if (prodCode.empty())
        return refuse("请选择合约代码！");
    if (option && optionType.empty())
        return refuse("请选择期权类型！");
    if (option && delta.empty())
        return refuse("请选择Delta！");

    // Every checked row is looked at before anything goes out: a missing
    // validity time stops the whole send, with nothing sent and the table
    // still open for the mend.
    GtTableWidget* table = m_ui->tableWidget;
    // Holds copies of the cell texts, one entry per side rather than per row. Two checked rows,
    // one with both prices and one with a sell price alone, give three entries and so three
    // requests.
    std::vector<Side> sides;
    const int rows = table->rowCount();
    for (int row = 0; row < rows; ++row) {
        QTableWidgetItem* select = table->ItemByKey(row, "select");
        if (!select || select->checkState() != Qt::Checked)
            continue;
        for (const SideColumns& columns : kSides) {
            // A side without a price is passed over silently, even if its validity time is filled
            // in. The validity time is demanded only once there is a price.
            const std::string price = table->GetCellText(row, columns.price);
            if (price.empty())
                continue;
            const std::string validTime = table->GetCellText(row, columns.validTime);
            if (validTime.empty())
                return refuse("请填写有效期！");
            sides.push_back({select, table->GetCellText(row, "period"), columns.bs, price, validTime});
        }
    }
    // Reached with no row checked, and also when the checked rows have no price on either side.
    if (sides.empty())
        return refuse("请双击列表[买价]或[卖价]对应单元格填写报价信息，并选择需要发送的报价信息！");

    // What was sent stays as it was sent until another trade type rebuilds
    // the rows; the rows that went out are unchecked, so that a second
    // "发送" does not send them again.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The request is kept beside the answer because FailureLine falls back on it when the answer
    // has no rows.
    std::vector<std::pair<RspI401, ReqI401>> failed;
    // A refused quote does not end the loop; the remaining sides still go out. Request and answer
    // are new for each side, so nothing carries over from the one before.
    for (const Side& side : sides) {
        ReqI401 request;
        request.oper_flag = kAdd;
        request.prod_code = prodCode;
        request.otc_trade_type = tradeType;
        request.period = side.period;
        request.bs = side.bs;
        request.price = side.price;
        request.valid_time = side.validTime;
        request.option_type = optionType;
        request.option_delta = delta;
        RspI401 answer;
        if (OtcRequestApi::MaintainPublicQuote(answer, request, std::string(), CommHandlerBase::kNotifyFailure) != 0)
            failed.emplace_back(answer, request);
    }
    // Refused sides are unchecked too, so sending one again takes a new tick. A row that gave two
    // sides is reached twice, and the second time changes nothing.
    for (const Side& side : sides)
        side.select->setCheckState(Qt::Unchecked);

    if (failed.empty()) {
        // The number counts sides: one row with a buy and a sell price reports 2.
        ShowInfoBox(this, QStringLiteral("发送成功：%1条").arg(sides.size()), QString::fromUtf8(kTitle));
        return;
    }
    // With mixed results just the refused quotes are listed, one line each in the order of
    // sending; the accepted ones are not mentioned.
    QString text = QStringLiteral("以下报价信息发送失败：\n");
    for (const auto& [answer, request] : failed)
        text += FailureLine(answer, request);
    ShowInfoBox(this, text, QString::fromUtf8(kTitle));
}
