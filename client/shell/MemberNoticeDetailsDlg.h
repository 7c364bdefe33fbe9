// Internal: the detail of one member bulletin: title, publication time and
// content, with the button "我已确认知晓并接收" that closes it.
#pragma once

#include "client/ui/BaseDialog.h"

#include <string>

class QLabel;
class QPushButton;
class QTextEdit;

class MemberNoticeDetailsDlg : public BaseDialog
{
    Q_OBJECT
public:
    explicit MemberNoticeDetailsDlg(QWidget* parent = nullptr);

    // Texts from the server: all shown as plain text.
    void SetBulletin(const QString& title, const QString& time, const QString& content);
    // "8031" for one bulletin: -1 request failed ("获取数据失败"), 0 shown,
    // 1 no bulletin in the answer ("查无记录").
    int LoadBulletin(const std::string& bulletinId, const std::string& title);

    QString TitleText() const;
    QString TimeText() const;
    QString ContentText() const;

    // Content of an answer row: item 2 URL-decoded (UTF-8).
    static QString DecodeContent(const std::string& encoded);

private slots:
    void on_pushButton_clicked();

private:
    QLabel* m_title = nullptr;
    QLabel* m_time = nullptr;
    QTextEdit* m_content = nullptr;
};
