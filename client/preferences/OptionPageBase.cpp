/*
 * Supplies the defaults a preferences page inherits, so that a page overrides only what it needs,
 * and the shared path by which simple values reach CSysConfig.
 */
#include "client/preferences/OptionPageBase.h"

#include <string>

#include "client/comm/CMessageBus.h"
#include "client/preferences/PreferencesBusMsg.h"
#include "client/settings/CSysConfig.h"

OptionPageBase::OptionPageBase(QWidget* parent) : QWidget(parent)
{
    // Closing a page deletes it, so a pointer that may outlive it should be a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
}

void OptionPageBase::Save() {}

bool OptionPageBase::CheckInput()
{
    return true;
}

void OptionPageBase::SetPageKey(const QString&) {}

int OptionPageBase::SetPageData(const std::string&)
{
    return 0;
}

void OptionPageBase::NotifyChanged()
{
    CMessageBus::Instance().Publish(PreferencesBusMsg::kPageChanged, 0, 0, 0);
}

// Compares with memory, not the file: a second Save without edits returns false and writes
// nothing.
bool OptionPageBase::StoreSystemValue(bool value, bool& inMemory, const char* key)
{
    if (value == inMemory)
        return false;
    inMemory = value;
    CSysConfig::Instance().WriteUserValue(key, value ? "1" : "0");
    return true;
}

bool OptionPageBase::StoreSystemValue(int value, int& inMemory, const char* key)
{
    if (value == inMemory)
        return false;
    inMemory = value;
    CSysConfig::Instance().WriteUserValue(key, std::to_string(value));
    return true;
}
