/*
 * Builds the one-line editor for a single detail row, loads a row into it, checks it and reads it
 * back. SetDetail puts the row into the widgets, GetDetail copies them out again without any
 * check, so CheckInput should pass before the result is used. CheckInput takes its verdict from
 * CheckedMessage, which looks the chosen variety up for its minimum and step. The widgets are the
 * only store of the row's values, and the kind picks the weight caption and the below-minimum
 * message.
 */
#include "client/storage/LendEntrDetailDlg.h"

#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/storage/EntrDetailKind.h"
#include "client/ui/CmbData.h"
#include "client/ui/CmbVariety.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/StandardBoxes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QSpinBox>

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kFormWidth = 1065;
constexpr int kFormHeight = 24;
constexpr int kStoreMaxWidth = 180;
constexpr int kSpacerWidth = 40;
constexpr int kSpacerHeight = 20;

// A variety's figure in whole grams, truncated toward zero; a figure beyond
// the integers (or no number at all) is held at the nearest end, or 0.
int64_t WholeGrams(double grams)
{
    // NaN compares false with both ends below, so it has to be caught before the cast, which is
    // undefined for it.
    if (std::isnan(grams))
        return 0;
    // The ends are tested as doubles because casting a figure out of range is undefined. 1000.9
    // gives 1000, and 3e9 is held at 2147483647.
    if (grams >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (grams <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int64_t>(std::trunc(grams));
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Selects the item of `id`. An empty id (a new row) keeps the current item;
// an id the table lacks is shown as it stands, on an item without a code,
// so that the row is neither shown nor sent as another warehouse or variety.
void ShowChoice(CmbData* combo, const std::string& id)
{
    // A result of 0 from SetCurrentByData counts as found; anything else goes on to the appended
    // item.
    if (id.empty() || combo->SetCurrentByData(id) == 0)
        return;
    // The empty code makes CheckedMessage treat the choice as missing. The new item is the last
    // one, hence count() - 1 below.
    combo->AddItem(id, std::string());
    combo->setCurrentIndex(combo->count() - 1);
}

}  // namespace

// Holds plain pointers to widgets that belong to the Qt parent, so destroying the Form deletes
// none of them.
struct LendEntrDetailDlg::Form
{
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QLineEdit* leAcctNo = nullptr;
    QLabel* label_2 = nullptr;
    CmbData* cmbStore = nullptr;
    QLabel* label_3 = nullptr;
    CmbVariety* cmbVariety = nullptr;
    QLabel* label_4 = nullptr;
    QSpinBox* spbWeight = nullptr;

    void setupUi(QWidget* form)
    {
        form->resize(kFormWidth, kFormHeight);
        form->setWindowTitle(QStringLiteral("Form"));
        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        // Each call adds one stretching gap, so spare width is shared between the groups of label
        // and field.
        auto spacer = [this] {
            horizontalLayout->addItem(
                new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
        };
        label = new QLabel(Text("交易账户："), form);
        label->setObjectName(QStringLiteral("label"));
        horizontalLayout->addWidget(label);
        leAcctNo = new QLineEdit(form);
        leAcctNo->setObjectName(QStringLiteral("leAcctNo"));
        horizontalLayout->addWidget(leAcctNo);
        spacer();
        label_2 = new QLabel(Text("仓库名称："), form);
        label_2->setObjectName(QStringLiteral("label_2"));
        horizontalLayout->addWidget(label_2);
        cmbStore = new CmbData(form);
        cmbStore->setObjectName(QStringLiteral("cmbStore"));
        cmbStore->setMaximumWidth(kStoreMaxWidth);
        horizontalLayout->addWidget(cmbStore);
        spacer();
        label_3 = new QLabel(Text("交割品种："), form);
        label_3->setObjectName(QStringLiteral("label_3"));
        horizontalLayout->addWidget(label_3);
        cmbVariety = new CmbVariety(form);
        cmbVariety->setObjectName(QStringLiteral("cmbVariety"));
        horizontalLayout->addWidget(cmbVariety);
        spacer();
        label_4 = new QLabel(Text("租借标准重量："), form);
        label_4->setObjectName(QStringLiteral("label_4"));
        horizontalLayout->addWidget(label_4);
        spbWeight = new QSpinBox(form);
        spbWeight->setObjectName(QStringLiteral("spbWeight"));
        spbWeight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The lower end lets the box show 0, which CheckedMessage then rejects. The upper end
        // keeps one row's weight well inside an int.
        spbWeight->setRange(0, kMaxWeight);
        spbWeight->setSuffix(Text(" 克"));
        horizontalLayout->addWidget(spbWeight);
    }
};

LendEntrDetailDlg::LendEntrDetailDlg(int kind, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Form>()), m_kind(kind)
{
    ui->setupUi(this);
    ui->cmbVariety->Reload(false);
    ui->leAcctNo->setReadOnly(true);
    ui->label_4->setText(Text(EntrDetailKind::Of(kind).weightCaption));
    // The name is what the user sees; the id is the item's data, which ShowChoice searches and
    // GetDetail returns.
    for (const StorRecord* stor : CStorInfoMgr::GetInstance().GetStorList())
        ui->cmbStore->AddItem(stor->stor_name, stor->stor_id);
    // QSpinBox has no signal for gaining the focus, so eventFilter watches for the event instead.
    ui->spbWeight->installEventFilter(this);
    ui->label->setText(Text("客户号"));
    // Connected after the combo is filled, so filling it announces nothing. An owner that needs
    // the first variety has to ask GetVarietyId.
    connect(ui->cmbVariety, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LendEntrDetailDlg::on_cmbVariety_currentIndexChanged);
}

// Defined here, where Form is complete, because unique_ptr needs the full type to delete it.
LendEntrDetailDlg::~LendEntrDetailDlg() = default;

// Selecting the variety can emit VarietyChanged before the weight is set, so a listener reading
// the row at that moment still gets the previous weight.
void LendEntrDetailDlg::SetDetail(const EntrDetailRow& row, bool readOnly)
{
    ui->leAcctNo->setText(QString::fromStdString(row.acct_no));
    ShowChoice(ui->cmbStore, row.stor_id);
    ShowChoice(ui->cmbVariety, row.variety_id);
    ui->cmbStore->setEnabled(!readOnly);
    ui->cmbVariety->setEnabled(!readOnly);
    ui->spbWeight->setValue(row.weight);
    // A read-only box can still take the focus, so a read-only row still announces its variety.
    ui->spbWeight->setReadOnly(readOnly);
}

void LendEntrDetailDlg::SetAcctNo(const std::string& acctNo)
{
    ui->leAcctNo->setText(QString::fromStdString(acctNo));
}

std::string LendEntrDetailDlg::GetVarietyId() const
{
    return ComboCurrentData(ui->cmbVariety);
}

// Overwrites these four fields and leaves whatever else the caller's row holds as it was.
void LendEntrDetailDlg::GetDetail(EntrDetailRow& row) const
{
    row.weight = ui->spbWeight->value();
    row.acct_no = ui->leAcctNo->text().toStdString();
    row.stor_id = ComboCurrentData(ui->cmbStore);
    row.variety_id = ComboCurrentData(ui->cmbVariety);
}

// Before each test `focus` is set to the field being tested, so an early return leaves it on the
// one that failed. New checks must keep that pairing.
QString LendEntrDetailDlg::CheckedMessage(QWidget*& focus) const
{
    // The account is never typed: its owner puts the customer's account
    // number in as the server gives it, of whatever length; only a missing
    // one stops the row.
    focus = ui->leAcctNo;
    if (ui->leAcctNo->text().isEmpty())
        return Text("请填写正确的客户号，客户号必须为10位数字！");
    focus = ui->cmbStore;
    if (ComboCurrentData(ui->cmbStore).empty())
        return Text("请选择仓库！");
    focus = ui->cmbVariety;
    const std::string varietyId = ComboCurrentData(ui->cmbVariety);
    if (varietyId.empty())
        return Text("请选择交割品种！");
    const VarietyInfo* variety = CVarietyMgr::Instance().FindVariety(varietyId, true);
    // A failed lookup is reported without moving the focus.
    focus = nullptr;
    if (!variety)
        return Text("获取交割品种%1信息失败！").arg(QString::fromStdString(varietyId));
    focus = ui->spbWeight;
    // Held in 64 bits because the minimum may be as low as INT_MIN, and subtracting that from a
    // large weight would overflow an int.
    const int64_t weight = ui->spbWeight->value();
    if (weight <= 0)
        return Text("请输入有效重量！");
    const int64_t minimum = WholeGrams(variety->min_pickup);
    // Steps count from the minimum, not from zero. With minimum 1000 and step 500, 2500 passes
    // (1500 % 500 = 0) and 2300 fails (1300 % 500 = 300).
    const int64_t step = WholeGrams(variety->pickup_base);
    if (weight < minimum)
        return Text(EntrDetailKind::Of(m_kind).belowMinimum);
    // A variety without a usable step (0 or less) is checked against its
    // minimum only: there is nothing to divide by.
    if (step > 0 && (weight - minimum) % step != 0)
        return Text("标准重量不满足步长要求！");
    // Clears the weight box left over from the last test, so a valid row names no field.
    focus = nullptr;
    return QString();
}

bool LendEntrDetailDlg::CheckInput()
{
    QWidget* focus = nullptr;
    const QString message = CheckedMessage(focus);
    if (message.isEmpty())
        return true;
    ShowInfoBox(this, message, Text("提示"));
    if (focus)
        focus->setFocus();
    return false;
}

// The index is ignored; the id is read from the combo, which already holds the new selection.
void LendEntrDetailDlg::on_cmbVariety_currentIndexChanged(int)
{
    emit VarietyChanged(GetVarietyId());
}

// Only observes the event: it is passed on to the base class, so the box still handles its focus
// as usual.
bool LendEntrDetailDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->spbWeight && event->type() == QEvent::FocusIn)
        emit VarietyChanged(GetVarietyId());
    return QWidget::eventFilter(watched, event);
}

// The widgets handed out here stay owned by the editor and are gone once its table row is deleted.
QLineEdit* LendEntrDetailDlg::AcctNoEdit() const { return ui->leAcctNo; }
CmbData* LendEntrDetailDlg::StoreCombo() const { return ui->cmbStore; }
CmbVariety* LendEntrDetailDlg::VarietyCombo() const { return ui->cmbVariety; }
QSpinBox* LendEntrDetailDlg::WeightBox() const { return ui->spbWeight; }
QLabel* LendEntrDetailDlg::WeightLabel() const { return ui->label_4; }
