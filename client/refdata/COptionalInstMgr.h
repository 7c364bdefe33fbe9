#pragma once
// Internal to the client: the user's selected instruments ("自选合约") of
// Setting/DIRUruvuvav.ini, one group per section that has the key "inst" (in
// practice one per bourse id). The quotation board, the instrument drop-downs
// and the delivery quote view take their lists from here.
//
// No lock: Load and every reader run on the GUI thread.

#include "client/comm/InsInfo.h"

#include <map>
#include <string>
#include <vector>

class COptionalInstMgr
{
public:
    static COptionalInstMgr& Instance();

    // (Re)reads the file. Groups missing from the file keep their lists; a
    // missing file changes nothing.
    void Load();
    // As Load, from another file (tests).
    void LoadFrom(const std::string& path);
    // "05" is looked up as "01"; null when there is no such group.
    const std::vector<InsInfo>* FindGroup(const std::string& group) const;
    // Leaves `out` unchanged when the group does not exist.
    void CopyGroup(std::vector<InsInfo>& out, const std::string& group) const;
    // Appends the group's keys (every group's, without repeats, when `group`
    // is empty) whose market occurs in `marketList`; "default" means
    // "00,01,02" for gold-exchange keys and no filter otherwise.
    void GetInsts(std::vector<InsInfo>& out, const std::string& group, const std::string& marketList) const;
    void Clear() { m_groups.clear(); }

private:
    static void FilterInto(std::vector<InsInfo>& out, const std::vector<InsInfo>& keys,
                           const std::string& marketList);

    std::map<std::string, std::vector<InsInfo>> m_groups;
};
