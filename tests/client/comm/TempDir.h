#pragma once
// A temporary directory removed with everything in it when the test ends.

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <string>

class TempDir
{
public:
    std::string Path(const std::string& name) const { return (m_dir.path() + "/").toStdString() + name; }
    std::string Write(const std::string& name, const std::string& content) const
    {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string Dir() const { return m_dir.path().toStdString(); }

private:
    QTemporaryDir m_dir;
};
