// "客户信息查看": one "1020" when it is built, the answer's fields and the
// session's agency as plain text, account states by their caption, and the
// bank rows that never show.

#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLabel>

#include "ServiceTestSupport.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/service/CustInfoDlg.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"

namespace {

class CustInfoDlgTest : public ServiceTest
{
protected:
    CustInfoDlgTest()
    {
        LoginAnswer login;
        login.user_id = kCustomer;
        login.branch_name = "上海分行营业部";
        CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), login);
        CCodeTableMgr::Instance().AddCode("acct_stat", CodeItem{"1", "正常"});
    }
    ~CustInfoDlgTest() override { CCodeTableMgr::Instance().Clear(); }
};

TEST_F(CustInfoDlgTest, ShowsTheAnswerAndTheAgencyAsPlainText)
{
    const struct
    {
        const char* state;
        const char* shown;
        const char* name;
    } cases[] = {{"1", "正常", "上海金穗"}, {"9", "9", "<b>x</b>"}};
    for (const auto& c : cases) {
        handler.sent.clear();
        handler.replies["1020"] = Ok(std::string("c_acct_no=1000000001#c_account_no=6222021001008888888#c_cust_abbr=") +
                                     c.name + "#c_acct_stat=" + c.state + "#");
        CustInfoDlg dialog;
        EXPECT_EQ(handler.Codes(), std::vector<std::string>({"1020"}));
        EXPECT_EQ(handler.Fields("1020").at("acct_no"), kCustomer);
        EXPECT_EQ(handler.Fields("1020").at("qry_fund"), "");
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("客户信息查看"));
        EXPECT_EQ(dialog.size(), QSize(553, 388));
        EXPECT_EQ(dialog.MenuKey(), "CusInfo");
        EXPECT_EQ(dialog.GoldNumLabel()->text(), QStringLiteral("1000000001"));
        EXPECT_EQ(dialog.BankAccountLabel()->text(), QStringLiteral("6222021001008888888"));
        EXPECT_EQ(dialog.CustNameLabel()->text().toStdString(), c.name);
        EXPECT_EQ(dialog.AccountStateLabel()->text().toStdString(), c.shown);
        EXPECT_EQ(dialog.BranchLabel()->text(), QStringLiteral("上海分行营业部"));
        for (QLabel* label : dialog.findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        // Five rows; the three bank rows are gone and hidden.
        EXPECT_EQ(dialog.Form()->rowCount(), 5);
        for (const char* bank : {"lbeBankName", "lbeBindBankNo", "lbeBindBankName"})
            EXPECT_FALSE(dialog.findChild<QLabel*>(bank)->isVisibleTo(&dialog)) << bank;
    }
}

TEST_F(CustInfoDlgTest, AFailedQueryStillOpensWithTheAgency)
{
    handler.replies["1020"] = {-1, "API00001", "#rsp_msg=连接失败#"};
    CustInfoDlg dialog;
    EXPECT_EQ(dialog.GoldNumLabel()->text(), QString());
    EXPECT_EQ(dialog.CustNameLabel()->text(), QString());
    EXPECT_EQ(dialog.AccountStateLabel()->text(), QString());
    EXPECT_EQ(dialog.BranchLabel()->text(), QStringLiteral("上海分行营业部"));
    EXPECT_EQ(NewMessages(), 1);
}

}  // namespace
