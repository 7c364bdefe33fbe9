/*
 * Builds and fills a dialog that shows one lending registration. The constructor has Form create
 * the trade grid and the remark row, puts the base class's parties widget above them, hands over
 * the field map and then fills the labels. The grid is driven by a static table that ties each
 * value label to a map key, so most layout changes are made in that table. The map has to be set
 * before FillTradeElements runs.
 */
#include "client/otc/registration/COtcLendRegInfoDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 764;
constexpr int kHeight = 404;
constexpr int kRowSpacing = 12;

// Six rows of four pairs: captions in columns 0, 2, 4, 6, values beside them.
// The caption of the return warehouse carries two colons.
const std::vector<OtcRegLabel>& Elements()
{
    // Each row gives grid row, caption column, caption column span, caption object name and text,
    // then value column, value span, value object name and map key. The first row thus puts
    // label_41 at row 0, column 0 and m_TradeOrReg beside it in column 1.
    static const std::vector<OtcRegLabel> labels = {
        {0, 0, 1, "label_41", "交易/登记：", 1, 1, "m_TradeOrReg", "trade_or_registe"},
        {0, 2, 1, "label_55", "交易类型：", 3, 1, "m_TradeType", "otc_trade_type"},
        {0, 4, 1, "label_67", "是否交易所清算：", 5, 1, "m_LiquType", "liqu_type"},
        {0, 6, 1, "label_79", "前接成单号：", 7, 1, "m_BefMatchNo", "bef_match_no"},
        {1, 0, 1, "label_42", "数量(手)：", 1, 1, "m_MatchAmount", "match_amount"},
        {1, 2, 1, "label_56", "重量(克)：", 3, 1, "m_MatchWeight", "match_weight"},
        {1, 4, 1, "label_68", "期限：", 5, 1, "m_Period", "period"},
        {1, 6, 1, "label_80", "到期日：", 7, 1, "m_DueDate", "due_date/settle_accouts_date"},
        {2, 0, 1, "label_43", "拆借类型：", 1, 1, "m_LendType", "lend_type"},
        {2, 2, 1, "label_57", "起息日：", 3, 1, "m_ValueDate", "value_date"},
        {2, 4, 1, "label_69", "付息日：", 5, 1, "m_PayDate", "pay_date"},
        {2, 6, 1, "label_81", "名义本金：", 7, 1, "m_NationalPrinciple", "notional_principal"},
        {3, 0, 1, "label_44", "利率(%)：", 1, 1, "m_Annualrate", "SpotPrice/annualrate/optionMoney"},
        {3, 2, 1, "label_58", "计息基准单位价：", 3, 1, "m_PriceUint", "price_unit"},
        {3, 4, 1, "label_70", "计息基准价：", 5, 1, "m_BasePrice", "base_price"},
        {3, 6, 1, "label_82", "利息：", 7, 1, "m_Interest", "interest"},
        {4, 0, 1, "label_45", "还金类型：", 1, 1, "m_BackType", "return_ware_type"},
        {4, 2, 1, "label_59", "借金仓库名称：", 3, 1, "m_WareStorId", "ware_stor_id"},
        {4, 4, 1, "label_71", "还金仓库名称：：", 5, 1, "m_BackStorId", "back_stor_id"},
        {4, 6, 1, "label_83", "还金交割品种：", 7, 1, "m_VarietyId", "variety_id"},
        {5, 0, 1, "label_46", "交易日期：", 1, 1, "m_ExchDate", "exch_date"},
        {5, 2, 1, "label_60", "交易时间：", 3, 1, "m_ApplyTime", "apply_time"},
        {5, 4, 1, "label_72", "自然日期：", 5, 1, "m_ApplyDate", "apply_date"},
        {5, 6, 1, "label_84", "线下成交日期：", 7, 1, "m_CreateDate", "create_date"},
    };
    return labels;
}

} // namespace

// Holds plain pointers only: the widgets and layouts are created under Qt parents, which delete
// them, so Form must not.
struct COtcLendRegInfoDlg::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QWidget* widget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_47 = nullptr;
    QLabel* m_Remark = nullptr;

    void setupUi(COtcLendRegInfoDlg* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("COtcLendRegInfoDlg"));
        dialog->resize(kWidth, kHeight);
        // A placeholder title; the constructor sets the real one after setupUi.
        dialog->setWindowTitle(QStringLiteral("Dialog"));
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        groupBox_4 = new QGroupBox(QStringLiteral("交易要素"), dialog);
        groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
        gridLayout_3 = new QGridLayout(groupBox_4);
        gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
        gridLayout_3->setVerticalSpacing(kRowSpacing);
        // The group box and its grid have to exist by now, as the labels are created into them.
        dialog->AddElements(groupBox_4, gridLayout_3, Elements());
        verticalLayout->addWidget(groupBox_4, 1);

        widget = new QWidget(dialog);
        widget->setObjectName(QStringLiteral("widget"));
        horizontalLayout_2 = new QHBoxLayout(widget);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        label_47 = NewCaption(widget, "label_47", "附加条款：", false);
        horizontalLayout_2->addWidget(label_47);
        m_Remark = NewValue(widget, "m_Remark");
        horizontalLayout_2->addWidget(m_Remark, 1);
        // The remark lies outside the element table, so its key is registered separately.
        dialog->ShowKey(m_Remark, "remark");
        verticalLayout->addWidget(widget);
    }
};

COtcLendRegInfoDlg::COtcLendRegInfoDlg(QWidget* parent, const OtcRegFieldMap& fields)
    : OtcBaseRegInfo(parent), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    // Index 0 puts the parties above the trade group. Both have stretch 1 and share spare height,
    // while the remark row, added without a stretch, does not compete for it.
    ui->verticalLayout->insertWidget(0, PartiesWidget(), 1);
    resetLayout(this);
    setWindowTitle(QStringLiteral("拆借线下交易登记信息"));
    SetFieldMap(fields);
    FillTradeElements();
}

// Defined here, where Form is complete, because unique_ptr needs the full type to delete it.
COtcLendRegInfoDlg::~COtcLendRegInfoDlg() = default;

bool COtcLendRegInfoDlg::FillTradeElements()
{
    FillParties();
    FillElements();
    ApplyConfirmationStates();
    return true;
}
