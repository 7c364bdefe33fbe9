#pragma once
// Internal to the client: the trade-element pages of the registration form
// put to work: the pages' combos filled and each page's widget signals
// forwarded to its trade-element form (the contract-code combos follow the
// contract names). The entry dialog fills and forwards the page of its mode
// through these; the demo driver and tests put all pages to work at once.

class CTraderInfoDlgForm;
class LendTradeForm;
class OptionTradeForm;
class QWidget;
class SfsTradeForm;

// One page each: its code tables, trade types or contracts (name form
// "[code]name" and code form) and periods (writing the page's date field),
// the option types; nothing selected, no change signal.
void FillSfsPage(const CTraderInfoDlgForm& form);
void FillOptionPage(const CTraderInfoDlgForm& form);
void FillLendPage(const CTraderInfoDlgForm& form);
// The three pages and the direction as buy or sell.
void FillTradeElementPages(const CTraderInfoDlgForm& form);
// Forwards to each form that is given; `parent` owns the information boxes.
void ForwardTradeElementSignals(const CTraderInfoDlgForm& form, QWidget* parent, SfsTradeForm* sfs,
                                OptionTradeForm* option, LendTradeForm* lend);
