/*
 * Checks which editor a table delegate creates for each kind of column, how editor and model
 * exchange values, and whether the change signal comes before or after the model write. The
 * fixture holds a small model, a parent for the editors and a delegate with every model column
 * assigned a kind. The tests call createEditor, setEditorData and setModelData by hand, without a
 * view.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include "UiTestSupport.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/EditTableDelegate.h"
#include "client/ui/NumberLineEdit.h"

namespace {

class EditTableDelegateTest : public GuiTest
{
protected:
    EditTableDelegateTest() : model(2, 6)
    {
        delegate.SetComboColumns({1});
        delegate.SetPurposeColumns({2, 1});  // 1 is a combo column: the first kind wins
        delegate.SetDecimalColumns({3});
        delegate.SetIntColumns({4});
        delegate.SetTextColumns({0, 5});
        // The text names its cell: row 1, column 4 holds "v14". The tests rely on this to
        // recognise a value that has not been edited yet. The model takes ownership of the items.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 6; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("v%1%2").arg(r).arg(c)));
    }

    // Passes host as the editor's parent; the tests never delete an editor themselves. The result
    // may be null when the delegate refuses to edit the cell.
    QWidget* Editor(int row, int column)
    {
        QWidget* editor = delegate.createEditor(&host, QStyleOptionViewItem(), model.index(row, column));
        return editor;
    }

    QWidget host;
    QStandardItemModel model;
    EditTableDelegate delegate;
};

TEST_F(EditTableDelegateTest, EditorKindFollowsTheColumnLists)
{
    // Compares the class name instead of casting, because a cast would also accept a subclass of
    // QComboBox.
    EXPECT_EQ(QString(Editor(0, 1)->metaObject()->className()), "QComboBox");
    EXPECT_NE(qobject_cast<CmbTradePurpose*>(Editor(0, 2)), nullptr);  // no lock value reads 0
    auto* decimal = qobject_cast<NumberLineEdit*>(Editor(0, 3));
    ASSERT_NE(decimal, nullptr);
    auto* first = qobject_cast<QLineEdit*>(Editor(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->maxLength(), EditTableDelegate::kFirstColumnMaxLength);
    EXPECT_NE(Editor(0, 5), nullptr);  // the standard editor

    // Column 7 is in none of the lists. It needs a wider model, since an index beyond the
    // fixture's six columns would be invalid.
    QStandardItemModel wide(1, 8);
    EXPECT_EQ(delegate.createEditor(&host, QStyleOptionViewItem(), wide.index(0, 7)), nullptr);

    // The lock is kept per cell: row 1 gets no editor, while row 0 of the same column got one
    // above.
    model.setData(model.index(1, 2), -1, EditTableDelegate::kPurposeLockRole);
    EXPECT_EQ(Editor(1, 2), nullptr);
}

TEST_F(EditTableDelegateTest, ComboOffersEveryTextWithTheValueAtItsPosition)
{
    delegate.m_comboTexts = QStringList({"自营", "代理", "其他"});
    // One value fewer than there are texts: the third entry must still be offered, with empty
    // data.
    delegate.m_comboValues = QStringList({"1", "2"});
    auto* combo = static_cast<QComboBox*>(Editor(0, 1));
    delegate.setEditorData(combo, model.index(0, 1));
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemData(1).toString(), "2");
    EXPECT_EQ(combo->itemData(2).toString(), "");
    // Position 1 picks from both lists: the text goes to DisplayRole and its value "2" to
    // UserRole.
    combo->setCurrentIndex(1);
    delegate.setModelData(combo, &model, model.index(0, 1));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), "代理");
    EXPECT_EQ(model.data(model.index(0, 1), Qt::UserRole).toString(), "2");
}

TEST_F(EditTableDelegateTest, NumberEditsReportAfterTheModelHoldsTheValue)
{
    auto* edit = static_cast<QLineEdit*>(Editor(1, 4));
    delegate.setEditorData(edit, model.index(1, 4));
    EXPECT_EQ(edit->text(), "v14");
    edit->setText("25");
    QString seenInModel;
    // The signal carries an empty text for this column, so a receiver has to read the new value
    // from the model. Reading it inside the slot captures what the model holds at that moment.
    QObject::connect(&delegate, &EditTableDelegate::sig_itemTextChanged, [&](int row, int column, QString text) {
        EXPECT_EQ(row, 1);
        EXPECT_EQ(column, 4);
        EXPECT_TRUE(text.isEmpty());
        seenInModel = model.data(model.index(1, 4)).toString();
    });
    delegate.setModelData(edit, &model, model.index(1, 4));
    EXPECT_EQ(seenInModel, "25");
}

TEST_F(EditTableDelegateTest, FirstColumnTextIsReportedBeforeTheModelChanges)
{
    auto* edit = static_cast<QLineEdit*>(Editor(1, 0));
    edit->setText("ABCDEF");
    QString reported;
    // Holds the model's text as the slot sees it. "v10" there proves that the signal precedes the
    // write, the reverse of the number column's order.
    QString modelAtReport;
    QObject::connect(&delegate, &EditTableDelegate::sig_itemTextChanged, [&](int, int column, QString text) {
        EXPECT_EQ(column, 0);
        reported = text;
        modelAtReport = model.data(model.index(1, 0)).toString();
    });
    delegate.setModelData(edit, &model, model.index(1, 0));
    EXPECT_EQ(reported, "ABCDEF");
    EXPECT_EQ(modelAtReport, "v10");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "ABCDEF");
}

}  // namespace
