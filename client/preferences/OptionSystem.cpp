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

#include <string>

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
    comboBox_theme->setCurrentIndex(config.m_SysTheme);
    spinAutoRefrshPosiStoreFund->setValue(config.m_AutoRefreshPosiStoreFundTime);
    // Connected after the filling, so that opening the page enables nothing.
    connect(chkboxShowFund, &QCheckBox::clicked, this, &OptionPageBase::NotifyChanged);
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

    QGroupBox* lock = Group(box, "groupBox", QStringLiteral("锁屏等待时间"));
    auto* lockRow = new QHBoxLayout(lock);
    lockRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    lockRow->setContentsMargins(lockRow->contentsMargins().left(), kGroupTopMargin,
                                lockRow->contentsMargins().right(), lockRow->contentsMargins().bottom());
    spinBox = Spin(lock, "spinBox", kMaxLockMinutes, QStringLiteral(" min"));
    lockRow->addWidget(spinBox);
    lockRow->addWidget(Label(lock, "label_2", QStringLiteral("（0表示不锁屏）")));
    grid->addWidget(lock, 1, 0);

    QGroupBox* refresh = Group(box, "groupBox_3", QStringLiteral("自动刷新资金库存持仓时间"));
    auto* refreshRow = new QHBoxLayout(refresh);
    refreshRow->setObjectName(QStringLiteral("horizontalLayout"));
    spinAutoRefrshPosiStoreFund = Spin(refresh, "spinAutoRefrshPosiStoreFund", kMaxRefreshSeconds, QStringLiteral(" s"));
    refreshRow->addWidget(spinAutoRefrshPosiStoreFund);
    refreshRow->addWidget(Label(refresh, "label", QStringLiteral("（0表示不刷新）")));
    grid->addWidget(refresh, 2, 0);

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
    outer->addItem(new QSpacerItem(kRightSpacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    outer->addItem(new QSpacerItem(20, kBottomSpacerHeight, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
}

void OptionSystem::Save()
{
    if (!CheckInput())
        return;
    CSysConfig& config = CSysConfig::Instance();
    CMessageBus& bus = CMessageBus::Instance();

    const bool showFund = chkboxShowFund->isChecked();
    if (showFund != config.m_ShowFundInfo) {
        config.m_ShowFundInfo = showFund;
        config.WriteUserValue("ShowFundInfo", showFund ? "1" : "0");
        bus.Publish(PreferencesBusMsg::kShowFundBar, 0, showFund ? 1 : 0, 0);
    }

    const int lockMinutes = spinBox->value();
    if (lockMinutes != config.m_AutoLockScreenFreeTime) {
        config.m_AutoLockScreenFreeTime = lockMinutes;
        config.WriteUserValue("AutoLockScreenFreeTime", std::to_string(lockMinutes));
        bus.Publish(BusMsgId::kUserActivity, 0, lockMinutes, 0);
    }

    const int theme = comboBox_theme->currentIndex();
    if (theme != config.m_SysTheme) {
        config.m_SysTheme = theme;
        config.WriteUserValue("SysTheme", std::to_string(theme));
        Util::ApplyStyleSheets();
        bus.Publish(ADSBaseWidget::kThemeChangedMsg, 0, theme, 0);
    }

    const int refreshSeconds = spinAutoRefrshPosiStoreFund->value();
    if (refreshSeconds != config.m_AutoRefreshPosiStoreFundTime) {
        config.m_AutoRefreshPosiStoreFundTime = refreshSeconds;
        config.WriteUserValue("AutoRefreshPosiStoreFundTime", std::to_string(refreshSeconds));
        PreferencesServices::Get().SetRefreshPeriod(refreshSeconds);
    }
}
