#pragma once
// Internal to the client: which row buttons a storage flow list shows and
// which of them a row's states enable, as two tables (FlowButtons.cpp).
//
// List kinds: 0 lend return, 1 lend, 2 pledge, 3 pledge cancel; each names
// the field that holds a row's application state. Every test is exact text
// equality: "01" is not "1" and a value with blanks matches nothing.

#include <map>
#include <string>

namespace FlowButtons {

enum Button : unsigned {
    kView = 1u << 0,     // "查看", always enabled
    kModify = 1u << 1,   // "修改"
    kSubmit = 1u << 2,   // "提交"
    kRevoke = 1u << 3,   // "撤销"
    kPayback = 1u << 4,  // "还金"
    kCancel = 1u << 5,   // "注销"
    kDel = 1u << 6,      // "删除"
};
constexpr unsigned kAll = kView | kModify | kSubmit | kRevoke | kPayback | kCancel | kDel;

enum ListKind { kLendReturn = 0, kLend = 1, kImpawn = 2, kImpawnCancel = 3 };

// The row-button sets the query pages use.
constexpr int kSetCounterApplications = 2;  // lend return, pledge cancel
constexpr int kSetLend = 5;
constexpr int kSetImpawn = 6;

// The buttons a row-button set hides; none for a set not in the table.
unsigned HiddenButtons(int buttonSet);
// The field of a list kind's application state; "" for another kind.
const char* StateField(int listKind);
// The buttons a row enables: "查看" and whatever the state rules give for
// (state, check_stat, impawn_flag).
unsigned EnabledButtons(const std::string& state, const std::string& checkStat, const std::string& impawnFlag);
// The same for a row of a list kind, read from the row's fields (a missing
// field reads as empty).
unsigned EnabledButtons(int listKind, const std::map<std::string, std::string>& row);

}  // namespace FlowButtons
