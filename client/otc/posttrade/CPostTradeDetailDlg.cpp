/*
 * Builds a deal form from caption and value labels, fills it from one table row and runs a guarded
 * request on it. AddValue records each label with its column id in m_values; FillFromRow walks
 * that list to write the texts, and ValueText and SetIdentityLabels search it by object name.
 * ApplyOperation then takes the owner check, the member's check, the request, the synchronisation
 * and the success steps in that order. The flags m_busy and m_accepted decide whether a press may
 * start that path at all.
 */
#include "client/otc/posttrade/CPostTradeDetailDlg.h"

#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/posttrade/PostTradeIdentity.h"
#include "client/otc/posttrade/PostTradeQuery.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A label that was never filled reads back as this text through ValueText, not as an empty string.
const char* const kPlaceholder = "-";

} // namespace

// Keeps the title as a bare pointer until FinishForm decodes it as UTF-8, so the caller's string
// must live that long; a literal does.
CPostTradeDetailDlg::CPostTradeDetailDlg(QWidget* parent, const char* windowTitle, GtTableWidget* table, int row)
    : BaseDialog(parent), m_table(table), m_row(row), m_windowTitle(windowTitle)
{
    setWindowTitle(QStringLiteral("Dialog"));
}

CPostTradeDetailDlg::~CPostTradeDetailDlg() = default;

namespace {

QLabel* PlainLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(QString::fromLatin1(kPlaceholder), parent);
    label->setObjectName(QString::fromLatin1(name));
    // Server texts are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Registering the label here is what makes it fillable and readable by name. The list holds a
// plain pointer, so the label must live as long as the dialog uses it.
QLabel* CPostTradeDetailDlg::AddValue(QWidget* parent, const char* name, const char* columnId)
{
    QLabel* label = PlainLabel(parent, name);
    m_values.emplace_back(label, columnId);
    return label;
}

// Stays out of m_values: FillFromRow sets it from the session instead of a cell, and ValueText
// does not find it.
QLabel* CPostTradeDetailDlg::AddCustomerLabel(QWidget* parent, const char* name)
{
    m_customer = PlainLabel(parent, name);
    return m_customer;
}

void CPostTradeDetailDlg::AddPairGrid(QGridLayout* grid, QWidget* parent, const std::vector<ValuePair>& pairs,
                                      int perRow, int lastSpan)
{
    for (size_t n = 0; n < pairs.size(); ++n) {
        const ValuePair& pair = pairs[n];
        const int row = static_cast<int>(n) / perRow;
        // Each pair takes two grid columns. With perRow 4, pair n = 5 lands in row 1 with its
        // caption in column 2 and its value in column 3.
        const int column = 2 * (static_cast<int>(n) % perRow);
        grid->addWidget(posttradeform::GridCaption(parent, pair.captionName, pair.caption), row, column);
        grid->addWidget(AddValue(parent, pair.valueName, pair.columnId), row, column + 1, 1,
                        n + 1 == pairs.size() ? lastSpan : 1);
    }
}

void CPostTradeDetailDlg::AddPairRow(QHBoxLayout* row, QWidget* parent, const std::vector<ValuePair>& pairs)
{
    for (const ValuePair& pair : pairs) {
        row->addWidget(posttradeform::GridCaption(parent, pair.captionName, pair.caption));
        row->addWidget(AddValue(parent, pair.valueName, pair.columnId));
    }
}

QHBoxLayout* CPostTradeDetailDlg::AddGroupRow(QWidget* parent, const char* rowName, const PairGroup& left,
                                              const PairGroup& right, int spacing)
{
    auto* row = new QHBoxLayout();
    row->setObjectName(QString::fromLatin1(rowName));
    for (const PairGroup* group : {&left, &right}) {
        QGridLayout* grid = nullptr;
        row->addWidget(posttradeform::GridGroup(parent, group->name, group->title, group->gridName, grid, spacing));
        // GridGroup has set the grid pointer by now, and the labels take the widget that grid sits
        // on as parent. The returned row has no parent of its own, so the caller must add it to a
        // layout.
        AddPairGrid(grid, grid->parentWidget(), group->pairs, 2);
    }
    return row;
}

QGroupBox* CPostTradeDetailDlg::AddDealGroup(const std::vector<ValuePair>& head, const char* sidesName,
                                             const PairGroup& ownSide, const PairGroup& counterSide, int spacing)
{
    auto* deal = new QGroupBox(this);
    deal->setObjectName(QStringLiteral("groupBox_2"));
    auto* dealRows = new QVBoxLayout(deal);
    dealRows->setObjectName(QStringLiteral("verticalLayout"));
    if (spacing >= 0)
        dealRows->setSpacing(spacing);
    auto* headRow = new QHBoxLayout();
    headRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    AddPairRow(headRow, deal, head);
    dealRows->addLayout(headRow, 1);
    dealRows->addLayout(AddGroupRow(deal, sidesName, ownSide, counterSide, spacing), 5);
    return deal;
}

// Works only on labels already registered, so it must follow the AddValue calls. A name that
// matches none leaves its pointer as it was. Object names should be unique: here the last match
// wins, in ValueText the first.
void CPostTradeDetailDlg::SetIdentityLabels(const char* custIdName, const char* memberIdName)
{
    for (const auto& value : m_values) {
        const QString name = value.first->objectName();
        if (custIdName && name == QLatin1String(custIdName))
            m_rowCustId = value.first;
        if (memberIdName && name == QLatin1String(memberIdName))
            m_rowMemberId = value.first;
    }
}

void CPostTradeDetailDlg::FinishForm()
{
    resetLayout(this);
    setWindowTitle(QString::fromUtf8(m_windowTitle));
    // Slots are matched against the object names of existing children and the class as constructed
    // so far. The call therefore belongs in the member's constructor body, after its widgets are
    // named.
    QMetaObject::connectSlotsByName(this);
}

QString CPostTradeDetailDlg::ValueText(const char* name) const
{
    for (const auto& value : m_values)
        if (value.first->objectName() == QLatin1String(name))
            return value.first->text();
    return QString();
}

bool CPostTradeDetailDlg::OpenToApplication(const QString& state)
{
    return state == QStringLiteral("未申请") || state == QStringLiteral("取消申请");
}

void CPostTradeDetailDlg::FillFromRow(GtTableWidget* table, int row)
{
    if (!table || row < 0)
        return;
    if (m_customer)
        m_customer->setText(QString::fromStdString(CGlobalMgr::Instance().CopyCustId()));
    for (const auto& value : m_values)
        value.first->setText(value.second.empty() ? QString() : table->CellText(row, value.second));
    // Comes last so that the member can derive its enabled states from the new label texts through
    // ValueText.
    AfterFill(table, row);
}

void CPostTradeDetailDlg::FillFromListRow()
{
    FillFromRow(m_table, m_row);
}

void CPostTradeDetailDlg::AfterFill(GtTableWidget*, int)
{
}

bool CPostTradeDetailDlg::CheckOperation(int, const std::string&)
{
    return true;
}

int CPostTradeDetailDlg::Synchronise(const PostTradeIdentity&, std::string&)
{
    return 0;
}

QString CPostTradeDetailDlg::SuccessSuffix() const
{
    return QStringLiteral("稍后请手动刷新流水... ...");
}

void CPostTradeDetailDlg::ShowSuccess(const std::string& message)
{
    ShowInfoBox(this, QStringLiteral("请求成功！"), QStringLiteral("提示"));
    ShowInfoBox(this, QString::fromStdString(message) + SuccessSuffix(), QStringLiteral("提示"));
}

bool CPostTradeDetailDlg::OwnsRow(PostTradeIdentity& own) const
{
    const std::string custId = m_rowCustId ? m_rowCustId->text().toStdString() : std::string();
    // Without a member id label the ownership check gets a null pointer, which is distinct from an
    // empty member id.
    if (!m_rowMemberId)
        return OwnsDeal(custId, nullptr, own);
    const std::string memberId = m_rowMemberId->text().toStdString();
    return OwnsDeal(custId, &memberId, own);
}

void CPostTradeDetailDlg::ApplyOperation(int operFlag, const std::string& code)
{
    // A request in flight or an accepted one: a second press sends nothing.
    if (m_busy || m_accepted)
        return;
    PostTradeIdentity own;
    if (!OwnsRow(own)) {
        ShowForeignDealBox(this);
        return;
    }
    if (!CheckOperation(operFlag, code))
        return;
    // Set only after both checks, so a refused check needs no reset; each return below clears it.
    m_busy = true;
    std::string message;
    if (SendOperation(operFlag, code, own, message) != 0) {
        m_busy = false;
        return;
    }
    // Recorded before the synchronisation and never cleared, so a failed synchronisation leaves
    // the dialog open but still blocks another request.
    m_accepted = true;
    for (const QPointer<QWidget>& widget : m_actions)
        if (widget)
            widget->setEnabled(false);
    const int synchronised = Synchronise(own, message);
    m_busy = false;
    if (synchronised != 0)
        return;
    Succeeded(message);
}

void CPostTradeDetailDlg::Succeeded(const std::string& message)
{
    ShowSuccess(message);
    RefreshOwner();
    close();
}

void CPostTradeDetailDlg::RefreshOwner()
{
    // The cast goes sideways from the widget to its query base, and gives null for no parent or
    // for one that is not such a list; then nothing is refreshed.
    if (auto* list = dynamic_cast<PostTradeQuery*>(parentWidget()))
        list->RefreshList();
}
