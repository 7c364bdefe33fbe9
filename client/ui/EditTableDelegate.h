// Internal: the item delegate of the few tables the user types into (the
// lending order form, RFQ trade registration and confirmation). The owner
// names per column what editor it gets: a drop-down with fixed choices, the
// trade-purpose combo, a decimal or integer number field, or a short text.
// A column in none of the lists cannot be edited.
#pragma once

#include <QItemDelegate>
#include <QStringList>
#include <QVector>

class EditTableDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    // Cell data role that closes a purpose cell to editing when it holds -1.
    static constexpr int kPurposeLockRole = 259;
    // Longest text of the text editor of column 0.
    static constexpr int kFirstColumnMaxLength = 6;

    explicit EditTableDelegate(QObject* parent = nullptr);

    void SetComboColumns(const QVector<int>& columns) { m_comboColumns = columns; }
    void SetPurposeColumns(const QVector<int>& columns) { m_purposeColumns = columns; }
    void SetDecimalColumns(const QVector<int>& columns) { m_decimalColumns = columns; }
    void SetIntColumns(const QVector<int>& columns) { m_intColumns = columns; }
    void SetTextColumns(const QVector<int>& columns) { m_textColumns = columns; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Texts and codes (Qt::UserRole) of the drop-down items, position for
    // position; the owner fills them and keeps them the same length.
    QStringList m_comboTexts;
    QStringList m_comboValues;

signals:
    void sig_itemTextChanged(int row, int column, QString text);

private:
    enum Kind { kNone, kCombo, kPurpose, kDecimal, kInteger, kText };
    // The first kind whose list holds the column, in the order above.
    Kind KindOf(int column) const;

    QVector<int> m_comboColumns;
    QVector<int> m_purposeColumns;
    QVector<int> m_decimalColumns;
    QVector<int> m_intColumns;
    QVector<int> m_textColumns;
};
