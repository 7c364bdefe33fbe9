/*
 * Reads the text through a stream, accepts it if nothing is left over, then applies the sign rule
 * of the mode and writes `number` as the last step.
 */
#include "client/otc/inquiry/CheckCellNumber.h"

#include <QString>

#include <locale>
#include <sstream>

bool CheckCellNumber(const QString& value, const QString& label, QString& message, std::int32_t& number, int mode)
{
    if (value.isEmpty()) {
        message = label + QStringLiteral("不能为空！");
        return false;
    }
    // The C locale: the user's locale never changes what a number reads as.
    std::istringstream in(value.toStdString());
    in.imbue(std::locale::classic());
    std::int32_t read = 0;
    in >> read;
    // "2147483648" overflows and sets the fail state; "12a" reads 12 but leaves "a"; "5 " is
    // refused for its trailing blank.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) {
        message = label + QStringLiteral("格式错误，请输入有效的数值！");
        return false;
    }
    if (mode == 0 && read < 0) {
        message = label + QStringLiteral("不能小于0！");
        return false;
    }
    if (mode == 1 && read <= 0) {
        message = label + QStringLiteral("不能小于等于0！");
        return false;
    }
    number = read;
    return true;
}
