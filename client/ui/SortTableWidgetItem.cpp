#include "client/ui/SortTableWidgetItem.h"

#include <QHeaderView>
#include <QRegExp>
#include <QStringList>
#include <QTableWidget>
#include <QVariant>

namespace {

constexpr int kBoolClass = 0;
constexpr int kIntClass = 1;
constexpr int kDigitClass = 2;
constexpr int kLowerClass = 3;
constexpr int kUpperClass = 4;
constexpr int kChineseClass = 5;
constexpr int kOtherAscending = 100;
constexpr int kOtherDescending = -1;
constexpr ushort kFirstHan = 0x4E00;
constexpr ushort kLastHan = 0x9FA5;
constexpr int kOctets = 4;

bool IsIpv4(const QString& text)
{
    static const QRegExp pattern(QStringLiteral(
        "\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b"));
    return pattern.exactMatch(text);
}

bool HasHan(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() >= kFirstHan && ch.unicode() <= kLastHan)
            return true;
    return false;
}

// A cell that shows one number ("1,234.50", "-3", "12.5%"): its value.
bool ReadNumber(QString text, double& value)
{
    text.remove(QLatin1Char(','));
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    value = text.trimmed().toDouble(&ok);  // the C locale, whatever the user's
    return ok && !text.trimmed().isEmpty();
}

}  // namespace

SortTableWidgetItem::SortTableWidgetItem(const QString& text, QTableWidget* table)
    : QTableWidgetItem(text, QTableWidgetItem::Type), m_table(table)
{
}

SortTableWidgetItem::~SortTableWidgetItem() = default;

int SortTableWidgetItem::TextClass(const QVariant& value) const
{
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
        return kBoolClass;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return kIntClass;
    default:
        break;
    }
    const QString text = value.toString();
    static const QRegExp digit(QStringLiteral("[0-9]"));
    static const QRegExp lower(QStringLiteral("[a-z]"));
    static const QRegExp upper(QStringLiteral("[A-Z]"));
    if (value.type() == QVariant::String && text.contains(digit))
        return kDigitClass;
    if (text.contains(lower))
        return kLowerClass;
    if (text.contains(upper))
        return kUpperClass;
    if (HasHan(text))
        return kChineseClass;
    const bool ascending = m_table && m_table->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder;
    return ascending ? kOtherAscending : kOtherDescending;
}

bool SortTableWidgetItem::operator<(const QTableWidgetItem& other) const
{
    const QString left = text();
    const QString right = other.text();
    if (IsIpv4(left) && IsIpv4(right)) {
        const QStringList a = left.split(QLatin1Char('.'));
        const QStringList b = right.split(QLatin1Char('.'));
        for (int i = 0; i < kOctets; ++i) {
            const int x = a[i].toInt();
            const int y = b[i].toInt();
            if (x != y)
                return x < y;
        }
        return false;
    }

    const QVariant leftValue(left);
    const QVariant rightValue(right);
    const int leftClass = TextClass(leftValue);
    const auto* otherItem = dynamic_cast<const SortTableWidgetItem*>(&other);
    const int rightClass = otherItem ? otherItem->TextClass(rightValue) : TextClass(rightValue);
    if (leftClass != rightClass)
        return leftClass < rightClass;

    // Two numbers compare by value: 99 before 100 (as text 100 would come first).
    double x = 0;
    double y = 0;
    if (leftClass == kDigitClass && ReadNumber(left, x) && ReadNumber(right, y))
        return x < y;
    // What QVariant compares two strings by: letter case aside.
    return QString::compare(left, right, Qt::CaseInsensitive) < 0;
}
