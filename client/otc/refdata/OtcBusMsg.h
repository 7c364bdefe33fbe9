#pragma once
// Internal to the client: the bus messages of the OTC business. Unless noted,
// wparam points to a record that lives only during the publication: a
// subscriber copies what it keeps.

namespace OtcBusMsg {

constexpr int kSfsOrder = 98;     // w = OtcSfsOrder*; l = 0 echo, -1 failed answer, 1 return
constexpr int kLendOrder = 99;    // w = OtcLendOrder*; l as 98
constexpr int kOptionOrder = 100; // w = OtcOptionOrder*; l as 98
constexpr int kInquiryState = 101; // w = OtcInquiryStateNotice*
constexpr int kReplyState = 102;   // w = OtcReplyStateNotice*
constexpr int kSfsPublicQuote = 103;    // w = OtcPublicQuote*, published on the GUI thread
constexpr int kLendPublicQuote = 104;   // w = OtcPublicQuote*, published on the GUI thread
constexpr int kOptionPublicQuote = 105; // w = OtcPublicQuote*, published on the GUI thread
constexpr int kSfsReply = 106;    // w = OtcSfsReply*
constexpr int kLendReply = 107;   // w = OtcLendReply*
constexpr int kOptionReply = 108; // w = OtcOptionReply*
constexpr int kPushNotice = 145;  // w = OtcPushNotice*, flag 1
constexpr int kPeriodsReloaded = 163; // w 0, l 0, flag 1; published on the GUI thread

} // namespace OtcBusMsg
