#pragma once
// Shared by the application form's tests: the logged-in customer (own
// number, the "2012" codes of the session), the declaring-side code types, a
// communication handler that answers by code and oper_flag, and forms that
// the fixture deletes.

#include "tests/client/rfq/RfqBoxAnswerer.h"
#include "tests/client/storage/StorageTestSupport.h"

#include "client/comm/CReqPacket.h"
#include "client/session/CGlobalMgr.h"
#include "client/storage/LRadditional.h"
#include "client/storage/LendEntrDetailDlg.h"
#include "client/storage/LendEntrInfo.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace storagetest {

constexpr const char* kOwn = "1000000001";
constexpr const char* kOwnMember = "001600";
constexpr const char* kOwnCode = "1000000001";
constexpr const char* kOwnAbbr = "金穗贵金属";

// Answers "<code>_<oper_flag>" from `byOper` before the answers by code.
class OperCommHandler : public FakeCommHandler
{
public:
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        const auto found = byOper.find(ctx.code + "_" + req.Value("oper_flag"));
        if (found == byOper.end())
            return FakeCommHandler::SendAndReceive(rsp, req, ctx);
        const auto saved = answers;
        answers[ctx.code] = found->second;
        const int result = FakeCommHandler::SendAndReceive(rsp, req, ctx);
        answers = saved;
        return result;
    }

    // The requests of a code, in order.
    std::vector<StrMap> SentOf(const std::string& code, const std::string& operFlag = std::string()) const
    {
        std::vector<StrMap> found;
        for (const Sent& s : sent)
            if (s.code == code && (operFlag.empty() || s.fields.GetValue("oper_flag") == operFlag))
                found.push_back(s.fields);
        return found;
    }

    std::map<std::string, Answer> byOper;
};

class FormFixture : public StorageFixture
{
protected:
    FormFixture()
    {
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId(kOwn);
        operComm.answers["1006"] = comm.answers["1006"];
        operComm.answers["2012"] = {0, "00000000",
                                    std::string("#rsp_msg=ok#oper_flag=7#member_no=0016#member_id=") + kOwnMember +
                                        "#acct_no=" + kOwn + "#cust_id=" + kOwnCode + "#cust_abbr=" + kOwnAbbr + "#"};
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.AddCode("impawn_flag", CodeItem{"1", "出质方"});
        codes.AddCode("impawn_flag", CodeItem{"2", "质权方"});
    }
    ~FormFixture() override
    {
        for (const QPointer<LRadditional>& form : m_forms)
            delete form.data();
        CGlobalMgr::Instance().Clear();
    }

    LRadditional* Open(int mode, int operation)
    {
        auto* form = new LRadditional;
        form->InitMode(mode, operation);
        m_forms.emplace_back(form);
        return form;
    }

    template <typename W = QLineEdit>
    static W* Get(const LRadditional* form, const char* name)
    {
        W* widget = form->findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static std::string TextOf(const LRadditional* form, const char* name)
    {
        return Get(form, name)->text().toStdString();
    }
    static void SetText(const LRadditional* form, const char* name, const char* text)
    {
        Get(form, name)->setText(QString::fromUtf8(text));
    }
    static std::string Caption(const LRadditional* form, const char* name)
    {
        return Get<QLabel>(form, name)->text().toStdString();
    }
    // A date as the user picks it: the form's day count runs.
    static void PickDate(const LRadditional* form, const char* name, const QDate& date)
    {
        Get<CusDateEdit>(form, name)->setDate(date);
    }
    static void SelectSide(const LRadditional* form, const char* side)
    {
        Get<CCmbCodeTable>(form, "cmbLendFlag")->SetCurrentByData(side);
    }

    // Everything the lend and pledge checks ask for, the other party typed
    // in, and the one detail row of 1000 g: OK would send.
    static void FillValid(const LRadditional* form)
    {
        SetText(form, "leLendCodeNo", "HT-2026-01");
        SetText(form, "leNotionalPrincipal", form->FormMode() == LRadditional::kModeLend ? "450000.00" : "DK-01");
        PickDate(form, "dateEnd", QDate::currentDate().addDays(30));
        SetText(form, "leLendRate", form->FormMode() == LRadditional::kModeLend ? "0.0125" : "99999999.99");
        const bool outDeclares = ComboCurrentData(Get<CCmbCodeTable>(form, "cmbLendFlag")) == "1";
        SetText(form, outDeclares ? "leInMemberId" : "leOutMemberId", "001700");
        SetText(form, outDeclares ? "leInCustID" : "leOutCustID", "2000000002");
        SetText(form, outDeclares ? "leInCustName" : "leOutCustName", "华东金银");
        if (LendEntrDetailDlg* row = form->DetailTable()->RowEditor(0))
            row->WeightBox()->setValue(1000);
    }

    // The boxes `action` shows (answered "确定", or Cancel for questions
    // when `yes` is false), title and text.
    static std::vector<std::pair<std::string, std::string>> Boxes(const std::function<void()>& action,
                                                                  bool yes = true)
    {
        RfqBoxAnswerer answerer(yes);
        action();
        std::vector<std::pair<std::string, std::string>> shown;
        for (const auto& box : answerer.boxes)
            shown.emplace_back(box.title, box.text);
        return shown;
    }

    OperCommHandler operComm;

private:
    std::vector<QPointer<LRadditional>> m_forms;
};

}  // namespace storagetest
