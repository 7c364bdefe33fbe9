// Internal: the standard boxes through which the client informs and asks the
// user. Each blocks in a window-modal loop until the box closes and is for
// the GUI thread only. Texts are shown as plain text.
#pragma once

class QString;
class QWidget;

// 1 after "确定", 0 after Escape or the title bar's close button.
int ShowInfoBox(QWidget* parent, const QString& text, const QString& title);
// True exactly when "确定" was pressed.
bool AskYesNo(QWidget* parent, const QString& text, const QString& title);
// With `translate`, the text is a key of section "Info" of the text table
// (shown as it is when there is no such entry). The title is never translated.
int ShowMessageBox(QWidget* parent, const QString& text, const QString& title, bool translate);
