#pragma once
// Internal to the client: the renewal deal query (拆借续租查询). Looks deals up
// by match number ("I427", kind 10, "续借查询") and lists them; a double click
// on a deal in which the customer borrowed ("bs" "b") hands it to the renewal
// form on bus 141. Only borrowing deals can be renewed: others do nothing.
// The list shows the deals' rates (fractions) as percent.

#include "client/comm/CAlmRecordSet.h"

#include <QWidget>

#include <memory>

class GtTableWidget;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QVBoxLayout;

class COtcReLendDlg : public QWidget
{
    Q_OBJECT
public:
    struct Form
    {
        static constexpr int kWidth = 698;
        static constexpr int kHeight = 337;

        void setupUi(QWidget* form);

        QVBoxLayout* verticalLayout = nullptr;
        QGroupBox* groupBox = nullptr;
        QHBoxLayout* horizontalLayout = nullptr;
        QLabel* label = nullptr;
        QLineEdit* m_MatchNo = nullptr;
        QPushButton* m_BtnQuery = nullptr;
        QGroupBox* groupBox_2 = nullptr;
        QHBoxLayout* horizontalLayout_2 = nullptr;
        GtTableWidget* tableView = nullptr;
    };

    // The query kind of the deal query that finds deals by match number.
    static constexpr int kRenewalQuery = 10;

    explicit COtcReLendDlg(QWidget* parent = nullptr);
    ~COtcReLendDlg() override;

    Form& Ui() const { return *m_ui; }
    // The rows of the last answer.
    const CAlmRecordSet& Deals() const { return m_deals; }

public slots:
    void on_m_BtnQuery_clicked();
    void on_tableView_doubleClicked(const QModelIndex& index);

private:
    std::unique_ptr<Form> m_ui;
    CAlmRecordSet m_deals;
};
