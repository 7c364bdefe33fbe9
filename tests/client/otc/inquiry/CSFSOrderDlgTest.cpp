// The OTC spot/forward/swap order form: its pages, the rules of its inputs
// (trade type, contract, settlement, reference prices, weight), full prices
// in the form and in the counterparty table, an order opened from the bus and
// its reply states, and the title rule.

#include <gtest/gtest.h>

#include "tests/client/otc/inquiry/SfsFormTestSupport.h"

#include <QHeaderView>

#include <thread>

namespace {

using inquirytest::kOwnSeat;
using inquirytest::SfsFixture;
using inquirytest::TypeCell;
using Form = CSFSOrderDlg::Form;

// Checks the form's own rules, without sending anything: what each page shows, how type, contract,
// settlement and clearing open or close the other inputs, and how prices and weights are worked
// out. The tests set the combos from code in the order in which they depend on each other,
// beginning with the trade type, and then read the widgets. Orders come in through the trade book
// and an open message on the bus, to which the living forms listen. The helpers turn inputs and
// combo contents into lists, so that one comparison covers a whole group.
class SfsForm : public SfsFixture
{
protected:
    static bool Hidden(const CSFSOrderDlg& form, const char* id)
    {
        return form.Table()->isColumnHidden(form.Table()->ColumnIndex(id));
    }
    // Returns one leg's inputs in a fixed order: type, date, adjustment, description, price,
    // warehouse. The expected name lists further down rely on this order.
    static std::vector<QWidget*> RefInputs(const Form& ui, bool far)
    {
        if (far)
            return {ui.cmb_ref_price_type_far, ui.m_RemoteDate, ui.m_RemoteUpdown, ui.m_RemoteOtherInfo,
                    ui.m_RemoteRefPrice, ui.m_RemoteStorId};
        return {ui.cmb_ref_price_type, ui.m_ref_price_date, ui.m_ref_price_updown, ui.m_OtherInfo, ui.m_RefPrice,
                ui.m_StorId};
    }
    // The enabled ones among the twelve reference inputs, by object name.
    static QStringList OpenRefInputs(const Form& ui)
    {
        // The near leg is collected before the far one, so a list with both legs has the near
        // names in front.
        QStringList open;
        for (bool far : {false, true})
            for (QWidget* w : RefInputs(ui, far))
                if (w->isEnabled())
                    open << w->objectName();
        return open;
    }
    // Writes an entry as "text=data", so a comparison covers caption, stored code and order
    // together.
    static QStringList Items(const QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i) + "=" + combo->itemData(i).toString();
        return items;
    }
};

// Page "1" is the inquiry, with volume and weight; page "2" is the quote, with prices and points.
// The same split shows in the inputs, and the other way round in the table: there the reply
// columns hold what the other side fills in.
TEST_F(SfsForm, EachPageShowsItsInputsAndColumnsAndTheFarLegStartsClosed)
{
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        CSFSOrderDlg form(mode);
        const Form& ui = form.Ui();
        const bool inquiry = std::string(mode) == "1";
        for (QWidget* w : std::initializer_list<QWidget*>{ui.lbe_Volume, ui.m_Volume, ui.lbe_weight, ui.m_weight})
            EXPECT_EQ(w->isHidden(), !inquiry) << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{ui.lbe_SpotPrice, ui.m_SpotPrice, ui.lbeFullPrice,
                                                          ui.leFullPrice, ui.lbeFarFullPrice, ui.leFarFullPrice})
            EXPECT_EQ(w->isHidden(), inquiry) << w->objectName().toStdString();
        // An inquiry already states its volume, so the columns for the lots are hidden there and
        // appear on the quote page, where the one who replies names them.
        for (const char* id : {"number", "weight"})
            EXPECT_EQ(Hidden(form, id), inquiry) << id;
        for (const char* id : {"spot_price", "date_point", "far_date_point", "full_price", "far_full_price"})
            EXPECT_EQ(Hidden(form, id), !inquiry) << id;
        EXPECT_EQ(ComboCurrentData(ui.m_TradeInitMode), mode);
        EXPECT_FALSE(ui.m_TradeInitMode->isEnabled());
        EXPECT_EQ(Items(ui.m_TradeType), (QStringList{"即期=25", "远期=26", "掉期=27"}));
        // Nothing is chosen in advance, so the inputs that depend on the trade type start closed
        // as well.
        EXPECT_EQ(ui.m_TradeType->currentIndex(), -1);
        EXPECT_FALSE(ui.m_RemotePeriod->isEnabled());
        EXPECT_FALSE(ui.m_RomotePoint->isEnabled());
        EXPECT_TRUE(OpenRefInputs(ui).isEmpty());
        EXPECT_EQ(ui.m_datepoint->isEnabled(), !inquiry);
        EXPECT_EQ(ui.m_SpotPrice->isEnabled(), !inquiry);
        if (inquiry) {
            EXPECT_TRUE(ui.m_Volume->isEnabled());
        }
        EXPECT_TRUE(ui.leFullPrice->isReadOnly());
        EXPECT_EQ(ui.label_4->text(), "买卖方向：");
        EXPECT_EQ(form.Table()->rowCount(), 5);
        EXPECT_EQ(form.Table()->ColumnIdAt(0), "seatID");
        EXPECT_EQ(ui.m_ValidTime->maximum(), 99999);
    }
}

// Goes to a swap and back to a spot trade, because closing the far leg again has to undo what
// opening it did.
TEST_F(SfsForm, ASwapOpensTheFarLegAndASpotOrForwardClosesItAgain)
{
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        CSFSOrderDlg form(mode);
        Form& ui = form.Ui();
        ui.m_TradeType->SetCurrentByData("27");
        EXPECT_EQ(form.TradeType(), "27");
        EXPECT_TRUE(ui.m_RemotePeriod->isEnabled());
        // Points belong to a quote, so on the inquiry page the far points stay closed even for a
        // swap.
        EXPECT_EQ(ui.m_RomotePoint->isEnabled(), std::string(mode) == "2");
        EXPECT_EQ(Items(ui.m_TradeProd), (QStringList{"AU.W=AU.W", "AG.W=AG.W"}));
        EXPECT_EQ(ui.m_TradeProd->currentIndex(), -1);
        EXPECT_GE(ui.m_period->findData("3M"), 0);
        EXPECT_EQ(Items(ui.m_RemotePeriod), Items(ui.m_period)) << "the far period lists the swap's periods too";
        ui.m_TradeProd->SetCurrentByData("AU.W");
        ui.m_AccoutsType->SetCurrentByData("2");
        // Each leg has six reference inputs. Cash settlement opens five of them, the warehouse
        // being the one for delivery, which makes 2 x 5 = 10.
        EXPECT_EQ(OpenRefInputs(ui).size(), 10) << "both legs but the warehouses";

        ui.m_TradeType->SetCurrentByData("25");
        EXPECT_FALSE(ui.m_RemotePeriod->isEnabled());
        EXPECT_FALSE(ui.m_RomotePoint->isEnabled());
        for (QWidget* w : RefInputs(ui, true))
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(Items(ui.m_TradeProd), (QStringList{"AU.S=AU.S", "PT.S=PT.S", "AG.S=AG.S"}));
        // The settlement choice is dropped with the old type. Code that sets the form up must
        // therefore choose the type before the settlement.
        EXPECT_EQ(ui.m_AccoutsType->currentIndex(), -1);
        EXPECT_TRUE(form.Contract().prod_code.empty()) << "no contract of the swap stays behind the empty combo";
    }
}

// Checks the same sums in three places: the form's fields, the two Calc methods and, for a missing
// variety, the box shown in place of a price.
TEST_F(SfsForm, FullPricesAddThePointsInTheFormAndInTheTable)
{
    struct Case
    {
        const char* type;
        const char* contract;
        const char* nearFull;
        const char* farFull;
    };
    // The variety types come from the variety table: gold (1) counts its
    // points in hundredths, silver (2) as they are; no exchange instrument.
    const Case cases[] = {
        {"25", "AU.S", "1,234.620", ""},
        {"27", "AU.W", "1,234.620", "1,234.745"},
        {"27", "AG.W", "1,246.500", "1,259.000"},
        {"26", "AU.F", "1,234.620", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contract);
        RfqBoxAnswerer boxes;
        CSFSOrderDlg form("2");
        Form& ui = form.Ui();
        ui.m_TradeType->SetCurrentByData(c.type);
        ui.m_TradeProd->SetCurrentByData(c.contract);
        ui.m_SpotPrice->setText("1234.5");
        ui.m_datepoint->setText("12");
        ui.m_RomotePoint->setText("24.5");
        // Setting a text from code does not emit editingFinished, so the slot is called by hand to
        // start the calculation.
        form.on_m_SpotPrice_editingFinished();
        EXPECT_EQ(ui.leFullPrice->text(), c.nearFull);
        EXPECT_EQ(ui.leFarFullPrice->text(), c.farFull);
        // The Calc methods return the number without the thousands separator that the fields show,
        // so the comma is removed from the expected text.
        EXPECT_EQ(form.CalcFullPrice("1234.5", "12"), QString(c.nearFull).remove(','));
        EXPECT_EQ(form.CalcFarFullPrice("1234.5", "24.5"), QString(c.farFull).remove(','));
        EXPECT_TRUE(boxes.boxes.empty());
    }

    // A contract whose variety the variety table lacks and that the exchange
    // table lacks too: one box per choice, empty prices.
    CSFSOrderDlg form("2");
    Form& ui = form.Ui();
    ui.m_TradeType->SetCurrentByData("25");
    // The answerer is in place before the contract is chosen, since the choice itself raises the
    // box.
    RfqBoxAnswerer boxes;
    ui.m_TradeProd->SetCurrentByData("PT.S");
    ui.m_SpotPrice->setText("1234.5");
    ui.m_datepoint->setText("12");
    // Two finished edits must not repeat the box: the lookup failed when the contract was chosen,
    // and the price fields just stay empty.
    form.on_m_SpotPrice_editingFinished();
    form.on_m_datepoint_editingFinished();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"获取[PT.S]合约信息失败,无法计算近端全价和远端全价"});
    EXPECT_EQ(boxes.boxes[0].title, "提示");
    EXPECT_EQ(ui.leFullPrice->text(), "");
    // Leaving the contract and coming back is a new choice and raises the second box. AU.S in
    // between adds none.
    ui.m_TradeProd->SetCurrentByData("AU.S");
    ui.m_TradeProd->SetCurrentByData("PT.S");
    EXPECT_EQ(boxes.boxes.size(), 2u);
    // The exchange instrument of its code stands in for the variety.
    AddExchange("PT.S", 1);
    // The contract has to be chosen anew for the added instrument to be found. Its type 1 counts
    // points in hundredths like gold, so 1234.5 with 12 points gives 1234.620.
    ui.m_TradeProd->SetCurrentByData("AU.S");
    ui.m_TradeProd->SetCurrentByData("PT.S");
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(form.CalcFullPrice("1234.5", "12"), "1234.620");

    // Page "1" leaves both fields alone.
    CSFSOrderDlg inquiry("1");
    inquiry.Ui().m_TradeType->SetCurrentByData("27");
    // A marker text: if page "1" calculated or cleared the field, the marker would be gone.
    inquiry.Ui().leFullPrice->setText("untouched");
    inquiry.Ui().m_TradeProd->SetCurrentByData("AU.W");
    inquiry.Ui().m_SpotPrice->setText("1234.5");
    inquiry.on_m_SpotPrice_editingFinished();
    EXPECT_EQ(inquiry.Ui().leFullPrice->text(), "untouched");
}

// Follows the table cells that depend on others: the seat's name, both full prices and the weight.
// Texts are set first and the handler is then called for one column, which shows what a change in
// that column alone recalculates.
TEST_F(SfsForm, TheTableCellsNameTheSeatAndComputeFullPricesAndWeights)
{
    CSFSOrderDlg quote("2");
    quote.Ui().m_TradeType->SetCurrentByData("27");
    quote.Ui().m_TradeProd->SetCurrentByData("AU.W");
    ASSERT_TRUE(TypeCell(quote, 2, "seatID", "002100"));
    EXPECT_EQ(Cell(quote.Table(), 2, "seat_name"), "乙银行");
    GtTableWidget* table = quote.Table();
    table->SetCellText(0, "spot_price", "1234.5");
    table->SetCellText(0, "date_point", "12");
    table->SetCellText(0, "far_date_point", "24.5");
    // The far points are already in their cell, yet a change of the near points updates just the
    // near price. The far price waits for a change of its own points or of the spot price.
    quote.HandleInputChanged(0, table->ColumnIndex("date_point"), "12");
    EXPECT_EQ(Cell(table, 0, "full_price"), "1,234.620");
    EXPECT_EQ(Cell(table, 0, "far_full_price"), "");
    quote.HandleInputChanged(0, table->ColumnIndex("far_date_point"), "24.5");
    EXPECT_EQ(Cell(table, 0, "far_full_price"), "1,234.745");
    table->SetCellText(0, "spot_price", "1000");
    // The spot price is part of both sums, so both are renewed: 1000 + 12 / 100 = 1,000.120 and
    // 1000 + 24.5 / 100 = 1,000.245.
    quote.HandleInputChanged(0, table->ColumnIndex("spot_price"), "1000");
    EXPECT_EQ(Cell(table, 0, "full_price"), "1,000.120");
    EXPECT_EQ(Cell(table, 0, "far_full_price"), "1,000.245");
    table->SetCellText(1, "number", "3");
    quote.HandleInputChanged(1, table->ColumnIndex("number"), "3");
    // 3 lots of 1000 each. The cell holds the bare number because the column header already names
    // the unit.
    EXPECT_EQ(Cell(table, 1, "weight"), "3000") << "without unit";

    CSFSOrderDlg inquiry("1");
    inquiry.Ui().m_TradeType->SetCurrentByData("27");
    inquiry.Ui().m_TradeProd->SetCurrentByData("AU.W");
    inquiry.Table()->SetCellText(1, "number", "3");
    inquiry.HandleInputChanged(1, inquiry.Table()->ColumnIndex("number"), "3");
    EXPECT_EQ(Cell(inquiry.Table(), 1, "weight"), "") << "only the quote page weighs the number cell";
}

// Three choices act together: the settlement opens the group, the reference type picks the inputs
// within it, and the clearing decides whether type "Y" may be chosen at all.
TEST_F(SfsForm, TheReferenceInputsFollowSettlementTypeAndClearing)
{
    {
        CSFSOrderDlg form("1");
        Form& ui = form.Ui();
        ui.m_TradeType->SetCurrentByData("27");
        ui.m_TradeProd->SetCurrentByData("AU.W");
        EXPECT_EQ(Items(ui.cmb_ref_price_type), (QStringList{"参考价格=X", "其他价格=Y", "上金所收盘价=1"}));
        EXPECT_EQ(Items(ui.cmb_ref_price_type_far), Items(ui.cmb_ref_price_type));
        EXPECT_EQ(ui.cmb_ref_price_type->currentIndex(), -1);
        // Cash settlement has to come first, as the reference inputs are closed without it.
        // Clearing "0" then sets up the refusal of "Y" in the loop.
        ui.m_AccoutsType->SetCurrentByData("2");
        ui.m_LiquType->SetCurrentByData("0");
        struct Case
        {
            const char* type;
            bool date, adjustment, description, price;
        };
        // "X" takes a price given as such, and "1" takes a date with an adjustment. "Y", which
        // takes a description, is tested apart because it depends on the clearing.
        const Case cases[] = {{"X", false, false, false, true}, {"1", true, true, false, false}};
        for (bool far : {false, true}) {
            CmbData* combo = far ? ui.cmb_ref_price_type_far : ui.cmb_ref_price_type;
            QWidget* date = far ? static_cast<QWidget*>(ui.m_RemoteDate) : ui.m_ref_price_date;
            QLineEdit* adjustment = far ? ui.m_RemoteUpdown : ui.m_ref_price_updown;
            QLineEdit* description = far ? ui.m_RemoteOtherInfo : ui.m_OtherInfo;
            QLineEdit* price = far ? ui.m_RemoteRefPrice : ui.m_RefPrice;
            SCOPED_TRACE(far ? "far" : "near");
            {
                RfqBoxAnswerer boxes;
                // With clearing "0" the form shows a box and takes the choice back, so the combo
                // ends with no type selected.
                combo->SetCurrentByData("Y");
                EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"[其他价格]只有[非交易所清算资金]才可选！"});
                EXPECT_EQ(combo->currentIndex(), -1);
            }
            ui.m_LiquType->SetCurrentByData("1");
            combo->SetCurrentByData("Y");
            EXPECT_FALSE(date->isEnabled());
            EXPECT_FALSE(adjustment->isEnabled());
            EXPECT_TRUE(description->isEnabled());
            EXPECT_FALSE(price->isEnabled());
            // Returns to the clearing the loop began with, so that the pass for the far leg meets
            // the refusal of "Y" under the same conditions.
            ui.m_LiquType->SetCurrentByData("0");
            for (const Case& c : cases) {
                // Gives the price a text before each choice; an empty field afterwards proves that
                // the new type cleared it, even for "X", which leaves the field open.
                price->setText("1");
                combo->SetCurrentByData(c.type);
                EXPECT_EQ(date->isEnabled(), c.date) << c.type;
                EXPECT_EQ(adjustment->isEnabled(), c.adjustment) << c.type;
                EXPECT_EQ(description->isEnabled(), c.description) << c.type;
                EXPECT_EQ(price->isEnabled(), c.price) << c.type;
                EXPECT_EQ(price->text(), "") << "a new type empties the texts";
            }
        }
    }

    // Settlement on a silver contract: "1" leaves only the warehouses open,
    // the far one only for a swap; "2" opens the reference inputs.
    struct Case
    {
        const char* type;
        const char* contract;
        const char* settlement;
        // The object names of the inputs that must be enabled, in the order of OpenRefInputs; any
        // further open input fails the comparison.
        QStringList open;
    };
    const QStringList nearRefs{"cmb_ref_price_type", "m_ref_price_date", "m_ref_price_updown", "m_OtherInfo",
                               "m_RefPrice"};
    const QStringList farRefs{"cmb_ref_price_type_far", "m_RemoteDate", "m_RemoteUpdown", "m_RemoteOtherInfo",
                              "m_RemoteRefPrice"};
    const Case cases[] = {
        {"27", "AG.W", "1", {"m_StorId", "m_RemoteStorId"}},
        {"25", "AG.S", "1", {"m_StorId"}},
        {"27", "AU.W", "1", {}},
        {"27", "AG.W", "2", nearRefs + farRefs},
        {"25", "AG.S", "2", nearRefs},
        {"27", "AG.W", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contract) + " " + c.settlement);
        CSFSOrderDlg form("1");
        Form& ui = form.Ui();
        ui.m_TradeType->SetCurrentByData(c.type);
        ui.m_TradeProd->SetCurrentByData(c.contract);
        // Starts each case with the reference inputs open, so that delivery and the empty choice
        // have something to close. Without this step the last case would go from no choice to no
        // choice and test nothing.
        ui.m_AccoutsType->SetCurrentByData("2");
        if (*c.settlement)
            ui.m_AccoutsType->SetCurrentByData(c.settlement);
        else
            ui.m_AccoutsType->setCurrentIndex(-1);
        EXPECT_EQ(OpenRefInputs(ui), c.open);
        // The second letter tells the silver codes (AG) from the gold ones (AU) in this table. A
        // warehouse is required for silver with delivery and for no other pair here.
        EXPECT_EQ(form.IsWarehouseRequired(), std::string(c.settlement) == "1" && c.contract[1] == 'G');
    }
    CSFSOrderDlg form("1");
    form.Ui().m_TradeType->SetCurrentByData("27");
    form.Ui().m_TradeProd->SetCurrentByData("AG.W");
    EXPECT_EQ(Items(form.Ui().m_StorId), (QStringList{"[S01]上海一号库=S01", "[Z01]深圳库=Z01"}));
    EXPECT_EQ(Items(form.Ui().m_RemoteStorId), Items(form.Ui().m_StorId));
    EXPECT_EQ(form.Ui().m_StorId->currentIndex(), -1);
    // The list of types depends on the contract: the silver swap offers "1" and "X" in that order
    // but no "Y", while AU.S below offers "X" and "Y" but no "1". Code should therefore select by
    // data, not by index.
    EXPECT_EQ(Items(form.Ui().cmb_ref_price_type), (QStringList{"上金所收盘价=1", "参考价格=X"}));
    form.Ui().m_TradeType->SetCurrentByData("25");
    form.Ui().m_TradeProd->SetCurrentByData("AG.S");
    EXPECT_EQ(form.Ui().m_RemoteStorId->count(), 0) << "the far warehouses only for a swap";
    form.Ui().m_TradeProd->SetCurrentByData("AU.S");
    EXPECT_EQ(Items(form.Ui().cmb_ref_price_type), (QStringList{"参考价格=X", "其他价格=Y"}));
    EXPECT_EQ(form.Ui().cmb_ref_price_type_far->count(), 0) << "the far types only for a swap";
}

// Covers the weight worked out from the lots, and what each number input lets the user type.
TEST_F(SfsForm, TheLotsAreWeighedAndTheNumberInputsTakeTheirKinds)
{
    CSFSOrderDlg form("1");
    Form& ui = form.Ui();
    // A marker text. Without a contract there is no unit to multiply by, so the field must be left
    // as it is and not emptied.
    ui.m_weight->setText("kept");
    ui.m_Volume->setText("7");
    EXPECT_EQ(ui.m_weight->text(), "kept") << "no contract: the weight stays";
    ui.m_TradeType->SetCurrentByData("26");
    ui.m_TradeProd->SetCurrentByData("AU.F");
    ui.m_Volume->setText("5");
    // 5 lots x 1000 grams. The field shows the unit itself, whereas the table puts it in the
    // column header.
    EXPECT_EQ(ui.m_weight->text(), "5000克");
    const int weight = form.Table()->ColumnIndex("weight");
    EXPECT_EQ(form.Table()->horizontalHeaderItem(weight)->text(), "标准重量(克)");

    struct Case
    {
        NumberLineEdit* edit;
        const char* text;
        bool allowed;
    };
    // Points may be negative with one decimal place, so "1.25" is refused. Adjustments may be
    // negative too and take three places. The lots must be whole and without a sign, and a
    // reference price may not start with a minus.
    const Case cases[] = {
        {ui.m_datepoint, "-1.5", true},  {ui.m_datepoint, "1.25", false}, {ui.m_RomotePoint, "-0.5", true},
        {ui.m_ref_price_updown, "-3.125", true}, {ui.m_RemoteUpdown, "-3", true}, {ui.m_Volume, "5", true},
        {ui.m_Volume, "5.5", false},     {ui.m_Volume, "-5", false},      {ui.m_RefPrice, "-1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.edit->TextAllowed(c.text), c.allowed) << c.edit->objectName().toStdString() << " " << c.text;
}

// Two forms of different pages are alive at once and hear the same bus messages, so each must pick
// out the orders of its own page.
TEST_F(SfsForm, AnOrderOpensOnlyInTheFormOfItsPageWithBothLegsReadOnly)
{
    CSFSOrderDlg inquiry("1");
    CSFSOrderDlg quote("2");
    const OtcSfsOrder swap = StoreSfs("2", kOwnSeat, "27");
    // Opens a quote, which the form of page "2" takes; the inquiry form must stay without an
    // order.
    OpenSfs(swap);
    EXPECT_EQ(inquiry.OrderKey(), "");
    ASSERT_EQ(quote.OrderKey(), swap.localOrderNo);
    const Form& ui = quote.Ui();
    EXPECT_EQ(ComboCurrentData(ui.m_TradeType), "27");
    EXPECT_EQ(ComboCurrentData(ui.m_TradeProd), "AU.W");
    EXPECT_EQ(ComboCurrentData(ui.m_BS), "b");
    EXPECT_EQ(ui.m_SpotPrice->text(), "452.30");
    EXPECT_EQ(ComboCurrentData(ui.m_AccoutsType), "2");
    EXPECT_EQ(ComboCurrentData(ui.m_LiquType), "1");
    EXPECT_EQ(ComboCurrentData(ui.m_period), "1M");
    EXPECT_EQ(ui.m_duedate->DateText("yyyyMMdd"), "20240205");
    EXPECT_EQ(ComboCurrentData(ui.m_RemotePeriod), "3M");
    EXPECT_EQ(ui.m_RemoteDueDate->DateText("yyyyMMdd"), "20240405") << "the far period's date";
    EXPECT_EQ(ui.m_datepoint->text(), "1.5");
    EXPECT_EQ(ui.m_RomotePoint->text(), "-2.5");
    EXPECT_EQ(ComboCurrentData(ui.cmb_ref_price_type), "Y");
    EXPECT_EQ(ui.m_OtherInfo->text(), "伦敦金") << "filled after the type's rule emptied it";
    EXPECT_EQ(ComboCurrentData(ui.cmb_ref_price_type_far), "X");
    EXPECT_EQ(ui.m_RemoteRefPrice->text(), "455.10");
    EXPECT_EQ(ui.m_ValidTime->value(), 30);
    EXPECT_EQ(ui.m_Remark->text(), "附加");
    EXPECT_EQ(ui.m_StaticOrderNo->text(), QString::fromStdString(swap.orderNo));
    // The prices are worked out from the filled inputs: 452.30 + 1.5 / 100 = 452.315, and with
    // negative far points 452.30 - 2.5 / 100 = 452.275.
    EXPECT_EQ(ui.leFullPrice->text(), "452.315");
    EXPECT_EQ(ui.leFarFullPrice->text(), "452.275");
    EXPECT_EQ(ui.label_4->text(), "买卖方向：");
    // Filling the form sets the type, settlement and reference types, whose rules open inputs.
    // Everything must be closed again after that, even for an order of the own member.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.m_TradeType, ui.m_TradeProd, ui.m_BS, ui.m_SpotPrice,
                                                      ui.m_AccoutsType, ui.m_LiquType, ui.m_period, ui.m_RemotePeriod,
                                                      ui.m_datepoint, ui.m_RomotePoint, ui.m_duedate, ui.m_Remark,
                                                      ui.m_ValidTime, ui.cmb_ref_price_type, ui.m_OtherInfo,
                                                      ui.m_RemoteRefPrice, ui.m_StorId})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // A spot order of another member fills the near leg from the plain keys.
    const OtcSfsOrder spot = StoreSfs("1", "001700", "25");
    OpenSfs(spot);
    ASSERT_EQ(inquiry.OrderKey(), spot.localOrderNo);
    const Form& in = inquiry.Ui();
    EXPECT_EQ(ComboCurrentData(in.m_TradeType), "25");
    EXPECT_EQ(ComboCurrentData(in.m_BS), "s");
    EXPECT_EQ(in.m_Volume->text(), "8");
    // 8 lots x 1000 grams; the weight follows from the volume and the contract.
    EXPECT_EQ(in.m_weight->text(), "8000克");
    EXPECT_EQ(ComboCurrentData(in.m_period), "SPOT");
    EXPECT_EQ(in.m_RefPrice->text(), "451.00");
    EXPECT_EQ(in.m_SpotPrice->text(), "") << "the price is the quote page's";
    // For another member's order the caption says that the direction is the other side's. The own
    // swap above keeps the plain caption.
    EXPECT_EQ(in.label_4->text(), "对方买卖方向：");
    EXPECT_FALSE(in.m_Volume->isEnabled());
    EXPECT_EQ(quote.OrderKey(), swap.localOrderNo) << "the other page keeps its order";
}

// A key that is missing from the book must not leave the previous order on the screen, where its
// buttons could still be used.
TEST_F(SfsForm, AnOrderTheBookDoesNotKnowReturnsTheFormToComposing)
{
    CSFSOrderDlg form("2");
    const OtcSfsOrder order = StoreSfs("2", "001700", "25");
    // A known order of another member is opened first, so that there is a caption, a key, a number
    // and a set of buttons to be undone.
    OpenSfs(order);
    ASSERT_EQ(form.OrderKey(), order.localOrderNo);
    ASSERT_EQ(form.Ui().label_4->text(), "对方买卖方向：");
    Open(InquiryBusMsg::kOpenSfsOrder, "NOT-IN-THE-BOOK", "2", "25");
    EXPECT_EQ(form.OrderKey(), "");
    EXPECT_EQ(form.CurrentView(), OtcOrderForm::View::NewInquiry);
    EXPECT_EQ(form.Ui().label_4->text(), "买卖方向：");
    EXPECT_FALSE(form.Ui().btnSend->isHidden());
    EXPECT_TRUE(form.Ui().btnReplytoSend->isHidden());
    EXPECT_TRUE(form.Ui().m_TradeType->isEnabled());
    EXPECT_EQ(form.Table()->rowCount(), 5);
    EXPECT_EQ(form.Ui().m_StaticOrderNo->text(), "");
}

// Reply states arrive on a thread of their own, but widgets may be touched just on the GUI thread.
// The form therefore takes the change over through its event queue and applies it to the row with
// the matching key.
TEST_F(SfsForm, AReplyStateFromTheBroadcastThreadChangesOnlyItsRowsState)
{
    CSFSOrderDlg form("1");
    const OtcSfsOrder order = StoreSfs("1", kOwnSeat, "27");
    PushSfsReply(order, "001700", "1");
    PushSfsReply(order, "002100", "2");
    OpenSfs(order);
    const GtTableWidget* table = form.Table();
    // Runs OnReplyState on a second thread and waits for it to end. When the helper returns, the
    // call is over, but the change still waits in the GUI thread's queue.
    const auto notify = [](const std::string& localOrderNo, const char* seqNo, const char* state) {
        CBroadcastPacket packet;
        packet.SetString("orderNo", "x");
        packet.SetString("localOrderNo", localOrderNo);
        packet.SetString("localSeqNo", seqNo);
        packet.SetString("bidState", state);
        std::thread receiver([&] { COtcTradeMgr::Instance().OnReplyState(packet); });
        receiver.join();
    };
    const OtcSfsOrder other = StoreSfs("1", kOwnSeat, "27");
    // Sent first and with the same sequence number 2, so a form that compared just the sequence
    // number would change the wrong row.
    notify(other.localOrderNo, "2", "2");
    notify(order.localOrderNo, "2", "1");
    // No events have been processed since the call, so the old text must still be there; a new one
    // would mean that the other thread had written to the table.
    EXPECT_EQ(Cell(table, 1, "state"), "未处理") << "applied through a queued call";
    // Lets the queued call run, for at most 2000 ms. The test stops here on a timeout, since the
    // lines below would say nothing then.
    ASSERT_TRUE(WaitUntil([&] { return Cell(table, 1, "state") == "已接受"; }, 2000));
    EXPECT_EQ(Cell(table, 0, "state"), "未处理");
    // Handles whatever is still queued before looking again, so that a late change from the other
    // order could not slip past the last check.
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(table, 1, "state"), "已接受") << "the other order's record changed nothing";
}

// Page "1" turns 报价 (quote) into 询价 (inquiry) and page "2" does the reverse. Callers can thus pass
// either wording and get the one that fits the page.
TEST_F(SfsForm, TheTitleRuleSwapsInquiryAndQuoteByPage)
{
    struct Case
    {
        const char* page;
        const char* text;
        const char* title;
    };
    // The last two cases are the limits of the rule: a title with neither word stays as it is, and
    // so does any title on a page other than "1" and "2".
    const Case cases[] = {
        {"1", "发起方即远期报价", "发起方即远期询价"}, {"2", "发起方掉期询价", "发起方掉期报价"},
        {"1", "掉期响应发送", "掉期响应发送"},         {"3", "发起方掉期询价", "发起方掉期询价"},
    };
    for (const Case& c : cases) {
        CSFSOrderDlg form(c.page);
        EXPECT_EQ(form.GetTitle(QString::fromUtf8(c.text)), c.title) << c.page << " " << c.text;
    }
}

} // namespace
