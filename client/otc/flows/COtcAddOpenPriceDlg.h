#pragma once
// Internal to the client: the public quote entry ("增加"), opened window-
// modal from the own-quote list. The user chooses an OTC trade type (one row
// per credit-inquiry period of it), an instrument and, for options ("29"),
// an option type and a delta; each row shows the instrument's current public
// quote beside editable buy and sell prices with their validity times and a
// check box. "发送" sends one "I401" add (oper_flag 4) per filled side of
// every checked row, the buy side first, and reports the outcome in one box.
//
// A send is checked whole before the first request goes out, validity times
// included; a send stopped by a check sends nothing and leaves the table
// editable. Once requests went out, their rows are unchecked (a second
// "发送" does not repeat them) and the table takes no edit until another
// trade type rebuilds it. GUI thread only; every request blocks until its
// answer.

#include "client/ui/BaseDialog.h"

#include <memory>

class COtcAddOpenPriceDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "OpenpricetoAdd";
    static constexpr int kWidth = 864;
    static constexpr int kHeight = 518;

    explicit COtcAddOpenPriceDlg(QWidget* parent = nullptr);
    ~COtcAddOpenPriceDlg() override;

public slots:
    void on_ComTradetype_currentIndexChanged(int index);
    void on_CombProdcode_currentIndexChanged(int index);
    void on_CombOptiontype_currentIndexChanged(int index);
    void on_BtnSend_clicked();

private:
    struct Form;

    // Writes the known public quote of the instrument into the four
    // current-quote cells of every row ("-" where empty); not for options.
    void RefreshCurrentQuotes();

    std::unique_ptr<Form> m_ui;
};
