#pragma once
// Internal to the client: the check of a whole number typed into a cell of an
// OTC order form's counterparty table (the validity of a reply, in minutes).

#include <cstdint>

class QString;

// Mode 0: the number may be 0 or more; mode 1: it must be more than 0.
//
// The text is read as a signed 32-bit decimal the way an input stream reads
// an int: leading white space skipped, an optional sign, digits, and nothing
// after them. False with `message` = label + the reason ("不能为空！",
// "格式错误，请输入有效的数值！", "不能小于0！", "不能小于等于0！"); true with the
// value in `number`, `message` untouched.
bool CheckCellNumber(const QString& value, const QString& label, QString& message, std::int32_t& number, int mode);
