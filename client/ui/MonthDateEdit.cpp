/*
 * Shows a date as year and month and lets the user pick the month in a separate drop-down window.
 * The button toggles the drop-down, which is given the edit's range and date each time; a click on
 * a month comes back through SigItemClicked into setDate.
 */
#include "client/ui/MonthDateEdit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>

#include "client/ui/CusDateEdit.h"
#include "client/ui/MonthTableWidget.h"

namespace {

constexpr int kButtonSize = 20;
constexpr int kMinimumWidth = 150;

const char* const kButtonStyle =
    "QPushButton#btncalendar{background:transparent;image:url(images:calendar.png);"
    "border:none;padding:1px;}"
    "QPushButton#btncalendar:hover{padding-right:2px;padding-top:2px;}"
    "QPushButton#btncalendar:pressed{padding-right:2px;padding-top:2px;}";

}  // namespace

MonthDateEdit::MonthDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(false);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("btncalendar"));
    m_button->setFixedSize(kButtonSize, kButtonSize);
    m_button->setStyleSheet(QString::fromLatin1(kButtonStyle));

    setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(m_button);
    layout->addStretch();

    // Takes the parent the edit has at construction; a later change of the edit's parent does not
    // move the drop-down along.
    m_popup = new MonthTableWidget(parentWidget());
    connect(m_button, &QPushButton::clicked, this, &MonthDateEdit::TogglePopup);
    connect(m_popup, &MonthTableWidget::SigItemClicked, this, &QDateEdit::setDate);

    setDate(CusDateEdit::Today());
    setDisplayFormat(QStringLiteral("yyyy年M月"));
    setMinimumWidth(kMinimumWidth);
    setCurrentSection(QDateTimeEdit::MonthSection);
}

// The shared parent may delete the drop-down first. The QPointer is null then, and deleting null
// does nothing.
MonthDateEdit::~MonthDateEdit()
{
    // The drop-down belongs to the edit even though the edit's parent holds it.
    delete m_popup.data();
}

void MonthDateEdit::TogglePopup()
{
    m_popup->setVisible(!m_popup->isVisible());
    // The range goes first because SetYear limits the year to it. Placing comes last and has an
    // effect only if the toggle has opened the drop-down.
    m_popup->SetRange(minimumDate(), maximumDate());
    m_popup->SetYear(date().year());
    m_popup->SelectMonth(date().month());
    PlacePopup();
}

void MonthDateEdit::PlacePopup()
{
    if (!m_popup || !m_popup->isVisible())
        return;
    m_popup->move(mapToGlobal(QPoint(0, height() + kPopupGap)));
}
