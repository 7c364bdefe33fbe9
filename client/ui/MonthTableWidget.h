// Internal: the drop-down of MonthDateEdit: a year with "<<" and ">>" above
// a table of the twelve months. A separate frameless tool window that takes
// no focus; it hides itself when a month is picked.
#pragma once

#include <QWidget>

class QDate;
class QFrame;
class QLabel;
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
    // Sets the shown year and the label "<year> 年".
    void SetYear(int year);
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

    int m_year = 2024;
    QFrame* m_frame = nullptr;       // child, holds everything shown
    QLabel* m_yearLabel = nullptr;   // child
    QTableWidget* m_table = nullptr; // child
};
