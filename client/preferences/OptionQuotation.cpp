/*
 * Shows two independent switches of CSysConfig as check boxes and stores them on Save. A user's
 * click runs a slot that only announces the edit; the configuration stays as it was until Save.
 */
#include "client/preferences/OptionQuotation.h"

#include <QCheckBox>

#include "client/settings/CSysConfig.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

}  // namespace

OptionQuotation::OptionQuotation(QWidget* parent) : OptionPageBase(parent)
{
    setObjectName(QStringLiteral("OptionQuotation"));
    resize(kWidth, kHeight);
    chkClicked = new QCheckBox(QStringLiteral("单击填充下单面板"), this);
    chkClicked->setObjectName(QStringLiteral("chkClicked"));
    chkClicked->setGeometry(40, 30, 191, 25);
    chkDbClicked = new QCheckBox(QStringLiteral("双击填充下单面板并发送报单"), this);
    chkDbClicked->setObjectName(QStringLiteral("chkDbClicked"));
    chkDbClicked->setGeometry(40, 80, 301, 25);
    // Comes after the object names are set, since it matches the slots by them. Filling the boxes
    // afterwards announces nothing, because setChecked does not emit clicked.
    QMetaObject::connectSlotsByName(this);
    const CSysConfig& config = CSysConfig::Instance();
    chkClicked->setChecked(config.m_ClickUpdateTrade);
    chkDbClicked->setChecked(config.m_DbClickUpdateTrade);
}

void OptionQuotation::on_chkClicked_clicked()
{
    NotifyChanged();
}

void OptionQuotation::on_chkDbClicked_clicked()
{
    NotifyChanged();
}

void OptionQuotation::Save()
{
    // This class does not override CheckInput, so the base's answer, true, applies unless a
    // subclass refuses.
    if (!CheckInput())
        return;
    CSysConfig& config = CSysConfig::Instance();
    StoreSystemValue(chkClicked->isChecked(), config.m_ClickUpdateTrade, "ClickUpdateTrade");
    StoreSystemValue(chkDbClicked->isChecked(), config.m_DbClickUpdateTrade, "DbClickUpdateTrade");
}
