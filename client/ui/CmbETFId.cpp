/*
 * Rebuilds the fund items, the completer texts and the completer together, so typing finds just
 * the funds in the list. Reload passes each fund of the table through Offers and keeps those that
 * fit the business. A resize only adjusts the completer's popup width.
 */
#include "client/ui/CmbETFId.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QSignalBlocker>

#include "client/session/CGlobalMgr.h"
#include "client/ui/InstLookup.h"

CmbETFId::CmbETFId(QWidget* parent) : CmbData(parent) {}

CmbETFId::CmbETFId(bool addEmpty, QWidget* parent) : CmbData(parent)
{
    Reload(addEmpty, std::string());
}

bool CmbETFId::Offers(const EtfFundInfo& fund, const std::string& businessCode, const std::string& exchDate)
{
    if (businessCode.empty())
        return true;
    // The dates compare correctly as text because "yyyyMMdd" sorts by time: "20240105" <=
    // "20240110". Both end days belong to the window.
    if (businessCode == "020") {
        // Subscription: only inside the subscription window, both bounds known.
        return fund.etf_sub_state == "0" && fund.subs_rede_flag == "0" && !exchDate.empty() &&
               !fund.start_subscription_date.empty() && !fund.end_subscription_date.empty() &&
               fund.start_subscription_date <= exchDate && exchDate <= fund.end_subscription_date;
    }
    // Flag "1" admits a fund to both "022" and "024"; "2" admits it to "022" only and "3" to "024"
    // only.
    if (businessCode == "022")
        return fund.etf_sub_state == "1" && (fund.subs_rede_flag == "1" || fund.subs_rede_flag == "2");
    if (businessCode == "024")
        return fund.etf_sub_state == "1" && (fund.subs_rede_flag == "1" || fund.subs_rede_flag == "3");
    return false;
}

void CmbETFId::Reload(bool addEmpty, const std::string& businessCode)
{
    // Listeners get no index change from the rebuild.
    const QSignalBlocker blocker(this);
    clear();
    m_completerTexts.clear();
    if (addEmpty)
        InsertEmptyItem(0);

    const std::string exchDate = CGlobalMgr::Instance().GetExchDate();
    for (const EtfFundInfo& fund : InstLookup::Instance().EnsureEtfLoaded()) {
        if (!Offers(fund, businessCode, exchDate))
            continue;
        const QString text = QStringLiteral("%1[%2]").arg(QString::fromStdString(fund.etf_name),
                                                           QString::fromStdString(fund.etf_id));
        addItem(text, QString::fromStdString(fund.etf_id));
        m_completerTexts.append(text);
    }
    // The empty code selects the empty item. Without one the selection is cleared, since Qt makes
    // the first item added to an empty combo current.
    if (addEmpty)
        SetCurrentByData(std::string());
    else
        setCurrentIndex(-1);

    const int width = view()->sizeHint().width();
    // Has to precede setCompleter, which has no effect on a combo without a line edit.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Owned by the combo, so without the delete below each reload would leave another completer
    // behind.
    auto* completer = new QCompleter(m_completerTexts, this);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    if (width != -1)
        completer->popup()->setFixedWidth(width);
    setCompleter(completer);
    // The new completer replaces ours of the previous reload.
    delete m_completer.data();
    m_completer = completer;
}

void CmbETFId::resizeEvent(QResizeEvent* event)
{
    const int width = view()->sizeHint().width();
    // completer() is null as long as the combo is not editable, which is so until the first
    // Reload.
    if (width != -1 && completer())
        completer()->popup()->setFixedWidth(width);
    CmbData::resizeEvent(event);
}
