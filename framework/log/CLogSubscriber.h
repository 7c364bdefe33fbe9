// Internal framework header: receiver of the lines of a network log device.
#pragma once

#include <string>

class CLogSubscriber
{
public:
    virtual void OnLogLine(const std::string& line) = 0;

protected:
    ~CLogSubscriber() = default;
};
