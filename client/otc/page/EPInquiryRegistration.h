#pragma once
// Internal to the inquiry-price page: the offline registration entry forms
// "即远掉" ("25"), "拆借" ("28") and "期权" ("29"). Bus 143 acts on the page
// key "4"; a button click announces "4" with its caption on bus 144.

#include "client/otc/page/EPSubPageSwitcher.h"

class EPInquiryRegistration : public EPSubPageSwitcher
{
    Q_OBJECT
public:
    static constexpr const char* kPageKey = "4";

    explicit EPInquiryRegistration(QWidget* parent = nullptr);
};
