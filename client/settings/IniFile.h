#pragma once
// Internal to the client: the INI reader and writer of the user-side files
// (config_user.ini, ServerData.ini, the moduleShow files). Works on the file at
// every call; nothing is cached.
//
// Reading: names compare without regard to ASCII case; "=" or, without one,
// ":" separates key and value; ";" and "#" start comments (also after a value,
// outside double quotes); a value in double quotes keeps its blanks and its
// ";" and "#"; the first matching section and key count.
//
// Writing keeps every other line, comment and blank line byte for byte and
// writes its own lines with CR LF. The new content goes to the temporary file
// beside it (the path with its last character replaced by "~") that replaces
// the file in one rename, so a crash leaves the old file or the new one, never
// a half-written one. Writers lock that temporary file for the whole
// read-modify-write round, so threads and other instances of the program
// writing one file lose no key; a missing file is created without replacing
// one that another writer made meanwhile. A UTF-8 byte-order mark at the start
// of a file is skipped when reading and kept when rewriting.

#include <string>
#include <utility>
#include <vector>

// `result` becomes the value of section/key, or empty when the file does not
// open or the section, key or value is missing; at most bufferSize - 1 bytes.
void IniGetString(std::string& result, const std::string& section, const std::string& key,
                  const std::string& path, int bufferSize);
// Every key line of the first section of that name (empty name: the lines
// before the first header), in file order, keys as written and values as
// IniGetString reads them. A key that occurs twice is listed twice; the
// reader's rule is that the first one counts. False (and no entries) when
// the file does not open or holds no such section.
bool IniGetSection(std::vector<std::pair<std::string, std::string>>& entries, const std::string& section,
                   const std::string& path);
// C form: copies the value (else `defaultText`, else "") into `buffer` and
// returns its length; 0 without reading when key or buffer is missing or
// bufferSize is not positive.
int IniGetsRaw(const char* section, const char* key, const char* defaultText, char* buffer,
               int bufferSize, const char* path);

// Writes section/key=value; 1 on success, 0 when the file cannot be written,
// exists but cannot be read (it is left as it is), the section, key or value
// holds a line break (it would add lines to the file), or the reader could
// never find the key again (blanks around it, "=" in it, or a first
// character ";", "#" or "["; a section name with blanks around it). An
// unchanged value leaves the file untouched. A value with a blank at either
// end, or with a double quote, ";" or "#", is written in double quotes.
int IniPutsRaw(const std::string& section, const std::string& key, const std::string& value,
               const std::string& path);
// Several keys of one section written in one replacement of the file: a
// reader sees all of them changed or none. 1 or 0 as IniPutsRaw; one key that
// cannot be written refuses the whole write.
int IniPutValues(const std::string& section, const std::vector<std::pair<std::string, std::string>>& entries,
                 const std::string& path);
// The keys of several sections in one replacement of the file, as
// IniPutValues writes those of one.
using IniSectionValues = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;
int IniPutSections(const std::vector<IniSectionValues>& sections, const std::string& path);
// IniPutsRaw, with a log line (file and key, never the value) on failure.
int IniPutString(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& path);
