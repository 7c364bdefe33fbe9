/*
 * Builds a four-page entry dialog from one static table and hands its widgets out by object name.
 * setupUi walks the table, makes a caption and a field for each row and a button row for each
 * page, and records them in m_widgets. retranslateUi walks the same table again to set the texts,
 * and the Bind overloads look fields up in the map to fill the trade-element forms with typed
 * pointers. setupUi therefore has to run before the other methods are of use. The names in the
 * table, in the lookups and in the dialog's slots must agree to the letter, since a mismatch shows
 * up only at run time.
 */
#include "client/otc/registration/CTraderInfoDlgForm.h"

#include "client/otc/inquiry/OptionTradeForm.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/registration/LendTradeForm.h"
#include "client/otc/registration/SfsTradeForm.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CmbData.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/NumberLineEdit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>

namespace {

// Selects the widget class in MakeField. A new value needs a case there too, because setupUi uses
// the returned pointer without testing it.
enum class Kind { Text, Number, Date, Data, CodeTable, Purpose, Plain, TradeType, Inst, Period };

// One caption and its field: the caption at (row, column), the field in the
// next column (or at fieldColumn when the caption spans two).
struct Row
{
    int row;
    int column;
    // Object name of the caption and its key in m_widgets. The map is shared by the four pages, so
    // label, field and button names must be unique across all of them; a repeated name would
    // replace the earlier entry.
    const char* label;
    // Source text for the translation, not the text shown: retranslateUi passes it through Tr.
    const char* caption;
    const char* field;
    Kind kind;
    // Only the state at creation; nothing in the form reads it again after setupUi.
    bool disabled;
    // -1 puts the field right beside its caption. Any other value must be greater than column, as
    // the difference becomes the caption's column span.
    int fieldColumn = -1;
};

// One tab of the dialog. Its position in Pages() is also its tab index and picks the tab and grid
// members it is stored in.
struct Page
{
    const char* name;
    const char* title;
    std::vector<Row> rows;
    const char* buttonRow;
    const char* buttonLayout;
    // The grid row just below the last field row: the first page's fields end at row 11, so its
    // buttons sit in row 12. Adding a row to a page means moving this number as well.
    int buttonGridRow;
    // Grid columns the button row covers: 5 on the first page, whose fields reach column 4, and 4
    // on the others, which end at column 3.
    int span;
    // Preferred width of each of the two spacers around the buttons; both can grow beyond it.
    int spacerWidth;
    std::vector<std::pair<const char*, const char*>> buttons; // object name, text
};

// The table is built on the first call and shared afterwards, so the set-up pass and the caption
// pass see the same rows in the same order. It holds pointers to string literals, which live as
// long as the program.
const std::vector<Page>& Pages()
{
    // The order of the pages is the order of the tabs, and setupUi pairs them with arrays of four
    // entries, so a further page needs a further entry in each array. Field names are looked up
    // elsewhere exactly as spelt here, m_ComReStoeId included.
    static const std::vector<Page> pages = {
        {"tab", "交易双方基础信息",
         {{0, 0, "label_91", "交易目的：", "cmbTradePurpose", Kind::Purpose, false},
          {1, 0, "label", "*本方交易方向:", "m_ComBs", Kind::CodeTable, false},
          {1, 3, "label_12", "*合约类型：", "m_ComProdcode", Kind::Data, true},
          {2, 0, "label_2", "*本方会员代码：", "m_EditOwnMemberNo", Kind::Text, true},
          {2, 3, "label_13", "*本方会员名称：", "m_EditOwnMemberName", Kind::Text, true},
          {3, 0, "label_3", "*本方席位代码：", "m_EditOwnMemberId", Kind::Text, true},
          {3, 3, "label_14", "*本方席位名称：", "m_EditOwnSeatName", Kind::Text, true},
          {4, 0, "label_4", "*本方客户代码：", "m_EditOwnCustId", Kind::Text, true},
          {4, 3, "label_15", "*本方客户名称：", "m_EditOwnCustName", Kind::Text, true},
          {5, 0, "label_5", "本方交易员代码：", "m_EditTraderId", Kind::Text, true},
          {5, 3, "label_16", "本方交易员名称：", "m_ComOwnTraderName", Kind::Plain, true},
          {6, 0, "label_6", "本方经纪机构代码：", "m_EditBrokerId", Kind::Text, true},
          {6, 3, "label_17", "本方经纪机构名称：", "m_ComOwnBrockerName", Kind::Data, false},
          {7, 0, "label_7", "*对手方会员代码：", "m_EditCouMemberNo", Kind::Text, true},
          {7, 3, "label_18", "*对手方会员名称：", "m_EditCouMemberName", Kind::Text, true},
          {8, 0, "label_8", "*对手方席位代码：", "m_EditCouSeatNo", Kind::Text, true},
          {8, 3, "label_19", "*对手方席位名称：", "m_EditCouSeatName", Kind::Text, true},
          {9, 0, "label_9", "*对手方客户代码：", "m_EditCouCustId", Kind::Text, false},
          {9, 3, "label_20", "*对手方客户名称：", "m_EditCouCustName", Kind::Text, true},
          {10, 0, "label_10", "对手方交易员代码：", "m_EditCouTraderId", Kind::Text, true},
          {10, 3, "label_21", "对手方交易员名称：", "m_ComCouTraderName", Kind::Data, false},
          {11, 0, "label_11", "对手方经纪机构代码：", "m_EditCouBrokerId", Kind::Text, true},
          {11, 2, "label_22", "对手方经纪机构名称：", "m_ComCouBrockerName", Kind::Data, false, 4}},
         "widget", "horizontalLayout_4", 12, 5, 40,
         {{"m_BtnNextStep", "下一步"}, {"m_BtnClear", "清空"}}},
        {"tab_2", "即远掉登记提交要素",
         {{0, 0, "label_23", "*交易日：", "m_TradeDate", Kind::Date, true},
          {0, 2, "label_38", "*自然日期：", "m_NationDate", Kind::Date, false},
          {1, 0, "label_24", "*线下成交日：", "m_CreateDate", Kind::Date, false},
          {1, 2, "label_39", "*交易类型：", "m_TradeType", Kind::TradeType, false},
          {2, 0, "label_25", "*合约名称：", "m_ComProdName", Kind::Inst, false},
          {2, 2, "label_40", "*合约代码：", "m_ComProdCode", Kind::Inst, false},
          {3, 0, "label_26", "*数量(手):", "m_EditTradevolume", Kind::Number, false},
          {3, 2, "label_41", "*重量：", "m_EditWeight", Kind::Text, false},
          {4, 0, "label_27", "*价格：", "m_EditPrice", Kind::Number, false},
          {4, 2, "label_42", "*远端价格：", "m_EditRemotePrice", Kind::Number, false},
          {5, 0, "label_28", "指定仓库：", "m_ComStorId", Kind::Data, false},
          {5, 2, "label_43", "远端指定仓库：", "m_ComReStoeId", Kind::Data, false},
          {6, 0, "label_29", "*期限：", "m_ComPeriod", Kind::Period, false},
          {6, 2, "label_44", "*远端期限：", "m_ComRePeriod", Kind::Period, false},
          {7, 0, "label_30", "*到期日：", "m_DueDate", Kind::Date, false},
          {7, 2, "label_45", "*远端到期日：", "m_ReDuedate", Kind::Date, false},
          {8, 0, "label_31", "*结算方式：", "m_ComSettleType", Kind::CodeTable, false},
          {8, 2, "label_46", "是否交易所清算资金：", "m_ComLiquType", Kind::CodeTable, false},
          {9, 0, "label_32", "*参考价格类型：", "m_ComRefPriceType", Kind::Data, false},
          {9, 2, "label_47", "*远端参考价格类型：", "m_ComReRefPriceType", Kind::Data, false},
          {10, 0, "label_33", "参考价格日期：", "m_ComRefpriceDate", Kind::Date, false},
          {10, 2, "label_48", "*远端参考价格日期：", "m_ReRefPriceDate", Kind::Date, false},
          {11, 0, "label_34", "*参考价格：", "m_EditRefPrice", Kind::Number, false},
          {11, 2, "label_49", "*远端参考价格：", "m_EditReRefPrice", Kind::Number, false},
          {12, 0, "label_35", "参考价格调整项：", "m_EditRefPriceUpdown", Kind::Number, false},
          {12, 2, "label_50", "远端参考价格调整项：", "m_EditReRefUpDown", Kind::Number, false},
          {13, 0, "label_36", "其他参考价格说明:", "m_EditRefPriceOtherInfo", Kind::Text, false},
          {13, 2, "label_51", "远端参考价格其他说明：", "m_EditReRefOtherInfo", Kind::Text, false},
          {14, 0, "label_37", "附件条款：", "m_EditRemark", Kind::Text, false}},
         "widget_2", "horizontalLayout_3", 15, 4, 217,
         {{"m_BtnLastStep", "上一步"}, {"m_BtnSend", "提交"}, {"m_BtnClear_2", "清空"}}},
        {"tab_3", "期权登记提交要素",
         {{0, 0, "label_52", "*交易日期：", "tab3_m_tradedate", Kind::Date, true},
          {0, 2, "label_62", "*自然日期：", "tab3_m_NativeDate", Kind::Date, true},
          {1, 0, "label_53", "*线下成交日期：", "tab3_m_creatdate", Kind::Date, false},
          {1, 2, "label_63", "*行权方式：", "tab3_m_ExeType", Kind::CodeTable, false},
          {2, 0, "label_54", "*合约名称：", "tab3_m_Prodname", Kind::Inst, false},
          {2, 2, "label_64", "*合约代码：", "tab3_m_ProdCode", Kind::Inst, true},
          {3, 0, "label_55", "*数量（手）：", "tab3_m_volume", Kind::Number, false},
          {3, 2, "label_65", "*重量：", "tab3_m_Weight", Kind::Text, true},
          {4, 0, "label_56", "*期权类型：", "tab3_m_OptionType", Kind::Data, false},
          {4, 2, "label_66", "*行权价格：", "tab3_m_ExePrice", Kind::Number, false},
          {5, 0, "label_57", "*期限：", "tab3_m_Period", Kind::Period, false},
          {5, 2, "label_67", "*结算日：", "tab3_m_SettleDate", Kind::Date, false},
          {6, 0, "label_58", "*行权日：", "tab3_m_ExeDate", Kind::Date, false},
          {6, 2, "label_68", "*结算方式：", "tab3_m_SettleType", Kind::CodeTable, false},
          {7, 0, "label_59", "指定仓库：", "tab3_m_StorId", Kind::Data, true},
          {7, 2, "label_69", "*权利金：", "tab3_m_OptionMoney", Kind::Number, false},
          {8, 0, "label_60", "参考价格调整项：", "tab3_m_RefPriceUpDown", Kind::Number, true},
          {8, 2, "label_70", "参考价格类型：", "tab3_m_RefPriceType", Kind::Data, true},
          {9, 0, "label_61", "附件条款：", "tab3_m_Remark", Kind::Text, false}},
         "widget_3", "horizontalLayout_5", 10, 4, 217,
         {{"tab3_m_BtnLastStep", "上一步"}, {"tab3_m_BtnSend", "提交"}, {"m_BtnClear_3", "清空"}}},
        {"tab_4", "拆借登记提交要素",
         {{0, 0, "label_71", "*交易日期：", "tab4_m_TradeDate", Kind::Date, true},
          {0, 2, "label_82", "*自然日期：", "tab4_m_NatruralDate", Kind::Date, true},
          {1, 0, "label_72", "*线下成交日期：", "tab4_m_OfflineDate", Kind::Date, false},
          {1, 2, "label_83", "拆借类型：", "tab4_m_LendType", Kind::CodeTable, false},
          {2, 0, "label_73", "*合约名称：", "tab4_m_ProdName", Kind::Inst, false},
          {2, 2, "label_84", "*合约代码：", "tab4_m_ProdCode", Kind::Inst, true},
          {3, 0, "label_74", "*数量（手）：", "tab4_m_Volume", Kind::Number, false},
          {3, 2, "label_85", "*重量：", "tab4_m_Weight", Kind::Text, true},
          {4, 0, "label_75", "*计息基准价：", "tab4_m_BasePrice", Kind::Number, false},
          {4, 2, "label_86", "*名义本金：", "tab4_m_Principle", Kind::Number, false},
          {5, 0, "label_76", "*计息基准：", "tab4_m_Base", Kind::CodeTable, false},
          {5, 2, "label_87", "*起息日：", "tab4_m_ValueDate", Kind::Date, false},
          {6, 0, "label_77", "*期限：", "tab4_m_Period", Kind::Period, false},
          {6, 2, "label_88", "*到期日：", "tab4_m_DueDate", Kind::Date, false},
          {7, 0, "label_78", "*付息日：", "tab4_m_PayDate", Kind::Date, false},
          {7, 2, "label_89", "*是否交易所清算利息：", "tab4_m_ClearType", Kind::CodeTable, false},
          {8, 0, "label_79", "*年利率（%）：", "tab4_m_AnnualDate", Kind::Number, false},
          {8, 2, "label_90", "*利息：", "tab4_m_Interest", Kind::Number, true},
          {9, 0, "label_80", "*借金仓库：", "tab4_m_Warehouse", Kind::Data, false},
          {10, 0, "label_81", "附加条款：", "tab4_m_Remark", Kind::Text, false}},
         "widget_4", "horizontalLayout", 11, 4, 217,
         {{"tab4_m_LastStep", "上一步"}, {"tab4_m_Send", "提交"}, {"m_BtnClear_4", "清空"}}},
    };
    return pages;
}

// Captions that keep Qt's default alignment.
bool KeepsDefaultAlignment(const char* label)
{
    // Turned into a std::string so that == compares characters; between two const char* it would
    // compare addresses.
    const std::string name = label;
    return name == "label_11" || name == "label_46" || name == "label_51";
}

// Makes the widget as a child of the page, which then owns it. Get casts to the type its caller
// asks for, so changing the kind of a row can turn a pointer set by Bind into null without any
// compile error.
QWidget* MakeField(Kind kind, QWidget* parent)
{
    switch (kind) {
    case Kind::Text:
        return new QLineEdit(parent);
    case Kind::Number:
        return new NumberLineEdit(parent);
    // The braces give the local variable its own scope; without them the later case labels would
    // jump past its initialisation, which does not compile.
    case Kind::Date: {
        auto* date = new CusDateEdit(parent);
        date->setCalendarPopup(true);
        return date;
    }
    case Kind::Data:
        return new CmbData(parent);
    case Kind::CodeTable:
        return new CCmbCodeTable(parent);
    case Kind::Purpose:
        return new CmbTradePurpose(parent);
    case Kind::Plain:
        return new QComboBox(parent);
    case Kind::TradeType:
        return new CmbTradeTypeOtc(parent);
    case Kind::Inst:
        return new CmbInstOtc(parent);
    case Kind::Period:
        return new CmbPeriodOtc(parent);
    }
    // Every Kind has its case above, so only a value outside the enumeration gets here. Leaving
    // out a default lets the compiler warn about a forgotten case.
    return nullptr;
}

// The context is spelt out because the form is no QObject and has no tr() of its own. Where no
// translation is installed, Qt returns the source text, so the captions appear as written in the
// table.
QString Tr(const char* text)
{
    return QCoreApplication::translate("CTraderInfoDlg", text);
}

} // namespace

// Expects a dialog that has no layout yet, as a widget takes only one. Everything made here ends
// up below the dialog and is deleted with it, so the pointers in this object and in the bound
// forms must not be used after the dialog is gone.
void CTraderInfoDlgForm::setupUi(QWidget* dialog)
{
    // A name the caller has already given is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("CTraderInfoDlg"));
    dialog->resize(kWidth, kHeight);
    // Handing the dialog to the constructor installs this as its layout.
    horizontalLayout_2 = new QHBoxLayout(dialog);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(1, 1, 1, 1);
    tabWidget = new QTabWidget(dialog);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    horizontalLayout_2->addWidget(tabWidget);

    // Addresses of the members, so that the loop can fill tab to tab_4 and the four grids by page
    // index. The three arrays must keep the order of Pages() and have at least as many entries.
    QWidget** tabs[] = {&tab, &tab_2, &tab_3, &tab_4};
    QGridLayout** grids[] = {&gridLayout, &gridLayout_2, &gridLayout_3, &gridLayout_4};
    const char* const gridNames[] = {"gridLayout", "gridLayout_2", "gridLayout_3", "gridLayout_4"};
    const std::vector<Page>& pages = Pages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const Page& page = pages[p];
        // Created without a parent; addTab at the end of the loop body gives it to the tab widget.
        QWidget* widget = new QWidget();
        widget->setObjectName(QString::fromLatin1(page.name));
        *tabs[p] = widget;
        auto* grid = new QGridLayout(widget);
        grid->setObjectName(QString::fromLatin1(gridNames[p]));
        *grids[p] = grid;
        // The other pages keep the spacing of the current style.
        if (p == 0)
            grid->setVerticalSpacing(12);
        // Qt's default keyboard order follows the order in which widgets are created, so moving a
        // row within the table also moves its field in the Tab key sequence.
        for (const Row& r : page.rows) {
            auto* label = new QLabel(widget);
            label->setObjectName(QString::fromLatin1(r.label));
            if (!KeepsDefaultAlignment(r.label))
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QWidget* field = MakeField(r.kind, widget);
            // The name has to be in place before connectSlotsByName runs, which finds widgets by
            // it.
            field->setObjectName(QString::fromLatin1(r.field));
            field->setEnabled(!r.disabled);
            // label_22 is the row that uses this: column 2 and fieldColumn 4 give a caption
            // spanning 4 - 2 = 2 columns and a field in column 4, in line with the fields above
            // it, whose captions stand in column 3.
            if (r.fieldColumn >= 0) {
                grid->addWidget(label, r.row, r.column, 1, r.fieldColumn - r.column);
                grid->addWidget(field, r.row, r.fieldColumn);
            } else {
                grid->addWidget(label, r.row, r.column);
                grid->addWidget(field, r.row, r.column + 1);
            }
            // Caption and field go into the same map, keyed by the table's names; the
            // retranslation and the Bind methods depend on these two entries.
            m_widgets[r.label] = label;
            m_widgets[r.field] = field;
        }
        auto* buttonRow = new QWidget(widget);
        buttonRow->setObjectName(QString::fromLatin1(page.buttonRow));
        // Fixed in height, so the button row does not stretch when the dialog grows taller.
        buttonRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(buttonRow);
        row->setObjectName(QString::fromLatin1(page.buttonLayout));
        // This spacer and its equal after the buttons share the spare width, which keeps the
        // buttons centred. The layout takes ownership of the item.
        row->addItem(new QSpacerItem(page.spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        // Only the name is used here; the button texts are set by retranslateUi.
        for (const auto& [name, text] : page.buttons) {
            auto* button = new QPushButton(buttonRow);
            button->setObjectName(QString::fromLatin1(name));
            row->addWidget(button);
            m_widgets[name] = button;
        }
        row->addItem(new QSpacerItem(page.spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        // One row high and page.span columns wide, starting at column 0, so the centring works
        // over the full width of the fields.
        grid->addWidget(buttonRow, page.buttonGridRow, 0, 1, page.span);
        m_widgets[page.buttonRow] = buttonRow;
        // The empty title is a placeholder until retranslateUi. Tabs are appended in loop order,
        // which makes the tab index equal to the page index.
        tabWidget->addTab(widget, QString());
    }
    // Has to follow the loop: it looks up every caption and button in m_widgets and uses the
    // results without a null test.
    retranslateUi(dialog);
    // The index counts from 0, so 3 is tab_4. It can take effect only once the pages have been
    // added.
    tabWidget->setCurrentIndex(3);
    // Connects slots named on_<object name>_<signal>, for example on_m_BtnSend_clicked to the
    // button m_BtnSend. It comes last because the children must exist and carry their names;
    // renaming a button in the table breaks its link to the slot.
    QMetaObject::connectSlotsByName(dialog);
}

// Sets texts only and creates nothing, so it can be repeated after a language change, provided
// setupUi has run.
void CTraderInfoDlgForm::retranslateUi(QWidget* dialog)
{
    dialog->setWindowTitle(Tr("Dialog"));
    const std::vector<Page>& pages = Pages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        tabWidget->setTabText(static_cast<int>(p), Tr(pages[p].title));
        // The lookups cannot miss, because setupUi registered a QLabel for each row and a
        // QPushButton for each button of this same table.
        for (const Row& r : pages[p].rows)
            Get<QLabel>(r.label)->setText(Tr(r.caption));
        for (const auto& [name, text] : pages[p].buttons)
            Get<QPushButton>(name)->setText(Tr(text));
    }
}

// Uses find rather than operator[], which would insert a null entry for an unknown name and is not
// available on a const map.
QWidget* CTraderInfoDlgForm::Widget(const std::string& name) const
{
    const auto it = m_widgets.find(name);
    return it == m_widgets.end() ? nullptr : it->second;
}

// The pointers come from the second page and stay owned by it. A name that is missing or has
// another type leaves its pointer null instead of failing here.
void CTraderInfoDlgForm::Bind(SfsTradeForm& f) const
{
    f.tradeType = Get<CmbTradeTypeOtc>("m_TradeType");
    f.prodName = Get<CmbInstOtc>("m_ComProdName");
    f.refPriceType = Get<CmbData>("m_ComRefPriceType");
    f.storId = Get<CmbData>("m_ComStorId");
    f.reStorId = Get<CmbData>("m_ComReStoeId");
    f.period = Get<CmbPeriodOtc>("m_ComPeriod");
    f.volume = Get<QLineEdit>("m_EditTradevolume");
    f.weight = Get<QLineEdit>("m_EditWeight");
    f.price = Get<QLineEdit>("m_EditPrice");
    // Created as a CCmbCodeTable but asked for as QComboBox: the dynamic cast accepts any base
    // class of the real widget, so the form depends only on the general type.
    f.settleType = Get<QComboBox>("m_ComSettleType");
    f.liquType = Get<QComboBox>("m_ComLiquType");
    f.refPriceOtherInfo = Get<QLineEdit>("m_EditRefPriceOtherInfo");
    f.dueDate = Get<CusDateEdit>("m_DueDate");
    f.refPriceDate = Get<CusDateEdit>("m_ComRefpriceDate");
    f.refPriceUpDown = Get<QLineEdit>("m_EditRefPriceUpdown");
    f.refPrice = Get<QLineEdit>("m_EditRefPrice");
    f.remotePrice = Get<QLineEdit>("m_EditRemotePrice");
    // From here on, the fields of the far leg.
    f.rePeriod = Get<CmbPeriodOtc>("m_ComRePeriod");
    f.reRefPriceDate = Get<CusDateEdit>("m_ReRefPriceDate");
    f.reRefUpDown = Get<QLineEdit>("m_EditReRefUpDown");
    f.reRefOtherInfo = Get<QLineEdit>("m_EditReRefOtherInfo");
    f.reRefPrice = Get<QLineEdit>("m_EditReRefPrice");
    f.reDueDate = Get<CusDateEdit>("m_ReDuedate");
    f.reRefPriceType = Get<CmbData>("m_ComReRefPriceType");
}

// Takes its widgets from the third page, whose names all begin with tab3_m_, so they cannot clash
// with similar fields on the other pages.
void CTraderInfoDlgForm::Bind(OptionTradeForm& f) const
{
    f.prodCombo = Get<CmbInstOtc>("tab3_m_Prodname");
    f.prodCodeCombo = Get<CmbInstOtc>("tab3_m_ProdCode");
    f.settleDate = Get<CusDateEdit>("tab3_m_SettleDate");
    f.weight = Get<QLineEdit>("tab3_m_Weight");
    f.period = Get<CmbPeriodOtc>("tab3_m_Period");
    f.refPriceType = Get<CmbData>("tab3_m_RefPriceType");
    f.volume = Get<QLineEdit>("tab3_m_volume");
    f.settleType = Get<QComboBox>("tab3_m_SettleType");
    f.warehouse = Get<CmbData>("tab3_m_StorId");
    f.refPriceUpDown = Get<QLineEdit>("tab3_m_RefPriceUpDown");
    f.exeDate = Get<CusDateEdit>("tab3_m_ExeDate");
}

void CTraderInfoDlgForm::Bind(LendTradeForm& f) const
{
    f.prodName = Get<CmbInstOtc>("tab4_m_ProdName");
    f.warehouse = Get<CmbData>("tab4_m_Warehouse");
    f.volume = Get<QLineEdit>("tab4_m_Volume");
    f.weight = Get<QLineEdit>("tab4_m_Weight");
    // The direction is entered once, on the first page, for every kind of trade; the shared map
    // lets this form reach it across pages.
    f.bs = Get<QComboBox>("m_ComBs");
    f.basePrice = Get<QLineEdit>("tab4_m_BasePrice");
    f.principle = Get<QLineEdit>("tab4_m_Principle");
}
