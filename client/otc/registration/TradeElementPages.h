#pragma once
// Internal to the client: the trade-element pages of the registration form
// put to work the way the entry dialog does it: the pages' combos filled and
// each page's widget signals forwarded to its trade-element form (the
// contract-code combos follow the contract names). The entry dialog connects
// the same handlers through its slots; this serves where the form stands on
// its own (the demo driver, tests).

class CTraderInfoDlgForm;
class LendTradeForm;
class OptionTradeForm;
class QWidget;
class SfsTradeForm;

// Trade types, code tables, the option and lending contracts and periods
// (each period writing its date field), nothing selected.
void FillTradeElementPages(const CTraderInfoDlgForm& form);
// Forwards to each form that is given; `parent` owns the information boxes.
void ForwardTradeElementSignals(const CTraderInfoDlgForm& form, QWidget* parent, SfsTradeForm* sfs,
                                OptionTradeForm* option, LendTradeForm* lend);
