#pragma once
// Internal to the client: the depth quotation panel ("多档行情(F3)") of the
// routine trading page. The ten best ask levels (left) and bid levels (right)
// of one instrument, each with its price and its volume drawn as a bar whose
// length is the volume's share of the largest of the 20 volumes, scaled on
// the bid table's volume column. It starts on "Au(T+D)" and follows the
// order-entry panel's instrument (bus 56) and the quotation store (bus 5). A
// click on a level prepares an opening order of one lot at that level's price
// for the order-entry panel (bus 55), a double click asks it to send.
//
// GUI thread only: quotations arrive on the broadcast thread and wait, the
// latest of each instrument, for the shared tick (TickedRefresh); the panel
// then writes only the texts and bars that changed.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QWidget>

#include "client/comm/CSubscriberBase.h"
#include "client/comm/InsInfo.h"
#include "client/refdata/QtCommon.h"
#include "client/ui/LatestValues.h"
#include "client/ui/TickedRefresh.h"

class FrameCentral;
class QGridLayout;
class QResizeEvent;
class QSplitter;
class QTableWidget;
class QVBoxLayout;

class MultiQtDlg : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    // The volume of a level as a right-aligned bar behind its text.
    class MyLabel : public QLabel
    {
    public:
        explicit MyLabel(bool askSide, QWidget* parent = nullptr);
        ~MyLabel() override;

        void SetBarStart(int x, int y);
        int BarStartX() const { return m_barX; }
        void SetLabelFont(const QFont& font);
        const QColor& BarColour() const { return m_barColour; }

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        QColor m_barColour;
        QColor m_textColour;
        QFont m_font;
        int m_barX = 0;
        int m_barY = 0;
    };

    enum Side { kAsk = 0, kBid = 1 };
    static constexpr int kLevels = 10;
    static constexpr int kColumns = 3;
    static constexpr int kCaptionWidth = 70;
    static constexpr int kDefaultRowHeight = 22;
    static constexpr int kTitleHeight = 30;

    explicit MultiQtDlg(QWidget* parent = nullptr);
    ~MultiQtDlg() override;
    MultiQtDlg(const MultiQtDlg&) = delete;
    MultiQtDlg& operator=(const MultiQtDlg&) = delete;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Shows another instrument; the same instrument id (on any bourse) changes nothing.
    void SetInstrument(const InsInfo& inst);
    void Refresh();
    void LayoutBars();
    // A click (doubleClick false) or double click on a level row.
    void OnLevelActivated(int side, int row, bool doubleClick);

    const InsInfo& Instrument() const { return m_inst; }
    const QtCommon& Quote() const { return m_quote; }
    QTableWidget* TitleTable() const { return m_title; }
    QTableWidget* AskTable() const { return m_ask; }
    QTableWidget* BidTable() const { return m_bid; }
    MyLabel* BarLabel(int side, int row) const;

public slots:
    // Does not own the quotation; shown at once.
    void onRecvQuotation(const QtCommon* quote, int lparam);
    // The latest waiting quotation of the panel's instrument, at the tick.
    void ApplyWaitingQuotation();
    void HandleSystemInit();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildForm();
    void InitTables();
    void BuildSide(int side);
    // True when a caption or price text changed its length (the columns are
    // fitted again).
    bool FillSide(int side);
    void ApplyFontSetting();
    QTableWidget* SideTable(int side) const { return side == kAsk ? m_ask : m_bid; }

    QGridLayout* m_layout = nullptr;
    FrameCentral* m_frame = nullptr;
    QVBoxLayout* m_frameLayout = nullptr;
    QTableWidget* m_title = nullptr;
    QSplitter* m_splitter = nullptr;
    QTableWidget* m_ask = nullptr;
    QTableWidget* m_bid = nullptr;

    QWidget* m_cells[2][kLevels] = {};
    MyLabel* m_bars[2][kLevels] = {};
    QList<MyLabel*> m_labels;
    QtCommon m_quote;
    InsInfo m_inst;
    // Caption and price columns are fitted to their texts only when a text
    // changed its length, the panel was resized or its font changed.
    bool m_fitColumns = true;
    int m_titleColumn = -1;
    LatestValues<QtCommon> m_waiting;
    TickedRefresh m_tick;
};
