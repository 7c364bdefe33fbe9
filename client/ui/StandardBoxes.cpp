/*
 * Shows the client's modal boxes. Each public function passes its text, title and box type to
 * RunBox, whose int result goes back unchanged except in AskYesNo, which reduces it to a bool.
 */
#include "client/ui/StandardBoxes.h"

#include "client/settings/CTextMgr.h"
#include "client/ui/TemplateDialog.h"

namespace {

int RunBox(QWidget* parent, const QString& text, const QString& title, int type)
{
    auto* box = new TemplateDialog(text, title, type, parent);
    return box->ExecAndDelete();
}

}  // namespace

int ShowInfoBox(QWidget* parent, const QString& text, const QString& title)
{
    return RunBox(parent, text, title, TemplateDialog::kInfoBox);
}

bool AskYesNo(QWidget* parent, const QString& text, const QString& title)
{
    // Any result other than 1 counts as no.
    return RunBox(parent, text, title, TemplateDialog::kQuestionBox) == 1;
}

int ShowMessageBox(QWidget* parent, const QString& text, const QString& title, bool translate)
{
    const QString shown = translate ? CTextMgr::Instance().GetQText(text, QStringLiteral("Info")) : text;
    return RunBox(parent, shown, title, TemplateDialog::kMessageBox);
}
