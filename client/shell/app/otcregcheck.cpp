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

#include <string>
#include <vector>

namespace otccheck {
namespace {

using scripted::Check;
using scripted::Wait;

// Walks the registration page's group buttons in turn and fills each group's entry dialog in
// stages: counterparty first, then direction and names, then the trade elements looked up by the
// dialog's mode. Both input stages go through one helper that addresses widgets by object name, so
// the tables here must match the dialog's form. A missing registration page ends the steps, while
// a missing dialog or an unknown mode only skips that group. The other checks report and let the
// run go on.
constexpr int kRegistrationPage = 3;

// One input of an entry dialog: a combo's item by its data (the first item
// when it lacks that data) or an edit's text.
struct Input
{
    // Has to agree with the widget's class, because it decides whether the name is looked up as a
    // QComboBox or a QLineEdit.
    bool combo;
    const char* name;
    // Read as UTF-8 for an edit but as Latin-1 for a combo, so Chinese text such as the remark
    // works only in an edit.
    const char* value;
};

// A group's trade elements and the button that submits them.
struct Elements
{
    const char* mode;
    // Applied in the listed order, so an input that depends on an earlier choice must stand after
    // it.
    std::vector<Input> inputs;
    const char* send;
};

const std::vector<Elements>& GroupElements()
{
    // Built on the first call and kept until the program ends, which keeps the pointers handed out
    // by ElementsOf valid.
    static const std::vector<Elements> groups = {
        {CTraderInfoDlg::kSfsMode,
         {{true, "m_TradeType", "26"}, {true, "m_ComProdName", "AU9999.F"}, {false, "m_EditTradevolume", "10"},
          {false, "m_EditPrice", "453.10"}, {true, "m_ComSettleType", "1"}, {true, "m_ComLiquType", "0"},
          {true, "m_ComPeriod", "1M"}, {false, "m_EditRemark", "线下远期成交"}},
         "m_BtnSend"},
        {CTraderInfoDlg::kLendMode,
         {{true, "tab4_m_ProdName", "AU9999.L"}, {false, "tab4_m_Volume", "30"}, {false, "tab4_m_BasePrice", "452.80"},
          {true, "tab4_m_Base", "2"}, {true, "tab4_m_Period", "3M"}, {true, "tab4_m_ClearType", "0"},
          {false, "tab4_m_AnnualDate", "2.60"}, {true, "tab4_m_Warehouse", "S01"}},
         "tab4_m_Send"},
        {CTraderInfoDlg::kOptionMode,
         {{true, "tab3_m_Prodname", "AU9999.O"}, {true, "tab3_m_ExeType", "1"}, {true, "tab3_m_OptionType", "2"},
          {false, "tab3_m_volume", "4"}, {false, "tab3_m_ExePrice", "458.00"}, {false, "tab3_m_OptionMoney", "9.80"},
          {true, "tab3_m_Period", "3M"}, {true, "tab3_m_SettleType", "1"}},
         "tab3_m_BtnSend"},
    };
    return groups;
}

void Enter(CTraderInfoDlg& dialog, const std::vector<Input>& inputs)
{
    for (const Input& in : inputs) {
        if (!in.combo) {
            dialog.Ui().Get<QLineEdit>(in.name)->setText(QString::fromUtf8(in.value));
            continue;
        }
        auto* box = dialog.Ui().Get<QComboBox>(in.name);
        // findData gives -1 for data the combo lacks; the next line then takes item 0. If
        // "AU9999.F" is not offered, the first contract is used and no check reports the switch.
        const int at = box->findData(QString::fromLatin1(in.value));
        box->setCurrentIndex(at >= 0 ? at : 0);
    }
}

// The elements of the dialog's group; null for another mode.
const Elements* ElementsOf(const std::string& mode)
{
    // The comparison is by content, since one side is a std::string; the mode pointers themselves
    // need not be equal.
    for (const Elements& e : GroupElements())
        if (mode == e.mode)
            return &e;
    return nullptr;
}

} // namespace

void RunOtcRegistrationEntrySteps(Run& run)
{
    EPDetaileQuote* processing = run.page.Processing();
    run.page.ActivateDockWidget(QString::fromUtf8(EnquiryPrice::kProcessingDock));
    // The click must come before the check below, which compares the stack's current widget with
    // this page.
    processing->Button(kRegistrationPage)->click();
    EPInquiryRegistration* registration = processing->Registration();
    Check(registration && processing->Stack()->currentWidget() == processing->Page(kRegistrationPage),
          "信用询价登记 is in front");
    if (!registration)
        return;
    // One index serves caption, button and page, so the three must keep the same order.
    for (int group = 0; group < registration->Captions().size(); ++group) {
        const QString caption = registration->Captions().at(group);
        registration->Button(group)->click();
        Wait(300);
        auto* dialog = qobject_cast<CTraderInfoDlg*>(registration->Page(group));
        Check(dialog != nullptr, qPrintable(caption + QStringLiteral(": the entry dialog")));
        if (!dialog)
            continue;
        Enter(*dialog, {{false, "m_EditCouSeatNo", "001700"}, {false, "m_EditCouCustId", "2000000017"}});
        // setText does not emit editingFinished, so the slot is called by hand, after both seat
        // and customer number are in place.
        dialog->on_m_EditCouCustId_editingFinished();
        Wait(300);
        Enter(*dialog, {{true, "m_ComBs", "b"}});
        dialog->Ui().Get<QComboBox>("m_ComCouBrockerName")->setCurrentIndex(0);
        dialog->Ui().Get<QComboBox>("m_ComCouTraderName")->setCurrentIndex(0);
        // The run never types the member number, so text in this field is taken as the sign that
        // the lookup filled it.
        Check(!dialog->Ui().Get<QLineEdit>("m_EditCouMemberNo")->text().isEmpty(),
              qPrintable(caption + QStringLiteral(": the counterparty is found")));
        // Picture numbers start at 1: group 0 gives "registration-parties-1".
        Picture(QStringLiteral("registration-parties-%1").arg(group + 1));
        const Elements* elements = ElementsOf(dialog->Mode());
        Check(elements != nullptr, qPrintable(caption + QStringLiteral(": a group the run knows")));
        if (!elements)
            continue;
        Enter(*dialog, elements->inputs);
        // Brings the second tab forward for the picture when there is one; with a single tab the
        // index stays 0. The inputs are already set, as that does not need their tab to be
        // visible.
        dialog->Ui().tabWidget->setCurrentIndex(dialog->Ui().tabWidget->count() > 1 ? 1 : 0);
        Wait(300);
        Picture(QStringLiteral("registration-elements-%1").arg(group + 1));
        // The click is deferred so that this function is already in the wait below when the
        // submission runs.
        ClickLater(dialog->Ui().Get<QPushButton>(elements->send));
        Wait(1800);
        const QString tip = TakeTip(run.window, QStringLiteral("registration-submitted-%1").arg(group + 1));
        Check(tip.contains(QStringLiteral("登记提交成功")),
              qPrintable(caption + QStringLiteral(": the registration is submitted")));
    }
}

} // namespace otccheck
