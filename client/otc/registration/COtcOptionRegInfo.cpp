/*
 * Builds and fills a dialog that shows one option registration. As the constructor runs, Form lays
 * out the trade grid and the remark row, the base's parties widget goes on top, and the field map
 * is set before the labels are filled. Most values come from the map through the element table.
 * The price unit is the exception: it is looked up from the instrument list and the code table
 * each time FillTradeElements runs.
 */
#include "client/otc/registration/COtcOptionRegInfo.h"

#include "client/otc/refdata/OtcInstList.h"
#include "client/refdata/CCodeTableMgr.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 791;
constexpr int kHeight = 401;
constexpr int kRemarkMargin = 9;

// Six rows of four pairs over ten columns: captions in columns 0 and 5 and,
// two columns wide, in 2-3 and 7-8; values in columns 1, 4, 6 and 9.
const std::vector<OtcRegLabel>& Elements()
{
    // Each row gives grid row, caption column and span, caption name and text, value column and
    // span, value name and map key. In the first row label_53 starts at column 2 and spans 2, so
    // its value goes to column 4. m_PriceUint has a null key because its text is not in the map;
    // FillTradeElements sets it.
    static const std::vector<OtcRegLabel> labels = {
        {0, 0, 1, "label_41", "交易登记：", 1, 1, "m_TradeOrReg", "trade_or_registe"},
        {0, 2, 2, "label_53", "期权类型：", 4, 1, "m_OptionType", "option_type"},
        {0, 5, 1, "label_65", "交易类型：", 6, 1, "m_TradeType", "otc_trade_type"},
        {0, 7, 2, "label_77", "行权方式：", 9, 1, "m_ExeType", "exe_type"},
        {1, 0, 1, "label_42", "数量：", 1, 1, "m_MatchAmount", "match_amount"},
        {1, 2, 2, "label_54", "交易单位数量：", 4, 1, "m_InstUint", "inst_unit"},
        {1, 5, 1, "label_66", "发生标准重量(克)：", 6, 1, "m_MatchWeight", "match_weight"},
        {1, 7, 2, "label_78", "行权价：", 9, 1, "m_Price", "price"},
        {2, 0, 1, "label_43", "期限：", 1, 1, "m_Period", "period"},
        {2, 2, 2, "label_55", "行权日：", 4, 1, "m_ExeDate", "exe_date"},
        {2, 5, 1, "label_67", "行权截止时间：", 6, 1, "m_EndTime", "end_time"},
        {2, 7, 2, "label_79", "结算日：", 9, 1, "m_AccountsDate", "due_date/settle_accouts_date"},
        {3, 0, 1, "label_44", "权利金：", 1, 1, "m_OptionMoney", "SpotPrice/annualrate/optionMoney"},
        {3, 2, 2, "label_56", "权利金和行权价报价单位：", 4, 1, "m_PriceUint", nullptr},
        {3, 5, 1, "label_68", "结算方式：", 6, 1, "m_AccountsType", "settle_accouts_type"},
        {3, 7, 2, "label_80", "是否公开报价成交：", 9, 1, "m_PublicOfferFlag", "public_offer_flag"},
        {4, 0, 1, "label_45", "权利金支付日：", 1, 1, "m_OptionPayDate", "option_pay_date"},
        {4, 2, 2, "label_57", "参考价格类型：", 4, 1, "m_RefPriceType", "ref_price_type"},
        {4, 5, 1, "label_69", "参考价格调整项：", 6, 1, "m_RefPriceUpdown", "ref_price_up_down"},
        {4, 7, 2, "label_81", "线下成交日期：", 9, 1, "m_CreateDate", "create_date"},
        {5, 0, 1, "label_46", "交易日期：", 1, 1, "m_ExchDate", "exch_date"},
        {5, 2, 2, "label_58", "自然日期：", 4, 1, "m_ApplyDate", "apply_date"},
        {5, 5, 1, "label_70", "登记时间：", 6, 1, "m_otc_reg_confirm_time", "otc_reg_confirm_time"},
        {5, 7, 2, "label_82", "指定仓库：", 9, 1, "m_stor_id", "stor_id"},
    };
    return labels;
}

} // namespace

struct COtcOptionRegInfo::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QWidget* widget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_88 = nullptr;
    QLabel* m_Remark = nullptr;
    // The one grid label kept as a pointer, since it is written by hand; the others are reached
    // through the element table.
    QLabel* m_PriceUint = nullptr;

    void setupUi(COtcOptionRegInfo* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("COtcOptionRegInfo"));
        dialog->resize(kWidth, kHeight);
        dialog->setWindowTitle(QStringLiteral("Dialog"));
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        groupBox_3 = new QGroupBox(QStringLiteral("交易要素"), dialog);
        groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
        gridLayout_3 = new QGridLayout(groupBox_3);
        gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
        dialog->AddElements(groupBox_3, gridLayout_3, Elements());
        // findChild searches by object name and returns null when nothing matches, so this has to
        // run after AddElements, and the name has to equal the one in the element table. Renaming
        // it in one place only would leave a null pointer for FillTradeElements to use.
        m_PriceUint = groupBox_3->findChild<QLabel*>(QStringLiteral("m_PriceUint"));
        verticalLayout->addWidget(groupBox_3, 1);

        widget = new QWidget(dialog);
        widget->setObjectName(QStringLiteral("widget"));
        horizontalLayout_2 = new QHBoxLayout(widget);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setContentsMargins(kRemarkMargin, kRemarkMargin, kRemarkMargin, kRemarkMargin);
        label_88 = NewCaption(widget, "label_88", "附加条款：", false);
        horizontalLayout_2->addWidget(label_88);
        m_Remark = NewValue(widget, "m_Remark");
        horizontalLayout_2->addWidget(m_Remark, 1);
        dialog->ShowKey(m_Remark, "remark");
        // Stretch 0 keeps the remark row at its natural height, while the parties and the trade
        // group, both with stretch 1, share the rest.
        verticalLayout->addWidget(widget, 0);
    }
};

// The order matters: ui->verticalLayout exists only after setupUi, and the fill reads the map that
// SetFieldMap stores.
COtcOptionRegInfo::COtcOptionRegInfo(QWidget* parent, const OtcRegFieldMap& fields)
    : OtcBaseRegInfo(parent), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    ui->verticalLayout->insertWidget(0, PartiesWidget(), 1);
    resetLayout(this);
    setWindowTitle(QStringLiteral("期权线下交易登记信息"));
    SetFieldMap(fields);
    FillTradeElements();
}

// Placed after Form's definition, since unique_ptr can only delete a complete type.
COtcOptionRegInfo::~COtcOptionRegInfo() = default;

// Can be called again after construction: it creates no widgets and only rewrites the labels'
// contents.
void COtcOptionRegInfo::FillTradeElements()
{
    FillParties();
    FillElements();
    // An instrument the list does not hold (not loaded yet, or a map
    // without "prod_code", which looks up "-") has an empty price unit.
    const std::string unit = OtcInstList::Instance().FindByProdCode(GetValue("prod_code").toStdString()).price_unit;
    // The instrument record holds a code, and the "b_priceunit" code table turns it into the text
    // shown. This comes apart from FillElements, because it depends on the contract and not on a
    // key of the map.
    ui->m_PriceUint->setText(QString::fromStdString(CCodeTableMgr::Instance().GetCodeDesc("b_priceunit", unit)));
    ApplyConfirmationStates();
}
