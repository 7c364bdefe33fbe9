#pragma once
// Internal to the bank-server stand-in: the answers of the short links, by
// transaction code, from a data file of their own ("answers.ini") so that
// later transaction codes need no change of the program.
//
// File: INI sections named by the transaction code, or "code@link" for one
// link only, and "default" for every code not listed. A section "code_<oper_flag>" answers
// that operation of the code ("code_<oper_flag>_month" first for a six-digit
// "exch_date", "code_<oper_flag> <etf_id>" first for one gold ETF fund),
// "code_send<order_send_type>" an order of that send type, "9030 <para_id>"
// one named parameter (all before "code@link"). Keys:
//   rsp_code   answer code (default "00000000")
//   body       answer body as pair text; "{session_id}" is replaced by a
//              fresh session id of the configured length, "{local_order_no}"
//              by a fresh local order number of an ordinary order, and "{name}" by
//              a value the server set (its host and ports, see CBankServer)
//   mode       plain | gzip | des2 | des3 (links 2 to 4; default plain)
//   delay_ms   wait before answering
//   cut_bytes  send only this many bytes of the answer frame, then close
//   garble     1: the answer's length field is not a number
// Any other key of a section is kept as it stands (`extra`), for answers that
// the stand-in builds from data (the paged queries, the demo users).
//
// A section named "<section> +<tag>" adds to the answer of <section>: each of
// its lines "field=text" appends the text to that field's value in the body
// (the field is added at the end when the body lacks it). Several such
// sections of one answer apply in file order, so that a feature adds what
// it needs (a code table to the login answer, say) in lines of its own.
//
// A section "<section> <customer>" (a demo customer's login id) holds that
// customer's own figures: asked for him, <section> is answered with the
// fields of his section's body in place of its own (missing ones added) and
// his section's other keys in place of its own, so that his statement or
// fund flow is his. The "+" sections of <section> then apply as they do for
// everyone.
//
// A second file may be read over the first (a second data set on the
// shipped one, "answers_over" of the settings): each of its keys replaces
// that key of the same section, each line of a "+" section the line of the
// same field of the same "+" section, and what the first file lacks is
// added.
//
// Loaded with a calendar, every value and section name of the file has its
// demo dates moved to the calendar's trade date (CDemoCalendar); answers set
// in code are kept as they are.

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CDemoCalendar;

class CAnswerBook
{
public:
    struct Answer
    {
        std::string rspCode = "00000000";
        std::string body = "rsp_msg=ok#";
        std::string mode = "plain";
        int delayMs = 0;
        int cutBytes = -1;
        bool garble = false;
        std::map<std::string, std::string> extra;  // other keys, values as in the file
        // True once the answer names the customer who asked by his own ids:
        // the demo accounts' rewrite of the file's figures leaves it alone
        // then (what a customer sent comes back as he sent it).
        bool forCustomer = false;
    };

    // 0, or -1 when the file, or the file read over it (overPath, when not
    // empty), cannot be read (the book is then left as it was).
    int Load(const std::string& path, const CDemoCalendar* calendar = nullptr,
             const std::string& overPath = std::string());
    void Set(const std::string& section, const Answer& answer);
    // The answer for a code on a link: "code@link", then "code", then
    // "default"; as `customer` receives it (see above; empty: as the file
    // gives it).
    Answer Find(const std::string& code, int link, const std::string& customer = std::string()) const;
    // The answer of one section only, as `customer` receives it; false
    // (answer untouched) when the file has no such section.
    bool Lookup(const std::string& section, Answer& answer, const std::string& customer = std::string()) const;
    // The section "<code> refused", or else a made-up refusal: the code
    // "ERR" followed by the code's digits and "0", and `message` (GBK).
    Answer Refusal(const std::string& code, const std::string& message) const;
    // "{name}" in answer bodies becomes value from now on.
    void SetVariable(const std::string& name, const std::string& value);
    // The names of the sections that begin with `prefix`, in order.
    std::vector<std::string> SectionsStartingWith(const std::string& prefix) const;

    // Answer bodies ("k=v#k=v#"): the value of a field ("" when missing); the
    // body with `text` appended to the field's value, or with the value
    // replaced; a missing field is added at the end.
    static std::string BodyField(const std::string& body, const std::string& field);
    static std::string AppendToField(const std::string& body, const std::string& field, const std::string& text);
    static std::string SetBodyField(const std::string& body, const std::string& field, const std::string& value);
    // A table value of these columns and rows in the client's form (GBK
    // separators, one after every name, cell and row, and a closing "∧"); a
    // row's missing cell is empty.
    static std::string TableText(const std::vector<std::string>& names,
                                 const std::vector<std::map<std::string, std::string>>& rows);
    // The rows of a list value of a request (rows ended by "∧", items by
    // "｜"), items in order.
    static std::vector<std::vector<std::string>> ListRows(const std::string& text);

private:
    // One line of a "+" section: its section's name, the field and the text.
    struct Addition
    {
        std::string section;
        std::string field;
        std::string text;
        bool over = false; // from the file read over the first
    };
    using Additions = std::map<std::string, std::vector<Addition>>;

    // Reads one file into the sections and additions; false when it cannot
    // be read.
    static bool ReadFile(const std::string& path, const CDemoCalendar* calendar, bool over,
                         std::map<std::string, Answer>& answers, Additions& additions);
    // The customer's own fields, the additions of the section, then the
    // variables. m_lock held.
    Answer Finish(const std::string& section, Answer answer, const std::string& customer = std::string()) const;

    mutable std::mutex m_lock;
    std::map<std::string, Answer> m_answers;
    // Per answered section, its "+" sections' lines in file order.
    Additions m_additions;
    std::map<std::string, std::string> m_variables;
};
