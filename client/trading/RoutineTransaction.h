#pragma once
// Internal to the client: the routine trading page "PMT". It builds every
// panel of routine exchange trading once, docks it in one fixed default
// arrangement, raises a panel's dock when its function key is pressed
// anywhere in the client (bus 156 from the application object), and marks
// the tabs of the entrust flow and the pre-order list while working orders
// or unsent pre-orders exist. It holds no trading logic: the panels meet
// through the message bus, never through the page. GUI thread.

#include "client/ui/ADSBaseWidget.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QTimer;

namespace ads {
class CDockAreaWidget;
}

class RoutineTransaction : public ADSBaseWidget
{
    Q_OBJECT
public:
    static constexpr const char* kPageName = "PMT";
    // Published by the application object for every key press; l = Qt key code.
    static constexpr int kKeyPressedMsg = 156;

    // One dock of the page: its function key, title and how its panel is made.
    struct DockEntry
    {
        int key;
        const char* title;
        std::function<QWidget*()> create;
    };
    // The docks the page can hold, one entry each, in the table's key order.
    static const std::vector<DockEntry>& Docks();
    // The dock title of a key; empty for keys without a dock (F10).
    static QString TitleOfKey(int key);

    explicit RoutineTransaction(QWidget* parent = nullptr);
    ~RoutineTransaction() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // The panel docked under the key; null when the page has none (F5
    // without the pre-order list, F10) or its dock has deleted it.
    QWidget* Panel(int key) const { return m_panels.value(key).data(); }
    // The refresh timer's interval in milliseconds.
    int RefreshIntervalMs() const;
    // One tick of the refresh timer: marks the F4 and F5 tabs.
    void RefreshActiveOrderFlags();

protected:
    // After "&默认布局": the order-entry panel gets one third of its row,
    // the entrust flow two thirds.
    void OnDefaultLayoutRestored() override;

private:
    // Docks the key's panel (made here unless given) at `area` relative to `target`.
    ads::CDockAreaWidget* AddDock(int key, int area, ads::CDockAreaWidget* target, QWidget* panel = nullptr);

    QMap<int, QString> m_titles;     // key -> dock title, also the dock's name
    // key -> panel, owned by its dock: the dock system may delete it (a
    // closed floating container goes with its docks), so the page holds a
    // guarded pointer that the refresh timer never follows into freed memory.
    QMap<int, QPointer<QWidget>> m_panels;
    QTimer* m_refreshTimer = nullptr;
};
