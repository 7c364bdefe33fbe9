#include "client/storage/FlowButtons.h"

namespace FlowButtons {

namespace {

struct HiddenSet
{
    int buttonSet;
    unsigned hidden;
};

const HiddenSet kHiddenSets[] = {
    {kSetCounterApplications, kPayback | kCancel},
    {3, kModify | kCancel},
    {kSetLend, kCancel},
    {kSetImpawn, kPayback},
};

// One line per state pair that enables anything; a row enables the union of
// the lines it matches. `flag` null: any declaring side.
struct StateRule
{
    const char* state;
    const char* check;
    const char* flag;
    unsigned buttons;
};

const StateRule kStateRules[] = {
    {"1", "1", nullptr, kModify | kDel},  // entered, not yet checked
    {"1", "3", nullptr, kModify | kDel},  // entered, check refused
    {"2", "2", nullptr, kSubmit | kDel},
    {"3", "2", nullptr, kRevoke},
    {"4", "2", nullptr, kModify},
    {"6", "2", nullptr, kPayback},
    {"6", "2", "2", kCancel},  // only the pledgee's side cancels a pledge
};

const char* const kStateFields[] = {"c_lend_stat", "lend_stat", "impawn_stat", "c_impawn_stat"};

std::string FieldOf(const std::map<std::string, std::string>& row, const char* name)
{
    const auto it = row.find(name);
    return it == row.end() ? std::string() : it->second;
}

}  // namespace

unsigned HiddenButtons(int buttonSet)
{
    for (const HiddenSet& set : kHiddenSets)
        if (set.buttonSet == buttonSet)
            return set.hidden;
    return 0;
}

const char* StateField(int listKind)
{
    return listKind >= kLendReturn && listKind <= kImpawnCancel ? kStateFields[listKind] : "";
}

unsigned EnabledButtons(const std::string& state, const std::string& checkStat, const std::string& impawnFlag)
{
    unsigned enabled = kView;
    for (const StateRule& rule : kStateRules)
        if (state == rule.state && checkStat == rule.check && (!rule.flag || impawnFlag == rule.flag))
            enabled |= rule.buttons;
    return enabled;
}

unsigned EnabledButtons(int listKind, const std::map<std::string, std::string>& row)
{
    const char* stateField = StateField(listKind);
    const std::string state = *stateField ? FieldOf(row, stateField) : std::string();
    return EnabledButtons(state, FieldOf(row, "check_stat"), FieldOf(row, "impawn_flag"));
}

}  // namespace FlowButtons
