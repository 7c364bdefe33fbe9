/*
 * Gives each listed column its editor and carries the edited value back to the model. The view
 * calls createEditor, setEditorData and setModelData in turn, and each asks KindOf again and casts
 * the editor by the answer. The column lists must therefore not change while an editor is open.
 */
#include "client/ui/EditTableDelegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QStyleOptionViewItem>

#include "client/settings/CSysConfig.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/NumberLineEdit.h"

namespace {
constexpr int kDarkTheme = 2;
}

EditTableDelegate::EditTableDelegate(QObject* parent) : QItemDelegate(parent) {}

EditTableDelegate::Kind EditTableDelegate::KindOf(int column) const
{
    if (m_comboColumns.contains(column))
        return kCombo;
    if (m_purposeColumns.contains(column))
        return kPurpose;
    if (m_decimalColumns.contains(column))
        return kDecimal;
    if (m_intColumns.contains(column))
        return kInteger;
    if (m_textColumns.contains(column))
        return kText;
    return kNone;
}

QWidget* EditTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    switch (KindOf(index.column())) {
    case kCombo:
        return new QComboBox(parent);
    case kPurpose:
        // A cell holding -1 under the lock role cannot be edited; no value reads as 0.
        return index.data(kPurposeLockRole).toInt() != -1 ? new CmbTradePurpose(parent) : nullptr;
    case kDecimal:
        return new NumberLineEdit(parent);
    case kInteger: {
        auto* edit = new NumberLineEdit(parent);
        edit->SetNumberKind(NumberLineEdit::kInteger);
        return edit;
    }
    case kText:
        // Only column 0 has the length limit; other text columns get the base class's editor for
        // the cell's value type.
        if (index.column() == 0) {
            auto* edit = new QLineEdit(parent);
            edit->setMaxLength(kFirstColumnMaxLength);
            return edit;
        }
        return QItemDelegate::createEditor(parent, option, index);
    case kNone:
        break;
    }
    return nullptr;
}

void EditTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    switch (KindOf(index.column())) {
    case kCombo: {
        auto* combo = static_cast<QComboBox*>(editor);
        // The choices are filled in here, not in createEditor. A text without a matching code gets
        // an empty one: with 3 texts and 2 codes, the third item carries an empty string.
        for (int i = 0; i < m_comboTexts.size(); ++i)
            combo->addItem(m_comboTexts[i], i < m_comboValues.size() ? m_comboValues[i] : QString());
        return;
    }
    // Nothing is loaded from the cell; the combo keeps the state it was constructed with.
    case kPurpose:
        return;
    case kDecimal:
    case kInteger:
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
        return;
    default:
        QItemDelegate::setEditorData(editor, index);
    }
}

void EditTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const int row = index.row();
    const int column = index.column();
    const Kind kind = KindOf(column);
    if (kind == kCombo || kind == kPurpose) {
        // Serves both combo kinds, so CmbTradePurpose has to remain a QComboBox. The shown text
        // and its code go to separate roles of the same cell.
        auto* combo = static_cast<QComboBox*>(editor);
        model->setData(index, combo->currentText(), Qt::EditRole);
        model->setData(index, combo->currentData(Qt::UserRole), Qt::UserRole);
        return;
    }
    if (kind == kDecimal || kind == kInteger) {
        // A refused number (a comma that does not group digits) leaves the cell as it was.
        auto* edit = static_cast<NumberLineEdit*>(editor);
        if (!edit->TakeText())
            return;
        model->setData(index, edit->text(), Qt::EditRole);
        // The signal carries no text for number columns; the cell is already written, so a
        // receiver can read the new value from the model. The const_cast is needed because this
        // override is const and the signal is not.
        emit const_cast<EditTableDelegate*>(this)->sig_itemTextChanged(row, column, QString());
        return;
    }
    if (column == 0) {
        // Here the order is reversed: the signal goes out before the base class writes the cell,
        // so receivers must use the text passed along, as the model still holds the old value.
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            emit const_cast<EditTableDelegate*>(this)->sig_itemTextChanged(row, 0, edit->text());
    }
    QItemDelegate::setModelData(editor, model, index);
}

void EditTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem styled(option);
    if (styled.state & QStyle::State_Selected) {
        const QColor colour = CSysConfig::Instance().m_SysTheme == kDarkTheme ? QColor(235, 160, 56)
                                                                              : QColor(51, 51, 51);
        // QItemDelegate draws selected text in HighlightedText, so changing that colour on a copy
        // of the option recolours selected rows only.
        styled.palette.setColor(QPalette::All, QPalette::HighlightedText, colour);
    }
    QItemDelegate::paint(painter, styled, index);
}
