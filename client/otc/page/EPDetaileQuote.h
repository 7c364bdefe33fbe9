#pragma once
// Internal to the inquiry-price page: the processing switcher (dock
// "询价交易处理"). Buttons over a stack, page index = button index:
// 0 "定向询价" (targeted inquiry, page mode "1"), 1 "定向报价" (mode "2"),
// 2 "拆借续借" (the lending renewal form), 3 "信用询价登记" (registrations).
// Bus 143 brings the page of its key to the front ("1" to "4" for pages 0 to
// 3; another key changes nothing) without announcing it; a click, or
// slot_actionTriggered, shows the page and emits sig_actionTriggered.

#include "client/comm/CSubscriberBase.h"
#include "client/comm/CSubscriptionList.h"

#include <QList>
#include <QWidget>

#include <memory>

class EPInquiryRegistration;
class EPTargetedInquiry;
class QPushButton;
class QStackedWidget;

class EPDetaileQuote : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kPageCount = 4;

    explicit EPDetaileQuote(QWidget* parent = nullptr);
    ~EPDetaileQuote() override;

    // Bus 143 (wparam const char* page key).
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    QStackedWidget* Stack() const;
    QPushButton* Button(int index) const { return m_buttons.value(index); }
    QWidget* Page(int index) const { return m_pages.value(index); }
    // Page mode "1" or "2".
    EPTargetedInquiry* TargetedPage(int pageMode) const;
    EPInquiryRegistration* Registration() const;

signals:
    void sig_actionTriggered(int index);

public slots:
    // As a click on the button of that index (0 to 3).
    void slot_actionTriggered(int index);

private:
    struct Form;
    void ShowPage(int index);

    std::unique_ptr<Form> m_ui;
    QList<QPushButton*> m_buttons;
    QList<QWidget*> m_pages;
    CSubscriptionList m_subscriptions;
};
