#pragma once
// Internal to the client: the declaration-keeping switch of the fixing-price
// trade form ("客户申报量维持"): with it on, the server keeps declaring for the
// customer, from the next round on, the amount declared in the market phase of
// the current round (request F406, "订单持续"). The check box and "lbstatus"
// show the state; the server holds it. A failed request puts the box back and
// leaves "lbstatus" as it was.

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

class FpKeepSwitch : public QWidget
{
    Q_OBJECT
public:
    // The caption "客户申报量维持" stands on the check box, or (kButtonCaption,
    // the trade form's look) on "btnContinue" beside a bare check box.
    enum Look { kBoxCaption, kButtonCaption };
    explicit FpKeepSwitch(QWidget* parent = nullptr, Look look = kBoxCaption);

    // The state the window queried or received: box and "lbstatus".
    void SetKeepState(bool on);
    bool IsOn() const;
    // Enables "btnContinue" and "chkContinue" together.
    void SetSwitchEnabled(bool enabled);

    QCheckBox* CheckBox() const { return chkContinue; }
    QPushButton* Button() const { return btnContinue; }
    QLabel* StatusLabel() const { return lbstatus; }

    static constexpr const char* kOnText = "开启";
    static constexpr const char* kOffText = "关闭";
    static const char* OnMessage();
    static const char* OffMessage();

public slots:
    // The box has already changed when this runs.
    void on_chkContinue_clicked();
    // Toggles the box, then as a click on it.
    void on_btnContinue_clicked();

private:
    QCheckBox* chkContinue = nullptr;
    QPushButton* btnContinue = nullptr;
    QLabel* label_11 = nullptr;
    QLabel* lbstatus = nullptr;
};
