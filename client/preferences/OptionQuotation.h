#pragma once
// Internal to the client: the preferences page "OptionQuotation": whether a
// click on the quotation board fills the order-entry panel
// ("ClickUpdateTrade") and whether a double click fills it and sends the
// order ("DbClickUpdateTrade"). Save writes a changed switch; the board reads
// the values in memory at each click, so nothing is published.

#include "client/preferences/OptionPageBase.h"

class QCheckBox;

class OptionQuotation : public OptionPageBase
{
    Q_OBJECT
public:
    explicit OptionQuotation(QWidget* parent = nullptr);

    void Save() override;

    QCheckBox* chkClicked = nullptr;
    QCheckBox* chkDbClicked = nullptr;

public slots:
    void on_chkClicked_clicked();
    void on_chkDbClicked_clicked();
};
