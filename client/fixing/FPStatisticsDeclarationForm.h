#pragma once
// Internal to the client: "申报统计信息", one row of declared lots at the
// current instrument as the statistics query reports them: market and
// supplementary declarations, buy and sell, of the current and the last
// round. The fixing-price window fills and empties it on the GUI thread.

#include "client/fixing/FpRecords.h"

#include <QWidget>

class GtTableWidget;

class FPStatisticsDeclarationForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* kListId = "EntrStatistics";

    explicit FPStatisticsDeclarationForm(QWidget* parent = nullptr);
    ~FPStatisticsDeclarationForm() override;

    // The table holds exactly this record's row afterwards.
    void Fill(const FpEntrStatistics& stats);
    void Clear();

    GtTableWidget* tableWidget = nullptr;
};
