// Probes of the leak check that the sanitized build runs at exit
// (cmake/sanitizer): a layout item that the client's own code drops is
// reported, and the items that the docking library drops are not.
#pragma once

#include "tests/framework/LeakCheck.h"

#ifdef KORVANE_LEAK_CHECK

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <cstdint>

#include "client/ui/ConfirmDlg.h"

namespace leakprobe {

// The client's confirmation dialog with the item of its label taken out of
// its layout and dropped, as code that forgets to delete it would; the dialog
// then goes, and with its label the item's last link. The item comes back
// hidden.
__attribute__((noinline)) inline std::uintptr_t DropConfirmLabelItem()
{
    auto* dialog = new ConfirmDlg;
    const std::uintptr_t item = reinterpret_cast<std::uintptr_t>(dialog->layout()->takeAt(0)) ^ leakcheck::kHidden;
    delete dialog;
    return item;
}

// Deletes what DropConfirmLabelItem dropped (its widget has gone, which the
// item was told).
inline void GiveBack(std::uintptr_t item)
{
    delete reinterpret_cast<QLayoutItem*>(item ^ leakcheck::kHidden);
}

// The check reports a label's item dropped from ConfirmDlg's layout, and
// nothing once the item is deleted.
inline void ExpectDroppedItemReported()
{
    const std::uintptr_t item = DropConfirmLabelItem();
    EXPECT_TRUE(leakcheck::LeakFound()) << "the dropped item of ConfirmDlg's label passed the leak check";
    GiveBack(item);
    EXPECT_FALSE(leakcheck::LeakFound());
}

// A docking layout built, saved and restored, which makes the docking library
// drop the layout items that Qt hands back to it; then the layout goes.
__attribute__((noinline)) inline void RestoreADockingLayout()
{
    auto* host = new QWidget;
    auto* manager = new ads::CDockManager(host);
    auto* layout = new QVBoxLayout(host);
    layout->addWidget(manager);
    for (const char* title : {"left", "right", "bottom"}) {
        auto* dock = new ads::CDockWidget(QString::fromLatin1(title));
        dock->setWidget(new QLabel(QString::fromLatin1(title)));
        manager->addDockWidget(title[0] == 'b' ? ads::BottomDockWidgetArea : ads::LeftDockWidgetArea, dock);
    }
    host->resize(800, 600);
    const QByteArray state = manager->saveState();
    manager->restoreState(state);
    delete host;
}

}  // namespace leakprobe

#endif
