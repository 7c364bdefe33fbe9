/*
 * Supplies the texts and tests that the RFQ lists and tickets share. The free functions work from
 * their arguments, apart from the code table lookup for the trade type. RfqRegCustomer keeps state
 * between rows: it takes the login id when constructed and remembers the trading code after the
 * first request.
 */
#include "client/rfq/RfqOrder.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/NumberText.h"

std::string FormatRfqPrice(double value)
{
    return Util::FormatDouble(value, 3, true);
}

std::string RfqDirectionText(const std::string& buyOrSell, const std::string& rfqTradeType)
{
    // If the code table describes "f" as "远期", a buy reads "询价远期买入". A side other than "b" or "s"
    // adds nothing.
    std::string text = "询价" + CCodeTableMgr::Instance().GetCodeDesc("b_rfqtradetype", rfqTradeType);
    if (buyOrSell == "b")
        text += "买入";
    else if (buyOrSell == "s")
        text += "卖出";
    return text;
}

std::string RfqDirectionText(const RfqOrderFields& fields)
{
    return RfqDirectionText(fields.buyOrSell, fields.rfqTradeType);
}

std::string RfqSideAccount(const CAlmRecordSet& rows, size_t row, const std::string& side)
{
    if (side == "b") {
        const std::string acct = rows.GetString(row, "acctno");
        return acct.empty() ? rows.GetString(row, "clientid") : acct;
    }
    if (side == "s") {
        const std::string acct = rows.GetString(row, "opacctno");
        return acct.empty() ? rows.GetString(row, "opclientid") : acct;
    }
    return {};
}

RfqRegCustomer::RfqRegCustomer() : m_loginId(CGlobalMgr::Instance().CopyCustId()) {}

bool RfqRegCustomer::IsBuyer(const CAlmRecordSet& rows, size_t row)
{
    const std::string acct = rows.GetString(row, "acctno");
    const std::string client = rows.GetString(row, "clientid");
    // The login id is tried on both fields first, so a match here needs no trading code.
    if (!m_loginId.empty() && (acct == m_loginId || client == m_loginId))
        return true;
    // Without a client id the trading code could not match, so it is not requested for such a row.
    if (client.empty())
        return false;
    if (!m_codeAsked) {
        m_tradingCode = CGlobalMgr::Instance().GetCustId();
        // The flag, not the text, records the request, so an empty code is not asked for again on
        // later rows.
        m_codeAsked = true;
    }
    return !m_tradingCode.empty() && client == m_tradingCode;
}

bool IsRfqEmptyPrice(double value)
{
    return IsRfqMissing(value);
}

bool IsRfqEmptyVolume(int32_t value)
{
    // Volumes are integers and must equal the reserved number exactly; prices are tested with a
    // tolerance.
    return value == kRfqNoVolume;
}
