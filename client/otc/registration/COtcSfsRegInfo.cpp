/*
 * Builds and fills a detail form made of labels for one registration. Three static tables describe
 * caption and value pairs by grid position, object name and field-map key; setupUi passes them to
 * the base's AddElements, one group box per table, and adds a remark row below. The constructor
 * then puts the parties widget on top, hands over the field map and fills the labels, in that
 * order, because filling reads the map and writes to labels that must already exist. The price
 * unit is the one value looked up here instead of being shown by key.
 */
#include "client/otc/registration/COtcSfsRegInfo.h"

#include "client/refdata/CCodeTableMgr.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Starting size in pixels given to resize(), not a limit: the size can still change afterwards.
constexpr int kWidth = 782;
constexpr int kHeight = 381;
constexpr int kRowSpacing = 12;
// A leg's grid uses columns 0 to 3, so a value that starts in column 1 and spans 3 takes columns
// 1, 2 and 3, the rest of its row.
constexpr int kLegWarehouseSpan = 3;

// Four rows: captions in columns 0, 2, 4, 6, values beside them. The unit
// of the trade is the registration's "exch_unit", not the instrument's.
const std::vector<OtcRegLabel>& Elements()
{
    // An entry reads: row, caption column, caption span, caption name, caption text, value column,
    // value span, value name, key. {0, 4, 1, "label_58", ..., 5, 1, "m_MatchAmount",
    // "match_amount"} puts the caption in row 0, column 4 and the value of "match_amount" in
    // column 5. A null key, as for m_PriceUint, marks a value that FillTradeElements writes
    // itself. The table is built on the first call and kept, so the returned reference stays
    // valid.
    static const std::vector<OtcRegLabel> labels = {
        {0, 0, 1, "label_41", "交易/登记：", 1, 1, "m_TradeOrReg", "trade_or_registe"},
        {0, 2, 1, "label_50", "交易类型：", 3, 1, "m_TradeType", "otc_trade_type"},
        {0, 4, 1, "label_58", "数量：", 5, 1, "m_MatchAmount", "match_amount"},
        {0, 6, 1, "label_66", "重量(克)：", 7, 1, "m_MatchWeight", "match_weight"},
        {1, 0, 1, "label_42", "报价单位：", 1, 1, "m_PriceUint", nullptr},
        {1, 2, 1, "label_51", "交易单位数量：", 3, 1, "m_InstUint", "exch_unit"},
        {1, 4, 1, "label_59", "交易所清算：", 5, 1, "m_LiquType", "liqu_type"},
        {1, 6, 1, "label_67", "结算方式：", 7, 1, "m_AccountsType", "settle_accouts_type"},
        {2, 0, 1, "label_43", "自然日期：", 1, 1, "m_ApplyDate", "apply_date"},
        {2, 2, 1, "label_52", "交易日期：", 3, 1, "m_ExchDate", "exch_date"},
        {2, 4, 1, "label_60", "登记时间：", 5, 1, "m_otc_reg_confirm_time", "otc_reg_confirm_time"},
        {2, 6, 1, "label_68", "线下成交日期：", 7, 1, "m_CreateDate", "create_date"},
        {3, 0, 1, "label_44", "是否公开报价成交：", 1, 1, "m_PublicOfferFlag", "public_offer_flag"},
        {3, 2, 1, "label_53", "外汇中心成交单编号：", 3, 1, "m_CfetMatchNo", "cfets_match_no"},
        {3, 4, 1, "label_61", "相关成交单编号：", 5, 1, "m_RefTicketId", "ref_ticket_id"},
    };
    return labels;
}

// The near leg. Its price and due date are the list's composite columns.
const std::vector<OtcRegLabel>& NearLeg()
{
    // Rows start again at 0 because each leg has a grid of its own. The warehouse sits alone in
    // row 4 and takes the width of the second pair.
    static const std::vector<OtcRegLabel> labels = {
        {0, 0, 1, "label_72", "价格：", 1, 1, "m_Price", "SpotPrice/annualrate/optionMoney"},
        {0, 2, 1, "label_82", "期限：", 3, 1, "m_Period", "period"},
        {1, 0, 1, "label_73", "到期日：", 1, 1, "m_DueDate", "due_date/settle_accouts_date"},
        {1, 2, 1, "label_83", "参考价格类型：", 3, 1, "m_RefPriceType", "ref_price_type"},
        {2, 0, 1, "label_74", "参考价格日期：", 1, 1, "m_RefPriceDate", "ref_price_date"},
        {2, 2, 1, "label_84", "参考价格：", 3, 1, "m_RefPrice", "ref_price"},
        {3, 0, 1, "label_75", "参考价格调整项目：", 1, 1, "m_RefPriceUpdown", "ref_price_up_down"},
        {3, 2, 1, "label_85", "其它参考价格说明：", 3, 1, "m_RefPriceInfo", "other_ref_price_info"},
        {4, 0, 1, "label_76", "白银指定仓库：", 1, kLegWarehouseSpan, "m_StorId", "stor_id"},
    };
    return labels;
}

// The far leg: the keys begin "remot_", but its warehouse is "remote_stor_id".
const std::vector<OtcRegLabel>& FarLeg()
{
    // The positions repeat those of NearLeg, so that the two boxes line up side by side; a row
    // added to one leg needs a matching row in the other to keep that.
    static const std::vector<OtcRegLabel> labels = {
        {0, 0, 1, "label_90", "价格：", 1, 1, "m_Remote_Price", "remot_price"},
        {0, 2, 1, "label_100", "期限：", 3, 1, "m_Remote_Period", "remot_period"},
        {1, 0, 1, "label_91", "到期日：", 1, 1, "m_Remote_DueDate", "remot_due_date"},
        {1, 2, 1, "label_101", "参考价格类型：", 3, 1, "m_Remote_RefPriceType", "remot_ref_price_type"},
        {2, 0, 1, "label_92", "参考价格日期：", 1, 1, "m_Remote_RefPriceDate", "remot_ref_price_date"},
        {2, 2, 1, "label_102", "参考价格：", 3, 1, "m_Remote_RefPrice", "remot_ref_price"},
        {3, 0, 1, "label_93", "参考价格调整项目：", 1, 1, "m_Remote_RefPriceUpdown", "remot_ref_price_up_down"},
        {3, 2, 1, "label_103", "其它参考价格说明：", 3, 1, "m_Remote_RefPriceInfo", "remot_other_ref_price_info"},
        {4, 0, 1, "label_94", "白银指定仓库：", 1, kLegWarehouseSpan, "m_Remote_StorId", "remote_stor_id"},
    };
    return labels;
}

} // namespace

// Holds plain pointers into the Qt object tree. The widgets belong to their parents and go with
// the dialog, so Form must not delete them.
struct COtcSfsRegInfo::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QGridLayout* gridLayout_5 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QGroupBox* groupBox_5 = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    QWidget* widget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_108 = nullptr;
    QLabel* m_Remark = nullptr;
    // Found by name after the elements are made; FillTradeElements uses it without a null check.
    QLabel* m_PriceUint = nullptr;

    // Makes a titled box with an empty grid installed as its layout. The grid goes back through
    // the reference parameter, since the caller needs both the box and the grid for AddElements.
    static QGroupBox* Group(QWidget* parent, const char* name, const char* title, QGridLayout*& grid,
                            const char* gridName)
    {
        auto* group = new QGroupBox(QString::fromUtf8(title), parent);
        group->setObjectName(QString::fromUtf8(name));
        grid = new QGridLayout(group);
        grid->setObjectName(QString::fromUtf8(gridName));
        grid->setVerticalSpacing(kRowSpacing);
        return group;
    }

    void setupUi(COtcSfsRegInfo* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("COtcSfsRegInfo"));
        dialog->resize(kWidth, kHeight);
        dialog->setWindowTitle(QStringLiteral("Dialog"));
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        groupBox_2 = Group(dialog, "groupBox_2", "交易要素", gridLayout_5, "gridLayout_5");
        dialog->AddElements(groupBox_2, gridLayout_5, Elements());
        // Has to follow AddElements, which makes the label, and the name must match the one in
        // Elements(); renaming it in just one place would leave a null pointer here.
        m_PriceUint = groupBox_2->findChild<QLabel*>(QStringLiteral("m_PriceUint"));
        verticalLayout->addWidget(groupBox_2, 1);

        // Made without a parent; addLayout below hands it to verticalLayout, which then owns it.
        horizontalLayout = new QHBoxLayout;
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        groupBox_4 = Group(dialog, "groupBox_4", "近端交易信息", gridLayout_3, "gridLayout_3");
        dialog->AddElements(groupBox_4, gridLayout_3, NearLeg());
        horizontalLayout->addWidget(groupBox_4);
        groupBox_5 = Group(dialog, "groupBox_5", "远端交易信息", gridLayout_4, "gridLayout_4");
        dialog->AddElements(groupBox_5, gridLayout_4, FarLeg());
        horizontalLayout->addWidget(groupBox_5);
        verticalLayout->addLayout(horizontalLayout, 1);

        widget = new QWidget(dialog);
        widget->setObjectName(QStringLiteral("widget"));
        horizontalLayout_2 = new QHBoxLayout(widget);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        label_108 = NewCaption(widget, "label_108", "附加条件:", true);
        horizontalLayout_2->addWidget(label_108);
        m_Remark = NewValue(widget, "m_Remark");
        horizontalLayout_2->addWidget(m_Remark, 1);
        // The remark is in no element table, so its label is tied to its key by hand.
        dialog->ShowKey(m_Remark, "remark");
        // Stretch 0 keeps this row at its natural height, while the parties, the elements and the
        // legs, each with stretch 1, share the spare height.
        verticalLayout->addWidget(widget, 0);
    }
};

// Index 0 puts the parties above the trade elements, which setupUi has already added. The window
// title set here replaces the placeholder from setupUi.
COtcSfsRegInfo::COtcSfsRegInfo(QWidget* parent, const OtcRegFieldMap& fields)
    : OtcBaseRegInfo(parent), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    ui->verticalLayout->insertWidget(0, PartiesWidget(), 1);
    resetLayout(this);
    setWindowTitle(QStringLiteral("即远掉线下交易登记信息"));
    SetFieldMap(fields);
    FillTradeElements();
}

// Defined here because unique_ptr needs the complete Form to delete it, and the header only
// declares that type.
COtcSfsRegInfo::~COtcSfsRegInfo() = default;

void COtcSfsRegInfo::FillTradeElements()
{
    FillParties();
    // Runs before the price unit is written, so the looked-up description is the text that stays
    // in m_PriceUint.
    FillElements();
    // The list puts the registration's raw code under "price_unit".
    ui->m_PriceUint->setText(QString::fromStdString(
        CCodeTableMgr::Instance().GetCodeDesc("b_priceunit", GetValue("price_unit").toStdString())));
    ApplyConfirmationStates();
}
