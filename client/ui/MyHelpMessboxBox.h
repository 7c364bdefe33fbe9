// Internal: the order panel's help window, a large read-only text. Closing it
// only hides it; its creator keeps and reuses the one instance.
#pragma once

#include <string>

#include "client/ui/BaseDialog.h"

class QPlainTextEdit;
class QPushButton;

class MyHelpMessboxBox : public BaseDialog
{
    Q_OBJECT
public:
    MyHelpMessboxBox(QWidget* parent, const std::string& title);

    void SetHelpText(const QString& text);
    QPlainTextEdit* TextEdit() const { return m_text; }

private slots:
    void on_pushButton_clicked();

private:
    QPlainTextEdit* m_text = nullptr;
};
