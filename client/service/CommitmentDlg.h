#pragma once
// Internal to the client: "承诺书", the commitment a customer below 80 points
// signs to trade all the same: it ticks spot ("现货实盘"), deferred
// ("现货延期") or both, and "下一步" sends the commitment ("2119" operation 5)
// and shows the server's answer. Leaving before asks "确定取消？". The driver
// owns the dialog.

#include "client/service/CancelConfirmDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

class CommitmentDlg : public CancelConfirmDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 555;
    static constexpr int kHeight = 268;

    explicit CommitmentDlg(QWidget* parent = nullptr);

    void SetGradeText(const QString& grade);
    void SetScore(int score) { m_score = score; }

    QLabel* GradeLabel() const { return lbGrade; }
    QCheckBox* SpotBox() const { return chkSpot; }
    QCheckBox* DeferBox() const { return chkDefer; }
    QPushButton* OkButton() const { return btnOK; }
    QPushButton* CancelButton() const { return btnCancel; }

public slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    void BuildForm();

    int m_score = 0;
    QLabel* lbGrade = nullptr;
    QCheckBox* chkSpot = nullptr;
    QCheckBox* chkDefer = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
