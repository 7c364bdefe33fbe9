#pragma once
// Internal to the client: the preferences page "OptionSelInst": the optional
// instruments ("自选合约") that the quotation panels follow. The left table
// lists every instrument of bourse "01" (markets "00", "01", "02") not
// chosen, the right one the chosen instruments in their order; ">" and "<"
// move the selected rows to the end of the other table, "上移" and "下移"
// move a chosen one. Save writes the right table to Setting/DIRUruvuvav.ini
// (section "01", key "inst", records "<id>｜01｜∧"), reloads the optional
// instruments and publishes bus 10, every time it is called.
//
// A row keeps its instrument's key id (prod_code) as row data; the tables
// show the display code. The stored record holds the key id, so that the
// store finds the instrument again whatever its display code.

#include <string>

#include "client/preferences/OptionPageBase.h"

class GtTableWidget;
class QPushButton;
struct InsInfo;

class OptionSelInst : public OptionPageBase
{
    Q_OBJECT
public:
    // The group of the chosen instruments, also the bourse of the list.
    static constexpr const char* kGroup = "01";

    explicit OptionSelInst(QWidget* parent = nullptr);

    void Save() override;

    // The key ids of a table's rows, top to bottom.
    static std::vector<std::string> RowIds(const GtTableWidget* table);

    GtTableWidget* twInst = nullptr;
    GtTableWidget* twSelInst = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;

public slots:
    void on_btnAdd_clicked();
    void on_btnDel_clicked();
    void on_btnUp_clicked();
    void on_btnDown_clicked();

private:
    void BuildForm();
    void Fill();
    static void AppendRow(GtTableWidget* table, const std::string& id, const QString& name, const QString& code);
    // Moves the selected rows of `from` to the end of `to`; false when none was selected.
    static bool MoveRows(GtTableWidget* from, GtTableWidget* to);
    // Exchanges the top selected row of the chosen list with its neighbour `step` away.
    bool MoveChosen(int step);
};
