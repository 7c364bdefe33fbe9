// Internal framework header: the configuration tree read from key=value files.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/config/CConfig.h"
#include "framework/threads/CMutex.h"

// Lock order: the properties lock before the sub-tree lock (GetSubCfg holds both).
class CConfigImpl : public CConfig
{
public:
    CConfigImpl();
    explicit CConfigImpl(CConfigImpl* parent);
    virtual ~CConfigImpl();

    // Reads a key=value file: lines end at CR or LF, are trimmed of blanks and
    // tabs; empty lines and lines starting with "#" are skipped; a line splits
    // at its first "="; a line without "=" is ignored; the last value of a key
    // wins. 0 on success; -1 (after a message) when the file cannot be opened.
    // A file without any key leaves the old properties in place. With
    // dropSubTrees set, cached sub-trees are deleted: pointers to them die.
    int Load(const std::string& path, bool dropSubTrees = false);

    int GetProperty(const std::string& key, std::vector<std::string>& values,
                    const std::string& defaultValue) override;
    int GetProperty(const std::string& key, std::string& value, const std::string& defaultValue) override;
    int GetProperty(const std::string& key, std::vector<std::string>& values) override;
    int GetProperty(const std::string& key, std::string& value) override;
    int SetProperty(const std::string& key, const std::vector<std::string>& values) override;
    int SetProperty(const std::string& key, const std::string& value) override;
    std::vector<std::string> GetKeys() override;
    CConfig* GetSubCfg(const std::string& path) override;
    void CopyFrom(const std::string& prefix, CConfig* source) override;
    CConfig* GetParent() override;
    CConfig* GetRoot() override;
    bool IsEmpty() override;

    // Text written before the path when a file cannot be opened; the client
    // sets its own wording.
    static void SetOpenFailedText(const std::string& text);

private:
    CConfigImpl* m_parent;
    std::map<std::string, std::string> m_properties;
    CMutex m_propertiesLock;
    std::map<std::string, std::unique_ptr<CConfigImpl>> m_subTrees;
    CMutex m_subTreesLock;
};
