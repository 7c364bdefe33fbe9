#pragma once
// Internal to the inquiry-price page: the sub-pages of one targeted-inquiry
// page ("1" 定向询价, "2" 定向报价): "即远掉" the spot/forward/swap form,
// "期权" the option form and "拆借" the lending form, each built with the
// page mode. Bus 143 acts when its page key is this page mode.

#include "client/otc/page/EPSubPageSwitcher.h"

class EPTargetedInquiry : public EPSubPageSwitcher
{
    Q_OBJECT
public:
    EPTargetedInquiry(const std::string& pageMode, QWidget* parent = nullptr);

    const std::string& PageMode() const { return PageKey(); }
};
