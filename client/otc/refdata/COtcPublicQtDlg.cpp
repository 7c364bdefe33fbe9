/*
 * Builds a dialog with three tabs, all of one board class and told apart by the layout name and
 * kind that a small table gives them.
 */
#include "client/otc/refdata/COtcPublicQtDlg.h"

#include "client/otc/refdata/CSfsPublicQt.h"

#include <QGridLayout>
#include <QTabWidget>

namespace {

constexpr int kWidth = 959;
constexpr int kHeight = 650;
constexpr int kMargin = 1;

struct Tab
{
    const char* text;
    const char* layout;
    int kind;
};
// The order of the rows is the order of the tabs, and so the index that Board expects: 0, 1 and 2.
const Tab kTabs[] = {{"即远掉", "QtSfsPublicQt", CSfsPublicQt::kSfsBoard},
                     {"拆借", "QtSfsPublicQt", CSfsPublicQt::kLendBoard},
                     {"期权", "QtOptionPublicQt", CSfsPublicQt::kOptionBoard}};

} // namespace

COtcPublicQtDlg::COtcPublicQtDlg(QWidget* parent) : BaseDialog(parent)
{
    setObjectName(QStringLiteral("COtcPublicQtDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(kWidth, kHeight);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    grid->addWidget(m_tabs, 0, 0);
    for (const Tab& tab : kTabs)
        m_tabs->addTab(new CSfsPublicQt(this, tab.layout, tab.kind), QString::fromUtf8(tab.text));
    resetLayout(this);
    setWindowTitle(QStringLiteral("公开报价最优行情"));
}

CSfsPublicQt* COtcPublicQtDlg::Board(int index) const
{
    // An index outside the tabs gives a null widget, and the cast passes that on as nullptr, so
    // callers must check.
    return qobject_cast<CSfsPublicQt*>(m_tabs->widget(index));
}
