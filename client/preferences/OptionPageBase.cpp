#include "client/preferences/OptionPageBase.h"

#include "client/comm/CMessageBus.h"
#include "client/preferences/PreferencesBusMsg.h"

OptionPageBase::OptionPageBase(QWidget* parent) : QWidget(parent)
{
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
