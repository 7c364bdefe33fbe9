// The small pieces the OTC order forms share: the whole-number check of a
// table cell, the order reference that travels on the bus, and the value
// semantics of the instrument record.

#include <gtest/gtest.h>

#include "client/otc/inquiry/CheckCellNumber.h"
#include "client/otc/inquiry/OtcOrderWPara.h"
#include "client/otc/refdata/OtcInstInfo.h"

#include <QString>
#include <QVariant>

#include <utility>

namespace {

// Checks three independent helpers without any dialog or server answer. A table of inputs runs
// through CheckCellNumber, an order reference makes a round trip through a QVariant, and an
// instrument record is copied and moved. The record tests reach its members through the member
// pointers of OtcInstInfo::Fields(), so Filled, ExpectEmpty and ExpectFilled cover exactly the
// fields listed there.
TEST(CheckCellNumber, ReadsAWholeNumberAsAStreamDoesAndChecksItsSign)
{
    struct Case
    {
        const char* value;
        // Mode 0 accepts zero and rejects negative numbers; mode 1 rejects zero as well.
        int mode;
        bool ok;
        const char* message; // after "有效期"; "" when it passes
        int number;
    };
    // Leading blanks and a plus sign are read over, but anything left after the number is an
    // error, even a blank. 2147483648 is one more than an int32 holds and counts as a format error
    // instead of wrapping to a negative number.
    const Case cases[] = {
        {"", 0, false, "不能为空！", 0},
        {" 12", 0, true, "", 12},
        {"+7", 1, true, "", 7},
        {"12 ", 0, false, "格式错误，请输入有效的数值！", 0},
        {"1.5", 0, false, "格式错误，请输入有效的数值！", 0},
        {"abc", 0, false, "格式错误，请输入有效的数值！", 0},
        {" ", 0, false, "格式错误，请输入有效的数值！", 0},
        {"2147483647", 0, true, "", 2147483647},
        {"2147483648", 0, false, "格式错误，请输入有效的数值！", 0},
        {"-1", 0, false, "不能小于0！", 0},
        {"0", 0, true, "", 0},
        {"0", 1, false, "不能小于等于0！", 0},
        {"-3", 1, false, "不能小于等于0！", 0},
    };
    for (const Case& c : cases) {
        // Start values no case produces: they show that the message is written only on failure and
        // the number only on success.
        QString message = QStringLiteral("unchanged");
        std::int32_t number = -99;
        const bool ok = CheckCellNumber(QString::fromUtf8(c.value), QStringLiteral("有效期"), message, number, c.mode);
        EXPECT_EQ(ok, c.ok) << c.value << " mode " << c.mode;
        if (c.ok) {
            EXPECT_EQ(number, c.number) << c.value;
            EXPECT_EQ(message, QStringLiteral("unchanged")) << c.value;
        } else {
            EXPECT_EQ(message, QStringLiteral("有效期") + QString::fromUtf8(c.message)) << c.value;
            EXPECT_EQ(number, -99) << c.value;
        }
    }
}

TEST(OtcOrderWPara, TravelsInAVariantUnderItsName)
{
    // The lookup by name below works only once the type is registered.
    RegisterOtcOrderWPara();
    const QVariant variant = QVariant::fromValue(OtcOrderWPara("OTC28000001", "L1", "2", "28"));
    EXPECT_STREQ(variant.typeName(), "OtcOrderWPara");
    EXPECT_EQ(QMetaType::type("OtcOrderWPara"), qMetaTypeId<OtcOrderWPara>());
    const auto back = variant.value<OtcOrderWPara>();
    EXPECT_EQ(back.orderNo, "OTC28000001");
    EXPECT_EQ(back.localOrderNo, "L1");
    EXPECT_EQ(back.tradeInitMode, "2");
    EXPECT_EQ(back.otcTradeType, "28");
}

OtcInstInfo Filled()
{
    OtcInstInfo inst;
    // Each text contains its field's name, so two fields swapped in a copy would not compare
    // equal.
    for (const auto& field : OtcInstInfo::Fields())
        inst.*field.second = std::string(field.first) + " holds a text longer than a short string's buffer";
    return inst;
}

void ExpectEmpty(const OtcInstInfo& inst)
{
    for (const auto& field : OtcInstInfo::Fields())
        EXPECT_TRUE((inst.*field.second).empty()) << field.first;
}

void ExpectFilled(const OtcInstInfo& inst)
{
    const OtcInstInfo expected = Filled();
    for (const auto& field : OtcInstInfo::Fields())
        EXPECT_EQ(inst.*field.second, expected.*field.second) << field.first;
}

TEST(OtcInstInfo, CopiesEveryFieldAndAMoveEmptiesTheSourceButNeverItself)
{
    // A field added to the record's list changes this count, which has to be updated with it.
    EXPECT_EQ(OtcInstInfo::Fields().size(), 29u);
    ExpectEmpty(OtcInstInfo());

    OtcInstInfo source = Filled();
    OtcInstInfo copy(source);
    ExpectFilled(copy);
    ExpectFilled(source);
    OtcInstInfo& alias = copy;
    // Assigns the object to itself through a second name; its texts must survive.
    copy = alias;
    ExpectFilled(copy);

    OtcInstInfo moved(std::move(source));
    ExpectFilled(moved);
    // The standard leaves a moved-from string valid but unspecified, so the record has to
    // guarantee empty fields itself.
    ExpectEmpty(source);

    OtcInstInfo target = Filled();
    // Without this difference the target would already equal the expected record, and an
    // assignment that did nothing would pass.
    target.prod_code = "x";
    target = std::move(moved);
    ExpectFilled(target);
    ExpectEmpty(moved);

    OtcInstInfo& self = target;
    target = std::move(self);
    ExpectFilled(target);
}

} // namespace
