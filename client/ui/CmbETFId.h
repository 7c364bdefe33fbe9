// Internal: the gold ETF field of one kind of ETF business ("020"
// subscription, "022" purchase, "024" redemption; "" every fund), with a
// type-ahead completer that matches anywhere in "name[id]".
#pragma once

#include <QPointer>
#include <QStringList>

#include <string>

#include "client/ui/CmbData.h"

class QCompleter;
struct EtfFundInfo;

class CmbETFId : public CmbData
{
    Q_OBJECT
public:
    explicit CmbETFId(QWidget* parent = nullptr);
    CmbETFId(bool addEmpty, QWidget* parent);

    // Rebuilds the items from the fund table (loaded first when empty).
    void Reload(bool addEmpty, const std::string& businessCode);

    // Whether a fund is offered for the business; `exchDate` "yyyyMMdd".
    static bool Offers(const EtfFundInfo& fund, const std::string& businessCode, const std::string& exchDate);

    const QStringList& CompleterTexts() const { return m_completerTexts; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList m_completerTexts;
    QPointer<QCompleter> m_completer;  // child; the one of the last reload
};
