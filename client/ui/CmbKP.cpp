/*
 * Offers either the whole flag table or a short list picked by exchange. Without a bourse the base
 * class loads everything; otherwise Restart comes first and the flags from FlagsOf are added one
 * by one.
 */
#include "client/ui/CmbKP.h"

#include <QSignalBlocker>

#include <vector>

namespace {

const char* const kOffsetTable = "b_offset_flag";

std::vector<std::string> FlagsOf(const std::string& bourseId)
{
    if (bourseId == "01" || bourseId == "05")
        return {"0", "1", "2"};
    if (bourseId == "02")
        return {"0", "3", "4"};
    return {};
}

}  // namespace

CmbKP::CmbKP(QWidget* parent) : CCmbCodeTable(parent) {}

void CmbKP::Load(bool addEmpty, const std::string& bourseId)
{
    if (bourseId.empty()) {
        LoadCodeTable(kOffsetTable, addEmpty, true);
        return;
    }
    const QSignalBlocker blocker(this);
    Restart(kOffsetTable, addEmpty);
    for (const std::string& flag : FlagsOf(bourseId))
        AddCode(flag);
}
