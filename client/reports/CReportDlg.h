// Internal: the statement query window: one date (a day or a month) and the
// query button. A successful query ("6005", then "6007") opens the statement
// viewer; while a viewer is open further answers are dropped.
#pragma once

#include <QPointer>

#include "client/ui/BaseDialog.h"

class MonthDateEdit;
class QDateEdit;
class QPushButton;
class QStackedWidget;
class StatementDlg;

class CReportDlg : public BaseDialog
{
    Q_OBJECT
public:
    enum Mode { kDay = 0, kMonth = 1 };

    static constexpr int kWidth = 492;
    static constexpr int kHeight = 76;

    CReportDlg(int mode, QWidget* parent = nullptr);
    ~CReportDlg() override;

    int GetMode() const { return mode; }
    StatementDlg* Viewer() const { return viewer.data(); }
    QDateEdit* DateEdit() const { return dateEdit; }
    MonthDateEdit* MonthEdit() const { return EditMonth; }
    QPushButton* QueryButton() const { return btnQuery; }

public slots:
    void on_btnQuery_clicked();
    void receiveData(int code);

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    void BuildForm();

    QStackedWidget* stackedWidget = nullptr;
    QDateEdit* dateEdit = nullptr;
    MonthDateEdit* EditMonth = nullptr;
    QPushButton* btnQuery = nullptr;
    // The open viewer (a child window that deletes itself); null when none.
    QPointer<StatementDlg> viewer;
    const int mode;
};
