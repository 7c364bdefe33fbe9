/*
 * Lays out a one-row table inside a frame and writes a statistics record into it. The constructor
 * sets up the columns once from the list configuration; Fill and Clear touch only the rows
 * afterwards.
 */
#include "client/fixing/FPStatisticsDeclarationForm.h"

#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"

#include <QGridLayout>
#include <QVBoxLayout>

FPStatisticsDeclarationForm::FPStatisticsDeclarationForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FPStatisticsDeclarationForm"));
    resize(606, 293);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    auto* frame = new FrameCentral(this);
    frame->setObjectName(QStringLiteral("frame_central"));
    grid->addWidget(frame, 0, 0);
    auto* main = new QVBoxLayout(frame);
    main->setObjectName(QStringLiteral("verticalLayout_main"));
    main->setSpacing(12);
    tableWidget = new GtTableWidget(frame);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    main->addWidget(tableWidget);
    tableWidget->InitColumns(CSysConfig::Instance().GetListIniPath(kListId).c_str());
    tableWidget->resizeColumnsToContents();
}

FPStatisticsDeclarationForm::~FPStatisticsDeclarationForm() = default;

void FPStatisticsDeclarationForm::Fill(const FpEntrStatistics& s)
{
    // Old rows go first, so repeated calls do not pile up rows and row 0 is the new one.
    tableWidget->ClearRows();
    tableWidget->insertRow(0);
    tableWidget->SetCellText(0, "inst_code", s.inst_code);
    // The first part of each pair is the column id, so a further count needs both a pair here and
    // a column of that id in the list configuration.
    const std::pair<const char*, int> counts[] = {
        {"market_buy", s.market_buy},       {"market_sell", s.market_sell},       {"add_buy", s.add_buy},
        {"add_sell", s.add_sell},           {"lr_market_buy", s.lr_market_buy},   {"lr_market_sell", s.lr_market_sell},
        {"lr_add_buy", s.lr_add_buy},       {"lr_add_sell", s.lr_add_sell}};
    for (const auto& [id, value] : counts)
        tableWidget->SetCellText(0, id, Util::IntToString(value));
    // Measured again, because the counts can need more width than the empty table had in the
    // constructor.
    tableWidget->resizeColumnsToContents();
}

void FPStatisticsDeclarationForm::Clear()
{
    tableWidget->ClearRows();
}
