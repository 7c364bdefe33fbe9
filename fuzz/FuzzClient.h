#pragma once
// Shared by the fuzz targets that run the client with its widgets: the
// application on the offscreen platform, and the one client of a target,
// which its LLVMFuzzerInitialize makes before the first input so that the
// client's start is never taken for a slow input.

#include <QApplication>

#include <string>

inline QApplication* StartFuzzApplication(const char* name)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::string program = name;
    static int argc = 1;
    static char* argv[] = {program.data(), nullptr};
    return new QApplication(argc, argv);
}

template <class Client>
Client& FuzzClient()
{
    static Client* client = new Client;
    return *client;
}
