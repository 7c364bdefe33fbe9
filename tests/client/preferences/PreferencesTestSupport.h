// Shared pieces of the preferences tests: a program folder with the option
// menu and config_user.ini, the bus listener and the box recorder, and a
// refresh period recorder in place of the main window.
#pragma once

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "client/preferences/PreferencesServices.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/COptionalInstMgr.h"
#include "tests/client/shell/ShellTestSupport.h"
#include "tests/client/ui/UiTestSupport.h"

// Texts in test failures as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Records the refresh periods the system page sets, installed while it lives.
class RefreshRecorder : public PreferencesServices
{
public:
    RefreshRecorder() { PreferencesServices::Install(this); }
    ~RefreshRecorder() override { PreferencesServices::Install(nullptr); }
    void SetRefreshPeriod(int seconds) override { periods.push_back(seconds); }
    std::vector<int> periods;
};

// The edition before login is "Z": the option menu the dialog reads.
inline void WriteOptionMenu(const ProgramDir& program, const std::string& items)
{
    program.Write("Setting/OptionMenuZ.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main_menu>\n" + items +
                                                 "</main_menu>\n");
}

// The value of System/key in config_user.ini as the file holds it.
inline std::string StoredValue(const std::string& key, const std::string& section = "System")
{
    return CSysConfig::Instance().ReadUserValue(section, key, "<missing>");
}

// Answers the modal windows that open while it lives: a standard box is
// recorded and accepted ("确定") or, with `accept` clear, closed; a question
// box (QMessageBox) is recorded and answered by the button captioned
// `messageAnswer`; any other modal window goes once to `onWindow`.
class ModalDriver : public BoxRecorder
{
public:
    ModalDriver()
    {
        accept = true;
        onOther = [this](QWidget* widget) { Other(widget); };
    }

    QString messageAnswer = QStringLiteral("是");
    std::function<void(QWidget*)> onWindow;

    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const Box& box : boxes)
            texts.push_back(box.text);
        return texts;
    }

private:
    void Other(QWidget* widget)
    {
        if (auto* question = qobject_cast<QMessageBox*>(widget)) {
            boxes.push_back({question->windowTitle(), question->text()});
            for (QAbstractButton* button : question->buttons())
                if (button->text() == messageAnswer) {
                    button->click();
                    break;
                }
            return;
        }
        if (!onWindow || Handled(widget))
            return;
        m_handled.push_back(widget);
        // Outside the poll: what it does may open a box whose loop needs the
        // poll again (a timer never fires into itself).
        QPointer<QWidget> target = widget;
        QTimer::singleShot(0, [this, target] {
            if (target)
                onWindow(target);
        });
    }
    bool Handled(QWidget* widget) const
    {
        for (const QPointer<QWidget>& done : m_handled)
            if (done == widget)
                return true;
        return false;
    }

    std::vector<QPointer<QWidget>> m_handled;
};

// The instruments and code tables the list pages read: bourse "01" with
// markets "00" (Au99.99), "01" (Au(T+5)), "02" (Au(T+D), shown as "AuTD",
// mAu(T+D), Ag(T+D)) and "05" (SHAU), and one instrument of bourse "02".
// Forgotten again when the object goes.
class ListPagesData
{
public:
    ListPagesData()
    {
        Inst("Au99.99", "00", "Au99.99", "黄金99.99");
        Inst("Au(T+5)", "01", "Au(T+5)", "黄金T+5");
        Inst("Au(T+D)", "02", "AuTD", "黄金延期");
        Inst("mAu(T+D)", "02", "mAu(T+D)", "迷你黄金延期");
        Inst("Ag(T+D)", "02", "Ag(T+D)", "白银延期");
        Inst("SHAU", "05", "SHAU", "上海金定价");
        Inst("IAU100g", "02", "IAU100g", "国际板黄金100克", "02");
        Codes("b_market_id", {{"00", "现货实盘"}, {"01", "现货即期"}, {"02", "现货延期交收"}});
        Codes("exch_code", {{"4011", "现货实盘买入"}, {"4012", "现货实盘卖出"}, {"4021", "现货即期买入"},
                            {"4022", "现货即期卖出"}, {"4041", "现货延期交收开多仓"}, {"4042", "现货延期交收开空仓"},
                            {"4043", "现货延期交收平多仓"}, {"4044", "现货延期交收平空仓"},
                            {"4045", "现货延期交收收货申报"}});
        Codes("b_buyorsell", {{"b", "买"}, {"s", "卖"}});
        Codes("b_offset_flag", {{"0", "开仓"}, {"1", "平仓"}});
        Codes("b_longorshort", {{"l", "多"}, {"s", "空"}});
        Codes("bourse_name", {{"01", "上海黄金交易所"}});
        Codes("exchange_id", {{"01", "上海黄金交易所"}});
    }
    ~ListPagesData()
    {
        CInstMgr::Instance().ClearInsts();
        CCodeTableMgr::Instance().Clear();
        COptionalInstMgr::Instance().Clear();
    }

private:
    static void Inst(const std::string& code, const std::string& market, const std::string& shown,
                     const std::string& name, const std::string& bourse = "01")
    {
        InstRecord r;
        r.key = InsInfo(code);
        r.key.bourseId = bourse;
        r.key.instCode = shown;
        r.inst_code = shown;
        r.prod_name = name;
        r.market_id = market;
        r.tick = 0.01;
        r.measure_unit = 1000;
        r.active = true;
        CInstMgr::Instance().AddInst(r);
    }
    static void Codes(const std::string& type, const std::vector<std::pair<std::string, std::string>>& codes)
    {
        for (const auto& [id, desc] : codes)
            CCodeTableMgr::Instance().AddCode(type, CodeItem{id, desc});
    }
};
