#pragma once
// Internal to the inquiry-price page: a row of sub-page buttons (style
// "default") over a stack, the common body of the targeted-inquiry switcher
// and the registration switcher. Each sub-page has a caption; button i shows
// page i. Bus 143 brings a sub-page to the front when its page key is the
// switcher's own and its caption is one of the switcher's (exact text); a
// click on a button publishes bus 144 with the page key and the caption.
//
// GUI thread only: 143 and 144 are published from click handlers there.

#include "client/comm/CSubscriberBase.h"
#include "client/comm/CSubscriptionList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>

class QPushButton;
class QStackedWidget;

class EPSubPageSwitcher : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    ~EPSubPageSwitcher() override;

    // Bus 143 (wparam const char* page key, lparam const QString* caption).
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    const std::string& PageKey() const { return m_pageKey; }
    const QStringList& Captions() const { return m_captions; }
    QWidget* Page(int index) const { return m_pages.value(index); }
    QPushButton* Button(int index) const { return m_buttons.value(index); }
    QStackedWidget* Stack() const;
    int CurrentIndex() const;

protected:
    struct Form;

    // The form: the widget named `objectName` at the given initial size, its
    // layout without margins, the title bar and the stack.
    EPSubPageSwitcher(const std::string& pageKey, const char* objectName, const QSize& size, QWidget* parent);

    // After the pages were made: one button per caption, page 0 shown, button
    // 0 checked, bus 143 subscribed.
    void AddPages(const QStringList& captions, const QList<QWidget*>& pages);

private:
    void ShowSubPage(int index);

    std::string m_pageKey;
    std::unique_ptr<Form> m_ui;
    QStringList m_captions;
    QList<QWidget*> m_pages;
    QList<QPushButton*> m_buttons;
    CSubscriptionList m_subscriptions;
};
