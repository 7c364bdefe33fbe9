#include "client/otc/page/EPInquiryRegistration.h"

#include "client/otc/page/EPPageWidgets.h"
#include "client/otc/registration/OwnBrokerList.h"

#include <QSize>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

} // namespace

EPInquiryRegistration::EPInquiryRegistration(QWidget* parent)
    : EPSubPageSwitcher(kPageKey, "EPInquiryRegistration", QSize(kWidth, kHeight), parent)
{
    // Built option first, then lending, then spot/forward/swap; the own
    // brokers are asked once for all three.
    OwnBrokerList brokers;
    QWidget* option = eppage::CreateRegistrationForm("29", brokers, this);
    QWidget* lend = eppage::CreateRegistrationForm("28", brokers, this);
    QWidget* sfs = eppage::CreateRegistrationForm("25", brokers, this);
    AddPages({QStringLiteral("即远掉"), QStringLiteral("拆借"), QStringLiteral("期权")}, {sfs, lend, option});
}
