// Internal: the client's standard box (a read-only text with OK, and Cancel
// for questions) and the frame that hosts any widget as a dialog.
#pragma once

#include "client/ui/BaseDialog.h"

class QVBoxLayout;
class QTextEdit;

class TemplateDialog : public BaseDialog
{
    Q_OBJECT
public:
    // Box types: 1 information, 3 message, 4 question (OK and Cancel).
    static constexpr int kInfoBox = 1;
    static constexpr int kMessageBox = 3;
    static constexpr int kQuestionBox = 4;

    // The box form; the text is shown as plain text.
    TemplateDialog(const QString& text, const QString& title, int type, QWidget* parent);
    // The host form: `content` becomes a child of the dialog. The caller sets
    // the title and connects the content's completion to close().
    TemplateDialog(QWidget* content, QWidget* parent);

    QTextEdit* TextEdit() const { return m_text; }

private:
    void BuildForm();

    QVBoxLayout* m_formLayout = nullptr;
    QTextEdit* m_text = nullptr;
};
