/*
 * Builds the parties form shared by the registration detail dialogs and sends the confirm and
 * cancel requests for the registration shown. Two static tables describe the deal header and the
 * party rows; the form creates its labels from them, and FillParties fills those labels by the
 * same index. The match number and trade type of a request come from the same text map that feeds
 * the labels, so descriptions are turned back into codes first. The button slots all end in Send,
 * which blocks a second request while one is out. The field map must be set before filling labels
 * or applying confirmation states.
 */
#include "client/otc/registration/OtcBaseRegInfo.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/CmbTradePurpose.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Size set by the form itself; the constructor then replaces it with the dialog size below.
constexpr int kFormWidth = 929;
constexpr int kFormHeight = 523;
constexpr int kPartiesX = 60;
constexpr int kPartiesY = 80;
constexpr int kPartiesWidth = 801;
constexpr int kPartiesHeight = 351;
constexpr int kDialogWidth = 950;
constexpr int kDialogHeight = 750;
constexpr int kSpacerWidth = 40;
constexpr int kSpacerHeight = 20;
constexpr int kPartyRowSpacing = 12;

// Stands for a key the map does not hold. A key that is present with an empty text still shows as
// empty.
const char* const kMissing = "-";
// Shown by a value label until a fill method replaces it, so a label that keeps this text was
// never filled.
const char* const kPlaceholder = "静态";

// The row of a party section: the same caption in both sections, the
// buyer's and the seller's labels, and the own and counterparty keys. The
// counterparty's channel key is "counter_source", the own one "source_id".
struct PartyRow
{
    // Grid position of the caption. The value goes into column + 1, so captions use columns 0 and
    // 2 and leave 1 and 3 free.
    int row;
    int column;
    const char* caption;
    const char* buyerCaption;
    const char* buyerValue;
    const char* sellerCaption;
    const char* sellerValue;
    // Own and counterparty are seen from the customer, not as buyer and seller; FillParties
    // decides which of the two keys feeds which section.
    const char* ownKey;
    const char* counterKey;
};

// The index in this table is also the index into Form::buyer and Form::seller. A new entry
// therefore adds a label to both sections and is filled without further code, provided its row and
// column are not taken yet.
const PartyRow kPartyRows[] = {
    {0, 0, "会员代码：", "label_9", "m_MemberNo", "label_25", "m_Counter_MemberNo", "member_no", "counter_member_no"},
    {0, 2, "会员席位代码：", "m_MemberId_t", "m_MemberId", "m_Counter_MemberId_t", "m_Counter_MemberId", "member_id",
     "counter_member_id"},
    {1, 0, "客户代码：", "label_10", "m_CustId", "label_26", "m_Counter_CustId", "cust_id", "counter_cust_id"},
    {1, 2, "客户简称：", "label_18", "m_AcctAbbr", "label_34", "m_Counter_AcctAbbr", "acct_abbr", "counter_acct_abbr"},
    {2, 0, "交易员代码：", "m_TraderId_t", "m_TraderId", "label_27", "m_Counter_TraderId", "trader_id",
     "counter_trader_id"},
    {2, 2, "席位角色：", "label_19", "m_TradeRole", "label_35", "m_Counter_TradeRole", "trade_role",
     "counter_trade_role"},
    {3, 0, "经纪机构代码：", "label_12", "m_BrokerId", "label_28", "m_Counter_BrokerId", "broker_id",
     "counter_broker_id"},
    {3, 2, "渠道代码：", "label_20", "m_SourceId", "label_36", "m_Counter_Source", "source_id", "counter_source"},
};
// Derived from the table, so the label arrays and the loops over them grow with it.
constexpr int kPartyRowCount = sizeof(kPartyRows) / sizeof(kPartyRows[0]);

// The deal header: caption label, caption, value label, key.
struct HeaderItem
{
    const char* captionName;
    const char* caption;
    const char* valueName;
    const char* key;
};

// Laid out from left to right in this order; the index is shared with Form::header.
const HeaderItem kHeader[] = {
    {"label", "成交单编号：", "m_MatchNo", "match_no"},
    {"label_3", "合约业务编码：", "m_ProdCode", "prod_code"},
    {"label_5", "报单编号：", "m_OrderNo", "order_no"},
    {"label_7", "买卖方向：", "m_BuyOrSell", "buyorsell"},
};
constexpr int kHeaderCount = sizeof(kHeader) / sizeof(kHeader[0]);

// The codes of a confirmation state under which its pair may act.
bool StateAllowsConfirmation(const std::string& code)
{
    // An empty code or the "-" of a missing key matches none of these, so a pair whose state
    // cannot be resolved stays disabled.
    return code == "0" || code == "1" || code == "2";
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

} // namespace

// Plain pointers to the widgets of the form. Qt parents own the widgets, so destroying this struct
// frees none of them; they go later, when the dialog's base class deletes its children. As a
// nested type it may call the dialog's protected label helpers.
struct OtcBaseRegInfo::Form
{
    QWidget* widget = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QWidget* widget_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label_21 = nullptr;
    CmbTradePurpose* cmbTradePurpose = nullptr;
    QPushButton* m_BtnPass = nullptr;
    QPushButton* m_BtnNotPass = nullptr;
    QPushButton* m_BtnCancel = nullptr;
    QPushButton* m_BtnMemberPass = nullptr;
    QPushButton* m_BtnMemberNotPass = nullptr;
    QGroupBox* groupBox = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    // Value labels only, in the order of kHeader; the captions are not kept because their text
    // does not change.
    QLabel* header[kHeaderCount] = {};
    QGroupBox* groupBox_2 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    // Value labels in the order of kPartyRows: buyer[i] and seller[i] show the same kind of field
    // for the two sides.
    QLabel* buyer[kPartyRowCount] = {};
    QLabel* seller[kPartyRowCount] = {};

    // Creates the widgets from the outside in: the container, the button row, the header box, then
    // the two party boxes. The container's grid takes the first two across both columns and places
    // the party boxes side by side beneath them.
    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("OtcBaseRegInfo"));
        dialog->resize(kFormWidth, kFormHeight);
        widget = new QWidget(dialog);
        widget->setObjectName(QStringLiteral("widget"));
        // A fixed place inside the dialog, which holds until a subclass puts the widget into a
        // layout; from then on the layout sets its geometry.
        widget->setGeometry(kPartiesX, kPartiesY, kPartiesWidth, kPartiesHeight);
        gridLayout_3 = new QGridLayout(widget);
        gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
        gridLayout_3->setContentsMargins(0, 0, 0, 0);

        widget_2 = new QWidget(widget);
        widget_2->setObjectName(QStringLiteral("widget_2"));
        horizontalLayout = new QHBoxLayout(widget_2);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        label_21 = OtcBaseRegInfo::NewCaption(widget_2, "label_21", "交易目的：", false);
        horizontalLayout->addWidget(label_21);
        cmbTradePurpose = new CmbTradePurpose(widget_2);
        cmbTradePurpose->setObjectName(QStringLiteral("cmbTradePurpose"));
        horizontalLayout->addWidget(cmbTradePurpose);
        m_BtnPass = NewButton(widget_2, "m_BtnPass", "客户通过");
        m_BtnNotPass = NewButton(widget_2, "m_BtnNotPass", "客户不通过");
        m_BtnCancel = NewButton(widget_2, "m_BtnCancel", "撤销");
        m_BtnMemberPass = NewButton(widget_2, "m_BtnMemberPass", "会员通过");
        m_BtnMemberNotPass = NewButton(widget_2, "m_BtnMemberNotPass", "会员不通过");
        for (QPushButton* button : {m_BtnPass, m_BtnNotPass, m_BtnCancel, m_BtnMemberPass, m_BtnMemberNotPass})
            horizontalLayout->addWidget(button);
        // Takes up the spare width, which keeps the buttons together at the left.
        horizontalLayout->addItem(
            new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
        gridLayout_3->addWidget(widget_2, 0, 0, 1, 2);

        groupBox = new QGroupBox(widget);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        horizontalLayout_2 = new QHBoxLayout(groupBox);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        for (int i = 0; i < kHeaderCount; ++i) {
            horizontalLayout_2->addWidget(OtcBaseRegInfo::NewCaption(groupBox, kHeader[i].captionName,
                                                                     kHeader[i].caption, true));
            header[i] = OtcBaseRegInfo::NewValue(groupBox, kHeader[i].valueName);
            horizontalLayout_2->addWidget(header[i]);
            // A fixed gap after each value separates it from the caption of the next pair.
            horizontalLayout_2->addItem(
                new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Fixed, QSizePolicy::Minimum));
        }
        gridLayout_3->addWidget(groupBox, 1, 0, 1, 2);

        groupBox_2 = new QGroupBox(QStringLiteral("买方信息"), widget);
        groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
        gridLayout = new QGridLayout(groupBox_2);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        groupBox_3 = new QGroupBox(QStringLiteral("卖方信息"), widget);
        groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
        gridLayout_2 = new QGridLayout(groupBox_3);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        // One pass fills both boxes, so a row has the same caption and place on either side. For
        // example, the entry {1, 2, "客户简称："} puts its caption at row 1, column 2 and its value at
        // row 1, column 3 in both grids.
        for (int i = 0; i < kPartyRowCount; ++i) {
            const PartyRow& r = kPartyRows[i];
            gridLayout->addWidget(OtcBaseRegInfo::NewCaption(groupBox_2, r.buyerCaption, r.caption, true), r.row,
                                  r.column);
            buyer[i] = OtcBaseRegInfo::NewValue(groupBox_2, r.buyerValue);
            gridLayout->addWidget(buyer[i], r.row, r.column + 1);
            gridLayout_2->addWidget(OtcBaseRegInfo::NewCaption(groupBox_3, r.sellerCaption, r.caption, true), r.row,
                                    r.column);
            seller[i] = OtcBaseRegInfo::NewValue(groupBox_3, r.sellerValue);
            gridLayout_2->addWidget(seller[i], r.row, r.column + 1);
        }
        gridLayout->setVerticalSpacing(kPartyRowSpacing);
        gridLayout_2->setVerticalSpacing(kPartyRowSpacing);
        gridLayout_3->addWidget(groupBox_2, 2, 0);
        gridLayout_3->addWidget(groupBox_3, 2, 1);
        // Extra height goes to the party boxes, while the button row and the header keep their
        // natural height.
        gridLayout_3->setRowStretch(2, 1);
    }
};

// The form must exist before the connections, which take their senders from it.
OtcBaseRegInfo::OtcBaseRegInfo(QWidget* parent) : BaseDialog(parent), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    resize(kDialogWidth, kDialogHeight);
    connect(ui->m_BtnPass, &QPushButton::clicked, this, &OtcBaseRegInfo::slot_m_BtnPass_clicked, Qt::UniqueConnection);
    connect(ui->m_BtnNotPass, &QPushButton::clicked, this, &OtcBaseRegInfo::slot_m_BtnNotPass_clicked,
            Qt::UniqueConnection);
    connect(ui->m_BtnCancel, &QPushButton::clicked, this, &OtcBaseRegInfo::slot_m_BtnCancel_clicked,
            Qt::UniqueConnection);
    connect(ui->m_BtnMemberPass, &QPushButton::clicked, this, &OtcBaseRegInfo::slot_m_BtnMemberPass_clicked,
            Qt::UniqueConnection);
    connect(ui->m_BtnMemberNotPass, &QPushButton::clicked, this, &OtcBaseRegInfo::slot_m_BtnMemberNotPass_clicked,
            Qt::UniqueConnection);
    // The trade purpose takes no part in a registration's details.
    ui->label_21->hide();
    // Hidden rather than left out of the form, so the layout closes the gap and the pointers in
    // Form stay valid.
    ui->cmbTradePurpose->hide();
}

// Defined here because unique_ptr needs the complete Form to destroy it, and the header only
// declares that type.
OtcBaseRegInfo::~OtcBaseRegInfo() = default;

QString OtcBaseRegInfo::GetValue(const std::string& key) const
{
    return QString::fromStdString(Text(key));
}

// Looks the key up without inserting it, so reading an unknown key leaves the map unchanged.
std::string OtcBaseRegInfo::Text(const std::string& key) const
{
    const auto it = m_fields.find(key);
    return it == m_fields.end() ? std::string(kMissing) : it->second;
}

// The container is created as a child of this dialog; a subclass places it in its own layout.
QWidget* OtcBaseRegInfo::PartiesWidget() const
{
    return ui->widget;
}

void OtcBaseRegInfo::FillParties()
{
    for (int i = 0; i < kHeaderCount; ++i)
        ui->header[i]->setText(GetValue(kHeader[i].key));
    // Compared as words because the map holds the displayed text. "卖方" is the seller of an
    // ordinary deal and "拆出" the lender, who is shown in the seller's box.
    const std::string side = Text("buyorsell");
    const bool ownSideSells = side == "卖方" || side == "拆出";
    for (int i = 0; i < kPartyRowCount; ++i) {
        const QString own = GetValue(kPartyRows[i].ownKey);
        const QString counter = GetValue(kPartyRows[i].counterKey);
        // With "拆出", the cust_id text goes to the seller's label and counter_cust_id to the
        // buyer's. With "买方", or "-" when the key is missing, the two are the other way round.
        ui->buyer[i]->setText(ownSideSells ? counter : own);
        ui->seller[i]->setText(ownSideSells ? own : counter);
    }
}

void OtcBaseRegInfo::SetCustButtonsEnabled(bool enabled)
{
    ui->m_BtnPass->setEnabled(enabled);
    ui->m_BtnNotPass->setEnabled(enabled);
}

void OtcBaseRegInfo::SetMemberButtonsEnabled(bool enabled)
{
    ui->m_BtnMemberPass->setEnabled(enabled);
    ui->m_BtnMemberNotPass->setEnabled(enabled);
}

// Used as the prefix of the request captions. Because an unknown code gives an empty prefix, the
// caption then still reads properly, just without the trade type.
std::string OtcBaseRegInfo::TradeTypeGroupName(const std::string& code)
{
    if (code == "25" || code == "26" || code == "27")
        return "即远掉";
    if (code == "28")
        return "拆借";
    if (code == "29")
        return "期权";
    return std::string();
}

// Turns the displayed description back into the code that the requests need.
std::string OtcBaseRegInfo::TradeTypeCode() const
{
    return CCodeTableMgr::Instance().GetCodeId("b_otc_trade_type", Text("otc_trade_type"));
}

void OtcBaseRegInfo::ApplyConfirmationStates()
{
    const CCodeTableMgr& codes = CCodeTableMgr::Instance();
    // The two pairs are judged separately from their own states, so the customer pair can be
    // closed while the member pair is still open.
    SetCustButtonsEnabled(StateAllowsConfirmation(codes.GetCodeId("b_cust_confirm_state", Text("cust_confirm_state"))));
    SetMemberButtonsEnabled(StateAllowsConfirmation(codes.GetCodeId("b_m_confirm_state", Text("member_confirm_state"))));
}

void OtcBaseRegInfo::Send(const std::function<int()>& request, const std::vector<QPushButton*>& pair)
{
    // The request blocks the GUI thread; a press that reaches the dialog
    // while it is out (a nested event loop) sends nothing.
    if (m_sending)
        return;
    // Includes the cancel button, since none of the actions may start while another is out.
    const std::vector<QPushButton*> buttons = {ui->m_BtnPass, ui->m_BtnNotPass, ui->m_BtnCancel, ui->m_BtnMemberPass,
                                               ui->m_BtnMemberNotPass};
    // Remembers each button's state, because ApplyConfirmationStates or an earlier success may
    // already have disabled some of them; enabling all five afterwards would reopen a finished
    // pair.
    std::vector<bool> wasEnabled;
    for (QPushButton* button : buttons) {
        wasEnabled.push_back(button->isEnabled());
        button->setEnabled(false);
    }
    m_sending = true;
    const int result = request();
    m_sending = false;
    // Restoring comes before the pair is disabled below. In the reverse order the saved states
    // would enable the pair again after a success.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setEnabled(wasEnabled[i]);
    // The exchange has the decision: pressing again would only send it twice.
    if (result == 0)
        for (QPushButton* button : pair)
            button->setEnabled(false);
}

// Sends the customer's decision. The request is built before Send and captured by reference, which
// works because Send runs the function before it returns and does not store it.
void OtcBaseRegInfo::CustConfirm(const std::string& flag)
{
    const std::string code = TradeTypeCode();
    ReqI413 request;
    request.otc_confirm_flag = flag;
    request.otc_trade_type = code;
    request.match_no = Text("match_no");
    // For code "28" and flag "1" this gives "拆借线下登记通过". A flag other than "1" takes the refusal
    // wording.
    const std::string caption = TradeTypeGroupName(code) + (flag == "1" ? "线下登记通过" : "线下登记不通过");
    Send(
        [&] {
            RspI413 answer;
            return OtcRequestApi::CustConfirmReg(answer, request, caption, CommHandlerBase::kNotifyAlways);
        },
        {ui->m_BtnPass, ui->m_BtnNotPass});
}

// Like CustConfirm, but the request is built inside the function given to Send. The customer code
// lookup may send a request of its own, so it has to run with the buttons disabled and not at all
// when a press is ignored.
void OtcBaseRegInfo::MemberConfirm(const std::string& flag)
{
    const std::string code = TradeTypeCode();
    const std::string caption = TradeTypeGroupName(code) + (flag == "1" ? "会员线下登记通过" : "会员线下登记不通过");
    Send(
        [&] {
            ReqI414 request;
            // The same call also serves the list's queries, which pass 2, 3 or 4 here; 1 makes it
            // a confirmation.
            request.oper_flag = 1;
            request.otc_confirm_flag = flag;
            request.otc_trade_type = code;
            request.match_no = Text("match_no");
            // May ask "2012" first; the member names the customer by the
            // session's code, never by the registration's.
            request.cust_id = CGlobalMgr::Instance().GetCustId();
            RspI414 answer;
            return OtcRequestApi::QueryOrConfirmReg(answer, request, caption, CommHandlerBase::kNotifyAlways);
        },
        {ui->m_BtnMemberPass, ui->m_BtnMemberNotPass});
}

void OtcBaseRegInfo::slot_m_BtnPass_clicked()
{
    CustConfirm("1");
}

void OtcBaseRegInfo::slot_m_BtnNotPass_clicked()
{
    CustConfirm("0");
}

void OtcBaseRegInfo::slot_m_BtnMemberPass_clicked()
{
    MemberConfirm("1");
}

void OtcBaseRegInfo::slot_m_BtnMemberNotPass_clicked()
{
    MemberConfirm("0");
}

void OtcBaseRegInfo::slot_m_BtnCancel_clicked()
{
    // No question before sending: the button says what it does.
    const std::string code = TradeTypeCode();
    const std::string caption = TradeTypeGroupName(code) + "线下登记撤销";
    // The empty pair means that success disables nothing: the buttons return to the states they
    // had before the press.
    Send(
        [&] {
            ReqI412 request;
            request.match_no = Text("match_no");
            request.otc_trade_type = code;
            RspI412 answer;
            return OtcRequestApi::CancelReg(answer, request, caption, CommHandlerBase::kNotifyAlways);
        },
        {});
}

// The parent owns the label. Text and name are UTF-8 literals, hence the explicit conversion.
QLabel* OtcBaseRegInfo::NewCaption(QWidget* parent, const char* name, const char* text, bool alignRight)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    if (alignRight)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* OtcBaseRegInfo::NewValue(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    // The texts come from the server: "<b>" in a remark is shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromUtf8(kPlaceholder));
    return label;
}

// Creates a caption and a value for each entry, one grid row high and as many columns wide as the
// entry asks. An entry with a null key is not registered for FillElements, so its value keeps the
// placeholder until the dialog sets it.
void OtcBaseRegInfo::AddElements(QWidget* parent, QGridLayout* grid, const std::vector<OtcRegLabel>& labels)
{
    for (const OtcRegLabel& l : labels) {
        grid->addWidget(NewCaption(parent, l.captionName, l.caption, true), l.row, l.captionColumn, 1, l.captionSpan);
        QLabel* value = NewValue(parent, l.valueName);
        grid->addWidget(value, l.row, l.valueColumn, 1, l.valueSpan);
        if (l.key)
            ShowKey(value, l.key);
    }
}

// Stores both pointers as they are: the key must be a literal or otherwise outlive the dialog, and
// the label must still exist whenever FillElements runs.
void OtcBaseRegInfo::ShowKey(QLabel* value, const char* key)
{
    m_keyed.emplace_back(value, key);
}

// Reads the current map each time, so it can be repeated after the map has been replaced.
void OtcBaseRegInfo::FillElements()
{
    for (const auto& [label, key] : m_keyed)
        label->setText(GetValue(key));
}
