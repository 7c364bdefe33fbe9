// Internal: the business pages of the navigation bar, in tab order, and the
// seam through which the business areas plug their page classes in. A page
// whose area has registered nothing yet is an empty docking page of the same
// page name, so its layout entry is already its own.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace BusinessPages {

struct PageInfo
{
    QString tabText;    // with line breaks between the characters
    QString pageName;   // key of both layout stores
    bool builtAtOnce;   // the routine page only
};

// Tab order, top to bottom.
const std::vector<PageInfo>& Pages();
// The module switch of the page (moduleShow<edition>.ini), by page name.
bool IsEnabled(const QString& pageName);
const PageInfo* FindByTabText(const QString& tabText);

using Factory = std::function<QWidget*()>;
using Loader = std::function<void()>;
// A business area registers its page class (built without parent) and the
// reference data it needs first (run on the GUI thread before the build).
void Register(const QString& pageName, Factory factory, Loader beforeBuild = Loader());
void Unregister(const QString& pageName);
// Runs the page's loader and builds it: the registered class or an empty page.
QWidget* Build(const QString& pageName);

} // namespace BusinessPages
