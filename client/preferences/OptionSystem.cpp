/*
 * Shows four system settings held by CSysConfig and writes them back on Save. The constructor
 * builds the form, fills it from the configuration and only then connects the change signals.
 * Until Save the edits live in the widgets alone. Save passes each value through StoreSystemValue,
 * and a true result triggers that setting's own effect: a bus message, new style sheets or a new
 * refresh period.
 */
#include "client/preferences/OptionSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/preferences/PreferencesBusMsg.h"
#include "client/preferences/PreferencesServices.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/StyleSheets.h"
#include "client/ui/ADSBaseWidget.h"

namespace {

constexpr int kWidth = 710;
constexpr int kHeight = 503;
constexpr int kOuterMargin = 25;
constexpr int kRowSpacing = 30;
constexpr int kGroupTopMargin = 20;
constexpr int kRightSpacerWidth = 251;
constexpr int kBottomSpacerHeight = 97;

QGroupBox* Group(QWidget* parent, const char* name, const QString& title)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

// The range starts at 0 because 0 is the value that switches the function off, as the notes beside
// the boxes say. A value set beyond the maximum is clamped to it.
QSpinBox* Spin(QWidget* parent, const char* name, int maximum, const QString& suffix)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0, maximum);
    spin->setSuffix(suffix);
    return spin;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

OptionSystem::OptionSystem(QWidget* parent) : OptionPageBase(parent)
{
    BuildForm();
    const CSysConfig& config = CSysConfig::Instance();
    chkboxShowFund->setChecked(config.m_ShowFundInfo);
    spinBox->setValue(config.m_AutoLockScreenFreeTime);
    // An index the combo lacks, such as 5, leaves currentIndex() at -1, the case Save tests for.
    comboBox_theme->setCurrentIndex(config.m_SysTheme);
    spinAutoRefrshPosiStoreFund->setValue(config.m_AutoRefreshPosiStoreFundTime);
    // Connected after the filling, so that opening the page enables nothing.
    connect(chkboxShowFund, &QCheckBox::clicked, this, &OptionPageBase::NotifyChanged);
    // Unlike the check box's clicked, valueChanged is also emitted when code sets a value, so the
    // order of filling and connecting matters here and for the combo below.
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &OptionPageBase::NotifyChanged);
    connect(spinAutoRefrshPosiStoreFund, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &OptionPageBase::NotifyChanged);
    connect(comboBox_theme, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OptionPageBase::NotifyChanged);
}

void OptionSystem::BuildForm()
{
    setObjectName(QStringLiteral("OptionSystem"));
    resize(kWidth, kHeight);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setContentsMargins(kOuterMargin, kOuterMargin, 0, 0);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("widget"));
    auto* grid = new QGridLayout(box);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setVerticalSpacing(kRowSpacing);
    grid->setContentsMargins(0, 0, 0, 0);

    chkboxShowFund = new QCheckBox(QStringLiteral("显示资金信息"), box);
    chkboxShowFund->setObjectName(QStringLiteral("chkboxShowFund"));
    grid->addWidget(chkboxShowFund, 0, 0);

    // Rows 1 and 2: a group of one spin box and its note.
    const struct
    {
        // The address of the page's member pointer, through which the loop stores the spin box it
        // creates. The constructor and Save rely on both members being set.
        QSpinBox** spin;
        const char* group;
        const char* title;
        const char* layout;
        bool topMargin;
        const char* spinName;
        int maximum;
        const char* suffix;
        const char* label;
        const char* note;
    } spinGroups[] = {
        {&spinBox, "groupBox", "锁屏等待时间", "horizontalLayout_2", true, "spinBox", kMaxLockMinutes, " 分钟", "label_2",
         "（0表示不锁屏）"},
        {&spinAutoRefrshPosiStoreFund, "groupBox_3", "自动刷新资金库存持仓时间", "horizontalLayout", false,
         "spinAutoRefrshPosiStoreFund", kMaxRefreshSeconds, " 秒", "label", "（0表示不刷新）"},
    };
    // The loop uses rows 1 and 2, and the theme group below is placed at a fixed row 3. A third
    // entry in the table would need that number raised.
    int row = 1;
    for (const auto& form : spinGroups) {
        // Titles, suffixes and notes are narrow literals holding Chinese text, hence fromUtf8; the
        // object names are plain ASCII.
        QGroupBox* group = Group(box, form.group, QString::fromUtf8(form.title));
        auto* line = new QHBoxLayout(group);
        line->setObjectName(QString::fromLatin1(form.layout));
        if (form.topMargin) {
            // Only the top margin is replaced; the other three keep what the style gives.
            const QMargins margins = line->contentsMargins();
            line->setContentsMargins(margins.left(), kGroupTopMargin, margins.right(), margins.bottom());
        }
        *form.spin = Spin(group, form.spinName, form.maximum, QString::fromUtf8(form.suffix));
        line->addWidget(*form.spin);
        line->addWidget(Label(group, form.label, QString::fromUtf8(form.note)));
        grid->addWidget(group, row++, 0);
    }

    QGroupBox* theme = Group(box, "groupBox_2", QStringLiteral("主题"));
    auto* themeColumn = new QVBoxLayout(theme);
    themeColumn->setObjectName(QStringLiteral("verticalLayout"));
    themeColumn->setContentsMargins(themeColumn->contentsMargins().left(), kGroupTopMargin,
                                    themeColumn->contentsMargins().right(), themeColumn->contentsMargins().bottom());
    comboBox_theme = new QComboBox(theme);
    comboBox_theme->setObjectName(QStringLiteral("comboBox_theme"));
    // Index = the SysTheme value.
    comboBox_theme->addItems({QStringLiteral("一般"), QStringLiteral("浅色"), QStringLiteral("深色")});
    themeColumn->addWidget(comboBox_theme);
    grid->addWidget(theme, 3, 0);

    outer->addWidget(box, 0, 0);
    // The two expanding spacers take up the spare width and height, so the settings stay at the
    // top left when the page grows.
    outer->addItem(new QSpacerItem(kRightSpacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    outer->addItem(new QSpacerItem(20, kBottomSpacerHeight, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
}

void OptionSystem::Save()
{
    // When the check fails, nothing at all is stored or applied, not even the values that are in
    // order.
    if (!CheckInput())
        return;
    CSysConfig& config = CSysConfig::Instance();
    CMessageBus& bus = CMessageBus::Instance();

    const bool showFund = chkboxShowFund->isChecked();
    // The comparison is with the value in the configuration, so saving twice without an edit in
    // between publishes the message once.
    if (StoreSystemValue(showFund, config.m_ShowFundInfo, "ShowFundInfo"))
        bus.Publish(PreferencesBusMsg::kShowFundBar, 0, showFund ? 1 : 0, 0);
    const int lockMinutes = spinBox->value();
    // The new minutes travel with the message, so a receiver need not read the configuration.
    if (StoreSystemValue(lockMinutes, config.m_AutoLockScreenFreeTime, "AutoLockScreenFreeTime"))
        bus.Publish(BusMsgId::kUserActivity, 0, lockMinutes, 0);
    // A stored theme the combo does not offer leaves it without an item:
    // until the customer chooses one, that theme stays as it is.
    const int theme = comboBox_theme->currentIndex();
    // The test for -1 comes first, so a missing choice never reaches StoreSystemValue and cannot
    // overwrite the stored theme.
    if (theme >= 0 && StoreSystemValue(theme, config.m_SysTheme, "SysTheme")) {
        // The style sheets are applied before the message goes out, so widgets that react to it
        // already find the new ones in place.
        Util::ApplyStyleSheets();
        bus.Publish(ADSBaseWidget::kThemeChangedMsg, 0, theme, 0);
    }
    const int refreshSeconds = spinAutoRefrshPosiStoreFund->value();
    // The period goes straight to the service and not over the bus; 0 means no automatic refresh.
    if (StoreSystemValue(refreshSeconds, config.m_AutoRefreshPosiStoreFundTime, "AutoRefreshPosiStoreFundTime"))
        PreferencesServices::Get().SetRefreshPeriod(refreshSeconds);
}
