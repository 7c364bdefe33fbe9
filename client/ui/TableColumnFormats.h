// Internal: the cell formats of the column files. A column's line in section
// "setting" may name one ("Fmt:FmtMoney:2"); it turns the raw value of a
// record field into the text shown in the cell. Values and results are UTF-8.
// The kind code lets windows find, for instance, the column that holds a
// row's instrument code.
//
// Where a name means the same as in the statement tables (FmtDate, FmtTime,
// FmtMoney, FmtNumber, FmtProdCode, FmtInstCode, FmtPercent, and the row
// form of FmtInstPrice), the formatter of client/settings/DataFormat.h does
// the work; the classes below are the formats whose answers differ.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "client/ui/TableColumn.h"

class TableColumn::DataFormat
{
public:
    // The codes of the names the statement tables also know are theirs
    // (FMT::DataFormat::kind): FromSpec hands those on unchanged.
    enum Kind {
        kNone = 0,
        kDate = 1,
        kTime = 2,
        kCode = 3,
        kInstPrice = 4,
        kMoney = 5,  // also "FmtNumber"
        kProdCode = 6,
        kInstCode = 7,
        kPercent = 8,
        kVariety = 9,
        kEtfId = 10,
        kStor = 11,
    };

    explicit DataFormat(int kind) : kind(kind) {}
    virtual ~DataFormat();
    // With a second text of the same row; only the instrument price uses it.
    virtual std::string FormatRow(const std::string& value, const std::string& extra) const;
    virtual std::string Format(const std::string& value) const;

    // The format of a spec "Name" or "Name:argument" (names are case-sensitive);
    // null for an unknown name.
    static std::unique_ptr<DataFormat> FromSpec(const std::string& spec);

    const int kind;
};

// The caption of the code in the code table; the code itself when unknown.
class TableColumn::FormatCodetable : public TableColumn::DataFormat
{
public:
    explicit FormatCodetable(std::string codeType) : DataFormat(kCode), codeType(std::move(codeType)) {}
    std::string Format(const std::string& value) const override;
    const std::string codeType;
};

// Two decimals, cut; with the row's instrument code the decimals of its
// price tick, rounded.
class TableColumn::FormatInstPrice : public TableColumn::DataFormat
{
public:
    FormatInstPrice() : DataFormat(kInstPrice) {}
    std::string Format(const std::string& value) const override;
    std::string FormatRow(const std::string& value, const std::string& extra) const override;
};

// The variety's name; the id itself when unknown.
class TableColumn::FormatVariety : public TableColumn::DataFormat
{
public:
    FormatVariety() : DataFormat(kVariety) {}
    std::string Format(const std::string& value) const override;
};

// The ETF's name; empty when unknown.
class TableColumn::FormatEtfId : public TableColumn::DataFormat
{
public:
    FormatEtfId() : DataFormat(kEtfId) {}
    std::string Format(const std::string& value) const override;
};

// The warehouse's name; empty when unknown.
class TableColumn::FormatStor : public TableColumn::DataFormat
{
public:
    FormatStor() : DataFormat(kStor) {}
    std::string Format(const std::string& value) const override;
};
