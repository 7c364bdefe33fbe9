// The pickup panel's application form: a city offers its warehouses, a
// variety its weight rule and pickup persons, a person fills in the
// certificate and phone; the designated variety "211"; the checks of
// "申请提货" in their order, the question, the application sent ("5101"
// oper_flag 2) and the form after it.

#include <gtest/gtest.h>

#include "tests/client/storage/PickupTestSupport.h"

#include "client/settings/DateTextHelpers.h"
#include "client/storage/CTakeGoodDlg.h"
#include "client/ui/CmbData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <string>
#include <vector>

namespace {

using storagetest::ExpectFields;

class TakeGoodApply : public storagetest::TakeGoodPanel
{
protected:
    void Build(const std::string& takeManPcG = "王五,s,,440301198501010022,13800138000")
    {
        LoadApplicationData(takeManPcG);
        TakeGoodPanel::Build();
    }
    QComboBox* Combo(const char* name) const { return Child<QComboBox>(name); }
    QLineEdit* Edit(const char* name) const { return Child<QLineEdit>(name); }
    // Chooses the item of that code, as a user picks it.
    void Select(const char* combo, const std::string& data)
    {
        ASSERT_EQ(Child<CmbData>(combo)->SetCurrentByData(data), 0) << combo << " " << data;
    }
    std::vector<std::string> Items(const char* combo) const
    {
        std::vector<std::string> items;
        for (int i = 0; i < Combo(combo)->count(); ++i)
            items.push_back(Combo(combo)->itemData(i).toString().toStdString());
        return items;
    }
    std::string Current(const char* combo) const { return Combo(combo)->currentText().toStdString(); }
    // A complete ordinary application: Suzhou's warehouse S02, Au99.99,
    // 张三, 3000 g, password 123456.
    void FillValid()
    {
        Select("cmbCity", "0512");
        Select("cmbStore", "S02");
        Select("cmbVariety", "Au99.99");
        Combo("cmbTakeMan")->setCurrentIndex(0);
        Edit("leWeight")->setText(QStringLiteral("3000"));
        Edit("lePsw")->setText(QStringLiteral("123456"));
        Edit("lePswConfirm")->setText(QStringLiteral("123456"));
    }
    // The boxes of "申请提货", its question declined.
    std::vector<std::string> Apply() { return Boxes([&] { Click("btnApplyForPickup"); }, false); }
};

const std::vector<std::string> kAsked = {"确实要申请提货吗?"};

TEST_F(TakeGoodApply, CityOffersItsKnownWarehouses)
{
    Build();
    // No city: every warehouse, none chosen for the customer.
    EXPECT_EQ(Items("cmbStore"), (std::vector<std::string>{"S01", "B01", "S02", "Z01"}));
    EXPECT_EQ(Combo("cmbStore")->currentIndex(), -1);
    const struct
    {
        const char* city;
        std::vector<std::string> stores;
        int current;
    } cases[] = {
        {"0512", {"S01", "S02"}, -1},  // the empty part and the unknown X9 left out
        {"010", {"B01"}, 0},           // a single warehouse is chosen at once
        {"0755", {}, -1},              // a city without a list offers none
    };
    for (const auto& c : cases) {
        Select("cmbCity", c.city);
        EXPECT_EQ(Items("cmbStore"), c.stores) << c.city;
        EXPECT_EQ(Combo("cmbStore")->currentIndex(), c.current) << c.city;
    }
    Select("cmbVariety", "Au99.99");
    Combo("cmbTakeMan")->setCurrentIndex(0);
    EXPECT_EQ(Apply(), std::vector<std::string>{"请选择提货仓库"});
    Combo("cmbCity")->setCurrentIndex(-1);
    EXPECT_EQ(Items("cmbStore").size(), 4u);
}

TEST_F(TakeGoodApply, PickupPersonsFollowTheVariety)
{
    Build();
    auto* cert = Combo("cmbCertType");
    auto* certNum = Edit("leCertNum");
    auto* tel = Edit("leTel");
    // Without a variety nobody is offered.
    EXPECT_EQ(Combo("cmbTakeMan")->count(), 0);
    EXPECT_EQ(Child<QLabel>("lbVarietyTips")->text(), "") << "no tip before a variety is chosen";

    // Two registered persons: none chosen, nothing filled in.
    Select("cmbVariety", "Au50g");
    EXPECT_EQ(Combo("cmbTakeMan")->count(), 2);
    EXPECT_EQ(Combo("cmbTakeMan")->currentIndex(), -1);
    EXPECT_EQ(cert->currentIndex(), -1);
    EXPECT_EQ(certNum->text(), "");
    EXPECT_EQ(Child<QLabel>("lbVarietyTips")->text(), "提货重量最小为50克，且为100的整数倍。");
    // The second: its certificate (locked) and phone (open to change).
    Combo("cmbTakeMan")->setCurrentIndex(1);
    EXPECT_EQ(Current("cmbCertType"), "护照");
    EXPECT_EQ(certNum->text(), "E12345678");
    EXPECT_EQ(tel->text(), "13900000002");
    EXPECT_FALSE(cert->isEnabled());
    EXPECT_FALSE(certNum->isEnabled());
    EXPECT_TRUE(tel->isEnabled());

    // One registered person is chosen at once, with the certificate filled in.
    SetTakeMen("张三｜1｜310101198001010011｜13900000001∧");
    Select("cmbVariety", "Au99.99");
    EXPECT_EQ(Current("cmbTakeMan"), "张三");
    EXPECT_EQ(Current("cmbCertType"), "身份证");
    EXPECT_EQ(certNum->text(), "310101198001010011");
    EXPECT_EQ(tel->text(), "13900000001");

    // None registered: no person, and an application stops there.
    SetTakeMen("");
    Select("cmbVariety", "Au50g");
    EXPECT_EQ(Combo("cmbTakeMan")->count(), 0);
    EXPECT_EQ(tel->text(), "");
}

TEST_F(TakeGoodApply, DesignatedVarietyHasItsOwnPersonAndARandomPassword)
{
    Build();
    Select("cmbVariety", "Au99.99");
    Edit("lePsw")->setText(QStringLiteral("111111"));
    EXPECT_EQ(Boxes([&] { Select("cmbVariety", "211"); }),
              std::vector<std::string>{"熊猫金币指定提货城市：深圳市\n熊猫金币指定提货仓库：熊猫普制金指定仓库（深圳）"})
        << "the text table's two lines, as the box shows them";
    EXPECT_EQ(titles, std::vector<std::string>{"提示"});
    ASSERT_EQ(SentOf("9030").size(), 1u);
    EXPECT_EQ(SentOf("9030")[0].at("para_id"), "TakeManPcG");
    // Only the person the server names (its empty second part dropped).
    ASSERT_EQ(Combo("cmbTakeMan")->count(), 1);
    EXPECT_EQ(Current("cmbTakeMan"), "王五");
    EXPECT_EQ(Current("cmbCertType"), "居民身份证");
    EXPECT_EQ(Edit("leCertNum")->text(), "440301198501010022");
    EXPECT_EQ(Edit("leTel")->text(), "13800138000");
    for (const char* locked : {"cmbCertType", "leCertNum", "leTel", "lePsw", "lePswConfirm"})
        EXPECT_FALSE(Child(locked)->isEnabled()) << locked;
    const QString password = Edit("lePsw")->text();
    EXPECT_EQ(password.size(), 6);
    EXPECT_TRUE(Util::IsAllDigits(password.toStdString()));
    EXPECT_EQ(Edit("lePswConfirm")->text(), password);
    EXPECT_EQ(Child<QLabel>("lbVarietyTips")->text(), "提货重量最小为30克，且为30的整数倍。");

    // Another variety opens and empties the password again.
    Select("cmbVariety", "Au50g");
    EXPECT_EQ(Edit("lePsw")->text(), "");
    EXPECT_EQ(Edit("lePswConfirm")->text(), "");
    EXPECT_TRUE(Edit("lePsw")->isEnabled());
    EXPECT_TRUE(Edit("leTel")->isEnabled());

    // The person is read once: choosing "211" again asks nothing more.
    Boxes([&] { Select("cmbVariety", "211"); });
    EXPECT_EQ(SentOf("9030").size(), 1u);
    EXPECT_EQ(Current("cmbTakeMan"), "王五");
}

TEST_F(TakeGoodApply, DesignatedPersonOfTooFewPartsStopsTheApplication)
{
    Build("王五,,440301198501010022");
    Select("cmbCity", "010");
    Boxes([&] { Select("cmbVariety", "211"); });
    ASSERT_EQ(Combo("cmbTakeMan")->count(), 1);
    EXPECT_EQ(Current("cmbTakeMan"), "");
    EXPECT_EQ(Apply(), std::vector<std::string>{"请选择提货人"});
    EXPECT_TRUE(SentOf("5101").empty());
}

// Each case changes one thing of a complete application; the first failing
// check is said, or the question comes (and is declined: nothing is sent).
TEST_F(TakeGoodApply, ChecksInTheirOrder)
{
    const auto text = [this](const char* edit, const char* value) {
        return [this, edit, value] { Edit(edit)->setText(QString::fromUtf8(value)); };
    };
    const auto leased = [this](const char* lendNo) {
        return [this, lendNo] {
            Combo("cmbType")->setCurrentIndex(1);
            Edit("leLendNo")->setText(QString::fromUtf8(lendNo));
        };
    };
    const auto variety = [this](const char* id, const char* weight) {
        return [this, id, weight] {
            Select("cmbVariety", id);
            Combo("cmbTakeMan")->setCurrentIndex(0);
            Edit("leWeight")->setText(QString::fromUtf8(weight));
            Edit("lePsw")->setText(QStringLiteral("123456"));
            Edit("lePswConfirm")->setText(QStringLiteral("123456"));
        };
    };
    // The minimum and step are whole grams of the table's reals plus 0.05.
    const auto minimum = [this, variety](const char* minPickup, const char* weight) {
        return [this, variety, minPickup, weight] {
            LoadVarieties({{"Au99.99", "黄金99.99", minPickup, "1", "g"}});
            variety("Au99.99", weight)();
        };
    };
    const struct
    {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> boxes;
    } cases[] = {
        {"complete", [] {}, kAsked},
        {"lend number of 18 digits", leased("123456789012345678"), kAsked},
        {"lend number of 19 digits", leased("1234567890123456789"),
         {"租借登记编号长度超出范围，请输入正确的租借登记编号"}},
        {"no lend number", leased(""), {"请输入租借登记编号"}},
        {"no city", [this] { Combo("cmbCity")->setCurrentIndex(-1); }, {"请选择提货城市"}},
        {"no warehouse", [this] { Combo("cmbStore")->setCurrentIndex(-1); }, {"请选择提货仓库"}},
        {"no variety", [this] { Combo("cmbVariety")->setCurrentIndex(-1); }, {"请选择交割品种"}},
        {"no person", [this] { Combo("cmbTakeMan")->setCurrentIndex(-1); }, {"请选择提货人"}},
        {"no password", text("lePsw", ""), {"提货密码不能为空"}},
        {"five digits", text("lePsw", "12345"), {"提货密码必须为6位数字"}},
        {"a letter", text("lePsw", "12345a"), {"提确认密码必须为数字"}},
        {"another confirmation", text("lePswConfirm", "654321"), {"两次输入密码不一致"}},
        {"no phone", text("leTel", ""), {"请输入提货人联系电话"}},
        {"999 of 1000", text("leWeight", "999"), {"输入提货重量小于最小提货重量"}},
        {"no weight", text("leWeight", ""), {"输入提货重量小于最小提货重量"}},
        {"1500 of steps of 1000", text("leWeight", "1500"), {"输入提货重量不满足步长要求"}},
        {"1000", text("leWeight", "1000"), kAsked},
        {"150 of 50 and steps of 100", variety("Au50g", "150"), kAsked},
        {"100 of 50 and steps of 100", variety("Au50g", "100"), {"输入提货重量不满足步长要求"}},
        {"31 without a step", variety("Ag0", "31"), kAsked},
        {"29 without a step", variety("Ag0", "29"), {"输入提货重量小于最小提货重量"}},
        {"999 of 999.96", minimum("999.96", "999"), {"输入提货重量小于最小提货重量"}},
        {"999 of 999.94", minimum("999.94", "999"), kAsked},
        {"a variety the table lacks", [this] { LoadVarieties({}); }, kAsked},
    };
    Build();
    for (const auto& c : cases) {
        LoadApplicationData();
        Combo("cmbType")->setCurrentIndex(0);
        Combo("cmbVariety")->setCurrentIndex(-1);  // the person and phone filled in afresh
        FillValid();
        c.change();
        EXPECT_EQ(Apply(), c.boxes) << c.what;
        EXPECT_EQ(titles.front(), c.boxes == kAsked ? "确认" : "提示") << c.what;
    }
    EXPECT_TRUE(SentOf("5101").empty());
}

TEST_F(TakeGoodApply, ApplicationGoesOutThenTheListAndAFreshForm)
{
    Build();
    FillValid();
    Select("cmbGoldForward", "4");
    Edit("leRemark")->setText(QStringLiteral("自提"));
    Edit("leTel")->setText(QStringLiteral("13700000000"));
    Edit("leCertNum")->setEnabled(true);
    Edit("leCertNum")->setText(QStringLiteral(" 310101198001010011 "));
    EXPECT_EQ(Boxes([&] { Click("btnApplyForPickup"); }),
              (std::vector<std::string>{"确实要申请提货吗?",
                                        "已向交易所发送提货申请，您可以点击查询按钮重新查询提货申请列表！"}));
    std::vector<StrMap> sent = SentOf("5101");
    ASSERT_EQ(sent.size(), 2u) << "the application, then the list";
    ExpectFields(sent[0], {{"oper_flag", "2"},
                           {"pickup_sourt", "1"},
                           {"lend_check_no", ""},
                           {"acct_no", "1000000001"},
                           {"app_record", "1000000001"},
                           {"cust_id", "C0016001"},
                           {"city_code", "0512"},
                           {"stor_id", "S02"},
                           {"variety_id", "Au99.99"},
                           {"take_man", "张三"},
                           {"cert_type_id", "1"},
                           {"cert_num", "310101198001010011"},
                           {"tel", "13700000000"},
                           {"app_amount", "3000"},
                           {"app_pwd", "123456"},
                           {"take_date", "20240105"},
                           {"gold_forword", "4"},
                           {"remark", "自提"}});
    ExpectFields(sent[1], {{"oper_flag", "1"}, {"start_date", "20231229"}, {"end_date", "20240105"}});
    // All but the type is empty again; every warehouse is offered.
    EXPECT_EQ(Combo("cmbType")->currentIndex(), 0);
    for (const char* combo : {"cmbCity", "cmbStore", "cmbVariety", "cmbTakeMan", "cmbGoldForward", "cmbCertType"})
        EXPECT_EQ(Combo(combo)->currentIndex(), -1) << combo;
    for (const char* edit : {"leWeight", "lePsw", "lePswConfirm", "leRemark", "leCertNum", "leTel"})
        EXPECT_EQ(Edit(edit)->text(), "") << edit;
    EXPECT_EQ(Items("cmbStore").size(), 4u);

    // A pickup of leased metal keeps its type; a refused one keeps the form.
    Combo("cmbType")->setCurrentIndex(1);
    FillValid();
    Edit("leLendNo")->setText(QStringLiteral("LC202401050006"));
    comm.answers["5101"] = {0, "HJ510199", "#rsp_msg=可提库存不足#"};
    EXPECT_EQ(Boxes([&] { Click("btnApplyForPickup"); }), kAsked);
    sent = SentOf("5101");
    ASSERT_EQ(sent.size(), 3u) << "no list after a refusal";
    ExpectFields(sent[2], {{"pickup_sourt", "2"}, {"lend_check_no", "LC202401050006"}});
    EXPECT_EQ(Edit("leWeight")->text(), "3000");
    EXPECT_EQ(Current("cmbCity"), "苏州");
    EXPECT_TRUE(Child("btnApplyForPickup")->isEnabled());
}

TEST_F(TakeGoodApply, SwitchedOffRowsGoOutEmpty)
{
    SetSwitches(false, false, false);
    Build();
    FillValid();
    Child<QLineEdit>("leRemark")->setText(QStringLiteral("不发送"));
    Boxes([&] { Click("btnApplyForPickup"); });
    const std::vector<StrMap> sent = SentOf("5101");
    ASSERT_FALSE(sent.empty());
    ExpectFields(sent[0], {{"pickup_sourt", "1"}, {"gold_forword", ""}, {"remark", ""}, {"lend_check_no", ""}});
}

}  // namespace
