/*
 * Keeps the fixed list of pages and a registry of how to build them, both keyed by page name. An
 * area registers a factory and an optional loader; Build later runs the loader, then the factory,
 * and falls back to an empty page.
 */
#include "client/ui/BusinessPages.h"

#include <map>

#include "client/settings/CSysConfig.h"
#include "client/ui/EmptyBusinessPage.h"

namespace BusinessPages {

namespace {
struct Registration
{
    Factory factory;
    Loader beforeBuild;
};

// Created on first use, so Register works even during static initialisation in another source
// file.
std::map<QString, Registration>& Registry()
{
    static std::map<QString, Registration> registry;
    return registry;
}
} // namespace

const std::vector<PageInfo>& Pages()
{
    static const std::vector<PageInfo> pages = {
        {QStringLiteral("竞\n价\n交\n易"), QStringLiteral("PMT"), true},
        {QStringLiteral("询\n价"), QStringLiteral("OTC"), false},
        {QStringLiteral("保\n证\n金"), QStringLiteral("RFQ"), false},
        {QStringLiteral("定\n价"), QStringLiteral("FP"), false},
        {QStringLiteral("ETF"), QStringLiteral("ETF"), false},
        {QStringLiteral("仓\n储"), QStringLiteral("STORAGE"), false},
    };
    return pages;
}

// A page added to Pages() needs a branch here too; an unknown name counts as disabled.
bool IsEnabled(const QString& pageName)
{
    const CSysConfig& config = CSysConfig::Instance();
    if (pageName == QLatin1String("PMT"))
        return config.m_RoutineTransaction;
    if (pageName == QLatin1String("OTC"))
        return config.m_EnquiryPrice;
    if (pageName == QLatin1String("RFQ"))
        return config.m_EarnestMoney;
    if (pageName == QLatin1String("FP"))
        return config.m_FocusPricing;
    if (pageName == QLatin1String("ETF"))
        return config.m_ExchangeTradedFund;
    if (pageName == QLatin1String("STORAGE"))
        return config.m_Storage;
    return false;
}

// The text must match exactly, line breaks included. The pointer stays valid because the list is
// never changed.
const PageInfo* FindByTabText(const QString& tabText)
{
    for (const PageInfo& page : Pages()) {
        if (page.tabText == tabText)
            return &page;
    }
    return nullptr;
}

void Register(const QString& pageName, Factory factory, Loader beforeBuild)
{
    // Registering a name again replaces both its factory and its loader.
    Registry()[pageName] = Registration{std::move(factory), std::move(beforeBuild)};
}

void Unregister(const QString& pageName)
{
    Registry().erase(pageName);
}

QWidget* Build(const QString& pageName)
{
    // Three cases end in the empty page: no registration, an empty factory, or a factory that
    // returns null. The loader runs only when there is a factory, and runs again on each build.
    const auto found = Registry().find(pageName);
    if (found != Registry().end() && found->second.factory) {
        // A failed load is reported by its loader; the page is built all the same.
        if (found->second.beforeBuild)
            found->second.beforeBuild();
        if (QWidget* page = found->second.factory())
            return page;
    }
    return new EmptyBusinessPage(pageName);
}

} // namespace BusinessPages
