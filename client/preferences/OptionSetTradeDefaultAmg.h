#pragma once
// Internal to the client: the preferences page "OptionTradeDefaultAmg": the
// default lots the order panel proposes per market, instrument, trade type
// and direction. The page edits its own copy of the rules: a list page with
// "添加", "修改" and "删除", and an editor page of dependent combo boxes.
// Save replaces the process-wide rules by the copy and writes them to
// config_user.ini ([trade] "default_amt"), every time it is called.
//
// The editor allows one direction at a time (trade type, else buy/sell, else
// open/close, else long/short), and no open/close or long/short for the
// spot markets "00" and "01" (nor bourse "03"). A rule is one setting per
// key: adding or modifying onto a key another rule holds is refused
// ("当前设置已存在！"). A modified rule keeps what the editor's lists do not
// hold (several codes in a field, an instrument or market no longer listed,
// its exchange): such a value shows as an item of its own, and only a field
// the customer sets changes.

#include <string>

#include "client/preferences/OptionPageBase.h"
#include "client/settings/CTradeDefaultAmt.h"

class CCmbCodeTable;
class CmbExchange;
class CmbInstSimple;
class GtTableWidget;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;

class OptionSetTradeDefaultAmg : public OptionPageBase
{
    Q_OBJECT
public:
    explicit OptionSetTradeDefaultAmg(QWidget* parent = nullptr);

    void Save() override;

    // The copy being edited.
    const CTradeDefaultAmt& Working() const { return m_working; }
    // The text of a rule's field in the table: each listed code's caption,
    // followed by "," when the field lists more than one.
    static QString CellText(const std::string& value, const char* codeTable);

    QStackedWidget* stackedWidget = nullptr;
    QWidget* page = nullptr;
    QWidget* page_2 = nullptr;
    QPushButton* pushButton_add = nullptr;
    QPushButton* pushButton_modify = nullptr;
    QPushButton* pushButton_del = nullptr;
    GtTableWidget* tableWidget = nullptr;
    QPushButton* pushButton_back = nullptr;
    CmbExchange* cmb_bourse_id = nullptr;
    CCmbCodeTable* cmb_market_id = nullptr;
    CmbInstSimple* cmb_inst_code = nullptr;
    CCmbCodeTable* cmb_exch_code = nullptr;
    CCmbCodeTable* cmb_bs = nullptr;
    CCmbCodeTable* cmb_kp = nullptr;
    CCmbCodeTable* cmb_long_short = nullptr;
    QSpinBox* spinBox_amt = nullptr;
    QPushButton* pushButton_5 = nullptr;

public slots:
    void on_pushButton_back_clicked();
    void on_pushButton_add_clicked();
    void on_pushButton_del_clicked();
    void on_pushButton_modify_clicked();
    void on_cmb_bourse_id_currentIndexChanged(int index);
    void on_cmb_market_id_currentIndexChanged(int index);
    void on_cmb_inst_code_currentIndexChanged(int index);
    void on_cmb_exch_code_currentIndexChanged(int index);
    void on_cmb_bs_currentIndexChanged(int index);
    void on_cmb_kp_currentIndexChanged(int index);
    void on_cmb_long_short_currentIndexChanged(int index);
    void on_pushButton_5_clicked();

private:
    void BuildForm();
    void BuildEditor();
    // The bourse and market of the chosen instrument; without one bourse
    // "01" and the chosen market.
    void ChosenTrading(std::string& bourse, std::string& market) const;
    // Rule M: open/close and long/short apply to the chosen instrument's (or
    // market's) trading.
    bool OffsetAllowed() const;
    void ApplyRuleM();
    // Rule D: one direction field at a time.
    void ApplyRuleD();
    void FillInstruments(const std::string& market);
    void FillTradeTypes();
    void ClearDirections();
    void FillTable();
    void AppendTableRow(const TradeDefaultAmtRow& row);
    TradeDefaultAmtRow ComposeRow() const;
    void Message(const char* text);

    CTradeDefaultAmt m_working;
    // The key of the rule being modified; empty while a new one is composed.
    std::string m_editKey;
    // The exchange of the rule being modified, which the editor never shows.
    std::string m_editBourse;
    QLabel* m_bourseLabel = nullptr;
};
