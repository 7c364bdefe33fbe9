/*
 * Builds a row of title buttons above a stack of four pages and keeps the two in step. Button,
 * page and stack position share one index, which ShowPage uses to switch both. Clicks and
 * slot_actionTriggered go through ShowPage and then emit the signal, while a bus message calls
 * ShowPage alone. The constructor shows page 0 before it subscribes, so a message finds the lists
 * filled.
 */
#include "client/otc/page/EPDetaileQuote.h"

#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/otc/page/EPInquiryRegistration.h"
#include "client/otc/page/EPPageWidgets.h"
#include "client/otc/page/EPTargetedInquiry.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/ssTitleMenu.h"

#include <QGridLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {

constexpr int kWidth = 711;
constexpr int kHeight = 504;
constexpr int kTitleStyle = 1; // "default_2"
constexpr int kSpacing = 12;
constexpr int kGridVerticalSpacing = 6;

// The page keys of bus 143, by page index.
const char* const kPageKeys[EPDetaileQuote::kPageCount] = {"1", "2", "3", "4"};

} // namespace

// Holds plain pointers: the widgets belong to their Qt parents, so destroying this struct deletes
// none of them.
struct EPDetaileQuote::Form
{
    QGridLayout* gridLayout_7 = nullptr;
    FrameCentral* frame_central = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    ssTitleMenu* titleMenu = nullptr;
};

EPDetaileQuote::EPDetaileQuote(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Form>())
{
    Form& ui = *m_ui;
    setObjectName(QStringLiteral("EPDetaileQuote"));
    resize(kWidth, kHeight);
    ui.gridLayout_7 = new QGridLayout(this);
    ui.gridLayout_7->setObjectName(QStringLiteral("gridLayout_7"));
    ui.gridLayout_7->setVerticalSpacing(kGridVerticalSpacing);
    ui.gridLayout_7->setContentsMargins(0, 0, 0, 0);
    ui.frame_central = new FrameCentral(this);
    ui.frame_central->setObjectName(QStringLiteral("frame_central"));
    ui.gridLayout_7->addWidget(ui.frame_central, 0, 0);
    ui.verticalLayout = new QVBoxLayout(ui.frame_central);
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(kSpacing);
    ui.stackedWidget = new QStackedWidget(ui.frame_central);
    ui.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    ui.verticalLayout->addWidget(ui.stackedWidget);
    ui.titleMenu = new ssTitleMenu(kTitleStyle, ui.frame_central);
    // Inserted at position 0, the menu sits above the stack that was added before it.
    ui.verticalLayout->insertWidget(0, ui.titleMenu);

    // The order is fixed: TargetedPage casts entries 0 and 1, Registration casts entry 3, and
    // captions and bus keys follow the same index.
    m_pages = {new EPTargetedInquiry("1", ui.stackedWidget), new EPTargetedInquiry("2", ui.stackedWidget),
               eppage::CreateLendRenewForm(ui.stackedWidget), new EPInquiryRegistration(ui.stackedWidget)};
    const QString captions[kPageCount] = {QStringLiteral("定向询价"), QStringLiteral("定向报价"),
                                          QStringLiteral("拆借续借"), QStringLiteral("信用询价登记")};
    for (int i = 0; i < kPageCount; ++i) {
        auto* button = new QPushButton(captions[i], ui.titleMenu);
        button->setCheckable(true);
        ui.titleMenu->AddButton(button);
        ui.stackedWidget->addWidget(m_pages[i]);
        m_buttons.append(button);
        connect(button, &QPushButton::clicked, this, [this, i] {
            // Qt toggles a checkable button before emitting clicked, so ShowPage also checks again
            // a button that the click has just unchecked.
            ShowPage(i);
            emit sig_actionTriggered(i);
        });
    }
    ShowPage(0);
    m_subscriptions.Add(InquiryBusMsg::kShowOrderPage, this);
}

// Defined here because unique_ptr needs the complete Form to delete it, and the header only
// declares that type.
EPDetaileQuote::~EPDetaileQuote()
{
    m_subscriptions.Clear();
}

QStackedWidget* EPDetaileQuote::Stack() const
{
    return m_ui->stackedWidget;
}

EPTargetedInquiry* EPDetaileQuote::TargetedPage(int pageMode) const
{
    // Mode 1 gives entry 0 and mode 2 entry 1; other modes give null, so callers must check.
    return pageMode == 1 || pageMode == 2 ? static_cast<EPTargetedInquiry*>(m_pages[pageMode - 1]) : nullptr;
}

EPInquiryRegistration* EPDetaileQuote::Registration() const
{
    return static_cast<EPInquiryRegistration*>(m_pages[3]);
}

void EPDetaileQuote::ShowPage(int index)
{
    if (index < 0 || index >= kPageCount)
        return;
    // Checking programmatically emits no click.
    m_buttons[index]->setChecked(true);
    m_ui->stackedWidget->setCurrentIndex(index);
}

void EPDetaileQuote::slot_actionTriggered(int index)
{
    // ShowPage has the same range check but returns silently; without this one, the signal would
    // go out for an index that has no page.
    if (index < 0 || index >= kPageCount)
        return;
    ShowPage(index);
    emit sig_actionTriggered(index);
}

void EPDetaileQuote::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (msgId != InquiryBusMsg::kShowOrderPage || !wparam)
        return;
    // The key is compared during the call and the pointer is not kept. Key "3", for example,
    // matches entry 2 and shows the renewal form.
    const char* key = reinterpret_cast<const char*>(wparam);
    for (int i = 0; i < kPageCount; ++i)
        if (std::strcmp(key, kPageKeys[i]) == 0)
            ShowPage(i);
}
