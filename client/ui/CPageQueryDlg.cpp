/*
 * Shows one page of a server-side query at a time and prints match sheets from its rows. InitQuery
 * loads the query description and the view fields; after that a new page or page size goes through
 * onCheck, and RunQuery sends the request, fills the table and rebuilds the page combo from the
 * answer. The page combo is both input and output: ShowResult reads the wanted page from it before
 * RunQuery overwrites it, so code that changes it without wanting a query blocks its signals. The
 * view fields tie everything together, since their order is the order of the values in each answer
 * row. A double-click takes a separate path: template, placeholders filled from the row, document,
 * print preview.
 */
#include "client/ui/CPageQueryDlg.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "client/comm/AlmSeparators.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CDateEdit.h"
#include "client/ui/CmbKP.h"
#include "client/ui/CmbTradeType.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/CusDateEditEx.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/InstLookup.h"
#include "client/ui/PageQueryReq.h"
#include "client/ui/RefDataLookup.h"
#include "client/ui/StandardBoxes.h"
#include "client/ui/TableColumnFormats.h"
#include "client/ui/UiBusMsg.h"

// The sheet templates are built into the library; a static library needs its
// resources registered by hand.
static void InitMatchSheetResources()
{
    // The initialiser of a local static runs once, so further windows skip the registration.
    // Q_INIT_RESOURCE must be used outside any namespace, which is why this function stands before
    // the unnamed one.
    static const bool done = [] {
        Q_INIT_RESOURCE(MatchSheets);
        return true;
    }();
    (void)done;
}

namespace {

// The message number OnMessage reacts to; its wparam is then read as a pointer to a list name.
constexpr int kColumnsChanged = 8;
constexpr int kPagerButtonWidth = 41;
constexpr int kPagerButtonHeight = 30;
constexpr int kPageComboMinWidth = 100;
constexpr int kPreviewSize = 900;
constexpr int kPreviewResolution = 96;
// Eight digits, year first, no separators; BuildConditions uses it for all its date conditions.
const char* const kDateFormat = "yyyyMMdd";

const char* const kBoxTitle = "确定";

// Combos whose value is the current item's code.
bool IsCodeCombo(const std::string& type)
{
    // BuildConditions casts the control of a listed type to QComboBox without a check, so a name
    // may be added here only if its control derives from QComboBox.
    static const char* const types[] = {
        "CmbCodeTable", "CmbVariety",    "CmbExchange",     "CmbTradeType",    "CmbInstRfq",      "CmbTradeTypeRfq",
        "CmbETFId",     "CmbProdCodeOtc1", "CmbProdCodeOtc2", "CmbProdCodeOtc3", "CmbTradeTypeOtc",
    };
    return std::find_if(std::begin(types), std::end(types), [&](const char* t) { return type == t; })
           != std::end(types);
}

// Leading digits as a number, 0 without any.
int LeadingInt(const std::string& text)
{
    // atoi stops at the first character that is not a digit: "50 rows" gives 50, "rows" gives 0.
    // The number must fit an int.
    return std::atoi(text.c_str());
}

std::string InstCodeByName(const std::string& name)
{
    // A linear search by display name; if two instruments share a name, the first in the list
    // wins.
    const InstLookup& lookup = InstLookup::Instance();
    std::vector<InsInfo> keys;
    lookup.GetInstList(keys, std::string(), std::string());
    for (const InsInfo& key : keys)
        if (lookup.GetDisplayName(key) == name)
            return key.prodCode;
    // An unknown name comes back unchanged, so the caller goes on with the text it had.
    return name;
}

}  // namespace

CPageQueryDlg::CPageQueryDlg(QWidget* parent) : QueryBase(parent)
{
    // Has to run before tableDoubleClick opens a ":/res/" template.
    InitMatchSheetResources();
    // The layout has no parent yet; addLayout below hands it to the main layout. The widgets are
    // owned by the window from the start.
    m_pager = new QHBoxLayout;
    m_pager->setContentsMargins(9, 0, 9, 15);
    // The order is fixed: the connections below and PagerButton address the buttons by these
    // positions.
    static const char* const captions[] = {"|<<", "<", ">", ">>|"};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        m_buttons[i]->setFixedSize(kPagerButtonWidth, kPagerButtonHeight);
        m_pager->addWidget(m_buttons[i]);
    }
    m_cmbCurPage = new QComboBox(this);
    m_cmbCurPage->setMinimumWidth(kPageComboMinWidth);
    m_cmbNumPerPage = new QComboBox(this);
    m_total = new QLabel(this);
    // Keeps QLabel from guessing whether its text is rich text.
    m_total->setTextFormat(Qt::PlainText);
    m_btnSetColumn = new QPushButton(QStringLiteral("设置显示列"), this);
    m_btnExport = new QPushButton(QStringLiteral("导出"), this);
    m_pager->addWidget(m_cmbCurPage);
    m_pager->addWidget(m_cmbNumPerPage);
    m_pager->addWidget(m_total);
    m_pager->addWidget(m_btnSetColumn);
    m_pager->addWidget(m_btnExport);
    m_pager->addStretch();
    if (auto* main = qobject_cast<QVBoxLayout*>(layout()))
        main->addLayout(m_pager);

    connect(m_buttons[0], &QPushButton::clicked, this, &CPageQueryDlg::btnFirstPage_clicked);
    connect(m_buttons[1], &QPushButton::clicked, this, &CPageQueryDlg::btnPrePage_clicked);
    connect(m_buttons[2], &QPushButton::clicked, this, &CPageQueryDlg::btnNextPage_clicked);
    connect(m_buttons[3], &QPushButton::clicked, this, &CPageQueryDlg::btnFinalPage_clicked);
    // The signal is overloaded in Qt 5, hence QOverload. From here on a change of either combo can
    // start a query, so the methods that refill them block signals.
    connect(m_cmbCurPage, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CPageQueryDlg::cmbCurPage_currentIndexChanged);
    connect(m_cmbNumPerPage, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CPageQueryDlg::cmbNumPerPage_currentIndexChanged);
    connect(m_btnSetColumn, &QPushButton::clicked, this, &CPageQueryDlg::btnSetColumn_clicked);
    // The lambda drops the bool that clicked carries, so it does not reach ExportExcel as an
    // argument.
    connect(m_btnExport, &QPushButton::clicked, this, [this] { ExportExcel(); });
    connect(m_table, &QTableWidget::itemDoubleClicked, this, &CPageQueryDlg::tableDoubleClick);
}

CPageQueryDlg::~CPageQueryDlg() = default;

QPushButton* CPageQueryDlg::PagerButton(int n) const
{
    return (n >= 0 && n < 4) ? m_buttons[n] : nullptr;
}

int CPageQueryDlg::InitQuery(const std::string& queryName)
{
    ClearChecks();
    FillPageSizes();
    {
        // Adding the first item to an empty combo changes its index; unblocked, a second InitQuery
        // would start a query here with the old query id.
        const QSignalBlocker blocker(m_cmbCurPage);
        m_cmbCurPage->clear();
        // Gives the first query a page to ask for. The item data counts from 0, while the request
        // counts pages from 1.
        m_cmbCurPage->addItem(QStringLiteral("第1页"), 0);
        m_cmbCurPage->setCurrentIndex(0);
    }
    m_shownPageIndex = 0;
    // Set before loading, so the id is in place even when the load fails. A filled id also lets
    // the two combo handlers act.
    m_queryId = queryName;
    if (LoadQuery(queryName, queryName) != 0)
        return -1;
    LoadViewFields();
    ConnectConditionSignals();
    return 0;
}

void CPageQueryDlg::FillPageSizes()
{
    const QSignalBlocker blocker(m_cmbNumPerPage);
    m_cmbNumPerPage->clear();
    const auto codes = RefDataLookup::Instance().GetCodeList("paginal_num");
    // The map sorts by size and emplace keeps the first entry: codes "50", "20", "50" give 20,
    // then 50 with the text of the first "50".
    std::map<int, std::string> sizes;  // first description of each size
    for (const auto& code : codes)
        sizes.emplace(LeadingInt(code.first), code.second);
    // A size of 500 is still offered, 501 is not. The number is stored as item data, where
    // SendPageQuery picks it up.
    for (const auto& size : sizes)
        if (size.first <= kMaxPageSize)
            m_cmbNumPerPage->addItem(QString::fromStdString(size.second), size.first);
    if (!codes.empty())
        m_cmbNumPerPage->setCurrentIndex(0);
}

void CPageQueryDlg::LoadViewFields()
{
    std::vector<std::string> ids;
    CSysConfig::Instance().LoadColumnList(ids, CSysConfig::Instance().GetListIniPath(m_name), "UserColumnIndexs",
                                          false);
    // Builds the list text that Parse splits again, each id followed by the level 0 separator.
    // "num" is left out, so with columns num, a, b the fields are a at 0 and b at 1, although the
    // table shows them in columns 1 and 2.
    std::string text;
    for (const std::string& id : ids)
        if (id != "num")
            text += id + AlmSep::kLevel0;
    m_viewFields.Clear();
    m_viewFields.Parse(text, 0);
}

void CPageQueryDlg::ConnectConditionSignals()
{
    // Qt::UniqueConnection keeps a repeated call from connecting the same combo twice, which would
    // run the slot twice per change. It works only with member function slots, not with lambdas.
    for (const QueryCondition& condition : m_conditions)
        if (condition.type == "CmbProdCode")
            connect(static_cast<QComboBox*>(condition.control), QOverload<int>::of(&QComboBox::currentIndexChanged),
                    this, &CPageQueryDlg::inst_currentIndexChanged, Qt::UniqueConnection);
}

CPageQueryDlg::ConditionPairs CPageQueryDlg::BuildConditions()
{
    // The type string alone decides the cast, so it must match the class of the control. A type
    // that no branch names adds no pair.
    ConditionPairs pairs;
    const QString format = QString::fromLatin1(kDateFormat);
    for (const QueryCondition& condition : m_conditions) {
        const std::string& type = condition.type;
        if (type == "CmbProdCode" || type == "CmbProdCodeTD" || type == "CmbProdCodeFp")
            pairs.emplace_back(condition.field, static_cast<CCmbInst*>(condition.control)->CurrentCode());
        else if (IsCodeCombo(type))
            pairs.emplace_back(condition.field, ComboCurrentData(static_cast<QComboBox*>(condition.control)));
        else if (type == "DtStart" || type == "DtEnd" || type == "DtExch")
            pairs.emplace_back(condition.field, static_cast<CusDateEdit*>(condition.control)->DateText(format));
        else if (type == "DateEditEx") {
            // Sent only while ticked; an unticked date is left out of the request altogether.
            const auto* edit = static_cast<CusDateEditEx*>(condition.control);
            if (edit->IsChecked())
                pairs.emplace_back(condition.field, edit->DateText(format));
        } else if (type == "CDateEdit") {
            // CDateEdit::date hides the base class method and is not virtual, so the cast must be
            // to CDateEdit: through a QDateEdit pointer the empty state would go unnoticed and a
            // date would be sent.
            const auto* edit = static_cast<CDateEdit*>(condition.control);
            if (edit->date().isValid())
                pairs.emplace_back(condition.field, edit->DateText(format));
        } else if (type == "LineEdit")
            pairs.emplace_back(condition.field,
                               static_cast<QLineEdit*>(condition.control)->text().toUtf8().toStdString());
    }
    return pairs;
}

int CPageQueryDlg::SendPageQuery(PageQueryRsp& answer, int page)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    PageQueryReq request;
    request.oper_flag = 1;
    request.login_branch_id = session.GetBranchName();
    request.login_teller_id = session.GetSessionId();
    // Without a selected size the request carries 0.
    request.paginal_num = m_cmbNumPerPage->currentIndex() >= 0 ? m_cmbNumPerPage->currentData().toInt() : 0;
    request.curr_page = page;
    request.query_id = m_queryId;
    // Names the wanted columns and their order; ShowResult relies on the answer rows following it.
    request.alm_view_field = m_viewFields;
    request.member_id = session.GetSeatId();
    return SendPageRequest(answer, request, "6002", BuildConditions(), m_operation,
                           CommHandlerBase::kNotifyFailure, 0) == 0
               ? 0
               : -1;
}

int CPageQueryDlg::InstrumentPosition(bool& byName) const
{
    byName = false;
    const int count = static_cast<int>(m_viewFields.Count());
    // A kProdCode field wins at once, wherever it stands. Otherwise the last kInstCode field is
    // taken and byName tells the caller to turn its name into a code: kInstCode at 0 and 2 gives 2
    // and true, a kProdCode at 1 as well gives 1 and false. The result is a position in the view
    // fields, not a table column.
    int lastInstCode = -1;
    for (int h = 0; h < count; ++h) {
        const int kind = m_table->ColumnFormatType(m_table->ColumnIndex(m_viewFields.GetString(h)));
        if (kind == TableColumn::DataFormat::kProdCode)
            return h;
        if (kind == TableColumn::DataFormat::kInstCode)
            lastInstCode = h;
    }
    byName = lastInstCode >= 0;
    return lastInstCode;
}

void CPageQueryDlg::ShowResult(int& pageCount, int& currentPage, int& total)
{
    // Zeroed first, so the early return for an empty answer leaves defined counters and RunQuery
    // then builds an empty page list.
    pageCount = currentPage = total = 0;
    // An empty answer leaves the page combo empty: the next query asks for
    // page 1, never page 0.
    const int page = m_firstPage ? 1 : std::max(1, m_cmbCurPage->currentIndex() + 1);
    PageQueryRsp answer;
    if (SendPageQuery(answer, page) != 0) {
        // After a failure the combo gets a single page 1, while the total stays 0.
        pageCount = currentPage = 1;
        return;
    }
    const int rows = static_cast<int>(answer.alm_result.Count());
    if (rows == 0) {
        ShowInfoBox(this, QStringLiteral("查询无数据"), QStringLiteral("提示"));
        return;
    }
    bool byName = false;
    // The columns are the same for all rows, so the position is looked up once.
    const int instPosition = InstrumentPosition(byName);
    const int fields = static_cast<int>(m_viewFields.Count());
    for (int i = 0; i < rows; ++i) {
        CAlmList row = answer.alm_result.GetChild(i);
        if (row.Count() == 0 && !answer.alm_result.GetString(i).empty())
            row.AddValue(answer.alm_result.GetString(i));  // a row of one column
        m_table->insertRow(i);
        // Found before the cells are filled, because a price column may stand left of the
        // instrument column. It stays empty when no field gives an instrument.
        std::string instCode;
        if (instPosition >= 0) {
            instCode = row.GetString(instPosition);
            if (byName)
                instCode = InstCodeByName(instCode);
        }
        // Item h goes to the column of view field h: a "num" column of the
        // table is not among the view fields and must not shift the values.
        for (int h = 0; h < fields; ++h) {
            const int column = m_table->ColumnIndex(m_viewFields.GetString(h));
            const std::string value = row.GetString(h);
            if (m_table->ColumnFormatType(column) == TableColumn::DataFormat::kInstPrice)
                m_table->SetCellByIndexEx(i, column, value, instCode);
            else
                m_table->SetCellByIndex(i, column, value);
        }
    }
    pageCount = answer.page_count;
    currentPage = answer.curr_page;
    total = answer.total_num;
    // Done once after the last row, so the widths take in all values.
    m_table->resizeColumnsToContents();
}

void CPageQueryDlg::RunQuery()
{
    int pageCount = 0;
    int currentPage = 0;
    int total = 0;
    // Must come before the combo is cleared, as it reads the page to request from the combo's
    // index.
    ShowResult(pageCount, currentPage, total);
    {
        // Without the blocker the rebuild would call cmbCurPage_currentIndexChanged and start
        // another query from inside this one.
        const QSignalBlocker blocker(m_cmbCurPage);
        m_cmbCurPage->clear();
        for (int n = 1; n <= pageCount; ++n)
            m_cmbCurPage->addItem(QStringLiteral("第%1页").arg(n), n - 1);
        // Pages count from 1, items from 0: page 2 of 3 selects index 1. A current page of 0 gives
        // -1, no selection.
        m_cmbCurPage->setCurrentIndex(currentPage - 1);
    }
    // The index OnChecksFailed returns to, read back from the combo so that it is the one really
    // selected.
    m_shownPageIndex = m_cmbCurPage->currentIndex();
    m_total->setText(QStringLiteral("共%1条").arg(total));
}

void CPageQueryDlg::OnChecksFailed()
{
    // Blocked, because restoring the index would otherwise run the failed checks again.
    const QSignalBlocker blocker(m_cmbCurPage);
    m_cmbCurPage->setCurrentIndex(m_shownPageIndex);
}

void CPageQueryDlg::GoToPage(int index)
{
    // QComboBox signals only a real change, so the page already selected would not be queried
    // again; CanTurnPage rules that case out for the buttons.
    m_cmbCurPage->setCurrentIndex(index);  // the index change runs the query
}

bool CPageQueryDlg::CanTurnPage(bool towardsFirst)
{
    const int index = m_cmbCurPage->currentIndex();
    // With no rows or no selected page the buttons do nothing and show no box.
    if (m_table->rowCount() == 0 || index < 0)
        return false;
    // Turning back ends at index 0, turning forward at the last item: with 5 pages, index 4. The
    // callers can therefore subtract or add 1 and stay in range.
    if (towardsFirst ? index == 0 : index == m_cmbCurPage->count() - 1) {
        ShowInfoBox(this, towardsFirst ? QStringLiteral("已经是首页") : QStringLiteral("已经是最后一页"),
                    QString::fromUtf8(kBoxTitle));
        return false;
    }
    return true;
}

void CPageQueryDlg::btnFirstPage_clicked()
{
    if (CanTurnPage(true))
        GoToPage(0);
}

void CPageQueryDlg::btnPrePage_clicked()
{
    if (CanTurnPage(true))
        GoToPage(m_cmbCurPage->currentIndex() - 1);
}

void CPageQueryDlg::btnNextPage_clicked()
{
    if (CanTurnPage(false))
        GoToPage(m_cmbCurPage->currentIndex() + 1);
}

void CPageQueryDlg::btnFinalPage_clicked()
{
    if (CanTurnPage(false))
        GoToPage(m_cmbCurPage->count() - 1);
}

void CPageQueryDlg::cmbCurPage_currentIndexChanged(int index)
{
    // An empty id means InitQuery has not run yet; index -1 means the combo has no selection.
    if (!m_queryId.empty() && index >= 0)
        onCheck();
}

void CPageQueryDlg::cmbNumPerPage_currentIndexChanged(int index)
{
    if (m_queryId.empty() || index < 0)
        return;
    // The old page number means other rows under a new size: page 5 starts at row 81 with 20 per
    // page, at row 201 with 50. The flag makes ShowResult ask for page 1 and is dropped right
    // after onCheck, so it counts only for a query that runs within that call.
    m_firstPage = true;
    onCheck();
    m_firstPage = false;
}

void CPageQueryDlg::btnSetColumn_clicked()
{
    // The message carries the address of this local string, so a receiver may read it only while
    // Publish runs and must copy what it wants to keep.
    std::string listName = m_table->ListName();
    CMessageBus::Instance().Publish(UiBusMsg::kColumnSettings, reinterpret_cast<WPARAM>(&listName), 0, 1);
}

void CPageQueryDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    const auto* listName = reinterpret_cast<const std::string*>(wparam);
    // The id is tested first, since under other messages wparam need not point to a string.
    // Reloading the view fields makes the next query ask for the new columns.
    if (msgId == kColumnsChanged && listName && ReloadColumnsFor(*listName))
        LoadViewFields();
}

void CPageQueryDlg::inst_currentIndexChanged(int)
{
    const QueryCondition* inst = FindCondition("CmbProdCode");
    if (!inst)
        return;
    InsInfo key = static_cast<CCmbInst*>(inst->control)->CurrentInst();
    // Filled in before the market lookup and the trade type list, so both work with the same
    // exchange.
    if (key.bourseId.empty())
        key.bourseId = "01";
    const std::string market = RefDataLookup::Instance().GetMarketId(key);
    if (const QueryCondition* tradeType = FindCondition("CmbTradeType"))
        static_cast<CmbTradeType*>(tradeType->control)->Load(key, true);
    // The open/close condition: the first code-table condition, when it is one.
    const QueryCondition* offset = FindCondition("CmbCodeTable");
    // Other code tables share this condition type; for those the cast gives null and the combo is
    // left alone.
    auto* kp = offset ? qobject_cast<CmbKP*>(offset->control) : nullptr;
    if (!kp)
        return;
    // Here the choice is fixed to the first entry. BuildConditions does not look at the enabled
    // state, so that entry is still sent.
    if (key.bourseId == "03" || key.bourseId == "04" || market == "00" || market == "01") {
        kp->setCurrentIndex(0);
        kp->setEnabled(false);
    } else {
        kp->Load(true, std::string());
        kp->setEnabled(true);
    }
}

// ---- match sheets ----------------------------------------------------------------

QString CPageQueryDlg::MatchSheetTemplate(const std::string& queryId, const QString& tradeType)
{
    // Only the two spot, forward and swap flows need the trade type. With another trade type they
    // give an empty name and no sheet. The ids differ in case, "SFS" and "Sfs", and are compared
    // exactly.
    const bool spotOrForward = tradeType == QStringLiteral("即期") || tradeType == QStringLiteral("远期");
    const bool swap = tradeType == QStringLiteral("掉期");
    if (queryId == "AcctSFSMatchFlow")
        return spotOrForward ? QStringLiteral(":/res/spotforwardmatchflow.html")
                             : swap ? QStringLiteral(":/res/swapmatchflow.html") : QString();
    if (queryId == "AcctSfsUnmatchFlow")
        return spotOrForward ? QStringLiteral(":/res/spotforwardunmatchflow.html")
                             : swap ? QStringLiteral(":/res/swapunmatchflow.html") : QString();
    static const std::map<std::string, QString> others = {
        {"AcctLendMatchFlow", QStringLiteral(":/res/lendmatchflow.html")},
        {"AcctLendUnmatchFlow", QStringLiteral(":/res/lendunmatchflow.html")},
        {"AcctOptionMatchFlow", QStringLiteral(":/res/optionmatchflow.html")},
        {"AcctOptionUnmatchFlow", QStringLiteral(":/res/optionunmatchflow.html")},
    };
    const auto found = others.find(queryId);
    return found == others.end() ? QString() : found->second;
}

void CPageQueryDlg::tableDoubleClick(QTableWidgetItem* item)
{
    if (!item)
        return;
    const int row = item->row();
    QString tradeType;
    // For the other queries the trade type stays empty, both for the template choice and in the
    // heading.
    if (m_queryId == "AcctSFSMatchFlow" || m_queryId == "AcctSfsUnmatchFlow")
        tradeType = QString::fromStdString(m_table->GetCellText(row, "otc_trade_type"));
    const QString resource = MatchSheetTemplate(m_queryId, tradeType);
    if (resource.isEmpty())
        return;
    // One document serves all sheets; each double-click replaces its content.
    if (!m_document)
        m_document = new QTextDocument(this);
    QFile file(resource);
    if (file.open(QIODevice::ReadOnly)) {
        QTextStream stream(&file);
        // QTextStream would otherwise decode with the locale's codec in Qt 5 and garble the
        // Chinese labels.
        stream.setCodec(QTextCodec::codecForName("UTF-8"));
        QString html = stream.readAll();
        // Must precede setHtml: the placeholders are HTML comments and have to be filled while the
        // template is still plain text.
        BuildMatchSheet(row, tradeType, html);
        m_document->setHtml(html);
    }
    ShowPreview();
}

void CPageQueryDlg::ShowPreview()
{
    // The dialog uses this printer without owning it. exec blocks until the preview closes and the
    // dialog is deleted before the function ends, so the printer outlives it.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setResolution(kPreviewResolution);
    printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Millimeter);
    auto* preview = new QPrintPreviewDialog(&printer, nullptr,
                                            Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                | Qt::WindowCloseButtonHint);
    preview->setWindowTitle(QStringLiteral("打印预览"));
    preview->resize(kPreviewSize, kPreviewSize);
    preview->setWindowModality(Qt::WindowModal);
    // The preview may ask for painting several times; each time PrintDocument prints the same
    // m_document.
    connect(preview, &QPrintPreviewDialog::paintRequested, this, &CPageQueryDlg::PrintDocument);
    preview->exec();
    delete preview;
}

void CPageQueryDlg::PrintDocument(QPrinter* printer)
{
    if (m_document && printer)
        m_document->print(printer);
}

void CPageQueryDlg::BuildMatchSheet(int row, const QString& tradeType, QString& html)
{
    static const char* const priced[] = {"price",          "remot_price", "ref_price",
                                         "remot_ref_price", "base_price",  "option_money",
                                         "ref_price_up_down", "remot_ref_price_up_down", "clos_position_amount"};
    // Values of the row printed before must not fill placeholders this row has no column for.
    m_sheetValues.clear();
    const std::string unit = m_table->GetCellText(row, "price_unit");
    for (size_t h = 0; h < m_viewFields.Count(); ++h) {
        const std::string id = m_viewFields.GetString(h);
        std::string value = m_table->GetCellText(row, id);
        const bool hasUnit = std::find_if(std::begin(priced), std::end(priced),
                                          [&](const char* p) { return id == p; }) != std::end(priced);
        // A price of "5.20" with unit "X" becomes "5.20 X". An empty value stays empty, so its
        // cell is blank instead of showing a lone unit.
        if (hasUnit && !value.empty())
            value += " " + unit;
        m_sheetValues[id] = value;
    }

    // The buyer (borrower) stays on the left of the sheet.
    const std::string side = m_table->GetCellText(row, "bs");
    if (side == "卖" || side == "拆出") {
        static const std::pair<const char*, const char*> pairs[] = {
            {"member_id", "counter_member_id"}, {"member_no", "counter_member_no"},
            {"cust_id", "counter_cust_id"},     {"trader_id", "counter_trader_id"},
            {"source_id", "counter_source"},    {"trade_role", "counter_trade_role"},
        };
        for (const auto& pair : pairs) {
            auto own = m_sheetValues.find(pair.first);
            auto counter = m_sheetValues.find(pair.second);
            // Both columns must be among the view fields; otherwise this pair keeps its sides and
            // the loop goes on.
            if (own == m_sheetValues.end() || counter == m_sheetValues.end()) {
                std::fprintf(stderr, "One or both keys do not exist in the map.\n");
                continue;
            }
            // Only the values trade places, the keys stay: the member_id placeholder then shows
            // the counterparty's member.
            std::swap(own->second, counter->second);
        }
    }

    // Product codes containing "Au" have their weight label changed from kilograms to grams. The
    // [] adds an empty prod_code when the column is absent, so its placeholder is filled with a
    // blank by the loop over the values.
    if (m_sheetValues["prod_code"].find("Au") != std::string::npos)
        html.replace(QStringLiteral("重量(千克)"), QStringLiteral("重量(克)"), Qt::CaseSensitive);

    // The two-argument arg replaces both marks in one pass, so a "%2" inside the trade type would
    // not be expanded.
    const QString heading =
        QStringLiteral("<p align='center' style='font-size: 27px; font-family:宋体;'>daradoz询价%1%2成交单</p>")
            .arg(tradeType.toHtmlEscaped(),
                 m_queryId == "AcctSfsUnmatchFlow" ? QStringLiteral("待确认") : QString());
    InsertFragment(html, QStringLiteral("<!-- title -->"), heading);

    // Values are the server's texts: escaped, so they show as written. An
    // empty value is a blank: a row ending in an empty cell draws the rule
    // after its table beside it instead of below.
    const auto valueCell = [](const QString& escaped) {
        // The start of this text must stay equal to narrowCell in InsertFragment, or the 75% cells
        // are no longer widened.
        return QStringLiteral("<td width='25%' class='context'>%1</td>")
            .arg(escaped.isEmpty() ? QStringLiteral("&nbsp;") : escaped);
    };
    for (const auto& entry : m_sheetValues)
        InsertFragment(html, QStringLiteral("<!-- %1 -->").arg(QString::fromStdString(entry.first)),
                       valueCell(QString::fromStdString(entry.second).toHtmlEscaped()));
    // A placeholder without a column gets a blank value cell, so the labels
    // after it keep their places on the sheet.
    static const QRegularExpression placeholder(QStringLiteral("<!-- ([A-Za-z0-9_]+) -->"));
    // Filling leaves the placeholders in the text, so this scan meets the filled ones too and
    // sorts them out by the map; the title was handled above.
    QStringList unfilled;
    for (auto match = placeholder.globalMatch(html); match.hasNext();) {
        const QString id = match.next().captured(1);
        if (id != QLatin1String("title") && m_sheetValues.count(id.toStdString()) == 0)
            unfilled << id;
    }
    // InsertFragment always works on the first occurrence, so an id listed twice would put two
    // cells there and shift the labels.
    unfilled.removeDuplicates();
    for (const QString& id : unfilled)
        InsertFragment(html, QStringLiteral("<!-- %1 -->").arg(id), valueCell(QString()));
}

void CPageQueryDlg::InsertFragment(QString& html, const QString& placeholder, QString fragment)
{
    const int at = html.indexOf(placeholder, 0, Qt::CaseSensitive);
    // A template need not have a place for every column; such a value is dropped.
    if (at < 0)
        return;
    static const QString wide = QStringLiteral("<!--75-->");
    static const QString narrowCell = QStringLiteral("<td width='25%'");
    // Only the cell's own width attribute changes, never the value's text.
    if (html.indexOf(wide, at, Qt::CaseSensitive) == at + placeholder.size() && fragment.startsWith(narrowCell))
        fragment.replace(0, narrowCell.size(), QStringLiteral("<td width='75%'"));
    // The placeholder stays behind the inserted cell, invisible as a comment. For the width test,
    // "<!-- a -->" found at 100 is 10 characters long, so the 75 mark has to start exactly at 110.
    html.insert(at, fragment);
}
