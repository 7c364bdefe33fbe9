/*
 * Shows one lend, pledge or pledge-cancel application read-only: a grid of captioned fields above
 * a table of its declared rows. The two halves have different sources: the grid is filled from the
 * list row the caller hands over, the table from a request sent with that row's local number. A
 * setter therefore sends its query first, then walks the kind's static pair table and appends a
 * caption and a box for each entry. Grid position and pair count only grow, so a dialog is meant
 * for one setter call.
 */
#include "client/storage/StorageInfoDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/DateTextHelpers.h"
#include "client/storage/DeclaredRows.h"
#include "client/storage/EntrDetailKind.h"
#include "client/storage/ImpawnRequestApi.h"
#include "client/storage/LendEntrInfo.h"
#include "client/storage/LendRequestApi.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/StandardBoxes.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kFormWidth = 1352;
constexpr int kFormHeight = 691;
constexpr int kSpacerWidth = 40;
constexpr int kSpacerHeight = 20;
// A pair takes two grid columns, one for the caption and one for its box.
constexpr int kGridColumns = StorageInfoDlg::kPairsPerRow * 2;
// The detail queries use the same requests that also send or delete applications; this oper_flag
// makes them a query. LendRequestApi, for instance, deletes with the same "5037" and flag 4.
constexpr int32_t kDetailQuery = 1;

// How a field's text is shown.
enum class Shown {
    kVerbatim,
    kCode,   // the description in the code table of the pair's code type; the code itself when unknown
    kDate,   // "yyyyMMdd" as "yyyy-MM-dd"; any other text unchanged
    kEmpty,  // always an empty box, whatever the row holds
};

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// One caption and box of the grid. A kCode entry needs a codeType, because ShowPairs passes it to
// the code table as it is; the other ways of showing ignore it.
struct InfoPair
{
    const char* caption;
    const char* field;  // null for kEmpty
    Shown shown;
    const char* codeType;
};

// Code types shared by several pairs. The type is named apart from the field because the two can
// differ: c_impawn_stat, impawn_stat and lend_stat are all looked up under "apply_stat".
const char* const kApplyStat = "apply_stat";
const char* const kCheckStat = "check_stat";
const char* const kTermType = "term_type";

// The pairs of each kind, in grid order.
const InfoPair kImpawnCancelPairs[] = {
    {"本地质押注销申报编号", "c_local_impawn_no", Shown::kVerbatim, nullptr},
    {"质押注销申报编号", "c_impawn_no", Shown::kVerbatim, nullptr},
    {"质押注销登记编号", "c_impawn_check_no", Shown::kVerbatim, nullptr},
    {"申报方", "impawn_flag", Shown::kCode, "impawn_flag"},
    {"出质方客户代码", "out_cust_id", Shown::kVerbatim, nullptr},
    {"质权方客户代码", "in_cust_id", Shown::kVerbatim, nullptr},
    {"质押注销单状态", "c_impawn_stat", Shown::kCode, kApplyStat},
    {"复核标志", "check_stat", Shown::kCode, kCheckStat},
    {"复核来源", "c_term_type", Shown::kCode, kTermType},
    {"客户号", "acct_no", Shown::kVerbatim, nullptr},
    {"复核操作员号", "c_teller_id", Shown::kVerbatim, nullptr},
    {"复核日期", "c_date", Shown::kDate, nullptr},
    {"质押注销重量(克)", "c_impawn_amt", Shown::kVerbatim, nullptr},
    {"申报操作员", "o_teller_id", Shown::kVerbatim, nullptr},
    {"申报日期", "o_date", Shown::kDate, nullptr},
    {"申报来源", "o_term_type", Shown::kCode, kTermType},
    {"原质押登记编号", "impawn_check_no", Shown::kVerbatim, nullptr},
    {"原质押申报编号", "impawn_no", Shown::kVerbatim, nullptr},
    {"对手方会员代码", "op_member_id", Shown::kVerbatim, nullptr},
    {"对手方席位代码", "op_seat_id", Shown::kVerbatim, nullptr},
};

// Field names have to match the keys RowRecordFields yields for the record. A misspelt one does
// more than leave its own box empty: ShowPairs stops there and the pairs after it are not shown.
const InfoPair kImpawnPairs[] = {
    {"本地质押编号", "local_impawn_no", Shown::kVerbatim, nullptr},
    {"质押申报编号", "impawn_no", Shown::kVerbatim, nullptr},
    {"质押登记编号", "impawn_check_no", Shown::kVerbatim, nullptr},
    {"申报方", "impawn_flag", Shown::kCode, "impawn_flag"},
    {"出质方交易账户", "out_acct_no", Shown::kVerbatim, nullptr},
    {"出质方客户代码", "out_cust_id", Shown::kVerbatim, nullptr},
    {"质权方交易账户", "in_acct_no", Shown::kVerbatim, nullptr},
    {"质权方客户代码", "in_cust_id", Shown::kVerbatim, nullptr},
    {"质押合约编号", "contact_no", Shown::kVerbatim, nullptr},
    {"贷款合约编号", "loan_no", Shown::kVerbatim, nullptr},
    {"贷款金额", "loan_bal", Shown::kVerbatim, nullptr},
    {"质押单状态", "impawn_stat", Shown::kCode, kApplyStat},
    {"质押标准重量(克)", "impawn_std_amt", Shown::kVerbatim, nullptr},
    {"复核标志", "check_stat", Shown::kCode, kCheckStat},
    {"复核日期", "c_date", Shown::kDate, nullptr},
    {"录入人", "o_teller_id", Shown::kVerbatim, nullptr},
    {"申报日期", "o_date", Shown::kDate, nullptr},
    {"质押起始日", "start_date", Shown::kDate, nullptr},
    {"质押到期日", "due_date", Shown::kDate, nullptr},
    {"是否过期", nullptr, Shown::kEmpty, nullptr},
    {"客户号", "acct_no", Shown::kVerbatim, nullptr},
    {"对手方会员代码", "op_member_id", Shown::kVerbatim, nullptr},
    {"对手方席位代码", "op_seat_id", Shown::kVerbatim, nullptr},
    {"质押天数", "days_count", Shown::kVerbatim, nullptr},
};

// The lend view names the counterparty's member by op_member_no and its seat
// by op_member_id (the pledge views: op_member_id and op_seat_id).
const InfoPair kLendPairs[] = {
    {"本地租借申报编号", "local_lend_no", Shown::kVerbatim, nullptr},
    {"租借申报编号", "lend_no", Shown::kVerbatim, nullptr},
    {"租借登记编号", "lend_check_no", Shown::kVerbatim, nullptr},
    {"租借预申请编号", "releaseapplyno", Shown::kVerbatim, nullptr},
    {"单据类型", "lend_type", Shown::kCode, "lend_type"},
    {"申报方", "lend_flag", Shown::kCode, "lend_flag"},
    {"借出方客户代码", "out_cust_id", Shown::kVerbatim, nullptr},
    {"借入方客户代码", "in_cust_id", Shown::kVerbatim, nullptr},
    {"租借合约编号", "contact_no", Shown::kVerbatim, nullptr},
    {"租借单状态", "lend_stat", Shown::kCode, kApplyStat},
    {"租借标准重量(克)", "lend_std_amt", Shown::kVerbatim, nullptr},
    {"天数", "days", Shown::kVerbatim, nullptr},
    {"租借年费率", "lend_rate", Shown::kVerbatim, nullptr},
    {"复核标志", "check_stat", Shown::kCode, kCheckStat},
    {"复核日期", "c_date", Shown::kDate, nullptr},
    {"录入人", "o_teller_id", Shown::kVerbatim, nullptr},
    {"申报日期", "o_date", Shown::kDate, nullptr},
    {"租借到期日", "due_date", Shown::kDate, nullptr},
    {"审核日期", "check_date", Shown::kDate, nullptr},
    {"本方客户号", "acct_no", Shown::kVerbatim, nullptr},
    {"名义本金", "notional_principal", Shown::kVerbatim, nullptr},
    {"对手方会员代码", "op_member_no", Shown::kVerbatim, nullptr},
    {"对手方席位代码", "op_member_id", Shown::kVerbatim, nullptr},
};

// Shows the pairs of a kind's table from the fields; a field the map lacks
// ends them with one empty pair.
template <size_t N>
void ShowPairs(StorageInfoDlg& view, const InfoPair (&pairs)[N], const StorageRowFields& fields)
{
    const CCodeTableMgr& codes = CCodeTableMgr::Instance();
    for (const InfoPair& pair : pairs) {
        // Tested before the lookup, because such a pair has a null field name, from which no map
        // key can be made.
        if (pair.shown == Shown::kEmpty) {
            view.AddInfoItem(pair.caption, std::string());
            continue;
        }
        const auto it = fields.find(pair.field);
        // If a lend row lacks "days", the twelfth entry, the grid shows the eleven pairs before it
        // and one blank pair, then ends. A field that is present but empty does not stop the loop.
        if (it == fields.end()) {
            view.AddInfoItem(std::string(), std::string());
            return;
        }
        // A copy, so that the translated or reformatted text never reaches the caller's fields. A
        // date such as "20240131" is shown as "2024-01-31".
        std::string value = it->second;
        if (pair.shown == Shown::kCode)
            value = codes.GetCodeDesc(pair.codeType, value);
        else if (pair.shown == Shown::kDate)
            value = Util::FormatDateText(value);
        view.AddInfoItem(pair.caption, value);
    }
}

// Rows of a viewer cannot be added, removed or changed.
void PrepareReadOnly(LendEntrInfo& table, int kind)
{
    // Done before the request is sent, so that a failed query still leaves a table of the right
    // kind, empty and without its editing tools.
    table.SetKind(kind);
    table.SetToolsVisible(false);
}

}  // namespace

// The child widgets and their layout; Qt's parent chain owns them, not this struct. widgetInfo
// gets no layout here, because the constructor gives it the grid that AddInfoItem fills.
struct StorageInfoDlg::Form
{
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QWidget* widgetInfo = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    LendEntrInfo* widgetEntrDetil = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("LendInfoDlg"));
        dialog->resize(kFormWidth, kFormHeight);
        dialog->setWindowTitle(QStringLiteral("Dialog"));
        verticalLayout_2 = new QVBoxLayout(dialog);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));

        horizontalLayout = new QHBoxLayout;
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        // Doubles as the title for lends: the two pledge setters replace this text, SetLendInfo
        // leaves it.
        label = new QLabel(QStringLiteral("租借申报单"), dialog);
        label->setObjectName(QStringLiteral("label"));
        horizontalLayout->addWidget(label);
        horizontalLayout->addItem(
            new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_2->addLayout(horizontalLayout);

        widgetInfo = new QWidget(dialog);
        widgetInfo->setObjectName(QStringLiteral("widgetInfo"));
        verticalLayout_2->addWidget(widgetInfo);

        frame = new QFrame(dialog);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        verticalLayout = new QVBoxLayout(frame);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        widgetEntrDetil = new LendEntrInfo(frame);
        widgetEntrDetil->setObjectName(QStringLiteral("widgetEntrDetil"));
        // The stretch gives the declared rows the height the frame has to spare.
        verticalLayout->addWidget(widgetEntrDetil, 1);
        verticalLayout_2->addWidget(frame);

        horizontalLayout_3 = new QHBoxLayout;
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        horizontalLayout_3->addItem(
            new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnCancel = new QPushButton(QStringLiteral("关闭"), dialog);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        horizontalLayout_3->addWidget(btnCancel);
        horizontalLayout_3->addItem(
            new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_2->addLayout(horizontalLayout_3);
    }
};

StorageInfoDlg::StorageInfoDlg(QWidget* parent) : BaseDialog(parent), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    // Needs widgetInfo, so it follows setupUi. As the layout of that widget the grid is owned by
    // it, and m_grid is a plain pointer to it.
    m_grid = new QGridLayout(ui->widgetInfo);
    m_grid->setObjectName(QStringLiteral("gridInfo"));
    resetLayout(this);
    CtrlUtl::SetHighlineStyle(ui->label);
    CtrlUtl::SetCancelStyle(ui->btnCancel);
    setWindowTitle(QStringLiteral("查看"));
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

// Kept in this source because unique_ptr needs the complete Form to delete it.
StorageInfoDlg::~StorageInfoDlg() = default;

void StorageInfoDlg::SetImpawnCancelInfo(const ImpawnCancelRowRecord& record)
{
    // The result of the query is not looked at: the pairs come from the record, so the user sees
    // the application's fields even when its declared rows could not be fetched.
    QueryImpawnCancelDetail(record.c_local_impawn_no);
    ui->label->setText(QStringLiteral("质押注销申请单"));
    ShowPairs(*this, kImpawnCancelPairs, RowRecordFields(record));
}

// Same course as for a pledge cancel, with the pledge's own local number, title and pair table.
// The record is turned into a field map first, since ShowPairs looks values up by name.
void StorageInfoDlg::SetImpawnInfo(const ImpawnRowRecord& record)
{
    QueryImpawnDetail(record.local_impawn_no);
    ui->label->setText(QStringLiteral("质押申请单"));
    ShowPairs(*this, kImpawnPairs, RowRecordFields(record));
}

// Takes the raw row instead of a typed record, so the local number may be missing and has to be
// looked for. That is also what an empty row leads to, which the list returns for a row out of
// range.
void StorageInfoDlg::SetLendInfo(const StorageRowFields& row)
{
    const auto localNo = row.find("local_lend_no");
    if (localNo == row.end()) {
        ShowInfoBox(this, QStringLiteral("获取租借本地申报编号失败"), QStringLiteral("提示"));
        // Leaves before the query and the pairs: the dialog then has no fields, and its table has
        // not been set up as read-only.
        return;
    }
    QueryLendDetail(localNo->second);
    // The title label keeps the form's "租借申报单".
    ShowPairs(*this, kLendPairs, row);
}

// Appends one pair at the current cell and moves on. If a grid row held 4 pairs, it would have 8
// columns: the fourth pair takes columns 6 and 7, then (7 + 1) % 8 = 0 starts the next row.
// Caption and Value compute the same positions backwards, so a change to this order must be made
// there too.
void StorageInfoDlg::AddInfoItem(const std::string& caption, const std::string& value)
{
    auto* label = new QLabel(Utf8(caption), ui->widgetInfo);
    // Keeps Qt from reading a caption as rich text if it happens to look like markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->addWidget(label, m_row, m_column);
    ++m_column;
    auto* edit = new QLineEdit(Utf8(value), ui->widgetInfo);
    edit->setReadOnly(true);
    // A text longer than its box shows its beginning; otherwise the cursor would stand at the end
    // and scroll the start out of sight.
    edit->setCursorPosition(0);
    m_grid->addWidget(edit, m_row, m_column);
    m_column = (m_column + 1) % kGridColumns;
    if (m_column == 0)
        ++m_row;
    // Counts blank pairs as well, which keeps the index equal to the position in the grid.
    ++m_pairs;
}

// Fills the table with the cancel's declared rows. The answer is read as soon as the call returns,
// and a result other than 0 leaves the table empty. This request answers with a
// RecordSetListAnswer, unlike the pledge and lend queries below.
void StorageInfoDlg::QueryImpawnCancelDetail(const std::string& localNo)
{
    PrepareReadOnly(*ui->widgetEntrDetil, EntrDetailKind::kImpawnCancel);
    Req5106 request;
    request.oper_flag = kDetailQuery;
    request.c_local_impawn_no = localNo;
    RecordSetListAnswer answer;
    if (ImpawnRequestApi::Instance().ApplyImpawnCancel(answer, request, "查询质押注销明细",
                                                       CommHandlerBase::kNotifyFailure) == 0)
        DeclaredRows::AddTo(*ui->widgetEntrDetil, answer.records, "c_impawn_amt", true);
}

// The same steps for a pledge. The field name given to AddTo belongs to the kind: impawn_std_amt
// here, c_impawn_amt for a cancel and lend_std_amt for a lend; it has to change along with the
// request.
void StorageInfoDlg::QueryImpawnDetail(const std::string& localNo)
{
    PrepareReadOnly(*ui->widgetEntrDetil, EntrDetailKind::kImpawn);
    Req5035 request;
    request.oper_flag = kDetailQuery;
    request.local_impawn_no = localNo;
    RecordSetAnswer answer;
    if (ImpawnRequestApi::Instance().ApplyImpawn(answer, request, "查询质押申报明细",
                                                 CommHandlerBase::kNotifyFailure) == 0)
        DeclaredRows::AddTo(*ui->widgetEntrDetil, answer.records, "impawn_std_amt", true);
}

void StorageInfoDlg::QueryLendDetail(const std::string& localNo)
{
    PrepareReadOnly(*ui->widgetEntrDetil, EntrDetailKind::kLend);
    // A local record, as ApplyLend writes ip and mac into what it is given; the row shown in the
    // grid is not touched.
    Req5037 request;
    request.oper_flag = kDetailQuery;
    request.local_lend_no = localNo;
    RecordSetAnswer answer;
    // A lend application's detail failure is not reported.
    if (LendRequestApi::Instance().ApplyLend(answer, request, "查询申报明细信息", CommHandlerBase::kNotifyNever) ==
        0)
        DeclaredRows::AddTo(*ui->widgetEntrDetil, answer.records, "lend_std_amt", true);
}

QLabel* StorageInfoDlg::TitleLabel() const { return ui->label; }
LendEntrInfo* StorageInfoDlg::DetailTable() const { return ui->widgetEntrDetil; }

// The label of a pair, counted from 0 in the order of adding; null outside that range. With 4
// pairs to a row, pair 5 would be in row 5 / 4 = 1 and column (5 % 4) * 2 = 2.
QLabel* StorageInfoDlg::Caption(int pair) const
{
    if (pair < 0 || pair >= m_pairs)
        return nullptr;
    QLayoutItem* item = m_grid->itemAtPosition(pair / kPairsPerRow, (pair % kPairsPerRow) * 2);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

QLineEdit* StorageInfoDlg::Value(int pair) const
{
    if (pair < 0 || pair >= m_pairs)
        return nullptr;
    // The box sits one column right of its caption, so pair 5 of the same example has it in row 1,
    // column 3.
    QLayoutItem* item = m_grid->itemAtPosition(pair / kPairsPerRow, (pair % kPairsPerRow) * 2 + 1);
    return item ? qobject_cast<QLineEdit*>(item->widget()) : nullptr;
}
