#pragma once
// Internal to the inquiry-price page: the management switcher (dock
// "询价交易管理"). Three drop-down buttons over a stack:
// - "询价操作查询": checkable, exclusive entries that show a list of the
//   stack and caption the button with their text: "定向交易处理" the sent and
//   received inquiry flows (announced as 1), "拆借续租查询" the renewal deal
//   query (2), "登记确认" the registration list (3);
// - "询价续存管理": the eight post-trade applications;
// - "询价查询": nine sub-menus of the inquiry queries.
// An entry of the last two menus publishes its window key on bus 137 (the
// title bar opens the window of the key); button and stack stay as they are.

#include "client/comm/CSubscriberBase.h"

#include <QList>
#include <QWidget>

#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QStackedWidget;

class EPRequestQuote : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kListCount = 3;
    // Bus 137: w = const char* window key, l = 0, flag 0.
    static constexpr int kOpenWindowKeyMsg = 137;

    explicit EPRequestQuote(QWidget* parent = nullptr);
    ~EPRequestQuote() override;

    // The window key of a second- or third-menu entry's text; "" for any other.
    static QString WindowKeyOf(const QString& actionText);

    QStackedWidget* Stack() const;
    QPushButton* Button(int index) const { return m_buttons.value(index); }
    QWidget* List(int index) const { return m_lists.value(index); }
    QMenu* Menu(int index) const;
    // The entries of the second and third menus, in menu order.
    QList<QAction*> KeyActions() const { return m_keyActions; }

signals:
    void sig_actionTriggered(int number);

public slots:
    // Triggers the first-menu entry of that index (0 to 2) without announcing it.
    void slot_actionTriggered(int index);

private:
    struct Form;
    void OnListAction(int index);
    void OnKeyAction(QAction* action);

    std::unique_ptr<Form> m_ui;
    QList<QPushButton*> m_buttons;
    QList<QWidget*> m_lists;
    QList<QAction*> m_listActions;
    QList<QAction*> m_keyActions;
    bool m_announce = true;
};
