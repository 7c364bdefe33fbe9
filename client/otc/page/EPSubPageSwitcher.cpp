/*
 * Keeps a row of buttons, a stack and a list of captions in step by index, and links them to the
 * message bus in both directions. A click shows the page and then publishes the page key and
 * caption; an incoming message with the same key and a known caption shows the page without
 * publishing. Both end in ShowSubPage. A subclass first builds its pages and then calls AddPages,
 * which also starts the subscription.
 */
#include "client/otc/page/EPSubPageSwitcher.h"

#include "client/comm/CMessageBus.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/ui/ssTitleMenu.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTitleStyle = 0; // "default"
constexpr int kSpacing = 12;

} // namespace

struct EPSubPageSwitcher::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    ssTitleMenu* titleMenu = nullptr;
};

EPSubPageSwitcher::EPSubPageSwitcher(const std::string& pageKey, const char* objectName, const QSize& size,
                                     QWidget* parent)
    : QWidget(parent), m_pageKey(pageKey), m_ui(std::make_unique<Form>())
{
    setObjectName(QString::fromLatin1(objectName));
    resize(size);
    setWindowTitle(QStringLiteral("Form"));
    m_ui->verticalLayout = new QVBoxLayout(this);
    m_ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_ui->verticalLayout->setSpacing(kSpacing);
    m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_ui->stackedWidget = new QStackedWidget(this);
    m_ui->stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    m_ui->verticalLayout->addWidget(m_ui->stackedWidget);
    m_ui->titleMenu = new ssTitleMenu(kTitleStyle, this);
    // Inserted at position 0 because the stack already fills the layout and the title bar belongs
    // above it.
    m_ui->verticalLayout->insertWidget(0, m_ui->titleMenu);
}

EPSubPageSwitcher::~EPSubPageSwitcher()
{
    // Ends the bus subscription while the buttons and pages still exist, so that no message can
    // reach a half-destroyed switcher.
    m_subscriptions.Clear();
}

QStackedWidget* EPSubPageSwitcher::Stack() const
{
    return m_ui->stackedWidget;
}

int EPSubPageSwitcher::CurrentIndex() const
{
    return m_ui->stackedWidget->currentIndex();
}

// Pairs captions and pages by position and stops at the shorter list, so a surplus caption gets no
// button. Meant for one call, since the lists are replaced but the buttons appended.
void EPSubPageSwitcher::AddPages(const QStringList& captions, const QList<QWidget*>& pages)
{
    m_captions = captions;
    m_pages = pages;
    for (int i = 0; i < m_captions.size() && i < m_pages.size(); ++i) {
        auto* button = new QPushButton(m_captions[i], this);
        button->setCheckable(true);
        m_ui->titleMenu->AddButton(button);
        connect(button, &QPushButton::clicked, this, [this, i] {
            ShowSubPage(i);
            // Key and caption are locals passed by address, so receivers may use them only during
            // Publish.
            const QByteArray key = QByteArray::fromStdString(m_pageKey);
            const QString caption = m_captions[i];
            CMessageBus::Instance().Publish(InquiryBusMsg::kSubPageChosen, reinterpret_cast<WPARAM>(key.constData()),
                                            reinterpret_cast<LPARAM>(&caption), 0);
        });
        m_ui->stackedWidget->addWidget(m_pages[i]);
        m_buttons.append(button);
    }
    if (!m_buttons.isEmpty())
        ShowSubPage(0);
    // Subscribed last, so that the first message already finds its buttons and pages.
    m_subscriptions.Add(InquiryBusMsg::kShowOrderPage, this);
}

void EPSubPageSwitcher::ShowSubPage(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    // setChecked does not emit clicked, so showing a page from the bus publishes nothing back.
    m_buttons[index]->setChecked(true);
    m_ui->stackedWidget->setCurrentWidget(m_pages[index]);
}

void EPSubPageSwitcher::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int)
{
    if (msgId != InquiryBusMsg::kShowOrderPage || !wparam || !lparam)
        return;
    // Compares the characters, not the pointers, as one side is a std::string.
    if (m_pageKey != reinterpret_cast<const char*>(wparam))
        return;
    // An unknown caption gives index -1, which ShowSubPage ignores. In the registration switcher
    // "拆借" gives 1.
    ShowSubPage(m_captions.indexOf(*reinterpret_cast<const QString*>(lparam)));
}
