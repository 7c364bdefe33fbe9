/*
 * Builds the panel's widget tree in setupUi and leaves the pointers in Form for the panel's other
 * sources. The content sits in frame_central, whose column holds, from top to bottom, the
 * condition row, the list, the application grid, the apply button and the variety tip. Buttons and
 * pairs go through small helpers that create, name and record them in one step. The grid is still
 * empty when setupUi ends: InitForm chooses the pairs and LayOutForm places them.
 */
#include "client/storage/CTakeGoodDlgForm.h"

#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CmbData.h"
#include "client/ui/CmbVariety.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 1020;
constexpr int kHeight = 712;
constexpr int kOuterSpacing = 12;
constexpr int kFrameMinHeight = 500;
constexpr int kFrameSpacing = 15;
constexpr int kConditionSpacing = 6;
constexpr int kGridSpacing = 12;
constexpr int kCertNumMinWidth = 120;
constexpr int kApplyWidth = 80;
constexpr int kApplyHeight = 35;

// Hands back the same pointer with its own type, so a widget or layout can be created, named and
// stored in one expression. Connecting slots by name depends on these names: "btnQuery" and its
// signal clicked match on_btnQuery_clicked. A name changed here still compiles but leaves its slot
// unconnected.
template <typename W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

QString CTakeGoodDlg::Form::Tip()
{
    return QStringLiteral("提示");
}

// Uses frame_central as the parent, so the frame must exist before the first call. The caption is
// a plain char string with Chinese text and is therefore decoded as UTF-8. The width is a minimum
// only, so a wider caption can still stretch the button.
QPushButton* CTakeGoodDlg::Form::AddButton(QHBoxLayout* row, const char* name, const char* caption, int minWidth)
{
    auto* button = Named(new QPushButton(QString::fromUtf8(caption), frame_central), name);
    button->setMinimumWidth(minWidth);
    row->addWidget(button);
    return button;
}

// Records the pair under its enum value but does not place it in the grid. The field comes back
// with its concrete type for the named member, while the fields array keeps it as a plain QWidget
// for showing, hiding and layout.
template <typename W>
W* CTakeGoodDlg::Form::AddPair(Pair pair, const char* labelName, const char* caption, W* field,
                               const char* fieldName)
{
    auto* label = Named(new QLabel(QString::fromUtf8(caption), frame_central), labelName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    captions[pair] = label;
    fields[pair] = Named(field, fieldName);
    return field;
}

void CTakeGoodDlg::Form::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("CTakeGoodDlg"));
    form->setWindowTitle(QStringLiteral("提货"));
    form->resize(kWidth, kHeight);
    verticalLayout = Named(new QVBoxLayout(form), "verticalLayout");
    verticalLayout->setSpacing(kOuterSpacing);
    // The outer layout adds no margin of its own; InitForm sets the frame's margins later.
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    frame_central = Named(new FrameCentral(form), "frame_central");
    frame_central->setMinimumHeight(kFrameMinHeight);
    verticalLayout->addWidget(frame_central);
    auto* frameLayout = Named(new QVBoxLayout(frame_central), "verticalLayout_2");
    frameLayout->setSpacing(kFrameSpacing);

    auto* conditions = Named(new QHBoxLayout, "horizontalLayout");
    conditions->setSpacing(kConditionSpacing);
    conditions->addWidget(Named(new QLabel(QStringLiteral("开始日期"), frame_central), "label_3"));
    dtStart = Named(new CusDateEdit(frame_central), "dtStart");
    dtStart->setCalendarPopup(true);
    dtStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    conditions->addWidget(dtStart);
    conditions->addWidget(Named(new QLabel(QStringLiteral("结束日期"), frame_central), "label_4"));
    dtEnd = Named(new CusDateEdit(frame_central), "dtEnd");
    dtEnd->setCalendarPopup(true);
    dtEnd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    conditions->addWidget(dtEnd);
    btnQuery = AddButton(conditions, "btnQuery", "查询", 60);
    btnQueryLendNo = AddButton(conditions, "btnQueryLendNo", "租借编号查询", 125);
    btnPrint = AddButton(conditions, "btnPrint", "打印", 60);
    btnCancel = AddButton(conditions, "btnCancel", "撤销申请", 95);
    btnModifyPsw = AddButton(conditions, "btnModifyPsw", "提货密码修改", 130);
    // The stretch takes up the spare width, so the dates and buttons stay together on the left.
    conditions->addStretch();
    frameLayout->addLayout(conditions);

    tableWidget = Named(new GtTableWidget(frame_central), "tableWidget");
    frameLayout->addWidget(tableWidget);

    // The grid gets no widgets here. The pairs below are children of the frame from the start, so
    // a pair that never enters the grid is still owned and deleted with it.
    gridLayout = Named(new QGridLayout, "gridLayout");
    gridLayout->setSpacing(kGridSpacing);
    frameLayout->addLayout(gridLayout);
    QWidget* parent = frame_central;
    cmbType = AddPair(kPairType, "label", "*提货类别", new QComboBox(parent), "cmbType");
    // The caption has no star, yet a leased pickup is refused while this field is empty or holds
    // more than 18 bytes. An ordinary pickup does not read it.
    leLendNo = AddPair(kPairLendNo, "label_2", "租借登记编号", new QLineEdit(parent), "leLendNo");
    cmbCity = AddPair(kPairCity, "labCity", "*提货城市", new CmbData(parent), "cmbCity");
    cmbStore = AddPair(kPairStore, "labStore", "*提货仓库", new CmbData(parent), "cmbStore");
    cmbVariety = AddPair(kPairVariety, "labVariety", "*提货品种", new CmbVariety(parent), "cmbVariety");
    cmbTakeMan = AddPair(kPairTakeMan, "labTakeMan", "*提货人", new CmbData(parent), "cmbTakeMan");
    cmbCertType = AddPair(kPairCertType, "labCertType", "*证件类型", new CCmbCodeTable(parent), "cmbCertType");
    leCertNum = AddPair(kPairCertNum, "labCertNum", "*证件编号", new QLineEdit(parent), "leCertNum");
    leCertNum->setMinimumWidth(kCertNumMinWidth);
    leTel = AddPair(kPairTel, "labTel", "*提货人联系电话", new QLineEdit(parent), "leTel");
    leWeight = AddPair(kPairWeight, "labWeight", "*申请提货重量（克）", new QLineEdit(parent), "leWeight");
    // The two password fields only mask what is typed. That the password has six digits and that
    // both entries agree is checked in FillApplyRequest.
    lePsw = AddPair(kPairPsw, "labPsw", "*提货密码", new QLineEdit(parent), "lePsw");
    lePsw->setEchoMode(QLineEdit::Password);
    lePswConfirm = AddPair(kPairPswConfirm, "labPswConfirm", "*提货密码确认", new QLineEdit(parent), "lePswConfirm");
    lePswConfirm->setEchoMode(QLineEdit::Password);
    cmbGoldForward = AddPair(kPairGoldForward, "label_6", "实物流向", new CCmbCodeTable(parent), "cmbGoldForward");
    leRemark = AddPair(kPairRemark, "label_7", "备注", new QLineEdit(parent), "leRemark");

    auto* applyRow = Named(new QHBoxLayout, "horizontalLayout_2");
    // This stretch and the one after the button share the spare width equally and so keep the
    // button centred.
    applyRow->addStretch();
    btnApplyForPickup = Named(new QPushButton(QStringLiteral("申请提货"), frame_central), "btnApplyForPickup");
    btnApplyForPickup->setMinimumSize(kApplyWidth, kApplyHeight);
    applyRow->addWidget(btnApplyForPickup);
    applyRow->addStretch();
    frameLayout->addLayout(applyRow);

    // Starts empty; the variety handler writes the minimum weight and step here and clears the
    // text when no variety is chosen.
    lbVarietyTips = Named(new QLabel(frame_central), "lbVarietyTips");
    frameLayout->addWidget(lbVarietyTips);
}
