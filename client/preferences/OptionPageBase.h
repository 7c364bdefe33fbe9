#pragma once
// Internal to the client: the base of every page of the preferences dialog.
// A page keeps its edits in its widgets (or a working copy of its own) and
// writes them only in Save; it announces every edit with NotifyChanged, which
// enables the dialog's "应用". Pages are built with delete-on-close and live
// until the dialog goes. GUI thread only.

#include <QWidget>

#include <string>

class OptionPageBase : public QWidget
{
    Q_OBJECT
public:
    explicit OptionPageBase(QWidget* parent = nullptr);

    // Writes the page's values to the settings; the base writes nothing.
    virtual void Save();
    // Whether the page may be saved; a page that refuses has shown its own
    // message. The base accepts.
    virtual bool CheckInput();
    // The tree item's Key; the base ignores it.
    virtual void SetPageKey(const QString& key);
    // The tree item's Data; the base ignores it. The result is not used.
    virtual int SetPageData(const std::string& data);

public slots:
    // Publishes bus 115 (0, 0, 0).
    void NotifyChanged();

protected:
    // A page's value of section "System" of config_user.ini: when it differs
    // from the value in memory, memory takes it first, then the key is
    // written ("1"/"0" for a switch, decimal text for a number; a failed
    // write is the writer's to log). True when the value changed.
    static bool StoreSystemValue(bool value, bool& inMemory, const char* key);
    static bool StoreSystemValue(int value, int& inMemory, const char* key);
};
