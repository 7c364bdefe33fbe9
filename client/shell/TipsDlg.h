// Internal: the tip pager. Shows one system message at a time with its place
// in the caption ("(4/9)title") and pages to the previous or next one; paging
// and "确定" mark the shown message read. The main window keeps one for the
// session and pops it up for new messages.
#pragma once

#include "client/ui/BaseDialog.h"

class QPushButton;
class QTextEdit;

class TipsDlg : public BaseDialog
{
    Q_OBJECT
public:
    explicit TipsDlg(QWidget* parent = nullptr);

    // 0 when the message exists (caption and text set), -1 otherwise
    // (nothing changes). Neither shows the window nor marks the message read.
    int ShowTip(int id);
    void SetStaysOnTop(bool on);

    int CurrentId() const { return m_currentId; }
    QTextEdit* ContentView() const { return m_content; }

private slots:
    void on_btnPre_clicked();
    void on_btnNext_clicked();
    void on_pushButton_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTextEdit* m_content = nullptr;
    int m_currentId = -1;
};
