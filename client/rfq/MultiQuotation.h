// Internal: the ten-level depth table of the RFQ order ticket: ten sell rows
// (ask levels 10 down to 1) above ten buy rows (bid levels 1 to 10), each with
// price and volume. It holds no quotation: the owner writes the levels of its
// line; a system initialisation resets every cell to "0". First shown with
// five levels a side; the tool button expands it to all twenty rows. A double
// click on a level (owner's property "type" "rfq") asks for a click-to-trade
// ticket against it.
#pragma once

#include "client/comm/CSubscriberBase.h"
#include "client/rfq/RfqQuote.h"

#include <QString>
#include <QWidget>

#include <vector>

class QTableWidget;
class QTableWidgetItem;
class QToolButton;

class MultiQuotation : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kRows = 20;
    static constexpr int kExpandedRowHeight = 30;

    explicit MultiQuotation(QWidget* parent = nullptr);
    ~MultiQuotation() override;

    // One level as the table shows it: the price's volume and price.
    struct Level
    {
        int32_t volume = 0;
        double price = 0;
    };
    // Level k goes to row 9 - k (sell) or 10 + k (buy); a missing price or
    // volume shows "-". Prices with `decimals` decimals and thousands separators.
    void SetSellLevels(const Level* levels, int count, int decimals);
    void SetBuyLevels(const Level* levels, int count, int decimals);

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    QTableWidget* Table() const { return m_table; }
    QToolButton* ToolButton() const { return m_toolButton; }
    bool IsCollapsed() const;

signals:
    // The side that trades against the level ("b" on a sell row), and its price.
    void sig_QtDoubleClicked(QString side, double price);

public slots:
    // Every price and volume cell "0".
    void HandleSystemInit();

private slots:
    void on_toolButton_clicked();
    void on_tableWidget_clicked(const QModelIndex& index);
    void on_tableWidget_itemDoubleClicked(QTableWidgetItem* item);
    void ApplyRowHeights();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildForm();
    void InitTable();
    void Toggle();
    void FitRows(int firstRow);
    void SetRow(int row, const Level& level, int decimals);

    QTableWidget* m_table = nullptr;
    QToolButton* m_toolButton = nullptr;
    bool m_firstShow = true;
    // The price of every row as it was given; a double click emits it rather
    // than the rounded cell text.
    std::vector<double> m_prices;
};
