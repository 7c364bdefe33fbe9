// Internal: the base of the client's selection fields. Each item carries a
// caption and, under Qt::UserRole, the code that goes on the wire; forms read
// the code, never the caption. The drop-down opens wide enough for the
// longest caption while the combo keeps its width.
#pragma once

#include <QComboBox>

#include <string>

class CmbData : public QComboBox
{
    Q_OBJECT
public:
    explicit CmbData(QWidget* parent = nullptr);

    void AddItem(const std::string& text, const std::string& data);
    // Empty caption and empty code: "no restriction".
    void InsertEmptyItem(int index);
    // Selects the first item whose code equals `data` exactly; 0 found, -1 not
    // (the selection stays).
    int SetCurrentByData(const std::string& data);
    // 0 removed, -1 none matched.
    int RemoveItemByData(const std::string& data);
    // "" beyond the item count.
    std::string ItemDataText(int index) const;
    // Usable as a callback on any combo; always true.
    static bool ClearItems(QComboBox* combo);

    void showPopup() override;

    // Extra width of the drop-down beyond the widest item.
    static constexpr int kPopupMargin = 20;

protected:
    int FindData(const std::string& data) const;
};
