#pragma once
// Internal to the client: the dialog that changes the trigger price of a
// stop-loss or stop-profit pre-order. It works on its own copy of the record:
// the caller (the pre-order list) freezes the stop pair, runs the dialog
// modally, reads the edited record back when it was accepted and hands the
// new trigger price to the pre-order manager. GUI thread.

#include "client/comm/PreOrderInfo.h"

#include <QDialog>
#include <QString>

class CusDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class PreModifyDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 412;
    static constexpr int kHeight = 201;

    // With a record: copies it, sets the price box up for its instrument at
    // its trigger price (stop kinds; 0 for any other kind) and fills the texts.
    explicit PreModifyDlg(const PreOrderInfo* record = nullptr, QWidget* parent = nullptr);

    // The copy being edited; the caller reads it after the dialog was accepted.
    const PreOrderInfo& EditedRecord() const { return m_record; }
    PreOrderInfo& EditedRecord() { return m_record; }
    const QString& KindName() const { return m_kindName; }

    // The form, for the list's tests and the demo driver.
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* lbCondition = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lbPricetype = nullptr;
    QLabel* lbCmpType = nullptr;
    CusDoubleSpinBox* dspbPrice = nullptr;
    QLabel* lbTips = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* btnCommit = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    // Checks the value against zero and the current price, then asks; the
    // dialog is accepted only on "yes" and stays open otherwise.
    void on_btnCommit_clicked();
    void on_btnCancel_clicked();

protected:
    // A question box titled "确认" (tests answer it themselves).
    virtual bool Ask(const QString& text);

private:
    void BuildForm();
    void FillTexts();

    QString m_kindName;       // "止损", "止盈" or empty
    QString m_priceTypeName;  // name of the trigger price type
    QString m_compareText;    // sign of the comparison
    PreOrderInfo m_record;
};
