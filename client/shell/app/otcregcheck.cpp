// The registration entry steps of the scripted OTC run: on "信用询价登记"
// an offline deal of each group ("即远掉", "拆借", "期权") entered in its
// entry dialog — counterparty 001700 / 2000000017 looked up, a direction,
// the group's trade elements — and submitted; the question is answered and
// the answer's tip pictured.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include "client/otc/page/EPDetaileQuote.h"
#include "client/otc/page/EPInquiryRegistration.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/otc/registration/CTraderInfoDlg.h"
#include "client/otc/registration/CTraderInfoDlgForm.h"
#include "client/shell/MainWindow.h"
#include "client/shell/app/OtcRun.h"

namespace otccheck {
namespace {

using scripted::Check;
using scripted::Wait;

constexpr int kRegistrationPage = 3;

struct Entry
{
    CTraderInfoDlg& dialog;

    void Pick(const char* combo, const char* data) const
    {
        auto* box = dialog.Ui().Get<QComboBox>(combo);
        const int at = box->findData(QString::fromLatin1(data));
        box->setCurrentIndex(at >= 0 ? at : 0);
    }
    void Type(const char* edit, const char* text) const
    {
        dialog.Ui().Get<QLineEdit>(edit)->setText(QString::fromUtf8(text));
    }
};

// The group's trade elements; the button that submits them.
const char* EnterElements(const Entry& e, const std::string& mode)
{
    if (mode == CTraderInfoDlg::kSfsMode) {
        e.Pick("m_TradeType", "26");
        e.Pick("m_ComProdName", "AU9999.F");
        e.Type("m_EditTradevolume", "10");
        e.Type("m_EditPrice", "453.10");
        e.Pick("m_ComSettleType", "1");
        e.Pick("m_ComLiquType", "0");
        e.Pick("m_ComPeriod", "1M");
        e.Type("m_EditRemark", "线下远期成交");
        return "m_BtnSend";
    }
    if (mode == CTraderInfoDlg::kLendMode) {
        e.Pick("tab4_m_ProdName", "AU9999.L");
        e.Type("tab4_m_Volume", "30");
        e.Type("tab4_m_BasePrice", "452.80");
        e.Pick("tab4_m_Base", "2");
        e.Pick("tab4_m_Period", "3M");
        e.Pick("tab4_m_ClearType", "0");
        e.Type("tab4_m_AnnualDate", "2.60");
        e.Pick("tab4_m_Warehouse", "S01");
        return "tab4_m_Send";
    }
    e.Pick("tab3_m_Prodname", "AU9999.O");
    e.Pick("tab3_m_ExeType", "1");
    e.Pick("tab3_m_OptionType", "2");
    e.Type("tab3_m_volume", "4");
    e.Type("tab3_m_ExePrice", "458.00");
    e.Type("tab3_m_OptionMoney", "9.80");
    e.Pick("tab3_m_Period", "3M");
    e.Pick("tab3_m_SettleType", "1");
    return "tab3_m_BtnSend";
}

} // namespace

void RunOtcRegistrationEntrySteps(Run& run)
{
    EPDetaileQuote* processing = run.page.Processing();
    run.page.ActivateDockWidget(QString::fromUtf8(EnquiryPrice::kProcessingDock));
    processing->Button(kRegistrationPage)->click();
    EPInquiryRegistration* registration = processing->Registration();
    Check(registration && processing->Stack()->currentWidget() == processing->Page(kRegistrationPage),
          "信用询价登记 is in front");
    if (!registration)
        return;
    for (int group = 0; group < registration->Captions().size(); ++group) {
        const QString caption = registration->Captions().at(group);
        registration->Button(group)->click();
        Wait(300);
        auto* dialog = qobject_cast<CTraderInfoDlg*>(registration->Page(group));
        Check(dialog != nullptr, qPrintable(caption + QStringLiteral(": the entry dialog")));
        if (!dialog)
            continue;
        const Entry entry{*dialog};
        entry.Type("m_EditCouSeatNo", "001700");
        entry.Type("m_EditCouCustId", "2000000017");
        dialog->on_m_EditCouCustId_editingFinished();
        Wait(300);
        entry.Pick("m_ComBs", "b");
        dialog->Ui().Get<QComboBox>("m_ComCouBrockerName")->setCurrentIndex(0);
        dialog->Ui().Get<QComboBox>("m_ComCouTraderName")->setCurrentIndex(0);
        Check(!dialog->Ui().Get<QLineEdit>("m_EditCouMemberNo")->text().isEmpty(),
              qPrintable(caption + QStringLiteral(": the counterparty is found")));
        Picture(QStringLiteral("registration-parties-%1").arg(group + 1));
        const char* send = EnterElements(entry, dialog->Mode());
        dialog->Ui().tabWidget->setCurrentIndex(dialog->Ui().tabWidget->count() > 1 ? 1 : 0);
        Wait(300);
        Picture(QStringLiteral("registration-elements-%1").arg(group + 1));
        ClickLater(dialog->Ui().Get<QPushButton>(send));
        Wait(1800);
        const QString tip = TakeTip(run.window, QStringLiteral("registration-submitted-%1").arg(group + 1));
        Check(tip.contains(QStringLiteral("登记提交成功")),
              qPrintable(caption + QStringLiteral(": the registration is submitted")));
    }
}

} // namespace otccheck
