/*
 * Adds a synchronise button and a common form layout to the post-trade list, leaving the request
 * itself to the subclass through SendSynchronise. A press passes the query check, sends the
 * request, shows the answer's text and then reloads the list. The subclass supplies its filter
 * widgets to LayOutForm, which arranges them with the buttons and the table.
 */
#include "client/otc/posttrade/COptionPostTradeListDlg.h"

#include "client/otc/posttrade/PostTradeForm.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

COptionPostTradeListDlg::COptionPostTradeListDlg(QWidget* parent, const Spec& spec) : CPostTradeListDlg(parent, spec)
{
    m_btnSyn = posttradeform::Button(this, "m_btnSyn", "同步");
}

COptionPostTradeListDlg::~COptionPostTradeListDlg() = default;

void COptionPostTradeListDlg::QueryDeals(bool notifyEmpty)
{
    RunQuery(notifyEmpty);
}

void COptionPostTradeListDlg::Refresh()
{
    RefreshList();
}

void COptionPostTradeListDlg::on_m_btnSyn_clicked()
{
    if (!QueryAllowed())
        return;
    std::string message;
    // On failure the list stays as it is and no box is opened here.
    if (SendSynchronise(message) != 0)
        return;
    ShowInfoBox(this, QString::fromStdString(message), QStringLiteral("提示"));
    Refresh();
}

// With prefix "T+", the column "day" turns "2" into "T+2" and an empty value into "T+"; other
// columns pass unchanged.
std::string COptionPostTradeListDlg::DayCell(const char* prefix, const std::string& id, const std::string& value) const
{
    return id == "day" ? prefix + value : value;
}

// Arranges widgets that already exist, so the filters, buttons and table have to be made before
// the call. Adding the rows to the group's layout makes the group box the parent of their widgets.
void COptionPostTradeListDlg::LayOutForm(const std::vector<std::pair<const char*, QWidget*>>& filters,
                                         const char* note)
{
    using posttradeform::Caption;
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* rows = new QVBoxLayout(group);
    rows->setObjectName(QStringLiteral("verticalLayout"));

    auto* filterRow = new QHBoxLayout();
    filterRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_editMatchNo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (size_t n = 0; n < filters.size(); ++n) {
        // The first caption is "label", the second "label_2", the fifth "label_5". The note below
        // always takes "label_6", so up to five filters keep the names distinct.
        const std::string name = n == 0 ? std::string("label") : "label_" + std::to_string(n + 1);
        filterRow->addWidget(Caption(group, name.c_str(), filters[n].first));
        filterRow->addWidget(filters[n].second);
    }
    rows->addLayout(filterRow);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->addWidget(m_btnFind);
    buttons->addWidget(m_btnSyn);
    buttons->addWidget(m_btnExcel);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    rows->addLayout(buttons);

    outer->addWidget(group);
    outer->addWidget(tableWidget);
    outer->addWidget(Caption(this, "label_6", note));
}
