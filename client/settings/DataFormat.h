// Internal: cell formatters of the statement tables. A column description
// names a formatter ("FmtMoney:4", "FmtCode:b_buyorsell", ...); the formatter
// turns the raw text of a server answer into the text shown in the cell.
// Values and results are UTF-8 byte strings. The column files of the UI
// tables hand the names they share on to these formatters, kind codes included.
#pragma once

#include <string>
#include <utility>

namespace FMT {

class DataFormat
{
public:
    explicit DataFormat(int kind) : kind(kind) {}
    virtual ~DataFormat();

    // Formats a value that depends on the instrument of its row; only the
    // instrument price formatter uses the instrument.
    virtual std::string FormatRow(const std::string& value, const std::string& instId) const;
    // The text replaced by its Format.
    void FormatInPlace(std::string& text) const { text = Format(text); }
    virtual std::string Format(const std::string& value) const = 0;

    const int kind;
};

// Builds the formatter of a format text "Name" or "Name:argument"; never
// fails: an unknown name gives a FormatString. The caller owns the result and
// deletes it through the base.
DataFormat* CreateFormat(const std::string& spec);

// Any other name: the value as it is.
class FormatString : public DataFormat
{
public:
    FormatString() : DataFormat(0) {}
    std::string Format(const std::string& value) const override { return value; }
};

// "yyyyMMdd" as "yyyy-MM-dd"; other texts unchanged.
class FormatDate : public DataFormat
{
public:
    FormatDate() : DataFormat(1) {}
    std::string Format(const std::string& value) const override;
};

// "hhmmss" as "hh:mm:ss" and the other time shapes of the server.
class FormatTime : public DataFormat
{
public:
    FormatTime() : DataFormat(2) {}
    std::string Format(const std::string& value) const override;
};

// The description of a code in the code table of `codeType`; the code itself when unknown.
class FormatCodetable : public DataFormat
{
public:
    explicit FormatCodetable(std::string codeType) : DataFormat(3), codeType(std::move(codeType)) {}
    std::string Format(const std::string& value) const override;

    const std::string codeType;
};

// Format leaves the value alone; FormatRow writes the price with the
// decimals of the row instrument's price tick.
class FormatInstPrice : public DataFormat
{
public:
    FormatInstPrice() : DataFormat(4) {}
    std::string Format(const std::string& value) const override { return value; }
    std::string FormatRow(const std::string& value, const std::string& instId) const override;
};

// Thousands separators and `decimals` decimals (cut, not rounded).
class FormatMoney : public DataFormat
{
public:
    explicit FormatMoney(int decimals) : DataFormat(5), decimals(decimals) {}
    std::string Format(const std::string& value) const override;

    const int decimals;
};

// Marks a column that holds the product code; formats nothing.
class FormatProdCode : public DataFormat
{
public:
    FormatProdCode() : DataFormat(6) {}
    std::string Format(const std::string& value) const override { return value; }
};

// Marks a column that holds an instrument code; formats nothing.
class FormatInstCode : public DataFormat
{
public:
    FormatInstCode() : DataFormat(7) {}
    std::string Format(const std::string& value) const override { return value; }
};

// The number times 100 with two decimals and "%".
class FormatPercent : public DataFormat
{
public:
    FormatPercent() : DataFormat(8) {}
    std::string Format(const std::string& value) const override;
};

// The name of a variety id; the id itself when unknown.
class FormatVariety : public DataFormat
{
public:
    FormatVariety() : DataFormat(9) {}
    std::string Format(const std::string& value) const override;
};

// The instrument id of an RFQ instrument number; empty when unknown.
class FormatRfqInst : public DataFormat
{
public:
    FormatRfqInst() : DataFormat(13) {}
    std::string Format(const std::string& value) const override;
};

}  // namespace FMT
