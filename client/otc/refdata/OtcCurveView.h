#pragma once
// Internal to the client: what the two price-curve views share: a date range
// with "查询" over a table described by a column file, and the query "I501"
// that fills it. Each answer row gives a table row with its copied cells and
// its curve points: a list of column ids and a list of values, both
// separated by "^", set pairwise when the two lists are as long. Which points
// show is the column file's choice: an id that is no column is skipped.

#include <QWidget>

#include <string>
#include <vector>

class CAlmRecordSet;
class CusDateEdit;
class CusTableView;
class FrameCentral;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class OtcCurveView : public QWidget
{
    Q_OBJECT
public:
    // The keys of one kind of curve row.
    struct RowKeys
    {
        std::vector<std::string> copied; // cells copied as they are
        const char* pointIds;            // column ids, "^"-separated
        const char* pointValues;         // values, "^"-separated
    };

    // Fills `table` from the answer rows, in answer order (the table is
    // expected empty).
    static void FillRows(CusTableView* table, const CAlmRecordSet& rows, const RowKeys& keys);

    CusTableView* Table() const { return m_table; }
    CusDateEdit* StartDate() const { return m_start; }
    CusDateEdit* EndDate() const { return m_end; }
    QPushButton* FindButton() const { return m_find; }

protected:
    // The form: a framed row of the date range and "查询" above the table;
    // `rowName` names the row layout, `dateLabel` and `toLabel` its labels.
    OtcCurveView(QWidget* parent, const char* rowName, const char* dateLabel, const char* toLabel);
    // Columns from List/<name>.ini.
    void InitTable(const std::string& listName);
    // Empties the table and asks "I501" (oper_flag 3, the range as
    // "yyyyMMdd", mode 2: a failure adds its system message); fills the rows
    // of a good answer.
    void Query(const std::string& instId, const char* curveType, const char* caption, const RowKeys& keys);

    QHBoxLayout* m_row = nullptr;
    CusDateEdit* m_start = nullptr;
    CusDateEdit* m_end = nullptr;
    QPushButton* m_find = nullptr;
    CusTableView* m_table = nullptr;
};
