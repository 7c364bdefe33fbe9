// Internal: the library's offline answers. In offline mode the link manager
// sends nothing and takes each answer text from the offline answer file
// (CGlobal::OfflineFile), read anew for every request so it can be edited
// while the host runs.
#pragma once

#include <string>

class CTradePacket;

// The value of key in the first section named section of an INI-style file.
// -1 when the file cannot be opened (value := def when given); otherwise 0,
// with value unchanged (or def when given) when the key is not found.
int GetIniValue(std::string& value, const std::string& section, const std::string& key,
                const std::string& file, const char* def);

// The answer text for a request: "rsp_body" of the section named by the
// transaction code, "_" and the request's "oper_flag", else of the section
// named by the code alone; empty when neither has one. Always 0.
int GetOfflineAnswer(std::string& answer, const CTradePacket& request, const std::string& transCode);
int GetOfflineAnswer(std::string& answer, const std::string& requestText,
                     const std::string& transCode, const std::string& file);
