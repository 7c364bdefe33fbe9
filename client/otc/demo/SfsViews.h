#pragma once
// otcdemo's views of the spot/forward/swap order form and of the whole
// inquiry-price page, answered from the offline demo data.
//
//   sfs-new1, sfs-new2  the form composing a swap on the inquiry page ("1")
//                       and on the quote page ("2", with its full prices)
//   sfs-own             an own swap with two replies, after the state of one
//                       changed on the broadcast thread
//   sfs-received        a swap of member 001700 received on the quote page
//                       with the customer's reply row
//   sfs-silver          a silver swap settled physically: only the
//                       warehouses open among the reference inputs
//   otc-page            the inquiry-price page with its four docks
//
// The demo data's exchange instrument table lists no OTC contract; the views
// add exchange rows for the spot, forward and swap contracts so that full
// prices can be shown and no box interrupts the views.

class QString;
class QWidget;

// The window of the view; null for a view that is not one of these.
QWidget* SfsView(const QString& view);
