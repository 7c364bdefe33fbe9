#pragma once
// Internal to the client: the form of the offline registration entry dialog
// (context "CTraderInfoDlg"): four pages in a tab widget, both parties, then
// the trade elements of spot/forward/swap, option and lending, each page with
// its button row. Built in one set-up pass that ends with the caption pass,
// leaves the lending page current and connects the dialog's slots by object
// name. Filling the combos, number kinds and later enabling belong to the
// dialog and the trade-element forms.
//
// The form keeps a pointer to every widget it made, found by object name.

#include <QString>

#include <map>
#include <string>

class LendTradeForm;
class OptionTradeForm;
class QGridLayout;
class QHBoxLayout;
class QTabWidget;
class QWidget;
class SfsTradeForm;

class CTraderInfoDlgForm
{
public:
    static constexpr int kWidth = 660;
    static constexpr int kHeight = 625;

    void setupUi(QWidget* dialog);
    // Window title, captions, button texts and page titles, translated in the
    // context "CTraderInfoDlg".
    void retranslateUi(QWidget* dialog);

    // A widget the form made, by object name; null for another name or kind.
    QWidget* Widget(const std::string& name) const;
    template <class W>
    W* Get(const char* name) const
    {
        return dynamic_cast<W*>(Widget(name));
    }

    // Points a trade-element form at the widgets of its page.
    void Bind(SfsTradeForm& form) const;
    void Bind(OptionTradeForm& form) const;
    void Bind(LendTradeForm& form) const;

    QHBoxLayout* horizontalLayout_2 = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* tab = nullptr;
    QWidget* tab_2 = nullptr;
    QWidget* tab_3 = nullptr;
    QWidget* tab_4 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QGridLayout* gridLayout_4 = nullptr;

private:
    std::map<std::string, QWidget*> m_widgets;
};
