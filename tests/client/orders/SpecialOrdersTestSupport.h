// Shared pieces of the batch and forecast order tests: a communication
// handler that answers each request code by a script and records what was
// sent, and a hand that answers the boxes the windows open.
#pragma once

#include "OrdersTestSupport.h"

#include "client/comm/CommHandlerBase.h"
#include "client/comm/StrMap.h"
#include "client/ui/TemplateDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Answers requests by code; every answer body is decoded, also under a
// refusal code, as a server's refusal carries its own "rsp_msg".
class ScriptedComm : public CommHandlerBase
{
public:
    struct Answer
    {
        int result = 0;                 // non-zero: no answer arrived
        std::string code = "00000000";
        std::string body = "#rsp_msg=ok#";
    };
    struct Sent
    {
        std::string code;
        StrMap fields;
    };
    using Script = std::function<Answer(const StrMap& fields)>;

    ScriptedComm() : m_previous(&CommHandlerBase::Current()) { SetCurrent(this); }
    ~ScriptedComm() { SetCurrent(m_previous); }

    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        sent.push_back({ctx.code, req.Fields()});
        Answer answer;
        auto it = scripts.find(ctx.code);
        if (it != scripts.end())
            answer = it->second(req.Fields());
        if (answer.result != 0) {
            rsp.SetError("Loca1001", "连接服务器失败");
            return answer.result;
        }
        rsp.SetAnswer(answer.body, answer.code, ctx);
        return 0;
    }

    void Always(const std::string& code, const Answer& answer)
    {
        scripts[code] = [answer](const StrMap&) { return answer; };
    }
    std::vector<Sent> SentWith(const std::string& code) const
    {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.code == code)
                out.push_back(s);
        return out;
    }
    std::vector<std::string> Codes() const
    {
        std::vector<std::string> out;
        for (const Sent& s : sent)
            out.push_back(s.code);
        return out;
    }

    std::map<std::string, Script> scripts;
    std::vector<Sent> sent;

private:
    CommHandlerBase* m_previous;
};

// Answers the boxes that open, in order, with the given buttons ("确定" or
// "取消"), and keeps the text of each box. A box beyond the list is closed
// with "确定" and counted.
class BoxHand
{
public:
    explicit BoxHand(std::vector<QString> buttons = {}) : m_buttons(buttons.begin(), buttons.end())
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
        m_timer.start();
    }
    // The texts of the boxes answered so far.
    std::vector<QString> texts;
    // The hook runs while a box is open, before it is answered.
    std::function<void()> whileOpen;

    QString All() const
    {
        QString all;
        for (const QString& t : texts)
            all += t + "|";
        return all;
    }

private:
    void Look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<TemplateDialog*>(w);
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            QString text;
            for (const QTextEdit* edit : box->findChildren<QTextEdit*>())
                text += edit->toPlainText();
            texts.push_back(text.remove(QLatin1Char('\r')));
            if (whileOpen)
                whileOpen();
            const QString button = m_buttons.empty() ? QStringLiteral("确定") : m_buttons.front();
            if (!m_buttons.empty())
                m_buttons.pop_front();
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->text() == button) {
                    box->setProperty("answered", true);
                    b->click();
                    return;
                }
        }
    }

    std::deque<QString> m_buttons;
    QTimer m_timer;
};
