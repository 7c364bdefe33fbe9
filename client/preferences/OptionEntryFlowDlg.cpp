/*
 * Lets the user edit three values of CSysConfig through a check box and two spin boxes. The
 * constructor fills the widgets from memory and only then connects them, after which each edit
 * enables the dialog's apply button through NotifyChanged. Save hands each widget's value to
 * StoreSystemValue, which skips the unchanged ones, and joins the results to decide whether to
 * publish.
 */
#include "client/preferences/OptionEntryFlowDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/comm/CMessageBus.h"
#include "client/preferences/PreferencesBusMsg.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/CusSpinBox.h"

namespace {

constexpr int kMargin = 10;
constexpr int kVerticalSpacing = 25;
constexpr int kHorizontalSpacing = 20;
constexpr int kSpinWidth = 80;

// The lower bound differs per box because only the partial-match time has a meaning for -1; the
// upper bound is shared.
QSpinBox* TimeBox(QWidget* parent, int minimum)
{
    auto* spin = new CusSpinBox(parent);
    spin->setFixedWidth(kSpinWidth);
    spin->setRange(minimum, OptionEntryFlowDlg::kMaxMatchTime);
    return spin;
}

}  // namespace

OptionEntryFlowDlg::OptionEntryFlowDlg(QWidget* parent) : OptionPageBase(parent)
{
    setObjectName(QStringLiteral("OptionEntryFlowDlg"));
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->setVerticalSpacing(kVerticalSpacing);
    grid->setHorizontalSpacing(kHorizontalSpacing);
    grid->setColumnStretch(2, 1);

    m_activeOrder = new QCheckBox(QStringLiteral("活跃单检测"), this);
    grid->addWidget(m_activeOrder, 0, 0, 1, 3);
    m_partMatch = TimeBox(this, kMinPartMatchTime);
    grid->addWidget(new QLabel(QStringLiteral("部分成交闪烁时间："), this), 1, 0);
    grid->addWidget(m_partMatch, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("-1表示不闪烁，0表示一直闪烁"), this), 1, 2);
    m_allMatch = TimeBox(this, 0);
    grid->addWidget(new QLabel(QStringLiteral("全部成交闪烁时间："), this), 2, 0);
    grid->addWidget(m_allMatch, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("0表示一直闪烁"), this), 2, 2);
    column->addLayout(grid);
    column->addStretch();

    // A stored value outside a box's range shows clamped; Save stores the clamped value.
    const CSysConfig& config = CSysConfig::Instance();
    // Set before the connections below, so loading, even with clamping, announces no edit. A
    // stored 250 shows as 100, and Save then writes 100 because it differs from memory.
    m_partMatch->setValue(config.m_PartMatchTime);
    m_allMatch->setValue(config.m_AllMatchTime);
    m_activeOrder->setChecked(config.m_ActiveOrder);
    connect(m_activeOrder, &QCheckBox::clicked, this, &OptionPageBase::NotifyChanged);
    // QOverload picks the int form of valueChanged, which has a second overload in Qt 5; the slot
    // takes no argument and drops the number.
    connect(m_partMatch, QOverload<int>::of(&QSpinBox::valueChanged), this, &OptionPageBase::NotifyChanged);
    connect(m_allMatch, QOverload<int>::of(&QSpinBox::valueChanged), this, &OptionPageBase::NotifyChanged);
}

void OptionEntryFlowDlg::Save()
{
    CSysConfig& config = CSysConfig::Instance();
    // Each of the three is stored, whichever changed.
    bool changed = StoreSystemValue(m_activeOrder->isChecked(), config.m_ActiveOrder, "ActiveOrder");
    // The call stands left of the || on purpose: with changed first, a changed check box would
    // short-circuit it and the time would not be stored.
    changed = StoreSystemValue(m_partMatch->value(), config.m_PartMatchTime, "PartMatchTime") || changed;
    changed = StoreSystemValue(m_allMatch->value(), config.m_AllMatchTime, "AllMatchTime") || changed;
    if (changed)
        CMessageBus::Instance().Publish(PreferencesBusMsg::kEntrustFlowChanged, 0, 0, 1);
}
