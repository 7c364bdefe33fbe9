#include "client/ui/QueryBase.h"

#include <QDate>
#include <QDateTime>
#include <QApplication>
#include <QFontMetrics>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "client/comm/CMessageBus.h"
#include "client/comm/IniMap.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/StringHelpers.h"
#include "client/settings/WidgetHelpers.h"
#include "client/settings/XlsxTableWriter.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CDateEdit.h"
#include "client/ui/CmbActState.h"
#include "client/ui/CmbETFId.h"
#include "client/ui/CmbInstDefer.h"
#include "client/ui/CmbKP.h"
#include "client/ui/CmbOffsetProd.h"
#include "client/ui/CmbTradeType.h"
#include "client/ui/CmbVariety.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/CusDateEditEx.h"
#include "client/ui/DebouncedButton.h"
#include "client/ui/DesktopOpen.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"
#include "framework/log/CLogger.h"

namespace {

// Bus message of the column settings page: w = const std::string* list name.
constexpr int kColumnsChanged = 8;
constexpr int kDefaultWidth = 992;
constexpr int kDefaultHeight = 558;
constexpr int kLayoutMargin = 9;
constexpr int kQueryButtonMinWidth = 75;
constexpr int kSpacerSize = 20;

const char* const kItemSeparator = "\xEF\xBD\x9C";   // ｜
const char* const kFieldSeparator = "\xCB\x87";      // ˇ
const char* const kDateFormat = "yyyyMMdd";

std::map<std::string, QueryBase::ControlFactory>& ExtraControls()
{
    static std::map<std::string, QueryBase::ControlFactory> table;
    return table;
}

// Empty: the desktop's program opens the file (tests set another opener).
std::function<void(const QString&)>& FileOpener()
{
    static std::function<void(const QString&)> opener;
    return opener;
}

QDate DateOf(const std::string& text)
{
    return QDate::fromString(QString::fromStdString(text), QString::fromLatin1(kDateFormat));
}

CCmbCodeTable* NewCodeTableCombo(const std::string& table, const std::string& filter)
{
    if (table == "b_offset_flag") {
        auto* combo = new CmbKP;
        combo->Load(true, std::string());
        return combo;
    }
    auto* combo = new CCmbCodeTable;
    if (filter.empty())
        combo->LoadCodeTable(table, true, true);
    else
        combo->LoadCodeTableFiltered(table, filter, true, true);
    return combo;
}

}  // namespace

// ---- checks ------------------------------------------------------------------

QueryBase::CheckBase::CheckBase(const QString& message) : m_message(message) {}

QueryBase::CheckBase::~CheckBase() = default;

QueryBase::CheckDateBE::CheckDateBE(CusDateEdit* begin, CusDateEdit* end, const QString& message)
    : CheckBase(message), m_begin(begin), m_end(end)
{
}

bool QueryBase::CheckDateBE::Check()
{
    if (!m_begin || !m_end || m_end->date() >= m_begin->date())
        return true;
    ShowInfoBox(nullptr, m_message, QStringLiteral("提示"));
    return false;
}

// ---- window ------------------------------------------------------------------

void QueryBase::RegisterControlType(const std::string& name, ControlFactory factory)
{
    ExtraControls()[name] = std::move(factory);
}

void QueryBase::SetFileOpener(std::function<void(const QString&)> opener)
{
    FileOpener() = std::move(opener);
}

QueryBase::QueryBase(QWidget* parent) : BaseDialog(parent)
{
    setObjectName(QStringLiteral("QueryBase"));
    m_queryButton = new DebouncedButton(QStringLiteral("查询"), this, DebouncedButton::kDefaultIntervalMs);
    m_queryButton->setMinimumWidth(kQueryButtonMinWidth);
    CtrlUtl::SetOkStyle(m_queryButton);
    m_table = new GtTableWidget(this);
    m_grid = new QGridLayout;
    m_note = new QLabel(this);
    m_note->setTextFormat(Qt::PlainText);
    m_note->hide();
    connect(m_queryButton, &QPushButton::clicked, this, &QueryBase::onCheck);
    CMessageBus::Instance().Subscribe(kColumnsChanged, this);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(kLayoutMargin, kLayoutMargin, kLayoutMargin, kLayoutMargin);
    m_layout->addLayout(m_grid);
    m_layout->addWidget(m_table);
    m_layout->addWidget(m_note);
    resetLayout(this);
    resize(kDefaultWidth, kDefaultHeight);
}

QueryBase::~QueryBase()
{
    CMessageBus::Instance().UnsubscribeAll(this);
    ClearChecks();
}

int QueryBase::LoadQuery(const std::string& menuKey, const std::string& name)
{
    SetMenuKey(menuKey);
    SetNoteText(menuKey);
    if (LoadDescription(name) != 0)
        return -1;
    LayOutConditions();
    return 0;
}

bool QueryBase::CheckAll()
{
    for (const auto& check : m_checks)
        if (!check->Check())
            return false;
    return true;
}

void QueryBase::ClearChecks()
{
    m_checks.clear();
}

void QueryBase::onCheck()
{
    m_queryButton->setEnabled(false);
    if (CheckAll()) {
        m_table->ClearRows();
        RunQuery();
    } else {
        OnChecksFailed();
    }
    m_queryButton->setEnabled(true);
}

int QueryBase::LoadDescription(const std::string& name)
{
    m_name = name;
    const std::string path = CSysConfig::Instance().GetListIniPath(name);
    Util::SetViewReadOnlySingle(m_table);
    if (m_table->InitColumns(path.c_str()) != 0)
        return -1;
    IniMap info;
    if (info.Load(path, "Info") != 0)
        return -1;
    const std::vector<std::string> title = Util::Split(info.GetValue("MainInfo", "Info"), kItemSeparator, true);
    if (title.empty())
        return -1;
    setWindowTitle(QString::fromStdString(title.front()));
    ParseQueryCtl(info.GetValue("QueryCtl", "Info"));
    return 0;
}

void QueryBase::ParseQueryCtl(const std::string& text)
{
    for (const auto& item : Util::SplitPairs(text, kItemSeparator, ":")) {
        if (item.first != "kv")
            continue;
        AddCondition(Util::Split(item.second, kFieldSeparator, true));
    }
    AddDateCheck();
}

void QueryBase::AddCondition(const std::vector<std::string>& fields)
{
    if (fields.size() < 3)
        return;
    std::string type = fields[1];
    QWidget* control = CreateControl(fields, type);
    if (!control)
        return;
    auto* label = new QLabel(CTextMgr::Instance().GetQTextStd(fields[0], "Info"));
    label->setTextFormat(Qt::PlainText);
    label->setFixedHeight(kControlHeight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    control->setFixedHeight(kControlHeight);
    control->setFixedWidth(kControlWidth);
    m_conditions.push_back({label, control, fields[2], type});
}

QWidget* QueryBase::CreateControl(const std::vector<std::string>& fields, std::string& type)
{
    const std::string& field = fields[2];
    if (type == "CmbProdCode" || type == "CmbProdCodeFp") {
        auto* combo = new CCmbInst;
        combo->SetFilter(type == "CmbProdCode" ? std::string() : std::string("01"), CCmbInst::kGroupsThenTable,
                         type == "CmbProdCode" ? "default" : "05", true, false);
        combo->Reload();
        return combo;
    }
    if (type == "CmbProdCodeTD") {
        auto* combo = new CmbInstDefer;
        combo->Load(std::string());
        return combo;
    }
    if (type == "CmbCodeTable") {
        const std::string& table = fields.size() >= 4 ? fields[3] : fields[2];
        return NewCodeTableCombo(table, fields.size() >= 5 ? fields[4] : std::string());
    }
    if (type == "CmbLongShort") {
        type = "CmbCodeTable";
        auto* combo = new CCmbCodeTable;
        combo->LoadCodeTable("b_longorshort", true, true);
        return combo;
    }
    if (type == "CmbVariety")
        return new CmbVariety(true, nullptr);
    if (type == "CmbETFId")
        return new CmbETFId(true, nullptr);
    if (type == "CmbTradeType") {
        auto* combo = new CmbTradeType;
        combo->m_applications = true;
        combo->Load(InsInfo(), true);
        return combo;
    }
    if (type == "CmbOffsetProd") {
        auto* combo = new CmbOffsetProd;
        combo->Reload(true);
        return combo;
    }
    if (type == "CmbActState") {
        auto* combo = new CmbActState;
        if (field == "activity_status")
            combo->LoadActivityStatus();
        else if (field == "activity_cust_status")
            combo->LoadActivityCustStatus();
        else if (field == "package_status")
            combo->LoadPackageStatus();
        return combo;
    }
    if (type == "DtStart" || type == "DtEnd" || type == "DtExch") {
        auto* edit = new CusDateEdit;
        edit->setCalendarPopup(true);
        const std::string date =
            type == "DtExch" ? CGlobalMgr::Instance().GetLastExchDate() : DefaultQueryDate();
        edit->SetDateText(date);
        return edit;
    }
    if (type == "DateEditEx") {
        auto* edit = new CusDateEditEx;
        const QDate date = DateOf(CGlobalMgr::Instance().GetLastExchDate());
        if (date.isValid())
            edit->SetDate(date);
        return edit;
    }
    if (type == "CDateEdit") {
        auto* edit = new CDateEdit;
        edit->setCalendarPopup(true);
        edit->setNullable(true);
        edit->SetEmpty();
        return edit;
    }
    if (type == "LineEdit")
        return new QLineEdit;
    const auto extra = ExtraControls().find(type);
    return extra == ExtraControls().end() ? nullptr : extra->second(fields);
}

std::string QueryBase::DefaultQueryDate() const
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    if (m_name == "AcctFundFlow" || m_name == "AcctDeferShortPreferential"
        || m_name.find("His") != std::string::npos)
        return session.GetLastExchDate();
    return session.GetExchDate();
}

void QueryBase::AddDateCheck()
{
    CusDateEdit* begin = nullptr;
    CusDateEdit* end = nullptr;
    for (const QueryCondition& condition : m_conditions) {
        if (condition.type == "DtStart")
            begin = static_cast<CusDateEdit*>(condition.control);
        else if (condition.type == "DtEnd")
            end = static_cast<CusDateEdit*>(condition.control);
    }
    if (begin && end)
        m_checks.push_back(std::make_unique<CheckDateBE>(begin, end, QStringLiteral("结束日期不能小于开始日期！")));
}

void QueryBase::SetNoteText(const std::string& menuKey)
{
    static const std::map<std::string, QString> notes = {
        {"AcctStorageHis", QStringLiteral("说明：若无特别说明，重量单位默认是克(g)。")},
    };
    const auto found = notes.find(menuKey);
    if (found == notes.end()) {
        m_note->hide();
        return;
    }
    m_note->setText(found->second);
    m_note->show();
}

void QueryBase::LayOutConditions()
{
    const int count = static_cast<int>(m_conditions.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / kConditionsPerRow;
        const int column = 2 * (i % kConditionsPerRow);
        m_grid->addWidget(m_conditions[i].label, row, column);
        m_grid->addWidget(m_conditions[i].control, row, column + 1);
    }
    int row = 0;
    int column = 0;
    if (count > 0) {
        const int inLastRow = count % kConditionsPerRow;
        row = (count - 1) / kConditionsPerRow + (inLastRow == 0 ? 1 : 0);
        column = 2 * inLastRow;
    }
    m_grid->addWidget(m_queryButton, row, column);
    m_grid->addItem(new QSpacerItem(kSpacerSize, kSpacerSize, QSizePolicy::Expanding, QSizePolicy::Minimum), row,
                    2 * kConditionsPerRow);
}

const QueryCondition* QueryBase::FindCondition(const std::string& type) const
{
    for (const QueryCondition& condition : m_conditions)
        if (condition.type == type)
            return &condition;
    return nullptr;
}

bool QueryBase::ReloadColumnsFor(const std::string& listName)
{
    if (listName != m_name)
        return false;
    m_table->ClearAll();
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath(m_name).c_str());
    return true;
}

void QueryBase::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    const auto* listName = reinterpret_cast<const std::string*>(wparam);
    if (msgId == kColumnsChanged && listName)
        ReloadColumnsFor(*listName);
}

// ---- export --------------------------------------------------------------------

QString QueryBase::ExportFileName(const QString& title, const QDateTime& now)
{
    QString name = now.toString(QStringLiteral("yyyy-MM-dd-hh_mm_ss")) + QLatin1Char('_') + title
                   + QStringLiteral(".xlsx");
    for (const QChar c : QStringLiteral("/*?:<>|\"\\"))
        name.replace(c, QLatin1Char('_'));
    return name;
}

bool QueryBase::ExportExcel()
{
    if (!CheckAll())
        return false;
    XlsxTableSnapshot snapshot;
    auto text = [](const QTableWidgetItem* item) { return item ? item->text() : QString(); };
    // Each sheet column is as wide as the widest of its texts, measured with
    // the application's font: (advance + 20) pixels over 7 pixels a unit.
    constexpr double kPaddingPixels = 20;
    constexpr double kPixelsPerUnit = 7;
    const QFontMetrics metrics(QApplication::font());
    auto widen = [&](int c, const QString& cellText) {
        const double width = (metrics.horizontalAdvance(cellText) + kPaddingPixels) / kPixelsPerUnit;
        snapshot.widths[c] = std::max(snapshot.widths[c], width);
    };
    snapshot.widths.assign(static_cast<size_t>(std::max(m_table->columnCount(), 0)), 0.0);
    for (int c = 0; c < m_table->columnCount(); ++c) {
        snapshot.headers << text(m_table->horizontalHeaderItem(c));
        snapshot.alignments.push_back(m_table->ColumnAlignment(c));
        widen(c, snapshot.headers.back());
    }
    for (int r = 0; r < m_table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m_table->columnCount(); ++c) {
            row << text(m_table->item(r, c));
            widen(c, row.back());
        }
        snapshot.rows.push_back(row);
    }
    const QDir dir(m_exportDir.isEmpty() ? QDir::currentPath() : m_exportDir);
    const QString path = dir.filePath(ExportFileName(windowTitle(), QDateTime::currentDateTime()));
    QString error;
    if (!XlsxTableWriter::Write(path, windowTitle(), snapshot, &error)) {
        FWLOG(E_ERROR, "保存excel失败: %s %s", path.toUtf8().constData(), error.toUtf8().constData());
        ShowInfoBox(this, QStringLiteral("保存excel失败"), QStringLiteral("提示"));
        return false;
    }
    if (FileOpener())
        FileOpener()(path);
    else
        Util::OpenOrShowWhere(this, path, QStringLiteral("文件已保存"));
    return true;
}
