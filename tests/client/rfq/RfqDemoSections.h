#pragma once
// Shared by the RFQ page tests: the answer body of a section of the offline
// demo data (Simulate/Data.ini), as the offline mode answers it.

#include <fstream>
#include <string>

inline std::string DemoAnswerBody(const std::string& section)
{
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/Data.ini");
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[')
            inside = line == "[" + section + "]";
        else if (inside && line.rfind("rsp_body=", 0) == 0)
            return line.substr(9);
    }
    return std::string();
}
