#pragma once
// rfqdemo's views of the RFQ order flow, match flow and positions beside the
// order ticket, over demo orders, matches and positions. The ticket's orders
// and the lists' cancels and refreshes are answered by the driver itself,
// which also plays the pushes the server would send after them.

#include <QString>

#include <string>

// "lists", "lists-invalid", "lists-match", "lists-all" (the order flow under
// that filter) and "cancelconfirm" ("撤单确认" for two selected orders); false
// for any other view. With a shot file the window, or the open dialog, is
// saved as a PNG picture and the program quits.
bool ShowRfqListsDemo(const std::string& view, const QString& shot);
