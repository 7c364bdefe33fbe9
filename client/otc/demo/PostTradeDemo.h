#pragma once
// otcdemo's post-trade windows over the offline demo data (after the demo
// customer's offline login):
//
//   post-lend              "拆借主动还金申请" after "查询"
//   post-lend-detail       the detail of its first deal
//   post-price             "即远掉手工输入参考价格变更" after "查询"
//   post-price-detail      the detail of a spot deal not applied for whose
//                          near leg alone is "手工输入": only the near price
//                          and "申请" are open
//   post-price-incomplete  the same with "申请" pressed, the near price
//                          empty, and its box
//   post-price-foreign     "申请" on another customer's deal, and the refusal
//   post-para              "拆借还金参数修改" after "查询"
//   post-para-detail       the detail of an "Au" deal not applied for, with
//                          its varieties and the warehouses of the first
//   post-para-detail-au95  the same with "Au99.95" chosen and the warehouse
//                          list open
//   post-para-pending      the detail of a deal "本方已申请": the pending
//                          variety and warehouse, disabled, and "撤销"
//   post-cancel            "询价交易撤销" on its first tab after "查询", the
//                          first row clicked and "申请撤销" asking
//   post-cancel-lend       the same on the lending tab
//                          (the incomplete, foreign, au95 and cancel views:
//                          the whole screen)
//   post-option-close      "期权平仓申请" after "查询"
//   post-option-close-detail  the detail of a deal the counterparty applied
//                          to close: only "同意" and "拒绝" open
//   post-option-exercise-ask  the exercise detail with "申请行权" pressed and
//                          its question (the whole screen)
//   post-option-exercise-date  "期权行权申请" with a start date before the
//                          trade date, "查询" pressed, and its box (the
//                          whole screen)
//   post-broker            "即远掉经纪机构补录入" after "查询"
//   post-broker-dates      the same with a start date after the end date,
//                          "查询" pressed again, and its box (the whole
//                          screen)
//   post-broker-detail     the broker detail of the first deal with its
//                          broker combo open (the whole screen)
//   post-broker-entered    the same after "录入" with broker B2 "Beta",
//                          accepted: "录入" disabled, the dialog still open
//   post-warehouse         "询价白银仓库调整" after "查询" on its first tab
//   post-warehouse-swap    the detail of a swap not applied for: both legs'
//                          warehouses open
//   post-warehouse-option  the detail of an option deal applied for on a
//                          warehouse of three characters: only "撤销" open

#include <QString>

class QWidget;

bool IsPostTradeView(const QString& view);
// The window to show and to take the picture of; null for another view.
QWidget* MakePostTradeView(const QString& view);
bool PostTradeViewShotsScreen(const QString& view);
