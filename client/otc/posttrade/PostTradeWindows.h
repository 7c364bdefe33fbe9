#pragma once
// Internal to the client: the post-trade list windows by their menu keys.
// Adding a member's list: one line in PostTradeWindows.cpp.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

// A menu key and the builder of its window (the main window as parent).
using PostTradeWindow = std::pair<std::string, std::function<QWidget*(QWidget* mainWindow)>>;

std::vector<PostTradeWindow> PostTradeWindows();
