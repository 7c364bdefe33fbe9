/*
 * Supplies prepared answers from an ini-like file in place of a server. A request is matched by
 * transaction code and "oper_flag" first, then by transaction code alone. The file is opened and
 * scanned anew for each lookup, so nothing is cached and an edited file takes effect at the next
 * request. Failure to find an answer is not an error code: the answer text is simply empty.
 */
#include "api/simulate/OfflineSim.h"

#include <fstream>
#include <sstream>

#include "api/settings/CGlobal.h"
#include "framework/log/CLogger.h"
#include "framework/packet/CKVBase.h"
#include "framework/packet/CTradePacket.h"
#include "framework/util/TextUtil.h"

namespace {

const char kAnswerKey[] = "rsp_body";

// At least one character must stand between the brackets; "[]" is treated as an ordinary line.
bool IsSectionHeader(const std::string& line)
{
    return line.size() >= 3 && line.front() == '[' && line.back() == ']';
}

// Looks the key up; true when found. Lines end at CR, LF or the end of the
// text and are trimmed before they are looked at.
bool FindIniValue(std::istream& in, const std::string& section, const std::string& key,
                  std::string& value)
{
    bool inSection = false;
    std::string raw;
    while (std::getline(in, raw)) {
        std::istringstream pieces(raw);
        std::string piece;
        // Old Mac line ends: a CR alone also ends a line.
        while (std::getline(pieces, piece, '\r')) {
            std::string line = Trim(piece);
            // A '#' starts a comment only at the front of a line. Inside a value it is kept, as
            // answer bodies use it to end their fields.
            if (line.empty() || line.front() == '#') {
                continue;
            }
            if (IsSectionHeader(line)) {
                if (inSection) {
                    return false;  // a later section of the same name is never read
                }
                // The name must match exactly, without trimming inside the brackets: "[3101_1]"
                // matches "3101_1", "[ 3101_1 ]" does not.
                inSection = line.compare(1, line.size() - 2, section) == 0 &&
                            line.size() - 2 == section.size();
                continue;
            }
            if (!inSection) {
                continue;
            }
            // The first '=' splits the line, so the value may hold more of them:
            // "rsp_body=rsp_msg=ok#" gives "rsp_msg=ok#". The first matching key wins.
            const std::string::size_type eq = line.find('=');
            if (eq != std::string::npos && Trim(line.substr(0, eq)) == key) {
                value = Trim(line.substr(eq + 1));
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Returns -1 only when the file cannot be opened. A missing key still gives 0, and with a null def
// value keeps its old content.
int GetIniValue(std::string& value, const std::string& section, const std::string& key,
                const std::string& file, const char* def)
{
    std::ifstream in(file, std::ios::in | std::ios::binary);
    if (!in) {
        if (def != nullptr) {
            value = def;
        }
        return -1;
    }
    if (!FindIniValue(in, section, key, value) && def != nullptr) {
        value = def;
    }
    return 0;
}

int GetOfflineAnswer(std::string& answer, const std::string& requestText,
                     const std::string& transCode, const std::string& file)
{
    CKVBase fields;
    fields.Parse(requestText);
    const std::string operFlag = fields.GetValue("oper_flag");

    // Needed because GetIniValue leaves the text untouched when it finds nothing, and the test for
    // the second lookup relies on it being empty.
    answer.clear();
    if (GetIniValue(answer, transCode + "_" + operFlag, kAnswerKey, file, nullptr) != 0) {
        CLogger::Instance()->Log("GetOfflineAnswer", __LINE__, E_ERROR, 0,
                                 "打开离线应答文件失败: %s", file.c_str());
        return 0;
    }
    // For "3101" with flag "1", section "3101_1" was tried above and "3101" follows here, also
    // when the first one holds an empty value.
    if (answer.empty()) {
        GetIniValue(answer, transCode, kAnswerKey, file, nullptr);
    }
    return 0;
}

// Uses the process-wide settings for the path; the other overload lets the caller name the file.
int GetOfflineAnswer(std::string& answer, const CTradePacket& request, const std::string& transCode)
{
    return GetOfflineAnswer(answer, request.GetText(), transCode, CGlobal::Instance().OfflineFile());
}
