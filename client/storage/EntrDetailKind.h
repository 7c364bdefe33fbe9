#pragma once
// Internal to the client: the wording of a declaration detail table by the
// business kind of its application (the list kinds' numbers: 0 lend return,
// 1 lend, 2 pledge, 3 pledge cancel). Only the words differ; the minimum and
// the step always come from the variety table.

namespace EntrDetailKind {

constexpr int kLendReturn = 0;
constexpr int kLend = 1;  // the default
constexpr int kImpawn = 2;
constexpr int kImpawnCancel = 3;

struct Texts
{
    const char* weightCaption;  // the row's weight label, no colon
    const char* belowMinimum;   // the message for a weight below the minimum
    const char* minimumTip;     // "%1": the minimum in grams
    const char* stepTip;        // "%1": the step in grams
};

// The texts of a kind; another kind has the lend texts.
const Texts& Of(int kind);

}  // namespace EntrDetailKind
