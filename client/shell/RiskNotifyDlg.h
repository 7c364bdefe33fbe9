// Internal: the full view of one risk notice (margin call), read-only.
#pragma once

#include "client/ui/BaseDialog.h"

class QLineEdit;
class QTextEdit;
struct RiskNotice;

class RiskNotifyDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 688;
    static constexpr int kHeight = 335;

    explicit RiskNotifyDlg(QWidget* parent = nullptr);
    void SetNotice(const RiskNotice& notice);

    // "0.15" gives "15%": two decimals cut, times 100, six significant digits.
    static QString RiskText(const std::string& riskIndex);

private slots:
    void on_closeBtn_clicked();

private:
    QLineEdit* m_title = nullptr;
    QLineEdit* m_acctNo = nullptr;
    QLineEdit* m_risk = nullptr;
    QLineEdit* m_callMargin = nullptr;
    QLineEdit* m_exchDate = nullptr;
    QTextEdit* m_content = nullptr;
};
