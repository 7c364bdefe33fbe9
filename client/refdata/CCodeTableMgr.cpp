/*
 * Translates between server codes and their display texts, in both directions. Init empties the
 * map and lets the base choose a source; either parser then feeds its rows to AddCode, which
 * groups them by code type. All single lookups go through FindFirst, so they share one rule for
 * repeated and for missing entries.
 */
#include "client/refdata/CCodeTableMgr.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CodeTableReq.h"
#include "client/refdata/TableAnswer.h"

CCodeTableMgr& CCodeTableMgr::Instance()
{
    static CCodeTableMgr instance;
    return instance;
}

CCodeTableMgr::CCodeTableMgr() : CAlmHtmBase("code_table", "CodeTableDataType") {}

bool CCodeTableMgr::Init(const CAlmList* list)
{
    // The parsers only append, so without this a second login would list its codes twice.
    m_codes.clear();
    return CAlmHtmBase::Init(list);
}

bool CCodeTableMgr::Load()
{
    CodeTableReq request;
    TableAnswer answer;
    // A table without rows returns false before TakeQueryTable, so it never replaces the cached
    // one, which the base can then still use.
    if (CommHandlerBase::Current().SendTypedRequest(answer, request, "1001", "查询码表",
                                                    CommHandlerBase::kNotifyFailure, 0)
            != 0
        || answer.table.RowCount() == 0)
        return false;
    TakeQueryTable(answer.table);
    return true;
}

void CCodeTableMgr::ParseAlm(const CAlmList& list)
{
    for (size_t i = 0; i < list.Count(); ++i) {
        // A plain item (not a row) reads as a row of empty fields.
        const CAlmList row = list.GetChild(i);
        AddCode(row.GetString(0), CodeItem{row.GetString(1), row.GetString(2)});
    }
}

void CCodeTableMgr::ParseHtm(const CAlmRecordSet& records)
{
    for (size_t i = 0; i < records.RowCount(); ++i)
        AddCode(records.GetString(i, "code_type"),
                CodeItem{records.GetString(i, "code_id"), records.GetString(i, "code_desc")});
}

void CCodeTableMgr::AddCode(const std::string& codeType, const CodeItem& item)
{
    // The first code of a type creates its vector. Repeated ids are all kept; lookups take the
    // earliest.
    m_codes[codeType].push_back(item);
}

// The member pointers choose which field is compared and which is returned, so one scan serves
// both directions. With items {"0", "buy"} and {"1", "sell"}, GetCodeDesc turns "1" into "sell"
// and GetCodeId turns "sell" into "1"; an unlisted "9" comes back as "9".
std::string CCodeTableMgr::FindFirst(const std::string& codeType, std::string CodeItem::*key,
                                     const std::string& value, std::string CodeItem::*result) const
{
    auto type = m_codes.find(codeType);
    if (type != m_codes.end())
        for (const CodeItem& item : type->second)
            if (item.*key == value)
                return item.*result;
    return value;
}

std::string CCodeTableMgr::GetCodeDesc(const std::string& codeType, const std::string& codeId) const
{
    return FindFirst(codeType, &CodeItem::code_id, codeId, &CodeItem::code_desc);
}

std::string CCodeTableMgr::GetCodeId(const std::string& codeType, const std::string& text) const
{
    return FindFirst(codeType, &CodeItem::code_desc, text, &CodeItem::code_id);
}

std::vector<CodeItem> CCodeTableMgr::GetCodeList(const std::string& codeType) const
{
    auto type = m_codes.find(codeType);
    return type == m_codes.end() ? std::vector<CodeItem>() : type->second;
}

std::string CCodeTableMgr::GetInstStateName(const std::string& state, const std::string& bourseId) const
{
    if (bourseId == "01")
        return GetCodeDesc("b_inst_stat", state);
    if (bourseId == "02")
        return GetCodeDesc("b_future_inst_stat", state);
    if (bourseId == "03")
        return GetCodeDesc("b_lon_inst_stat", state);
    return state;
}
