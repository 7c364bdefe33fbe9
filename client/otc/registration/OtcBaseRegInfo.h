#pragma once
// Internal to the client: the base of the detail dialogs of one offline trade
// registration (线下交易登记): the registration's field map, the parties form
// (action buttons, deal header, buyer's and seller's sections) and the three
// actions on the registration: customer pass / not pass ("I413"), member
// pass / not pass ("I414") and cancellation ("I412"). A subclass adds the
// trade elements of its trade type below the parties form.
//
// A subclass, in this order: constructs the base; builds its form with a
// top-level vertical layout and inserts PartiesWidget() at index 0 with
// stretch 1; calls resetLayout and sets its title; SetFieldMap; then
// FillParties, its own labels (AddElements / FillElements) and last
// ApplyConfirmationStates.
//
// Every value is a plain-text label: a registration's text is never read as
// rich text. Each action sends synchronously on the GUI thread, with notice
// mode 0 (one system message, success or failure). While a request is out
// the five buttons are disabled and a further press sends nothing; an
// accepted confirmation or refusal disables its pair (customer pair after
// "I413", member pair after "I414"), a failed one leaves the buttons as they
// were. Deleted when closed.

#include "client/ui/BaseDialog.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;

// One registration as the registration list shows it: column id -> the text
// of the row's cell (UTF-8). Keys the list does not carry read as "-".
using OtcRegFieldMap = std::map<std::string, std::string>;

// One caption and value pair of a trade-element grid.
struct OtcRegLabel
{
    int row;
    int captionColumn;
    int captionSpan;
    const char* captionName;  // object names of the two labels
    const char* caption;
    int valueColumn;
    int valueSpan;
    const char* valueName;
    const char* key;  // the field-map key shown unchanged; null for a value the dialog computes
};

class OtcBaseRegInfo : public BaseDialog
{
    Q_OBJECT
public:
    explicit OtcBaseRegInfo(QWidget* parent = nullptr);
    ~OtcBaseRegInfo() override;

    // The text of the key, "-" when the map has no such key.
    QString GetValue(const std::string& key) const;
    QWidget* PartiesWidget() const;
    // The deal header and both party sections; "卖方" or "拆出" in "buyorsell"
    // shows the own side as seller, anything else as buyer.
    void FillParties();
    void SetCustButtonsEnabled(bool enabled);
    void SetMemberButtonsEnabled(bool enabled);
    // "即远掉" for "25", "26", "27", "拆借" for "28", "期权" for "29"; else empty.
    static std::string TradeTypeGroupName(const std::string& code);
    // flag "1" pass, "0" not pass.
    void CustConfirm(const std::string& flag);
    void MemberConfirm(const std::string& flag);

protected:
    void SetFieldMap(const OtcRegFieldMap& fields) { m_fields = fields; }
    // Each pair enabled exactly when its state, turned back into its code
    // ("b_cust_confirm_state", "b_m_confirm_state"), is "0", "1" or "2". The
    // cancel button is never disabled.
    void ApplyConfirmationStates();

    // Caption and value labels: captions aligned right and vertically
    // centred where asked; values plain text, "静态" until filled.
    static QLabel* NewCaption(QWidget* parent, const char* name, const char* text, bool alignRight);
    static QLabel* NewValue(QWidget* parent, const char* name);
    // Puts the pairs into the grid; the keyed values are filled by FillElements.
    void AddElements(QWidget* parent, QGridLayout* grid, const std::vector<OtcRegLabel>& labels);
    // A value label shown from a key by FillElements.
    void ShowKey(QLabel* value, const char* key);
    // Every keyed value label from its key, unchanged.
    void FillElements();

private slots:
    void slot_m_BtnPass_clicked();
    void slot_m_BtnNotPass_clicked();
    void slot_m_BtnCancel_clicked();
    void slot_m_BtnMemberPass_clicked();
    void slot_m_BtnMemberNotPass_clicked();

private:
    struct Form;

    // The trade-type code of "otc_trade_type" ("b_otc_trade_type"; the text
    // itself when no description matches).
    std::string TradeTypeCode() const;
    std::string Text(const std::string& key) const;
    // Runs one request with the buttons disabled; on success disables
    // `pair` (none for the cancellation). Nothing while a request is out.
    void Send(const std::function<int()>& request, const std::vector<QPushButton*>& pair);

    OtcRegFieldMap m_fields;
    std::unique_ptr<Form> ui;
    std::vector<std::pair<QLabel*, const char*>> m_keyed;
    bool m_sending = false;
};
