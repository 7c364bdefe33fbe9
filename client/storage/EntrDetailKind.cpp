/*
 * Looks up a detail table's wording by business kind.
 */
#include "client/storage/EntrDetailKind.h"

namespace EntrDetailKind {

namespace {

// Ordered by kind number, since Of indexes with the kind itself.
const Texts kTexts[] = {
    {"还金标准重量", "标准重量小于最小还金重量！", "最小还金重量：%1", "还金步长：%1"},
    {"租借标准重量", "标准重量小于最小租借重量！", "最小租借重量：%1", "租借步长：%1"},
    {"质押标准重量", "标准重量小于最小质押重量！", "最小质押重量：%1", "质押步长：%1"},
    // The cancel message ends without "！".
    {"注销标准重量", "标准重量小于最小注销重量", "最小注销重量：%1", "注销步长：%1"},
};

}  // namespace

const Texts& Of(int kind)
{
    // Kinds such as -1 or 4 would index outside the table.
    return kind >= kLendReturn && kind <= kImpawnCancel ? kTexts[kind] : kTexts[kLend];
}

}  // namespace EntrDetailKind
