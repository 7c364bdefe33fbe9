#pragma once
// Internal to the client: the strip of action buttons beside one row of a
// storage flow list: "查看", "修改", "提交", "撤销", "还金", "注销" and
// "删除". The row-button set hides some of them (FlowButtons); the row's
// states enable them. Each button emits its signal with the row the strip
// was built for. The strip is styled as an operations area ("default_3").

#include <QWidget>

#include <memory>

class QPushButton;

class LendOperWidget : public QWidget
{
    Q_OBJECT
public:
    LendOperWidget(int buttonSet, int row, QWidget* parent = nullptr);
    ~LendOperWidget() override;

    void SetModifyEnabled(bool enabled);
    void SetSubmitEnabled(bool enabled);
    void SetRevokeEnabled(bool enabled);
    void SetPaybackEnabled(bool enabled);
    void SetCancelEnabled(bool enabled);
    void SetDelEnabled(bool enabled);
    // The six setters from one mask of FlowButtons::Button ("查看" has none).
    void SetEnabledButtons(unsigned buttons);

    int Row() const { return m_row; }
    int ButtonSet() const { return m_buttonSet; }
    // The button of one FlowButtons::Button.
    QPushButton* Button(unsigned button) const;

signals:
    void BtnViewClicked(int row);
    void BtnModifyClicked(int row);
    void BtnReturnClicked(int row);
    void BtnDelClicked(int row);
    void BtnCancelClicked(int row);
    void BtnSubmitClicked(int row);
    void BtnRevokeClicked(int row);

private slots:
    void on_btnRevoke_clicked();
    void on_btnSubmit_clicked();
    void on_btnCancel_clicked();
    void on_btnPayback_clicked();
    void on_btnDel_clicked();
    void on_btnModify_clicked();
    void on_btnView_clicked();

private:
    struct Form;
    std::unique_ptr<Form> ui;
    int m_buttonSet;
    int m_row;
};
