#pragma once
// otcdemo's views of the OTC order forms, shown on their own until the
// inquiry page docks them. The orders reach the forms as the flow tables send
// them: an OtcOrderWPara on the form's bus message with lparam 2.
//
//   lend-new1, lend-new2   the lending form composing an inquiry on the
//                          inquiry page ("1") and the quote page ("2")
//   lend-own               an own lending order with two replies, after the
//                          state of one changed
//   lend-received          a lending inquiry received on the inquiry page,
//                          its reply row open for input
//   relend-query           the renewal query with the demo customer's deals
//   relend-form            the renewal form filled from a borrowing deal
//   option-new1, option-new2
//                          the option form composing an inquiry on each page
//   option-silver          a silver option settled physically: its warehouse
//                          and its exercise date two trading days early

class QString;
class QWidget;

// The window of the view; null for a view that is not one of these. Logs the
// demo customer in offline first (code tables, warehouses, member id).
QWidget* InquiryView(const QString& view);
