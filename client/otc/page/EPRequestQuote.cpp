/*
 * Puts three drop-down buttons over a stack of three lists and routes their menu entries along two
 * paths. An entry of the first menu runs OnListAction, which changes the button's caption and the
 * visible list and emits a signal with the entry's number. An entry of the other two menus runs
 * OnKeyAction, which looks up a window key by the entry's text and publishes it on the bus. The
 * static tables feed both the building of those menus and the lookup, so text and key stay
 * together. Buttons, list actions and lists are matched by position, which makes the order of
 * construction part of the behaviour.
 */
#include "client/otc/page/EPRequestQuote.h"

#include "client/comm/CMessageBus.h"
#include "client/otc/page/EPPageWidgets.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/ssTitleMenu.h"

#include <QActionGroup>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 780;
constexpr int kHeight = 161;
constexpr int kTitleStyle = 1; // "default_2"
constexpr int kSpacing = 12;

// One menu entry: the UTF-8 text shown and the Latin-1 key published for it. The text is also the
// lookup key of WindowKeyOf, so it has to be unique over both tables; of two equal texts the first
// one found would win.
struct KeyEntry
{
    const char* text;
    const char* key;
};

// "询价续存管理": the post-trade applications.
const KeyEntry kPostTrade[] = {
    {"询价交易撤销", "OtcCancle"},
    {"询价违约申报", "OtcBroker"},
    {"询价白银仓库调整", "OtcWarehouseAdjust"},
    {"即远掉手工输入参考价格变更", "OtcInputParaByHand"},
    {"期权平仓申请", "OtcPortOperation"},
    {"期权行权申请", "OtcOptionPort"},
    {"拆借还金参数修改", "OtcLendParaModify"},
    {"拆借主动还金申请", "OtcLendActiveReturnToday"},
};

// The entry lists live as long as kQueries itself, since an initializer_list member set by
// aggregate initialisation extends the life of its array. Filling one by assignment in a function
// would leave it dangling.
struct QueryMenu
{
    const char* title;
    std::initializer_list<KeyEntry> entries;
};

// "询价查询": the keys letter for letter ("Sfs" beside "SFS", "Inti").
const QueryMenu kQueries[] = {
    {"当日询价报价查询",
     {{"当日即远掉询价报价查询", "AcctSFSInquiryFlow"},
      {"当日拆借询价报价查询", "AcctLendInquiryFlow"},
      {"当日期权询价报价查询", "AcctOptionInquiryFlow"}}},
    {"历史询价报价查询",
     {{"历史即远掉询价报价查询", "AcctHisSFSInquiryFlow"},
      {"历史拆借询价报价查询", "AcctHisLendInquiryFlow"},
      {"历史期权询价报价查询", "AcctHisOptionInquiryFlow"}}},
    {"当日应答查询",
     {{"当日即远掉应答查询", "AcctSFSReplyFlow"},
      {"当日拆借应答查询", "AcctLendReplyFlow"},
      {"当日期权应答查询", "AcctOptionReplyFlow"}}},
    {"历史应答查询",
     {{"历史即远掉应答查询", "AcctHisSFSReplyFlow"},
      {"历史拆借应答查询", "AcctHisLendReplyFlow"},
      {"历史期权应答查询", "AcctHisOptionReplyFlow"}}},
    {"当日待确认成交单查询",
     {{"当日即远掉待确认成交单查询", "AcctSfsUnmatchFlow"},
      {"当日拆借待确认成交单查询", "AcctLendUnmatchFlow"},
      {"当日期权待确认成交单查询", "AcctOptionUnmatchFlow"}}},
    {"历史待确认成交单查询",
     {{"历史即远掉待确认成交单查询", "AcctHisSfsUnmatchFlow"},
      {"历史拆借待确认成交单查询", "AcctHisLendUnmatchFlow"},
      {"历史期权待确认成交单查询", "AcctHisOptionUnmatchFlow"}}},
    {"当日成交单查询",
     {{"当日即远掉成交单查询", "AcctSFSMatchFlow"},
      {"当日拆借成交单查询", "AcctLendMatchFlow"},
      {"当日期权成交单查询", "AcctOptionMatchFlow"}}},
    {"历史成交单查询",
     {{"历史即远掉成交单查询", "AcctHisSFSMatchFlow"},
      {"历史拆借成交单查询", "AcctHisLendMatchFlow"},
      {"历史期权成交单查询", "AcctHisOptionMatchFlow"}}},
    {"存续期数据查询",
     {{"询价交易撤销记录查询", "AcctOtcCancelMatchFlow"},
      {"询价违约申报记录查询", "AcctOtcBreachFlow"},
      {"询价白银仓库调整记录查询", "AcctOtcModifyStoreFlow"},
      {"即远掉手工输入参考价格记录查询", "AcctOtcModifyRefPriceFlow"},
      {"期权平仓申请记录查询", "AcctOptionCovFlow"},
      {"期权行权申请记录查询", "AcctOptionExerciseFlow"},
      {"拆借还金参数修改记录查询", "AcctLendBackModifyFlow"},
      {"拆借主动还金申请记录查询", "AcctLendBackIntiFlow"}}},
};

// A menu made without parent, given to the switcher so that it goes with it.
QMenu* Owned(QMenu* menu, QWidget* owner)
{
    // setParent with a parent alone resets the window flags, which would turn the popup into a
    // plain child widget drawn inside its owner. Passing the menu's own flags keeps it a popup
    // while the owner takes over its deletion.
    menu->setParent(owner, menu->windowFlags());
    return menu;
}

QStringList Texts(std::initializer_list<KeyEntry> entries)
{
    QStringList texts;
    for (const KeyEntry& e : entries)
        texts << QString::fromUtf8(e.text);
    return texts;
}

} // namespace

// The widgets built by the constructor. They are plain pointers because Qt's parent chain deletes
// them; the struct itself belongs to m_ui.
struct EPRequestQuote::Form
{
    QGridLayout* gridLayout_3 = nullptr;
    FrameCentral* frame_central = nullptr;
    QVBoxLayout* verticalLayout_main = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    ssTitleMenu* titleMenu = nullptr;
    QMenu* menus[3] = {};
};

// Searches the post-trade table, then the query table, for an exact match of the text. "拆借还金参数修改"
// gives "OtcLendParaModify", while a first-menu text such as "登记确认" or a sub-menu title gives the
// empty string.
QString EPRequestQuote::WindowKeyOf(const QString& actionText)
{
    for (const KeyEntry& e : kPostTrade)
        if (actionText == QString::fromUtf8(e.text))
            return QString::fromLatin1(e.key);
    for (const QueryMenu& menu : kQueries)
        for (const KeyEntry& e : menu.entries)
            if (actionText == QString::fromUtf8(e.text))
                return QString::fromLatin1(e.key);
    return QString();
}

EPRequestQuote::EPRequestQuote(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Form>())
{
    Form& ui = *m_ui;
    setObjectName(QStringLiteral("EPRequestQuote"));
    resize(kWidth, kHeight);
    ui.gridLayout_3 = new QGridLayout(this);
    ui.gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    ui.gridLayout_3->setContentsMargins(0, 0, 0, 0);
    ui.frame_central = new FrameCentral(this);
    ui.frame_central->setObjectName(QStringLiteral("frame_central"));
    ui.gridLayout_3->addWidget(ui.frame_central, 0, 0);
    ui.verticalLayout_main = new QVBoxLayout(ui.frame_central);
    ui.verticalLayout_main->setObjectName(QStringLiteral("verticalLayout_main"));
    ui.verticalLayout_main->setSpacing(kSpacing);
    ui.stackedWidget = new QStackedWidget(ui.frame_central);
    ui.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    ui.verticalLayout_main->addWidget(ui.stackedWidget);

    // The order has to match the entries of the first menu below: entry i shows m_lists[i], so a
    // list added or moved here needs the same change there.
    m_lists = {eppage::CreateInquiryFlows(ui.stackedWidget), eppage::CreateRenewalQuery(ui.stackedWidget),
               eppage::CreateRegistrationList(ui.stackedWidget)};
    for (QWidget* list : m_lists) {
        list->hide();
        ui.stackedWidget->addWidget(list);
    }

    ui.titleMenu = new ssTitleMenu(kTitleStyle, ui.frame_central);
    // Buttons are appended in call order, and OnListAction relies on the list button being number
    // 0. The lambda is used only inside this constructor, so holding the local reference is
    // enough.
    const auto addButton = [this, &ui](const QString& caption, QMenu* menu) {
        auto* button = new QPushButton(caption, ui.titleMenu);
        button->setCheckable(true);
        button->setMenu(menu);
        ui.titleMenu->AddButton(button);
        m_buttons.append(button);
    };

    const QString listTitle = QStringLiteral("询价操作查询");
    ui.menus[0] = Owned(CtrlUtl::CreateCheckMenu(listTitle,
                                                 {QStringLiteral("定向交易处理"), QStringLiteral("拆借续租查询"),
                                                  QStringLiteral("登记确认")},
                                                 true),
                        this);
    // The exclusive group unchecks the previous entry when another is chosen, so one list at a
    // time is marked as shown. As a child of the menu it goes when the menu goes.
    auto* group = new QActionGroup(ui.menus[0]);
    group->setExclusive(true);
    m_listActions = ui.menus[0]->actions();
    for (int i = 0; i < m_listActions.size(); ++i) {
        group->addAction(m_listActions[i]);
        connect(m_listActions[i], &QAction::triggered, this, [this, i] { OnListAction(i); });
    }
    addButton(listTitle, ui.menus[0]);

    const QString postTitle = QStringLiteral("询价续存管理");
    ui.menus[1] = Owned(new QMenu(postTitle), this);
    for (const KeyEntry& e : kPostTrade) {
        QAction* action = CtrlUtl::CreateAction(QString::fromUtf8(e.text), false);
        // QMenu::addAction with an existing action does not take ownership, so the parent is set
        // by hand to have the action deleted with the menu.
        action->setParent(ui.menus[1]);
        ui.menus[1]->addAction(action);
        m_keyActions.append(action);
        // The action is captured rather than a key, since OnKeyAction derives the key from the
        // action's text at the time of the click.
        connect(action, &QAction::triggered, this, [this, action] { OnKeyAction(action); });
    }
    addButton(postTitle, ui.menus[1]);

    const QString queryTitle = QStringLiteral("询价查询");
    ui.menus[2] = Owned(new QMenu(queryTitle), this);
    for (const QueryMenu& q : kQueries) {
        // Each sub-menu belongs to the query menu, not to the switcher, so the whole tree is
        // deleted from the top. Its actions join m_keyActions after the eight post-trade ones,
        // which gives KeyActions its menu order.
        QMenu* sub = Owned(CtrlUtl::CreateCheckMenu(QString::fromUtf8(q.title), Texts(q.entries), false), ui.menus[2]);
        ui.menus[2]->addMenu(sub);
        for (QAction* action : sub->actions()) {
            m_keyActions.append(action);
            connect(action, &QAction::triggered, this, [this, action] { OnKeyAction(action); });
        }
    }
    addButton(queryTitle, ui.menus[2]);

    // The title bar is made after the stack, so it is inserted at position 0 to stand above it.
    ui.verticalLayout_main->insertWidget(0, ui.titleMenu);
    // Brings button, check mark and stack into step by the same path a user choice takes. It has
    // to come last, because OnListAction needs button 0 and the lists. The signal emitted here
    // reaches no outside receiver, as none can be connected before the constructor returns.
    m_listActions[0]->trigger();
}

// Defined here, where Form is complete, because unique_ptr needs the full type to delete it.
EPRequestQuote::~EPRequestQuote() = default;

QStackedWidget* EPRequestQuote::Stack() const
{
    return m_ui->stackedWidget;
}

QMenu* EPRequestQuote::Menu(int index) const
{
    return index >= 0 && index < 3 ? m_ui->menus[index] : nullptr;
}

// Runs for user choices and for slot_actionTriggered alike; m_announce tells them apart. The index
// counts from 0 but the number sent counts from 1: index 2, "登记确认", is announced as 3. The flag is
// set back afterwards, so a silent trigger silences one call only.
void EPRequestQuote::OnListAction(int index)
{
    QPushButton* button = m_buttons.value(0);
    if (button) {
        button->setChecked(true);
        button->setText(m_listActions[index]->text());
    }
    m_ui->stackedWidget->setCurrentWidget(m_lists[index]);
    if (m_announce)
        emit sig_actionTriggered(index + 1);
    m_announce = true;
}

void EPRequestQuote::slot_actionTriggered(int index)
{
    if (index < 0 || index >= m_listActions.size())
        return;
    // The connection is direct within the GUI thread, so OnListAction runs inside trigger() and
    // sees the flag before it is set back. Without it, a receiver that answers the signal by
    // calling this slot could be sent round in a loop.
    m_announce = false;
    m_listActions[index]->trigger();
    // An entry already checked in an exclusive group still triggers; make sure
    // the next user choice is announced whatever happened.
    m_announce = true;
}

void EPRequestQuote::OnKeyAction(QAction* action)
{
    // The message carries a bare pointer into this local array, valid only until Publish returns.
    // A receiver that needs the key later has to copy it.
    const QByteArray key = WindowKeyOf(action->text()).toLatin1();
    if (key.isEmpty())
        return;
    CMessageBus::Instance().Publish(kOpenWindowKeyMsg, reinterpret_cast<WPARAM>(key.constData()), 0, 0);
}
