#include "client/otc/page/EPInquiryRegistration.h"

#include "client/otc/page/EPPageWidgets.h"

#include <QSize>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

} // namespace

EPInquiryRegistration::EPInquiryRegistration(QWidget* parent)
    : EPSubPageSwitcher(kPageKey, "EPInquiryRegistration", QSize(kWidth, kHeight), parent)
{
    // Built option first, then lending, then spot/forward/swap.
    QWidget* option = eppage::CreateRegistrationForm("29", this);
    QWidget* lend = eppage::CreateRegistrationForm("28", this);
    QWidget* sfs = eppage::CreateRegistrationForm("25", this);
    AddPages({QStringLiteral("即远掉"), QStringLiteral("拆借"), QStringLiteral("期权")}, {sfs, lend, option});
}
