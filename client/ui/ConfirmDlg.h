// Internal: the one confirmation box before an order, a modification, a
// cancel, an over-close or a stock sale leaves the client. A text, the
// "下次不再提醒" check box tied to a key of the settings section "System",
// and OK/Cancel. Build it, call one setter, run it with ExecAndDelete and
// send only when the result is 1.
#pragma once

#include <string>
#include <vector>

#include "client/ui/BaseDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
struct OrderRequest;

class ConfirmDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 415;
    static constexpr int kHeight = 142;

    explicit ConfirmDlg(QWidget* parent = nullptr);
    ~ConfirmDlg() override;

    // Each setter sets the text, the title and the settings key; they expect a fresh dialog.
    void SetNewOrder(const OrderRequest& order);
    void SetModifyOrder(const OrderRequest& oldOrder, const OrderRequest& newOrder);
    void SetSellStock(const OrderRequest& order);
    void SetOverflow();
    void SetCancelOrders(const std::vector<std::string>& orderNos);
    // Title from the key's text in section "Info"; the label as given.
    void SetPrompt(const std::string& titleKey, const std::string& label, const std::string& settingsKey);
    // Callers that must always ask hide the box; it then counts as unticked.
    void SetRemindVisible(bool visible);

    const std::string& SettingsKey() const { return m_settingsKey; }
    QLabel* Label() const { return m_label; }
    QCheckBox* RemindBox() const { return m_checkBox; }

private slots:
    void on_btnCancel_clicked();
    void on_btnOK_clicked();

private:
    void BuildForm();
    // Whether the pressed button may go on. A ticked box switches the
    // confirmation off (after asking once more for new orders).
    bool ApplyRemindChoice();
    void SetTexts(const QString& label, const QString& title, const std::string& settingsKey);

    QLabel* m_label = nullptr;
    QCheckBox* m_checkBox = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnOK = nullptr;
    std::string m_settingsKey;
    std::string m_warningText;
    bool m_remindVisible = true;
};
