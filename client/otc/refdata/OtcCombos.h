#pragma once
// Internal to the client: the OTC selection fields the order, registration
// and post-trade windows share. Every item is (text, data); windows read the
// data with ComboCurrentData. After any Fill the first item is current.
//
// - CmbInstOtc: the instruments of one OTC trade type (OtcInstList).
// - CmbTradeTypeOtc: "即期" 25, "远期" 26, "掉期" 27, optionally "拆借" 28,
//   "期权" 29.
// - CmbPeriodOtc: the periods of one trade type (OtcMgr) driving a date edit;
//   it refills itself when the periods are reloaded (bus 163).
// - CmbEntrState, CmbEntrState2, CmbParaModifyState, CmbRefPriceChangeState:
//   application states, the filters of the post-trade lists.

#include "client/comm/CSubscriberBase.h"
#include "client/ui/CmbData.h"

#include <QComboBox>

#include <string>

class CusDateEdit;

class CmbInstOtc : public CmbData
{
    Q_OBJECT
public:
    explicit CmbInstOtc(QWidget* parent = nullptr);

    // Rebuilds the items: the empty one when asked, then one per instrument
    // of the trade type in list order, data its prod_code, text its prod_code
    // or, labelled, "[prod_code]prod_name". With blockSignals no change
    // signal reaches the owner and the earlier blocking is restored. 0.
    int FillImpl(const std::string& tradeType, bool labelled, bool withEmpty, bool blockSignals);
    int Fill(const std::string& tradeType, bool withEmpty, bool blockSignals);
};

class CmbTradeTypeOtc : public CmbData
{
    Q_OBJECT
public:
    explicit CmbTradeTypeOtc(QWidget* parent = nullptr);

    // The first three types, lending and option when asked, the empty item
    // first when asked. No change signal; signals are unblocked afterwards.
    void Fill(bool withLendOption, bool withEmpty);
};

class CmbPeriodOtc : public CmbData, public CSubscriberBase
{
    Q_OBJECT
public:
    explicit CmbPeriodOtc(QWidget* parent = nullptr);
    ~CmbPeriodOtc() override;

    // Remembers the settings, then rebuilds the items of this combo and of
    // the linked one (which takes the trade type): the empty item (this combo
    // only) when asked, then OtcMgr's periods of the type ("BROKEN" last but
    // for spot "25"). Signals are not blocked: the date rule runs for the new
    // first item, the linked combo's with its own date edit. 0.
    int Fill(const std::string& tradeType, bool withEmpty, CmbPeriodOtc* linked, CusDateEdit* dateEdit);
    // Another date edit, the rest kept.
    void SetDateEdit(CusDateEdit* dateEdit);

    // Bus 163: UpdateWhenSystemIni on the GUI thread (queued from another).
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    const std::string& TradeType() const { return m_tradeType; }

public slots:
    // Refills from the remembered settings without a change signal of this
    // combo, then applies the date rule once.
    void UpdateWhenSystemIni();
    // The date rule: "BROKEN" sets the edit to today and enables it; a
    // period writes its date (when it has one) and disables it.
    void on_cmb_currentIndexChanged(int index);

private:
    CusDateEdit* m_dateEdit = nullptr; // not owned
    std::string m_tradeType;
    CmbPeriodOtc* m_linked = nullptr; // not owned
    bool m_withEmpty = false;
};

// "未申请" 0, "本方已申请" 1, "对方已申请" 2, "取消申请" 3, "全部" (empty); appends.
class CmbEntrState : public QComboBox
{
    Q_OBJECT
public:
    explicit CmbEntrState(QWidget* parent = nullptr);
    int Fill(bool withEmpty);
};

// "未申请" 0, "申请" 1, "取消申请" 2; clears first.
class CmbEntrState2 : public CmbData
{
    Q_OBJECT
public:
    explicit CmbEntrState2(QWidget* parent = nullptr);
    int Fill(bool withEmpty);
};

// "全部" (empty), "未申请" 0, "本方已申请" 1, "对方已申请" 2, "取消申请" 3; appends.
class CmbParaModifyState : public CmbData
{
    Q_OBJECT
public:
    explicit CmbParaModifyState(QWidget* parent = nullptr);
    int Fill(bool withEmpty);
};

// "未申请" 0, "本方已申请" 1, "对方已申请" 2 (translated); appends.
class CmbRefPriceChangeState : public QComboBox
{
    Q_OBJECT
public:
    explicit CmbRefPriceChangeState(QWidget* parent = nullptr);
    int Fill(bool withEmpty);
};
