/*
 * Reports user input on the message bus before Qt delivers the event, then returns Qt's own result
 * unchanged. Qt calls notify for each delivery, to the window object and then to the widget, so
 * subscribers can get several messages for one input.
 */
#include "client/shell/GlobalApplication.h"

#include <QKeyEvent>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/settings/CSysConfig.h"

GlobalApplication::GlobalApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GlobalApplication::notify(QObject* receiver, QEvent* event)
{
    PublishInput(event);
    return QApplication::notify(receiver, event);
}

void GlobalApplication::PublishInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        // The setting is read for each event, so a changed value goes out with the next input.
        CMessageBus::Instance().Publish(BusMsgId::kUserActivity, 0,
                                        CSysConfig::Instance().m_AutoLockScreenFreeTime, 0);
        if (event->type() == QEvent::KeyPress)
            CMessageBus::Instance().Publish(kKeyPressedMsg, 0, static_cast<const QKeyEvent*>(event)->key(), 0);
        break;
    default:
        break;
    }
}
