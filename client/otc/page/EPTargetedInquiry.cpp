#include "client/otc/page/EPTargetedInquiry.h"

#include "client/otc/page/EPPageWidgets.h"

#include <QSize>

namespace {

constexpr int kWidth = 387;
constexpr int kHeight = 278;

} // namespace

EPTargetedInquiry::EPTargetedInquiry(const std::string& pageMode, QWidget* parent)
    : EPSubPageSwitcher(pageMode, "EPTargetedInquiry", QSize(kWidth, kHeight), parent)
{
    // Built lending first, then option, then spot/forward/swap; listed in the
    // order of the buttons.
    QWidget* loan = eppage::CreateLoanOrderForm(pageMode, this);
    QWidget* option = eppage::CreateOptionOrderForm(pageMode, this);
    QWidget* sfs = eppage::CreateSfsOrderForm(pageMode, this);
    AddPages({QStringLiteral("即远掉"), QStringLiteral("期权"), QStringLiteral("拆借")}, {sfs, option, loan});
}
