/*
 * Decides which of two cell texts comes first in a table sort. Less gives both texts a class and
 * stops there if the classes differ. Only inside the digit class does it go on to DigitRank, which
 * tries ReadNumber before IsIpv4 and hands the parsed value back, and then to CompareOctets for
 * two addresses. Whatever still ties ends in plain string comparison. The sort direction matters
 * only for texts of no class.
 */
#include "client/settings/CellTextOrder.h"

#include <QRegExp>
#include <QString>
#include <QStringList>

#include <cmath>

namespace {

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

bool HasDigit(const QString& text)
{
    for (const QChar ch : text)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            return true;
    return false;
}

bool HasAsciiBetween(const QString& text, char first, char last)
{
    for (const QChar ch : text)
        if (ch >= QLatin1Char(first) && ch <= QLatin1Char(last))
            return true;
    return false;
}

// -1, 0 or 1 by the four octets of two addresses.
int CompareOctets(const QString& left, const QString& right)
{
    // Both texts must have passed IsIpv4: the loop indexes four parts without a check.
    const QStringList a = left.split(QLatin1Char('.'));
    const QStringList b = right.split(QLatin1Char('.'));
    for (int i = 0; i < kOctets; ++i) {
        const int x = a[i].toInt();
        const int y = b[i].toInt();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// The rank of a text inside the digit class: numbers, addresses, the rest.
int DigitRank(const QString& text, double& value)
{
    // `value` is meaningful only with rank 0.
    if (CellTextOrder::ReadNumber(text, value))
        return 0;
    return IsIpv4(text) ? 1 : 2;
}

}  // namespace

namespace CellTextOrder {

int LetterClass(const QString& text, Qt::SortOrder order)
{
    // One matching letter is enough and the first test that hits wins, so "Abc" is in the
    // lower-case class.
    if (HasAsciiBetween(text, 'a', 'z'))
        return kLowerClass;
    if (HasAsciiBetween(text, 'A', 'Z'))
        return kUpperClass;
    if (HasHan(text))
        return kChineseClass;
    return order == Qt::AscendingOrder ? kOtherAscending : kOtherDescending;
}

int TextClass(const QString& text, Qt::SortOrder order)
{
    // A digit outweighs letters: "A50" is in the digit class.
    return HasDigit(text) ? kDigitClass : LetterClass(text, order);
}

bool ReadNumber(const QString& text, double& value)
{
    QString number = text;
    number.remove(QLatin1Char(','));
    // The sign is dropped without scaling: "12.5%" reads as 12.5, not 0.125. Trimming comes later,
    // so "12.5 %" is read too.
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    number = number.trimmed();
    bool ok = false;
    value = number.toDouble(&ok);  // the C locale, whatever the user's
    return ok && !number.isEmpty() && std::isfinite(value);
}

bool Less(const QString& left, const QString& right, Qt::SortOrder order)
{
    const int leftClass = TextClass(left, order);
    const int rightClass = TextClass(right, order);
    if (leftClass != rightClass)
        return leftClass < rightClass;

    if (leftClass == kDigitClass) {
        double x = 0;
        double y = 0;
        const int leftRank = DigitRank(left, x);
        const int rightRank = DigitRank(right, y);
        if (leftRank != rightRank)
            return leftRank < rightRank;
        // Two numbers by value: 99 before 100 (as text 100 would come first).
        if (leftRank == 0 && x != y)
            return x < y;
        if (leftRank == 1) {
            const int octets = CompareOctets(left, right);
            if (octets != 0)
                return octets < 0;
        }
    }
    // Letter case aside first; then "ABC" before "abc", so that no two
    // different texts are equal and the arrival order never shows.
    const int folded = QString::compare(left, right, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    // Identical texts give false both ways, as a strict ordering requires.
    return QString::compare(left, right, Qt::CaseSensitive) < 0;
}

}  // namespace CellTextOrder
