#pragma once
// Internal to the client: what the exchange's reference tables say of an OTC
// contract's variety. The OTC instrument list names the variety
// ("variety_id"); the variety table gives its variety type (the codes of
// "b_variety_type", as the exchange instrument table uses them); the warehouse
// table names the variety types each warehouse stores ("use_variety_type").
// Read on the GUI thread, like the tables behind it.

#include <string>
#include <vector>

struct StorRecord;

class OtcVariety
{
public:
    // The variety type of the variety table's record whose id is the text,
    // else of the one whose name is it (servers whose variety ids are codes
    // name their OTC contracts' varieties as the instruments are named);
    // "" when the table holds neither, or the text is empty.
    static std::string TypeOf(const std::string& variety);

    // The warehouses that store the variety's type, in warehouse-id order.
    // None for a variety the variety table does not know: an empty type
    // would match every warehouse.
    static std::vector<const StorRecord*> Warehouses(const std::string& variety);

    // The variety id the variety table holds for the text: the id of the
    // record named so, else the text itself when a record has it as its id
    // (servers whose variety ids are the names); "" when the table holds
    // neither, or the text is empty.
    static std::string IdOf(const std::string& variety);

    // The warehouses whose use_variety_type names the variety id or the
    // variety type the table gives it (contains it, as the warehouse table
    // matches), in warehouse-id order: servers list either. None for an
    // empty id.
    static std::vector<const StorRecord*> WarehousesNamingIdOrType(const std::string& varietyId);

    // The variety type of an OTC contract as an exchange instrument record
    // keeps it (InstRecord::varietyType, Business::ParseVarietyType of the
    // code): the type of its variety when the OTC instrument list holds the
    // contract and the variety table its variety, else the type of the
    // exchange instrument of that code; -1 when neither table knows it.
    static int ContractVarietyType(const std::string& prodCode);
};
