#pragma once
// Internal to the client: the exchange-time converter. The customer enters a
// time as the exchange shows it; the server converts it ("4073", oper_flag 4)
// into the system time that forecast orders are sent by. The client applies
// no rule of its own. Unlike other dialogs it is not deleted when it closes:
// the caller makes it on its own stack, runs it with exec() and reads
// ResultTime() afterwards. Accepted means a conversion succeeded. GUI thread.

#include "client/ui/BaseDialog.h"

#include <string>

class QGroupBox;
class QLabel;
class QPushButton;
class QTimeEdit;

class ConvertTimeDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 206;

    explicit ConvertTimeDlg(QWidget* parent = nullptr);

    // The converted system time as the server returned it; empty until a
    // conversion succeeded.
    std::string ResultTime() const { return m_result; }

    // The form, for the tests and the driver.
    QLabel* label = nullptr;
    QTimeEdit* timeEdit = nullptr;
    QPushButton* btnConvert = nullptr;
    QGroupBox* groupBox = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;

public slots:
    void on_btnConvert_clicked();

private:
    void BuildForm();

    std::string m_result;
};
