#pragma once
// Internal to the client: the bus messages that open OTC inquiry orders in
// the order forms and hand a lending deal to the renewal form. wparam points
// to a record that lives only during the publication: a receiver copies what
// it keeps.

namespace InquiryBusMsg {

// w = OtcOrderWPara*; l = 2 show the stored order, 1 back to a new inquiry;
// flag 1. Published on the GUI thread; each form acts only on the orders of
// its own page mode.
constexpr int kOpenSfsOrder = 138;
constexpr int kOpenLendOrder = 139;
constexpr int kOpenOptionOrder = 140;
// w = RenewalDeal*; l = 0; flag 1. Published on the GUI thread.
constexpr int kRenewLendDeal = 141;
// w = const char* page key ("1", "2" the page modes, "3" the renewal form,
// "4" the registrations); l = const QString* sub-page caption ("即远掉",
// "拆借", "期权"); flag 0. Brings a page of the inquiry-price page to the
// front; the flow tables publish it right after 138 to 140, on the GUI thread.
constexpr int kShowOrderPage = 143;
// w = const char* page key ("1", "2" or "4"); l = const QString* caption;
// flag 0. A sub-page button of the inquiry-price page was clicked.
constexpr int kSubPageChosen = 144;

} // namespace InquiryBusMsg
