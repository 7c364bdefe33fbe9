#include "client/ui/NumberInputs.h"

#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

#include "client/settings/CTextMgr.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/NumberLineEdit.h"

namespace {

constexpr const char* kRefusedProperty = "numberInvalid";

void ShowMessage(QWidget* field)
{
    const QString message = NumberRefusedText();
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), message, field);
    // A main window shows it in its status line; a dialog has none.
    QStatusTipEvent tip(message);
    QCoreApplication::sendEvent(field, &tip);
}

// Looks only at the inputs the customer can see and type into: a hidden or
// disabled box is not read by the form.
bool Usable(const QWidget* field, const QWidget* form)
{
    return field->isEnabled() && field->isVisibleTo(form);
}

}  // namespace

QString NumberRefusedText()
{
    return QString::fromStdString(
        CTextMgr::Instance().GetText("数字格式错误：逗号只能用作千位分隔符，如1,234.5", "Info"));
}

bool IsNumberRefused(const QWidget* field)
{
    return field->property(kRefusedProperty).toBool();
}

void MarkNumberRefused(QWidget* field, bool refused)
{
    if (IsNumberRefused(field) != refused) {
        field->setProperty(kRefusedProperty, refused);
        // Style sheets match properties when a widget is polished.
        field->style()->unpolish(field);
        field->style()->polish(field);
        field->update();
    }
    if (refused)
        ShowMessage(field);
}

bool TakeNumberInputs(QWidget* form)
{
    QWidget* firstRefused = nullptr;
    for (NumberLineEdit* edit : form->findChildren<NumberLineEdit*>()) {
        if (Usable(edit, form) && !edit->TakeText() && !firstRefused)
            firstRefused = edit;
    }
    for (CusDoubleSpinBox* box : form->findChildren<CusDoubleSpinBox*>()) {
        if (Usable(box, form) && !box->TakeText() && !firstRefused)
            firstRefused = box;
    }
    if (!firstRefused)
        return true;
    firstRefused->setFocus(Qt::OtherFocusReason);
    // Taking the focus hides a tooltip: the message is shown again after it.
    MarkNumberRefused(firstRefused, true);
    return false;
}
