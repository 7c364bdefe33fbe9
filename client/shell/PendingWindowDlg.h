// Internal: the empty window that stands for a menu window whose area is not
// part of this build yet. The window factory shows it under the menu key, so
// the menu entry, the open-window registry and the bus requests that name a
// page already work; the area replaces it by registering its own window.
#pragma once

#include "client/ui/BaseDialog.h"

#include <string>

class QLabel;

class PendingWindowDlg : public BaseDialog
{
    Q_OBJECT
public:
    // Titled with the menu entry's caption, or with the key without one.
    PendingWindowDlg(const std::string& key, QWidget* parent, const std::string& caption = std::string());

    // The page a request asked for (the preferences' pages); kept for the
    // window that replaces this one, not shown.
    void SetCurrentPage(const std::string& page);
    const std::string& CurrentPage() const { return m_page; }

private:
    QLabel* m_notice = nullptr;
    std::string m_page;
};
