#pragma once
// Internal to the client: the texts that describe a pre-order in lists,
// messages and logs. Free functions over copies; any thread once the
// reference tables are loaded.

#include <string>

struct PreOrderInfo;
struct QtCommon;

// "未发送", "已发送", "发送失败", "发送中", "冻结" (section "Info" of the text
// table) for states 0 to 4; any other state reads "未发送".
std::string PreOrderStateName(int state);
// "手动" (kind 3), "自动" (kind 4), otherwise "当<price type><sign><price>时发出".
std::string TriggerConditionText(const PreOrderInfo& record);
// Stop orders: the order price type's name and "+2T" / "-1T"; nothing for 0 ticks.
std::string StopTickOffsetText(const PreOrderInfo& record);
// "" for order kinds 8 and 9, the tick offset for stop orders, else the order price.
std::string OrderPriceText(const PreOrderInfo& record);
// The related match number of stop orders, "" for other kinds.
std::string RelatedMatchNoText(const PreOrderInfo& record);
// Condition and stop pre-orders: "<price type name>:<that price of the
// quotation>" for the trigger log; "" for other kinds.
std::string TriggerScenarioText(const PreOrderInfo& record, const QtCommon& quote);
// The first character of a text, 0 for an empty text.
char FirstCharOf(const std::string& text);
// The text of the "added" system message: one "label：value\r\n" line each for
// kind, instrument, trade type, price, lots and trigger, and the related match
// number for stop orders.
std::string PreOrderDescription(const PreOrderInfo& record);
