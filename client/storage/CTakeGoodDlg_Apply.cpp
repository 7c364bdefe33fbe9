// The pickup panel's application form: the chained combos, the rule of the
// designated variety "211", the checks of "申请提货" and the sending.

#include "client/storage/CTakeGoodDlg.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCityInfoMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CSysParaMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/StringHelpers.h"
#include "client/storage/CTakeGoodDlgForm.h"
#include "client/storage/TakeGoodRequestApi.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CmbData.h"
#include "client/ui/CmbVariety.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/StandardBoxes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

// The variety whose pickup person, city and warehouse the exchange names.
const char* const kDesignatedVariety = "211";
// The server parameter of its pickup person: "name,type,certificate,phone".
const char* const kDesignatedPara = "TakeManPcG";
// The certificate type of that person (code type "cert_type").
const char* const kDesignatedCertType = "s";
const char* const kDesignatedTip =
    "熊猫金币指定提货城市：深圳市\r\n熊猫金币指定提货仓库：熊猫普制金指定仓库（深圳）";

constexpr int kPasswordLength = 6;
constexpr int kDecimalDigits = 10;  // the alphabet "0".."9" of the random password
constexpr size_t kLendNoMaxBytes = 18;
// Minimum and step are whole grams; the tables carry them as reals.
constexpr double kGramRounding = 0.05;

// Positions of a registered pickup person (the session's alm_take_man_list).
constexpr size_t kManName = 0;
constexpr size_t kManCertType = 1;
constexpr size_t kManCertNum = 2;
constexpr size_t kManTel = 3;

// The parts of a list cut at ",", each without its blanks; empty parts,
// inner ones too, are left out.
std::vector<std::string> ListParts(const std::string& text)
{
    std::vector<std::string> parts;
    for (std::string& part : Util::Split(text, ",", true))
        if (!part.empty())
            parts.push_back(std::move(part));
    return parts;
}

std::string Text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

void CTakeGoodDlg::on_cmbCity_currentIndexChanged(int)
{
    CmbData* stores = ui->cmbStore;
    stores->clear();
    const std::string cityCode = ComboCurrentData(ui->cmbCity);
    const CStorInfoMgr& storeTable = CStorInfoMgr::GetInstance();
    if (!cityCode.empty()) {
        const CityRecord* city = CCityInfoMgr::GetInstance().FindCity(cityCode);
        // Ids the warehouse table lacks are not offered.
        for (const std::string& storId : ListParts(city ? city->all_stor_id : std::string())) {
            if (const StorRecord* store = storeTable.FindStor(storId))
                stores->AddItem(store->stor_name, store->stor_id);
        }
    } else {
        for (const StorRecord* store : storeTable.GetStorList())
            stores->AddItem(store->stor_name, store->stor_id);
    }
    stores->setCurrentIndex(stores->count() == 1 ? 0 : -1);
}

void CTakeGoodDlg::on_cmbVariety_currentIndexChanged(int)
{
    const std::string varietyId = ComboCurrentData(ui->cmbVariety);
    if (varietyId == kDesignatedVariety) {
        ShowInfoBox(this, CTextMgr::Instance().GetQText(QString::fromUtf8(kDesignatedTip), QStringLiteral("Info")),
                    Form::Tip());
        ReloadTakeMen(true);
        // The designated person collects with a password the exchange hands
        // over; the customer neither types nor sees it.
        const QString password = Q(Util::RandomText(kPasswordLength, kDecimalDigits, true));
        for (QLineEdit* edit : {ui->lePsw, ui->lePswConfirm}) {
            edit->setText(password);
            edit->setEnabled(false);
        }
    } else {
        ReloadTakeMen(false);
        for (QLineEdit* edit : {ui->lePsw, ui->lePswConfirm}) {
            edit->clear();
            edit->setEnabled(true);
        }
    }
    if (varietyId.empty()) {
        ui->lbVarietyTips->clear();
        return;
    }
    // A variety the table lacks leaves the tip as it was.
    if (const VarietyInfo* variety = CVarietyMgr::Instance().FindVariety(varietyId, true))
        ui->lbVarietyTips->setText(
            QString::asprintf("提货重量最小为%.0f克，且为%.0f的整数倍。", variety->min_pickup, variety->pickup_base));
}

void CTakeGoodDlg::ReloadTakeMen(bool designated)
{
    CmbData* men = ui->cmbTakeMan;
    men->clear();
    if (ui->cmbVariety->currentIndex() < 0)
        return;
    if (designated) {
        LoadDesignatedTakeMan();
        // Also when the parameter named nobody: the empty name then stops
        // the application at "请选择提货人".
        men->addItem(Q(m_designatedName));
    } else {
        const CAlmList registered = CGlobalMgr::Instance().GetTakeManList();
        for (size_t i = 0; i < registered.Count(); ++i)
            men->addItem(Q(registered.GetChild(i).GetString(kManName)));
    }
    men->setCurrentIndex(men->count() == 1 ? 0 : -1);
}

void CTakeGoodDlg::LoadDesignatedTakeMan()
{
    if (m_designatedLoaded)
        return;
    std::string value;
    // A failed query is asked again with the next choice of the variety.
    if (GetSysParaMap().QueryPara(value, kDesignatedPara, std::string()) == 0)
        m_designatedLoaded = true;
    const std::vector<std::string> parts = ListParts(value);
    if (parts.size() < 4)
        return;
    m_designatedName = parts[0];
    m_designatedCertNum = parts[2];
    m_designatedTel = parts[3];
}

void CTakeGoodDlg::on_cmbTakeMan_currentIndexChanged(int)
{
    if (ComboCurrentData(ui->cmbVariety) == kDesignatedVariety) {
        ui->cmbCertType->setEnabled(false);
        ui->cmbCertType->SetCurrentByData(kDesignatedCertType);
        ui->leCertNum->setEnabled(false);
        ui->leCertNum->setText(Q(m_designatedCertNum));
        ui->leTel->setEnabled(false);
        ui->leTel->setText(Q(m_designatedTel));
        return;
    }
    // The certificate is the registered person's; the phone may be changed.
    ui->leTel->setEnabled(true);
    ui->cmbCertType->setEnabled(false);
    ui->leCertNum->setEnabled(false);
    const int index = ui->cmbTakeMan->currentIndex();
    if (index < 0) {
        ui->cmbCertType->setCurrentIndex(-1);
        ui->leCertNum->clear();
        ui->leTel->clear();
        return;
    }
    const CAlmList person = CGlobalMgr::Instance().GetTakeManList().GetChild(static_cast<size_t>(index));
    ui->cmbCertType->SetCurrentByData(person.GetString(kManCertType));
    ui->leCertNum->setText(Q(person.GetString(kManCertNum)));
    ui->leTel->setText(Q(person.GetString(kManTel)));
}

bool CTakeGoodDlg::FillApplyRequest(ReqTakeGood& request)
{
    const auto refuse = [this](const QString& text) {
        ShowMessageBox(this, text, Form::Tip(), false);
        return false;
    };
    const int type = ui->cmbType->currentIndex();
    if (type == Form::kOrdinaryPickup) {
        request.pickup_sourt = "1";
    } else if (type == Form::kLeasedPickup) {
        request.lend_check_no = Text(ui->leLendNo);
        if (request.lend_check_no.empty())
            return refuse(QStringLiteral("请输入租借登记编号"));
        if (request.lend_check_no.size() > kLendNoMaxBytes)
            return refuse(QStringLiteral("租借登记编号长度超出范围，请输入正确的租借登记编号"));
        request.pickup_sourt = "2";
    }

    request.city_code = ComboCurrentData(ui->cmbCity);
    if (request.city_code.empty())
        return refuse(QStringLiteral("请选择提货城市"));
    request.stor_id = ComboCurrentData(ui->cmbStore);
    if (request.stor_id.empty())
        return refuse(QStringLiteral("请选择提货仓库"));
    request.variety_id = ComboCurrentData(ui->cmbVariety);
    if (request.variety_id.empty())
        return refuse(QStringLiteral("请选择交割品种"));
    request.take_man = ui->cmbTakeMan->currentText().toStdString();
    if (request.take_man.empty())
        return refuse(QStringLiteral("请选择提货人"));
    request.cert_type_id = ComboCurrentData(ui->cmbCertType);
    request.cert_num = ui->leCertNum->text().trimmed().toStdString();
    if (request.cert_num.empty())
        return refuse(QStringLiteral("请输入证件编号"));

    request.app_pwd = Text(ui->lePsw);
    if (request.app_pwd.empty())
        return refuse(QStringLiteral("提货密码不能为空"));
    if (request.app_pwd.size() != kPasswordLength)
        return refuse(QStringLiteral("提货密码必须为6位数字"));
    if (!Util::IsAllDigits(request.app_pwd))
        return refuse(QStringLiteral("提确认密码必须为数字"));
    if (request.app_pwd != Text(ui->lePswConfirm))
        return refuse(QStringLiteral("两次输入密码不一致"));
    request.tel = Text(ui->leTel);
    if (request.tel.empty())
        return refuse(QStringLiteral("请输入提货人联系电话"));

    request.app_amount = Text(ui->leWeight);
    if (const VarietyInfo* variety = CVarietyMgr::Instance().FindVariety(request.variety_id, true)) {
        // Digits only (the field's validator); an empty weight is 0.
        const qlonglong weight = ui->leWeight->text().toLongLong();
        const auto minimum = static_cast<qlonglong>(variety->min_pickup + kGramRounding);
        const auto step = static_cast<qlonglong>(variety->pickup_base + kGramRounding);
        if (weight < minimum)
            return refuse(QCoreApplication::translate("CTakeGoodDlg", "输入提货重量小于最小提货重量"));
        // A variety without a step (below half a gram) is held to its minimum only.
        if (step > 0 && (weight - minimum) % step != 0)
            return refuse(QCoreApplication::translate("CTakeGoodDlg", "输入提货重量不满足步长要求"));
    }
    request.take_date = CGlobalMgr::Instance().GetExchDate();
    // Only the rows the module switches show go out filled.
    if (!ui->cmbGoldForward->isHidden())
        request.gold_forword = ComboCurrentData(ui->cmbGoldForward);
    if (!ui->leRemark->isHidden())
        request.remark = Text(ui->leRemark);
    return true;
}

void CTakeGoodDlg::on_btnApplyForPickup_clicked()
{
    ReqTakeGood request;
    request.oper_flag = ReqTakeGood::kApply;
    request.pickup_sourt = "1";
    if (!FillApplyRequest(request))
        return;
    // What the customer confirms is the request built above.
    if (!AskYesNo(this, QStringLiteral("确实要申请提货吗?"), QStringLiteral("确认")))
        return;
    RspTakeGood answer;
    ui->btnApplyForPickup->setEnabled(false);
    const int result =
        TakeGoodRequestApi::Instance().TakeGood(answer, request, "提货申请", CommHandlerBase::kNotifyFailure);
    ui->btnApplyForPickup->setEnabled(true);
    if (result != 0)
        return;  // the system message reports it; the form keeps its content
    ShowInfoBox(this, QStringLiteral("已向交易所发送提货申请，您可以点击查询按钮重新查询提货申请列表！"), Form::Tip());
    on_btnQuery_clicked();
    ResetApplication();
}

void CTakeGoodDlg::ResetApplication()
{
    // The change handlers follow: every warehouse again, no pickup person,
    // no certificate or phone.
    ui->leLendNo->clear();
    ui->cmbCity->setCurrentIndex(-1);
    ui->cmbStore->setCurrentIndex(-1);
    for (QLineEdit* edit : {ui->leWeight, ui->lePsw, ui->lePswConfirm})
        edit->clear();
    ui->cmbVariety->setCurrentIndex(-1);
    ui->cmbGoldForward->setCurrentIndex(-1);
    ui->leRemark->clear();
}
