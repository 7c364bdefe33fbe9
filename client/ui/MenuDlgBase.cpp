#include "client/ui/MenuDlgBase.h"

#include "client/comm/CMessageBus.h"
#include "client/ui/UiBusMsg.h"

MenuDlgBase::~MenuDlgBase()
{
    // Subscribers read the key during the call only.
    if (!m_menuKey.empty())
        CMessageBus::Instance().Publish(UiBusMsg::kMenuWindowClosed, reinterpret_cast<WPARAM>(&m_menuKey), 0, 1);
}
