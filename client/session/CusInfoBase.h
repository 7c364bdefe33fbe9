#pragma once
// Internal to the client: the common part of a customer calculator: its
// bourse id and its fund summary (guarded by the derived class's fund lock).

#include "client/session/FundSummary.h"

#include <string>

class CusInfoBase
{
public:
    explicit CusInfoBase(const std::string& bourseId) : m_bourseId(bourseId) {}
    virtual ~CusInfoBase() = default;

    // A copy of the whole fund summary.
    virtual void GetFund(FundSummary& out) const { out = m_fund; }
    const std::string& BourseId() const { return m_bourseId; }

protected:
    const std::string m_bourseId;
    FundSummary m_fund;
};
