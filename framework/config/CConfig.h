// Internal framework header: the key=value configuration interface that every
// settings reader sees. Dotted keys (logger.file.maxsize) name paths; a sub-tree
// carries the keys below a path prefix with the prefix cut off.
#pragma once

#include <string>
#include <vector>

class CConfig
{
public:
    // List getters split at "," (inner empty items kept, an empty last item
    // dropped) and trim every item; 0 when the list is non-empty, else -1.
    // With a default, an absent or empty value is read from the default instead.
    virtual int GetProperty(const std::string& key, std::vector<std::string>& values,
                            const std::string& defaultValue) = 0;
    // Always 0: the value, or the default when the key is absent.
    virtual int GetProperty(const std::string& key, std::string& value, const std::string& defaultValue) = 0;
    virtual int GetProperty(const std::string& key, std::vector<std::string>& values) = 0;
    // 0 and the value when this node holds the key; -1 and an empty text otherwise.
    virtual int GetProperty(const std::string& key, std::string& value) = 0;
    // Stored joined with ", ".
    virtual int SetProperty(const std::string& key, const std::vector<std::string>& values) = 0;
    virtual int SetProperty(const std::string& key, const std::string& value) = 0;
    virtual std::vector<std::string> GetKeys() = 0;
    // A snapshot of the keys below path, cached and owned by this node; an empty
    // path gives this node.
    virtual CConfig* GetSubCfg(const std::string& path) = 0;
    virtual void CopyFrom(const std::string& prefix, CConfig* source) = 0;
    virtual CConfig* GetParent() = 0;
    virtual CConfig* GetRoot() = 0;
    virtual bool IsEmpty() = 0;

protected:
    // Nodes are owned and deleted as CConfigImpl, never through this interface.
    ~CConfig() = default;
};
