// Internal: the application object. Every mouse, key and wheel input is
// published on the bus (61, user activity, with the lock minutes), and every
// key press then as 156 with its key code, so that the session's inactivity
// timers are rearmed. Events are never filtered.
#pragma once

#include <QApplication>

#include "client/comm/CSubscriberBase.h"

class GlobalApplication : public QApplication, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kKeyPressedMsg = 156;

    GlobalApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
    // The bus messages of one event: 61 for any input, then 156 for a key
    // press; nothing for other events.
    static void PublishInput(const QEvent* event);
};
