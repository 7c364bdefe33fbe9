// An instrument table, selected-instrument groups and a fund table for the
// instrument and ETF combo tests, installed for the lifetime of the object.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "client/comm/InsInfo.h"
#include "client/ui/InstLookup.h"

// Answers instrument queries from plain vectors that a test fills, scanning them in order, so
// results follow the order of insertion. Only one object should live at a time, because the
// destructor installs null whichever lookup is current.
class FakeInstLookup : public InstLookup
{
public:
    struct Inst
    {
        InsInfo key;
        std::string market;
        std::string name;
    };

    FakeInstLookup() { InstLookup::Install(this); }
    ~FakeInstLookup() override { InstLookup::Install(nullptr); }

    static InsInfo Key(const std::string& id, const std::string& bourse)
    {
        InsInfo key(id);
        key.bourseId = bourse;
        return key;
    }

    // An instrument missing from the table is shown by its prodCode.
    std::string GetDisplayName(const InsInfo& inst) const override
    {
        for (const Inst& i : table)
            if (i.key == inst)
                return i.name;
        return inst.prodCode;
    }

    // Appends to keys without clearing it. An empty bourse means 01, 02 and 03 in that order,
    // whatever the table order; a row of bourse 05 is returned only when 05 is asked for by name.
    void GetInstList(std::vector<InsInfo>& keys, const std::string& bourse, const std::string& markets) const override
    {
        const std::vector<std::string> bourses = bourse.empty() ? std::vector<std::string>{"01", "02", "03"}
                                                                : std::vector<std::string>{bourse};
        for (const std::string& b : bourses)
            for (const Inst& i : table)
                if (i.key.bourseId == b && MarketAllowed(i, markets))
                    keys.push_back(i.key);
    }

    // An empty group name takes all groups in their order. An instrument that is in two groups is
    // then appended twice.
    void GetOptionalInsts(std::vector<InsInfo>& keys, const std::string& group,
                          const std::string& markets) const override
    {
        for (const auto& g : groups)
            if (group.empty() || g.first == group)
                for (const InsInfo& key : g.second)
                    if (MarketAllowed(Find(key), markets))
                        keys.push_back(key);
    }

    std::vector<EtfFundInfo> EnsureEtfLoaded() const override
    {
        ++etfLoads;
        return funds;
    }

    std::vector<Inst> table;
    std::vector<std::pair<std::string, std::vector<InsInfo>>> groups;  // in group order
    std::vector<EtfFundInfo> funds;
    // Counts the EnsureEtfLoaded calls for the tests; mutable because that method is const.
    mutable int etfLoads = 0;

private:
    // A key that is not in the table gets an empty market, so it passes an empty filter but not a
    // list such as "00,01".
    Inst Find(const InsInfo& key) const
    {
        for (const Inst& i : table)
            if (i.key == key)
                return i;
        return {key, "", key.prodCode};
    }

    // "default" becomes "00,01,02" for bourses 01 and 05 and no limit for the others. Parts are
    // compared whole and blanks count: "00, 01" does not match market "01".
    static bool MarketAllowed(const Inst& inst, const std::string& markets)
    {
        std::string list = markets;
        if (list == "default")
            list = (inst.key.bourseId == "01" || inst.key.bourseId == "05") ? "00,01,02" : "";
        if (list.empty())
            return true;
        std::stringstream parts(list);
        for (std::string part; std::getline(parts, part, ',');)
            if (part == inst.market)
                return true;
        return false;
    }
};
