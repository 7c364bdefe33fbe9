/*
 * Edits the trigger price of one stop order on a private copy and lets the dialog close as
 * accepted only after the value has passed its checks and the customer has confirmed it. The
 * constructor builds the form, copies the record, sets up the price box and derives the texts,
 * which the commit handler reuses in its messages. Committing compares the value with zero and
 * then with the current quotation, stores it in the copy and asks. A refused value or a "no"
 * leaves the dialog open for another try.
 */
#include "client/orders/PreModifyDlg.h"

#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/QuoteFacade.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/WidgetHelpers.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/StandardBoxes.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Prices within this distance of zero count as zero, both for the value typed and for the current
// quotation.
constexpr double kZero = 1e-6;
// Results of Business::ComparePriceState(value, current) that the commit check accepts: 5 when the
// value has to lie above the current price, 4 when it has to lie below. Any other result fails
// both checks.
constexpr int kAbove = 5;
constexpr int kBelow = 4;

QString Info(const char* key)
{
    return QString::fromStdString(CTextMgr::Instance().GetText(key, "Info"));
}

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The text-table text of a "%s" format key with each "%s" filled in turn.
QString Fill(const char* key, const QStringList& args)
{
    QString text = Info(key);
    int from = 0;
    for (const QString& arg : args) {
        // Surplus arguments are dropped once the text has no placeholder left.
        const int at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, arg);
        // The search resumes behind the inserted text, so a "%s" inside an argument is not taken
        // for the next placeholder.
        from = at + arg.size();
    }
    return text;
}

bool IsStop(int kind)
{
    return kind == PreOrderInfo::kStopLoss || kind == PreOrderInfo::kStopProfit;
}

}  // namespace

PreModifyDlg::PreModifyDlg(const PreOrderInfo* record, QWidget* parent)
    : QDialog(parent)
{
    BuildForm();
    // Without a record the form exists but its texts stay unfilled and m_record keeps its default
    // values.
    if (!record)
        return;
    m_record = *record;
    // The box is set up for the instrument before the value goes in, because a spin box rounds and
    // clamps a value to the decimals and range it has at that moment.
    Util::SetupPriceSpinBox(dspbPrice, m_record.order.ins);
    dspbPrice->setValue(IsStop(m_record.kind) ? m_record.triggerPrice : 0);
    FillTexts();
}

void PreModifyDlg::BuildForm()
{
    setObjectName(QStringLiteral("PreModifyDlg"));
    resize(kWidth, kHeight);

    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    lbCondition = new QLabel(Info("触发条件："), this);
    lbCondition->setObjectName(QStringLiteral("lbCondition"));
    verticalLayout->addWidget(lbCondition);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    lbPricetype = new QLabel(this);
    lbPricetype->setObjectName(QStringLiteral("lbPricetype"));
    horizontalLayout->addWidget(lbPricetype);
    lbCmpType = new QLabel(this);
    lbCmpType->setObjectName(QStringLiteral("lbCmpType"));
    lbCmpType->setMinimumWidth(50);
    horizontalLayout->addWidget(lbCmpType);
    dspbPrice = new CusDoubleSpinBox(this);
    dspbPrice->setObjectName(QStringLiteral("dspbPrice"));
    dspbPrice->setMinimumWidth(100);
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(false);
    dspbPrice->setFont(font);
    horizontalLayout->addWidget(dspbPrice);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);

    lbTips = new QLabel(this);
    lbTips->setObjectName(QStringLiteral("lbTips"));
    verticalLayout->addWidget(lbTips);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnCommit = new QPushButton(QStringLiteral("确定"), this);
    btnCommit->setObjectName(QStringLiteral("btnCommit"));
    horizontalLayout_2->addWidget(btnCommit);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    horizontalLayout_2->addWidget(btnCancel);
    horizontalLayout_2->addItem(new QSpacerItem(60, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout_2);

    connect(btnCommit, &QPushButton::clicked, this, &PreModifyDlg::on_btnCommit_clicked);
    connect(btnCancel, &QPushButton::clicked, this, &PreModifyDlg::on_btnCancel_clicked);
}

void PreModifyDlg::FillTexts()
{
    // The hint must state the same rule that on_btnCommit_clicked enforces. A stop-loss with
    // direction 1 gets "大于" here and mustBeAbove there. For a kind that is no stop, the kind name
    // and the word stay empty and their placeholders are replaced by nothing.
    const bool buy = m_record.order.tradeType.direction == 1;
    QString word;
    if (m_record.kind == PreOrderInfo::kStopLoss) {
        m_kindName = Info("止损");
        word = buy ? Info("大于") : Info("小于");
    } else if (m_record.kind == PreOrderInfo::kStopProfit) {
        m_kindName = Info("止盈");
        word = buy ? Info("小于") : Info("大于");
    }
    m_priceTypeName = Utf8(Business::PriceTypeName(m_record.triggerPriceType));
    m_compareText = Utf8(Business::CompareOpText(m_record.compareType));
    lbTips->setText(Fill("提示：修改%s价格需%s当前%s", {m_kindName, word, m_priceTypeName}));
    lbPricetype->setText(m_priceTypeName);
    lbCmpType->setText(m_compareText);
    lbCondition->setText(Info("触发条件："));
    setWindowTitle(Fill("%s单触发价格修改", {m_kindName}));
}

void PreModifyDlg::on_btnCommit_clicked()
{
    // Runs before the value is read; when it returns false nothing is checked and the dialog stays
    // open.
    if (!TakeNumberInputs(this))
        return;
    const double value = dspbPrice->value();
    if (std::fabs(value) <= kZero) {
        // The answer to this box is ignored, as with the two price messages below: the dialog
        // stays open either way.
        Ask(Info("修改价格必须大于0"));
        return;
    }
    // Other kinds skip the market check and leave the copy's trigger price as it was, though the
    // dialog can still be accepted.
    if (IsStop(m_record.kind)) {
        double current = 0;
        if (!QuoteFacade::GetQuoteValue(current, m_record.triggerPriceType, m_record.order.ins))
            current = 0;
        // Without a quotation there is nothing to stay clear of.
        if (std::fabs(current) > kZero) {
            const bool buy = m_record.order.tradeType.direction == 1;
            // A stop-loss closing a short position (a buy) and a stop-profit
            // closing a long one (a sell) trigger above the market.
            const bool mustBeAbove = (m_record.kind == PreOrderInfo::kStopLoss) == buy;
            // The two remaining cases must lie below: a stop-loss sell gives true == false, a
            // stop-profit buy gives false == true. A value that compares as equal to the market is
            // refused in both directions.
            const int side = Business::ComparePriceState(value, current);
            if (mustBeAbove && side != kAbove) {
                Ask(Fill("修改价格必须大于%s", {m_priceTypeName}));
                return;
            }
            if (!mustBeAbove && side != kBelow) {
                Ask(Fill("修改价格必须小于%s", {m_priceTypeName}));
                return;
            }
        }
        // Stored before the final question, so after a "no" the copy already holds the new price.
        // The caller may therefore use it only when the dialog was accepted.
        m_record.triggerPrice = value;
    }
    const QString price = Utf8(Business::FormatInstPrice(value, m_record.order.ins));
    if (Ask(Fill("确认修改%s单，触发条件为：\n\n\t当%s %s %s 时发出\n",
                 {m_kindName, m_priceTypeName, m_compareText, price})))
        accept();
}

void PreModifyDlg::on_btnCancel_clicked()
{
    reject();
}

bool PreModifyDlg::Ask(const QString& text)
{
    return AskYesNo(this, text, QStringLiteral("确认"));
}
