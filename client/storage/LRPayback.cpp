/*
 * Declares or amends the return of lent gold, or shows one declared earlier, in a dialog driven by
 * a mode. Init must follow construction: it fills the form from a record, fixes the account, loads
 * declared rows where the mode needs them and then asks what can still be returned. Those queries
 * read the widgets, not the record, so the widgets are the state the methods share. OK checks the
 * interest and the detail rows, builds one request, asks for confirmation and sends it; only a
 * successful request accepts the dialog.
 */
#include "client/storage/LRPayback.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/storage/DeclaredRows.h"
#include "client/storage/EntrDetailKind.h"
#include "client/storage/LRPaybackRecord.h"
#include "client/storage/LendEntrInfo.h"
#include "client/storage/LendRequestApi.h"
#include "client/storage/StorageWire.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <initializer_list>
#include <vector>

namespace {

constexpr int kFormWidth = 1454;
constexpr int kFormHeight = 766;
constexpr int kSpacerWidth = 40;
constexpr int kSpacerHeight = 20;
constexpr int kCentralSpacing = 12;
constexpr int kCentralTopMargin = 9;
constexpr int kReturnableSectionWidth = 150;
constexpr int kDetailMinimumHeight = 20;
constexpr int kTipsRow = 5;
constexpr int kGridColumns = 8;

// Values of oper_flag in Req5109. The same request serves reading the declared rows, adding,
// modifying and asking for the returnable varieties, so the flag alone selects the job.
constexpr int32_t kOperDetail = 1;
constexpr int32_t kOperAdd = 2;
constexpr int32_t kOperModify = 3;
constexpr int32_t kOperReturnable = 9;

const char* const kReturnableList = "LendCanReturnDetail";
const char* const kMainBoard = "主板品种";
const char* const kFormTips =
    "对于主板品种黄金，租借借出重量为5000，已收金重量为0，租借收金冻结为0，已申请状态变更重量为0，"
    "已变更重量为0，已申请提货重量为0，还须收金重量为5000";
// %1 the board, %2 the variety type, %3 the lend word, %4 the lent weight,
// %5 and %7 and %12 the return word, %6 returned, %8 frozen, %9 applied for a
// state change, %10 changed, %11 applied for pickup, %13 still to return.
const char* const kTipsBlock =
    "\t对于%1%2, 租借%3重量为%4, 已%5重量为%6, 租借%7冻结为%8\n"
    "\t已申请状态变更重量为%9, 已变更重量为%10, 已申请提货重量为%11, 还须%12重量为%13\n";

// Positions in a child of the returnable-variety list.
enum ReturnablePosition : size_t {
    // Zero-based positions in the server's list; the gaps are items this form does not read. The
    // order differs from the tips, which name the returned weight (5) before the frozen one (4),
    // so never fill the template by walking the positions.
    kPosAccount = 0,
    kPosVarietyType = 2,
    kPosLent = 3,
    kPosFrozen = 4,
    kPosReturned = 5,
    kPosToReturn = 6,
    kPosStateChangeApplied = 10,
    kPosStateChanged = 11,
    kPosPickupApplied = 13,
};

// Items of a declaration detail child: empty, account, warehouse, variety, weight.
constexpr size_t kDetailStore = 2;
constexpr size_t kDetailVariety = 3;

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string Text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

std::string VarietyTypeName(const std::string& code)
{
    return CCodeTableMgr::Instance().GetCodeDesc("b_variety_type", code);
}

// Fills "%1" to "%N" of the template in one pass, so that a value holding
// "%2" is inserted as it stands and never filled again.
QString FillPlaceholders(const QString& templ, const std::vector<QString>& values)
{
    QString out;
    for (int i = 0; i < templ.size(); ++i) {
        // A percent sign that no digit follows, or that ends the template, is ordinary text and is
        // copied by the last line of the loop.
        if (templ[i] == QLatin1Char('%') && i + 1 < templ.size() && templ[i + 1].isDigit()) {
            int number = templ[i + 1].digitValue();
            int used = 1;
            if (i + 2 < templ.size() && templ[i + 2].isDigit()) {
                // Two digits are taken as one number only if that many values exist. With 13
                // values "%13" inserts the thirteenth; with 5 values it inserts the first and
                // leaves the "3" as text.
                const int two = number * 10 + templ[i + 2].digitValue();
                if (two <= static_cast<int>(values.size())) {
                    number = two;
                    used = 2;
                }
            }
            // A number without a value, such as a lone "%0", is not replaced: the percent sign is
            // copied and the digit follows on the next pass.
            if (number >= 1 && number <= static_cast<int>(values.size())) {
                out += values[static_cast<size_t>(number - 1)];
                // Stops on the last digit of the placeholder, because the loop's own increment
                // then steps past it.
                i += used;
                continue;
            }
        }
        out += templ[i];
    }
    return out;
}

}  // namespace

// The dialog's widgets and layouts. The pointers do not own anything: each object is given a Qt
// parent or added to a layout, and goes when the dialog does.
struct LRPayback::Form
{
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* widget = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QLineEdit* leCLocalLendNo = nullptr;
    QLabel* label_2 = nullptr;
    CCmbCodeTable* cmbLendType = nullptr;
    QLabel* label_3 = nullptr;
    CCmbCodeTable* cmbLendFlag = nullptr;
    QLabel* label_10 = nullptr;
    QLineEdit* leLendCheckNo = nullptr;
    QLabel* label_5 = nullptr;
    QLineEdit* leInCustId = nullptr;
    QLabel* label_6 = nullptr;
    QLineEdit* leInCustName = nullptr;
    QLabel* label_4 = nullptr;
    QLineEdit* leInMemberId = nullptr;
    QLabel* label_12 = nullptr;
    QLineEdit* leLendStat = nullptr;
    QLabel* label_8 = nullptr;
    QLineEdit* leOutCustId = nullptr;
    QLabel* label_9 = nullptr;
    QLineEdit* leOutCustName = nullptr;
    QLabel* label_7 = nullptr;
    QLineEdit* leOutMemberId = nullptr;
    QLabel* label_13 = nullptr;
    QLineEdit* leInterest = nullptr;
    QLabel* label_11 = nullptr;
    QLineEdit* leCLendNo = nullptr;
    QLabel* label_14 = nullptr;
    QLineEdit* leInAcctNo = nullptr;
    QLabel* label_17 = nullptr;
    QLineEdit* leOutAcctNo = nullptr;
    QLabel* label_16 = nullptr;
    CmbTradePurpose* cmbTradePurpose = nullptr;
    QLabel* lbTips = nullptr;
    QFrame* frame_central = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* label_15 = nullptr;
    GtTableWidget* tableWidget = nullptr;
    LendEntrInfo* widgetEntrDetail = nullptr;
    QWidget* widget_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Creates a widget under its parent and stores it in the given field. The object name matters
    // beyond styling, since FormWidget finds widgets by it.
    template <typename W>
    W* Make(W*& field, const char* name, QWidget* parent)
    {
        field = new W(parent);
        field->setObjectName(QLatin1String(name));
        return field;
    }

    // A right-aligned caption and its field at (row, 2 * pair).
    template <typename W>
    void Place(QLabel*& caption, const char* captionName, const char* text, W*& field, const char* fieldName,
               int row, int pair)
    {
        Make(caption, captionName, widget);
        caption->setText(QString::fromUtf8(text));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Make(field, fieldName, widget);
        // Pair 3 takes columns 6 and 7, the last of the eight (kGridColumns) that the tips label
        // spans; a fifth pair would need that constant raised.
        gridLayout->addWidget(caption, row, pair * 2);
        gridLayout->addWidget(field, row, pair * 2 + 1);
    }

    // Has to run before anything else touches the form, as the fields are null until Make or a
    // layout line here sets them.
    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("LRPayback"));
        dialog->resize(kFormWidth, kFormHeight);
        verticalLayout_2 = new QVBoxLayout(dialog);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));

        Make(widget, "widget", dialog);
        gridLayout = new QGridLayout(widget);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        Place(label, "label", "本地租借还金申报编号", leCLocalLendNo, "leCLocalLendNo", 0, 0);
        Place(label_2, "label_2", "单据类型", cmbLendType, "cmbLendType", 0, 1);
        Place(label_3, "label_3", "申报方", cmbLendFlag, "cmbLendFlag", 0, 2);
        Place(label_10, "label_10", "原租借单登记单编号", leLendCheckNo, "leLendCheckNo", 0, 3);
        Place(label_5, "label_5", "还金方客户代码", leInCustId, "leInCustId", 1, 0);
        Place(label_6, "label_6", "还金方客户简称", leInCustName, "leInCustName", 1, 1);
        Place(label_4, "label_4", "还金方席位代码", leInMemberId, "leInMemberId", 1, 2);
        Place(label_12, "label_12", "租借还金单状态", leLendStat, "leLendStat", 1, 3);
        Place(label_8, "label_8", "收金方客户代码", leOutCustId, "leOutCustId", 2, 0);
        Place(label_9, "label_9", "收金方客户简称", leOutCustName, "leOutCustName", 2, 1);
        Place(label_7, "label_7", "收金方席位代码", leOutMemberId, "leOutMemberId", 2, 2);
        Place(label_13, "label_13", "租借利息", leInterest, "leInterest", 2, 3);
        Place(label_11, "label_11", "租借还金申报编号", leCLendNo, "leCLendNo", 3, 0);
        // Kept in the form but never shown.
        Place(label_14, "label_14", "还金方交易账户", leInAcctNo, "leInAcctNo", 4, 0);
        Place(label_17, "label_17", "收金方交易账户", leOutAcctNo, "leOutAcctNo", 4, 1);
        Place(label_16, "label_16", "交易目的", cmbTradePurpose, "cmbTradePurpose", 4, 2);
        Make(lbTips, "lbTips", widget);
        // Sample text for the label, replaced as soon as ShowReturnTips runs.
        lbTips->setText(QString::fromUtf8(kFormTips));
        // Built from the server's figures and code descriptions.
        lbTips->setTextFormat(Qt::PlainText);
        lbTips->setWordWrap(true);
        gridLayout->addWidget(lbTips, kTipsRow, 0, 1, kGridColumns);
        verticalLayout_2->addWidget(widget);

        Make(frame_central, "frame_central", dialog);
        verticalLayout = new QVBoxLayout(frame_central);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(kCentralSpacing);
        verticalLayout->setContentsMargins(0, kCentralTopMargin, 0, 0);
        Make(label_15, "label_15", frame_central);
        label_15->setText(QStringLiteral("可还明细"));
        verticalLayout->addWidget(label_15);
        Make(tableWidget, "tableWidget", frame_central);
        tableWidget->horizontalHeader()->setDefaultSectionSize(kReturnableSectionWidth);
        tableWidget->verticalHeader()->setVisible(false);
        verticalLayout->addWidget(tableWidget);
        Make(widgetEntrDetail, "widgetEntrDetail", frame_central);
        widgetEntrDetail->setMinimumHeight(kDetailMinimumHeight);
        verticalLayout->addWidget(widgetEntrDetail);
        Make(widget_2, "widget_2", frame_central);
        horizontalLayout = new QHBoxLayout(widget_2);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        // This expanding spacer and its twin after the cancel button share the spare width
        // equally, which keeps the two buttons centred.
        horizontalLayout->addItem(
            new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
        Make(btnOK, "btnOK", widget_2);
        btnOK->setText(QStringLiteral("确定"));
        horizontalLayout->addWidget(btnOK);
        Make(btnCancel, "btnCancel", widget_2);
        btnCancel->setText(QStringLiteral("取消"));
        horizontalLayout->addWidget(btnCancel);
        horizontalLayout->addItem(
            new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addWidget(widget_2);
        verticalLayout_2->addWidget(frame_central);

        QWidget::setTabOrder(leCLocalLendNo, cmbLendType);
        QWidget::setTabOrder(cmbLendType, cmbLendFlag);
        QWidget::setTabOrder(cmbLendFlag, tableWidget);
        QWidget::setTabOrder(tableWidget, btnOK);
        QWidget::setTabOrder(btnOK, btnCancel);
    }
};

LRPayback::LRPayback(QWidget* parent) : BaseDialog(parent), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    resetLayout(this);
    // Hides row 4 of the grid, captions included. The widgets go on existing, so FillForm can
    // still select the trade purpose and Init can still enable it.
    for (QWidget* hidden : std::initializer_list<QWidget*>{ui->label_16, ui->cmbTradePurpose, ui->label_14,
                                                           ui->leInAcctNo, ui->label_17, ui->leOutAcctNo})
        hidden->setVisible(false);
    // The code tables are loaded here, before Init, because FillForm selects entries by their code
    // and needs them to be present already.
    ui->cmbLendType->LoadCodeTable("lend_type", true, true);
    ui->cmbLendFlag->LoadCodeTable("lend_flag", true, true);
    setWindowTitle(QStringLiteral("还金"));
    ui->widgetEntrDetail->SetKind(EntrDetailKind::kLendReturn);

    // Locks the line edits of the upper grid; Init reopens the interest for a return or a
    // modification. The search starts at `widget`, so editors in the detail table below are not
    // affected.
    for (QLineEdit* edit : ui->widget->findChildren<QLineEdit*>())
        edit->setReadOnly(true);
    // Any plain decimal, without bounds; sent as typed.
    ui->leInterest->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), ui->leInterest));
    for (QComboBox* combo : ui->widget->findChildren<QComboBox*>())
        combo->setEnabled(false);

    const std::string columns = CSysConfig::Instance().GetListIniPath(kReturnableList);
    ui->tableWidget->InitColumns(columns.c_str());
    ui->tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    CtrlUtl::SetOkStyle(ui->btnOK);
    CtrlUtl::SetCancelStyle(ui->btnCancel);
    // OK leads to accept() only through HandleBtnOKClicked, after the server has taken the
    // request; cancel merely closes the dialog.
    connect(ui->btnOK, &QPushButton::clicked, this, &LRPayback::HandleBtnOKClicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

LRPayback::~LRPayback() = default;

// Prepares the dialog for one mode. The order counts: the form is filled first because both
// queries take their keys from its fields, and the account is set before rows are added and before
// QueryReturnableDetails sends it.
void LRPayback::Init(int mode, const LRPaybackRecord& record)
{
    m_mode = mode;
    FillForm(record);
    // The request and every row added here carry the logged-in customer's
    // own account, in every mode; rows loaded from the server keep theirs.
    m_acctNo = StorageWire::OwnAccountNumber();
    LendEntrInfo* table = ui->widgetEntrDetail;
    table->SetAcctNo(m_acctNo);
    switch (mode) {
    // A new return has no declared rows to load, so the table starts with one blank row for the
    // user to fill in.
    case kReturn:
        setWindowTitle(QStringLiteral("还金"));
        ui->leInterest->setReadOnly(false);
        // The fields show the lend's own number and state.
        ui->label_11->setText(QStringLiteral("租借申报编号"));
        ui->label_12->setText(QStringLiteral("租借申请单状态"));
        ui->cmbTradePurpose->setEnabled(true);
        table->AddRow(EntrDetailRow(), false, true);
        break;
    // The rows declared earlier are loaded as editable ones, and OK later sends the table's rows
    // as they then stand, under the existing local number.
    case kModify:
        setWindowTitle(QStringLiteral("修改"));
        ui->leInterest->setReadOnly(false);
        ui->cmbTradePurpose->setEnabled(true);
        QueryDeclaredDetails(true);
        break;
    // An unknown mode falls in here too and so gets the read-only form. OK is disabled, and
    // HandleBtnOKClicked also turns away any mode but kReturn and kModify.
    case kView:
    default:
        setWindowTitle(QStringLiteral("查看"));
        ui->btnOK->setEnabled(false);
        QueryDeclaredDetails(false);
        table->SetToolsVisible(false);
        break;
    }
    // Asked in every mode, viewing included, and last, since it needs the fields and the account
    // set above.
    QueryReturnableDetails();
}

// Copies the record into the widgets. Codes with a combo box are selected by code, so LendFlag can
// later read the code back instead of the shown text.
void LRPayback::FillForm(const LRPaybackRecord& record)
{
    ui->leCLocalLendNo->setText(Utf8(record.c_local_lend_no));
    ui->cmbLendType->SetCurrentByData(record.lend_type);
    ui->cmbLendFlag->SetCurrentByData(record.lend_flag);
    ui->cmbTradePurpose->SetCurrentByData(record.trade_purpose_no);
    ui->leInMemberId->setText(Utf8(record.in_member_id));
    ui->leOutMemberId->setText(Utf8(record.out_member_id));
    ui->leInCustId->setText(Utf8(record.in_cust_id));
    ui->leInCustName->setText(Utf8(record.in_cust_name));
    ui->leOutCustId->setText(Utf8(record.out_cust_id));
    ui->leOutCustName->setText(Utf8(record.out_cust_name));
    ui->leLendCheckNo->setText(Utf8(record.lend_check_no));
    ui->leCLendNo->setText(Utf8(record.c_lend_no));
    ui->leInterest->setText(Utf8(record.interest));
    // The state is shown as its description, not its code. HandleBtnOKClicked turns the text back
    // with GetCodeId on the same table, so both places must keep using "apply_stat".
    ui->leLendStat->setText(Utf8(CCodeTableMgr::Instance().GetCodeDesc("apply_stat", record.lend_stat)));
    // Puts the cursor at the start so that a text longer than its field shows its beginning rather
    // than its end.
    for (QLineEdit* edit : ui->widget->findChildren<QLineEdit*>())
        edit->setCursorPosition(0);
}

// Loads the rows already declared under the local number into the detail table, locked unless
// `editable` is set.
void LRPayback::QueryDeclaredDetails(bool editable)
{
    // Without a local number there is no application to look up, so nothing is sent and the table
    // gains no rows.
    if (ui->leCLocalLendNo->text().isEmpty())
        return;
    Req5109 request;
    request.oper_flag = kOperDetail;
    request.c_local_lend_no = Text(ui->leCLocalLendNo);
    // The declared rows are read from the answer's records, with the weight under "c_lend_amt";
    // QueryReturnableDetails reads the answer's list instead.
    RecordSetListAnswer answer;
    // Reported neither way: a failure leaves the table without rows.
    if (LendRequestApi::Instance().ApplyLendReturn(answer, request, "查询租借还金已撤销的品种明细",
                                                   CommHandlerBase::kNotifyNever) == 0)
        DeclaredRows::AddTo(*ui->widgetEntrDetail, answer.records, "c_lend_amt", !editable);
}

void LRPayback::QueryReturnableDetails()
{
    GtTableWidget* table = ui->tableWidget;
    // Cleared before anything can return early, so rows of an earlier query never stay beside a
    // new or failed one.
    table->ClearRows();
    if (ui->leLendCheckNo->text().isEmpty())
        return;
    Req5109 request;
    request.oper_flag = kOperReturnable;
    // Side, customers and check number come from the widgets, so FillForm must have run; the
    // account is the one Init stored.
    request.lend_flag = LendFlag();
    request.in_cust_id = Text(ui->leInCustId);
    request.out_cust_id = Text(ui->leOutCustId);
    request.lend_check_no = Text(ui->leLendCheckNo);
    request.acct_no = m_acctNo;
    RecordSetListAnswer answer;
    if (LendRequestApi::Instance().ApplyLendReturn(answer, request, "查询租借还金可撤销的品种明细",
                                                   CommHandlerBase::kNotifyFailure) == 0) {
        // Row i holds child i: the indicator was reset above, so nothing sorts.
        for (size_t i = 0; i < answer.list.Count(); ++i) {
            const CAlmList child = answer.list.GetChild(i);
            const int row = table->rowCount();
            // Inserting at the current row count appends, and the cells are then written by column
            // name rather than by position.
            table->insertRow(row);
            table->SetCellText(row, "acct_no", child.GetString(kPosAccount));
            table->SetCellText(row, "variety_id", kMainBoard + VarietyTypeName(child.GetString(kPosVarietyType)));
            table->SetCellText(row, "lend_std_amt", child.GetString(kPosLent));
            // The "can_cancel_amt" column takes the weight still to be returned, the same item
            // that ends the tips line.
            table->SetCellText(row, "can_cancel_amt", child.GetString(kPosToReturn));
        }
    }
    // A failed query normally brings no list: the tips are emptied.
    ShowReturnTips(answer.list);
}

// Builds the tips from the list, one two-line block per child under a common heading. With flag
// "1", lent 5000, returned 0 and still to return 5000, a block reads "租借借出重量为5000, 已收金重量为0" and
// ends in "还须收金重量为5000".
QString LRPayback::ReturnTipsText(const CAlmList& list, const std::string& lendFlag)
{
    // An empty list gives an empty text without the heading. It also ensures that the chop at the
    // end removes the line feed of a block, not the heading's own.
    if (list.Count() == 0)
        return QString();
    QString lendWord;
    QString returnWord;
    // The wording follows the declaring side: "1" has lent gold out and receives it back, "2" has
    // borrowed it and pays it back. For another flag both words stay empty and the sentences are
    // built without them.
    if (lendFlag == "1") {
        lendWord = QStringLiteral("借出");
        returnWord = QStringLiteral("收金");
    } else if (lendFlag == "2") {
        lendWord = QStringLiteral("借入");
        returnWord = QStringLiteral("还金");
    }
    QString text = QStringLiteral("提示：\n");
    const QString block = QString::fromUtf8(kTipsBlock);
    for (size_t i = 0; i < list.Count(); ++i) {
        const CAlmList child = list.GetChild(i);
        auto at = [&child](size_t position) { return Utf8(child.GetString(position)); };
        // The values must stand in the order of the template's numbers, %1 to %13. The return word
        // appears three times, as %5, %7 and %12, because each number has its own place in this
        // list.
        text += FillPlaceholders(block, {QString::fromUtf8(kMainBoard),
                                         Utf8(VarietyTypeName(child.GetString(kPosVarietyType))), lendWord,
                                         at(kPosLent), returnWord, at(kPosReturned), returnWord, at(kPosFrozen),
                                         at(kPosStateChangeApplied), at(kPosStateChanged), at(kPosPickupApplied),
                                         returnWord, at(kPosToReturn)});
    }
    text.chop(1);  // the final line feed
    return text;
}

void LRPayback::ShowReturnTips(const CAlmList& list)
{
    ui->lbTips->setText(ReturnTipsText(list, LendFlag()));
}

std::string LRPayback::LendFlag() const
{
    // Reads the code stored with the entry, not its caption; this works although the combo box is
    // disabled. With nothing selected the result is an empty string.
    return ui->cmbLendFlag->currentData().toString().toStdString();
}

// Checks the input, builds the request, asks and sends. Each failed check leaves the dialog open
// with the input untouched.
void LRPayback::HandleBtnOKClicked()
{
    if (m_mode != kReturn && m_mode != kModify)
        return;
    const QString title = QStringLiteral("提示");
    const QString interest = ui->leInterest->text();
    if (interest.isEmpty()) {
        ShowInfoBox(this, QStringLiteral("请输入租借利息！"), title);
        ui->leInterest->setFocus();
        return;
    }
    // Compared as a number, so "0.00" is refused just like "0". The double serves this test only;
    // the text as typed is what goes into the request.
    if (Util::ReadDecimal(interest.toStdString()) == 0.0) {
        ShowInfoBox(this, QStringLiteral("租借利息不能为0！"), title);
        ui->leInterest->setFocus();
        return;
    }

    Req5109 request;
    std::string name;
    // Only a modification names a local number, because it must point at an existing application;
    // a new return leaves that field unset.
    if (m_mode == kReturn) {
        request.oper_flag = kOperAdd;
        name = "租借还金申请";
    } else {
        request.oper_flag = kOperModify;
        name = "租借还金修改";
        request.c_local_lend_no = Text(ui->leCLocalLendNo);
    }
    int32_t total = 0;
    // Fills the request's row list and adds up the weight in one call. Zero means there are no
    // rows, which is reported here; a negative result means the table has already told the user.
    const int rows = ui->widgetEntrDetail->GetDetails(request.alm_lend_flow_detail_cancel, total);
    if (rows == 0) {
        ShowInfoBox(this, QStringLiteral("请填写租借还金明细"), title);
        return;
    }
    if (rows < 0)
        return;  // the table has said why
    request.count = rows;
    request.c_lend_amt = total;
    // A single row's warehouse and variety are repeated in the request's head. With several rows
    // the two head fields are left unset, as one value could not speak for them all.
    if (rows == 1) {
        const CAlmList only = request.alm_lend_flow_detail_cancel.GetChild(0);
        request.stor_id = only.GetString(kDetailStore);
        request.variety_id = only.GetString(kDetailVariety);
    }
    request.acct_no = m_acctNo;
    request.lend_flag = LendFlag();
    // A fixed value; the combo box cmbLendType is not consulted.
    request.lend_type = "1";
    request.c_lend_stat = CCodeTableMgr::Instance().GetCodeId("apply_stat", Text(ui->leLendStat));
    request.lend_check_no = Text(ui->leLendCheckNo);
    request.in_cust_id = Text(ui->leInCustId);
    request.out_cust_id = Text(ui->leOutCustId);
    request.in_member_id = Text(ui->leInMemberId);
    request.out_member_id = Text(ui->leOutMemberId);
    request.c_lend_no = Text(ui->leCLendNo);
    request.interest = interest.toStdString();

    // The record above is what goes out: built before the question.
    if (!AskYesNo(this, QStringLiteral("是否执行%1？").arg(Utf8(name)), QStringLiteral("确认")))
        return;
    // Disabled while the request is out so that a second click cannot send it again, and enabled
    // before the result is looked at so that a failed request can be repeated.
    ui->btnOK->setEnabled(false);
    RecordSetListAnswer answer;
    const int result =
        LendRequestApi::Instance().ApplyLendReturn(answer, request, name, CommHandlerBase::kNotifyFailure);
    ui->btnOK->setEnabled(true);
    if (result != 0)
        return;  // the system message is the only report; the form stays for another try
    // The message comes before accept(), so the user confirms it while the form is still open.
    ShowInfoBox(this, QStringLiteral("操作执行成功！"), title);
    accept();
}

// These accessors hand out the dialog's own widgets; the pointers must not be deleted or used once
// the dialog is gone.
QLabel* LRPayback::Tips() const { return ui->lbTips; }
GtTableWidget* LRPayback::ReturnableTable() const { return ui->tableWidget; }
LendEntrInfo* LRPayback::DetailTable() const { return ui->widgetEntrDetail; }
QLineEdit* LRPayback::InterestEdit() const { return ui->leInterest; }
QPushButton* LRPayback::OkButton() const { return ui->btnOK; }

// Finds a widget by the object name Make gave it, first in the upper grid and then in the central
// frame, at any depth. The two containers themselves are not found, as only their descendants are
// searched; an unknown name gives null.
QWidget* LRPayback::FormWidget(const char* name) const
{
    const QString key = QLatin1String(name);
    if (QWidget* inGrid = ui->widget->findChild<QWidget*>(key))
        return inGrid;
    return ui->frame_central->findChild<QWidget*>(key);
}
