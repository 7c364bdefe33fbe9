// Internal: the drop-down of MonthDateEdit: a year with "<<" and ">>" above
// a table of the twelve months. A separate frameless tool window that takes
// no focus; it hides itself when a month is picked. Years and months stay
// within the range of the edit: "<<" and ">>" stop at its first and last
// year, and months outside it cannot be picked.
#pragma once

#include <QDate>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class MonthTableWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRows = 3;
    static constexpr int kColumns = 4;

    explicit MonthTableWidget(QWidget* parent = nullptr);

    int Year() const { return m_year; }
    // Sets the shown year, kept within the range, and the label "<year> 年".
    void SetYear(int year);
    // The dates that may be picked; a date edit's own range by default.
    void SetRange(const QDate& minimum, const QDate& maximum);
    // Selects the month's cell and nothing else.
    void SelectMonth(int month);

    QLabel* YearLabel() const { return m_yearLabel; }
    QTableWidget* Table() const { return m_table; }

signals:
    // The first day of the picked month.
    void SigItemClicked(const QDate& date);

public slots:
    void TableWidgetItemClicked(QTableWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillMonths();
    // Year buttons and month cells as far as the range allows.
    void ApplyRange();

    int m_year = 2024;
    QDate m_minimum;
    QDate m_maximum;
    QPushButton* m_previous = nullptr;  // child, "<<"
    QPushButton* m_next = nullptr;      // child, ">>"
    QFrame* m_frame = nullptr;       // child, holds everything shown
    QLabel* m_yearLabel = nullptr;   // child
    QTableWidget* m_table = nullptr; // child
};
