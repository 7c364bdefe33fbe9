// "获取验证码": "K003" operation 2, the 120-second countdown after a success,
// at once usable again after a failure, and no tick after its destruction.

#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>

#include "ServiceTestSupport.h"
#include "client/service/SMSVerificationBtn.h"

namespace {

// Adds nothing to ServiceTest; TEST_F takes the suite's name from the class, so the button tests
// need one of their own.
class SMSVerificationBtnTest : public ServiceTest
{
};

TEST_F(SMSVerificationBtnTest, SuccessCountsDownAndTheButtonReturnsOnThe121stTick)
{
    SMSVerificationBtn button;
    EXPECT_EQ(button.text(), QStringLiteral("获取验证码"));
    EXPECT_EQ(button.width(), 120);
    for (int round = 0; round < 2; ++round) {  // a second countdown starts again at 120
        button.click();
        const FieldMap sent = handler.Fields("K003", static_cast<size_t>(round));
        EXPECT_EQ(sent, (FieldMap{{"oper_flag", "2"}, {"acct_no", kCustomer}, {"exch_pwd", ""}, {"fund_pwd", ""},
                                {"dy_password", ""}}));
        EXPECT_FALSE(button.isEnabled());
        EXPECT_EQ(button.text(), QStringLiteral("获取验证码"));  // until the first tick
        EXPECT_TRUE(button.Timer()->isActive());
        EXPECT_EQ(button.Timer()->interval(), 1000);
        std::vector<QString> captions;
        for (int tick = 0; tick < 120; ++tick) {
            // Called by hand, so the test does not wait two minutes. The real timer cannot add
            // ticks, as no event loop runs in between.
            button.OnTimeout();
            captions.push_back(button.text());
            ASSERT_FALSE(button.isEnabled()) << tick;
        }
        // The first tick takes 120 to 119 and the 120th reaches 0 with the button still disabled;
        // only the next one enables it.
        EXPECT_EQ(captions.front(), QStringLiteral("已发送(119)"));
        EXPECT_EQ(captions.back(), QStringLiteral("已发送(0)"));
        button.OnTimeout();
        EXPECT_TRUE(button.isEnabled());
        EXPECT_EQ(button.text(), QStringLiteral("获取验证码"));
        // The counter has to be back at 120, or the second round would start from the wrong
        // number.
        EXPECT_EQ(button.Counter(), 120);
        EXPECT_FALSE(button.Timer()->isActive());
    }
    EXPECT_EQ(NewMessages(), 0);
}

TEST_F(SMSVerificationBtnTest, FailureMakesItUsableAtOnceWithASystemMessage)
{
    handler.replies["K003"] = Refused("短信通道忙");
    SMSVerificationBtn button;
    button.click();
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.text(), QStringLiteral("获取验证码"));
    EXPECT_FALSE(button.Timer()->isActive());
    EXPECT_EQ(button.Counter(), 120);
    ASSERT_EQ(NewMessages(), 1);
    const SysMsgInfo message = CSysMsgList::Instance().GetAll().back();
    // Joined so that the check holds whether a text stands in the title or in the content.
    const std::string both = message.title + "/" + message.content;
    EXPECT_NE(both.find("请求验证码失败"), std::string::npos) << both;
    EXPECT_NE(both.find("提示信息：短信通道忙"), std::string::npos) << both;
    // A second request proves that the button really works again, beyond merely looking enabled.
    button.click();
    EXPECT_EQ(handler.Count("K003"), 2u);
}

TEST_F(SMSVerificationBtnTest, DestroyingTheButtonStopsItsCountdown)
{
    auto* button = new SMSVerificationBtn();
    button->click();
    // The QPointer tells a destroyed timer from one that was merely stopped: it turns null only
    // when the timer is deleted along with the button.
    QPointer<QTimer> timer = button->Timer();
    ASSERT_TRUE(timer->isActive());
    delete button;
    EXPECT_TRUE(timer.isNull());
    WaitMs(50);
}

}  // namespace
