#pragma once
// Internal to the client: the bilingual pickup sheet that the pickup person
// takes to the warehouse. The template (":/res/takegoodsheet.html", built
// into the program) marks each place with an HTML comment "<!--【name】-->";
// filling inserts the generated cells in front of the markers, which stay
// and do not render. Every value from the server is escaped before the
// sheet's own line breaks are added, so a name cannot change the sheet.

#include <QString>

#include <string>

class CAlmList;

namespace TakeGoodSheet {

// The template as UTF-8 text (a byte-order mark dropped), read afresh at
// every call so that no cells of an earlier sheet remain; false when the
// resource cannot be opened.
bool ReadTemplate(QString& text);

// The template filled from the sheet's record (the items of a "5103"
// answer's first child, by position) and the variety as the pickup list
// shows it. A marker the template lacks costs only its field (a debug line).
QString Fill(QString templateText, const CAlmList& record, const QString& varietyText);

// A weight in grams as kilograms: whole kilograms without decimals, others
// with two decimals, or as many more (up to six) as the grams need; a text
// that is not a number reads as 0 ("0.00").
QString KilogramText(const std::string& grams);

// The text with a line break in front of its first ASCII letter, unless that
// letter starts it; both halves escaped.
QString BreakBeforeLatin(const QString& text);

}  // namespace TakeGoodSheet
