// Internal: a month picker (year and month) with its own drop-down of the
// twelve months, opened by the calendar button at the left of the edit.
#pragma once

#include <QDateEdit>
#include <QPointer>

class QPushButton;
class MonthTableWidget;

class MonthDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    // Distance between the edit's bottom edge and the open drop-down.
    static constexpr int kPopupGap = 3;

    explicit MonthDateEdit(QWidget* parent = nullptr);
    ~MonthDateEdit() override;

    // Keeps an open drop-down 3 px below the edit; the holding window calls
    // it whenever it moves. Nothing while the drop-down is closed.
    void PlacePopup();

    MonthTableWidget* Popup() const { return m_popup.data(); }
    QPushButton* CalendarButton() const { return m_button; }

private:
    void TogglePopup();

    QPushButton* m_button = nullptr;
    // Parented to the edit's parent (a separate tool window); released with the edit.
    QPointer<MonthTableWidget> m_popup;
};
