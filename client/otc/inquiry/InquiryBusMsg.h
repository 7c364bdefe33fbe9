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
// w = const std::string* trade-initiation mode, l = const QString* tab title
// ("即远掉", "拆借", "期权" or empty); flag 0. Brings the inquiry page of that
// mode and its tab of that title to the front. Published on the GUI thread.
constexpr int kShowInquiryPage = 143;

} // namespace InquiryBusMsg
