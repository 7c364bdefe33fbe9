/*
 * Builds the shared parts of an OTC order form: the elements group at the top, the table group
 * below it and the row of order number, validity and buttons. The frame structs hold references to
 * the form's pointers, so each new widget is stored straight in the form. MakeElementsFrame runs
 * first, since the column it creates is the one MakeTableFrame extends.
 */
#include "client/otc/inquiry/OtcFormWidgets.h"

#include "client/ui/DebouncedButton.h"
#include "client/ui/GtTableWidget.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace otcform {

QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text)
{
    auto* label = Make<QLabel>(parent, name);
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

DebouncedButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    // The caption goes through the constructor, which Make cannot pass on, so the object name is
    // set by hand.
    auto* button = new DebouncedButton(text, parent, DebouncedButton::kDefaultIntervalMs, false);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QSpinBox* MakeValidTime(QWidget* parent, int max)
{
    auto* spin = Make<QSpinBox>(parent, "m_ValidTime");
    spin->setRange(0, max);
    spin->setSuffix(QStringLiteral(" 分钟"));
    return spin;
}

void MakeElementsFrame(QWidget* form, const char* groupName, const ElementsFrame& w)
{
    // Constructing the layout on the form installs it there. Qt refuses a second layout on the
    // same widget, so this is called once per form.
    w.column = new QVBoxLayout(form);
    w.column->setObjectName(QStringLiteral("verticalLayout"));
    w.column->setContentsMargins(0, 0, 0, 0);
    w.group = Make<QGroupBox>(form, groupName);
    w.grid = new QGridLayout(w.group);
    w.grid->setObjectName(QStringLiteral("gridLayout"));
    w.column->addWidget(w.group);
}

void MakeTableFrame(QWidget* form, QVBoxLayout* column, const char* groupName, const TableFrame& w)
{
    w.group = Make<QGroupBox>(form, groupName);
    w.row = new QHBoxLayout(w.group);
    w.row->setObjectName(QStringLiteral("horizontalLayout"));
    w.table = Make<GtTableWidget>(w.group, "tableWidget");
    w.row->addWidget(w.table);
    // Stretch 1 against the default 0 of the elements group is what hands the spare height to the
    // table.
    column->addWidget(w.group, 1);
}

void MakeActionRow(QWidget* form, QBoxLayout* row, const char* orderNoLabelName, const char* validTimeLabelName,
                   int validTimeMax, const ActionRow& w)
{
    w.orderNoLabel = Make<QLabel>(form, orderNoLabelName);
    w.orderNo = Make<QLineEdit>(form, "m_StaticOrderNo");
    w.validTimeLabel = Make<QLabel>(form, validTimeLabelName);
    w.validTime = MakeValidTime(form, validTimeMax);
    // The first half of each pair is a reference to the form's pointer, so the loop below can
    // assign a button that does not exist yet.
    const std::pair<DebouncedButton*&, std::pair<const char*, const char*>> buttons[] = {
        {w.end, {"btnEnd", "终止"}},
        {w.resend, {"btnResend", "重新发起"}},
        {w.accept, {"btnAccept", "接受"}},
        {w.refuse, {"btnRefuse", "拒绝"}},
        {w.replySend, {"btnReplyToSend", "应答发送"}},
        {w.replyCancel, {"btnReplyToCancel", "应答撤销"}},
        {w.send, {"btnSend", "发送"}},
        {w.reset, {"btnReset", "重置"}},
    };
    // This list copies the pointers, so it has to come after the four widgets are created.
    for (QWidget* widget : std::initializer_list<QWidget*>{w.orderNoLabel, w.orderNo, w.validTimeLabel, w.validTime})
        row->addWidget(widget);
    for (const auto& [button, nameAndText] : buttons) {
        // Object names are plain ASCII, while the captions are Chinese and have to be decoded as
        // UTF-8.
        button = MakeButton(form, nameAndText.first, QString::fromUtf8(nameAndText.second));
        row->addWidget(button);
    }
}

} // namespace otcform
