#pragma once
// Internal to the client: the preferences page of one table's columns (every
// "SetColumn" item of the page tree; its Key is the table's list name). It
// reads the column catalogue of List/<name>.ini and lists every column as a
// check box, the shown ones first in the user's order, then the others in
// catalogue order; the user checks, unchecks and moves them. Save writes the
// checked columns' catalogue indexes as "UserColumnIndexs" ("0∧2∧1∧"), the
// only key the page writes, and announces the table on bus 8, so that open
// windows reload its columns; an unchanged list writes nothing.
//
// Keys read from section "Info": "AllColumnIDs" (their number is the number
// of columns N), "AllColumnNames" and "AllColumnWidths" (with the English
// interface "AllColumnNamesEn" and "AllColumnWidthsEn"), "AllColumnAligns"
// (only counted), "ShowFlag" ("1": the column must stay shown),
// "UserColumnIndexs" and "DefaultColumnIndexs" ("恢复默认"). Lists are cut at
// "∧", trimmed, empty elements dropped. A file whose names, widths or aligns
// are not N each gives an empty list. An index list element outside 0..N-1,
// or one met before, is skipped; a column without a "ShowFlag" element is
// not required.

#include <QCheckBox>

#include <string>
#include <vector>

#include "client/preferences/OptionPageBase.h"

class QListWidget;
class QPushButton;

class OptionSetColumn : public OptionPageBase
{
    Q_OBJECT
public:
    // A column's box: its name and its catalogue index.
    class myCheckBox : public QCheckBox
    {
    public:
        explicit myCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}
        int index = 0;
    };

    static constexpr int kRowHeight = 25;

    explicit OptionSetColumn(QWidget* parent = nullptr);

    // Writes "UserColumnIndexs" and publishes bus 8 when the checked list changed.
    void Save() override;
    // At least one column checked; else "请至少选中一项！".
    bool CheckInput() override;
    // The table's list name; the column file is List/<key>.ini.
    void SetPageKey(const QString& key) override;
    // Fills the list from "UserColumnIndexs"; the data itself is not used. 0.
    int SetPageData(const std::string& data) override;

    // Empties the list and fills it from "UserColumnIndexs" or
    // "DefaultColumnIndexs"; -1 (an empty list) when the file's lists disagree.
    int LoadColumns(const char* indexKey);

    // The boxes top to bottom.
    std::vector<myCheckBox*> Boxes() const;
    // The list as Save would write it.
    std::string ComposeIndexes() const;
    const std::string& TableName() const { return m_tableName; }

    QListWidget* listWidget = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnSelectNull = nullptr;
    QPushButton* btnRestore = nullptr;

public slots:
    void on_btnUp_clicked();
    void on_btnDown_clicked();
    void on_btnSelectAll_clicked();
    void on_btnSelectNull_clicked();
    void on_btnRestore_clicked();
    void CheckBoxClickedSlot(bool checked);

private:
    void BuildForm();
    void AddRow(int index, const std::string& name, int width, bool checked);
    bool IsRequired(int index) const;
    // Exchanges the boxes' contents of two rows and makes `to` current.
    void MoveRow(int from, int to);

    std::string m_tableName;
    std::string m_path;
    std::vector<std::string> m_showFlags;
    std::vector<bool> m_shown;
    std::string m_storedIndexes;
};
