#pragma once
// Internal to the client: "客户适合度评估结果", where the questionnaire's
// score places the customer: 80 and above "较适合" (only "关闭"), 70 to 79
// "适合", 60 to 69 "审慎", below 60 "不适合", each with what it may trade.
// Below 80, leaving ("否", the close button, Escape) asks "确定取消？", and
// "是" asks about the risks before it ends Accepted, so that the driver
// opens the commitment. The driver owns the dialog.

#include "client/service/CancelConfirmDialog.h"

class QLabel;
class QPushButton;

class FitnessEvaluateResultDlg : public CancelConfirmDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 529;
    static constexpr int kHeight = 307;
    // The lowest score of the top band.
    static constexpr int kTopBand = 80;

    explicit FitnessEvaluateResultDlg(QWidget* parent = nullptr);

    void SetScore(int score);
    int Score() const { return m_score; }
    QString GetGradeText() const;

    QLabel* ScoreLabel() const { return lbScore; }
    QLabel* BusinessLabel() const { return lbBussiness; }
    QLabel* CannotLabel() const { return lbCannot; }
    QLabel* ConfirmLabel() const { return lbConfirm; }
    QPushButton* YesButton() const { return btnYes; }
    QPushButton* NoButton() const { return btnNo; }

public slots:
    void on_btnYes_clicked();
    void on_btnNo_clicked();

protected:
    // Only below the top band.
    bool AsksOnLeave() const override;

private:
    void BuildForm();

    int m_score = 0;
    QLabel* lbScore = nullptr;
    QLabel* lbGrade = nullptr;
    QLabel* lbBussiness = nullptr;
    QLabel* lbCannot = nullptr;
    QLabel* lbConfirm = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
};
