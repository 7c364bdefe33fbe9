/*
 * Gives a test its own directory for the object's lifetime, with helpers to write and read whole
 * files in it.
 */
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// A fresh directory below /tmp, removed with everything in it.
class TempDir
{
public:
    TempDir()
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/korvane_fwtest_XXXXXX";
        char* made = mkdtemp(tmpl);
        m_path = made ? made : "/tmp";
    }
    ~TempDir() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    // Not copyable, since a copy's destructor would remove the directory while the other object
    // still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

    std::string Write(const std::string& name, const std::string& content) const
    {
        // Binary mode keeps line ends exactly as given.
        std::ofstream out(File(name), std::ios::binary);
        out << content;
        return File(name);
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    std::string m_path;
};
