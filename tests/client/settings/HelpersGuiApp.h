// The one QApplication of a widget test process, made on first use, and
// waits that keep its event loop running.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

inline QApplication* EnsureGuiApp()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app;
    static int argc = 1;
    static char name[] = "korvane-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

// Runs the event loop until `done` holds or `timeoutMs` passed; the result of `done`.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

inline void WaitMs(int ms)
{
    WaitUntil([] { return false; }, ms);
}

// Base of fixtures whose members are widgets: the application comes first.
class GuiTest : public ::testing::Test
{
protected:
    GuiTest() { EnsureGuiApp(); }
};
