#pragma once
// Internal to the inquiry-price page: the windows its switchers host, each
// made by one function here. A window whose class the area does not offer yet
// is a placeholder of that class's object name with its name shown, so that
// the switchers, their buttons and their bus messages already work with it.

#include <string>

class OwnBrokerList;
class QWidget;

namespace eppage {

// The order forms of a targeted-inquiry page ("1" inquiry, "2" quote).
QWidget* CreateSfsOrderForm(const std::string& pageMode, QWidget* parent);
QWidget* CreateOptionOrderForm(const std::string& pageMode, QWidget* parent);
QWidget* CreateLoanOrderForm(const std::string& pageMode, QWidget* parent);

// The lending renewal form, built without a deal.
QWidget* CreateLendRenewForm(QWidget* parent);

// The offline registration entry form of a trade type ("25", "28", "29"),
// its own brokers taken from `brokers` while it is built.
QWidget* CreateRegistrationForm(const std::string& tradeType, OwnBrokerList& brokers, QWidget* parent);

// The three lists of the management switcher.
QWidget* CreateInquiryFlows(QWidget* parent);
QWidget* CreateRenewalQuery(QWidget* parent);
QWidget* CreateRegistrationList(QWidget* parent);

// A stand-in widget named after the class it holds the place of.
QWidget* CreatePlaceholder(const char* className, QWidget* parent);

} // namespace eppage
