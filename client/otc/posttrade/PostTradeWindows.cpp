#include "client/otc/posttrade/PostTradeWindows.h"

#include "client/otc/posttrade/CSubsistLendActveReturnApplyDlg.h"
#include "client/otc/posttrade/SubsistChangeRefPriceByMaualInputDlg.h"
#include "client/otc/posttrade/SubsistEcoSuppleInputDlg.h"

std::vector<PostTradeWindow> PostTradeWindows()
{
    return {
        {CSubsistLendActveReturnApplyDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new CSubsistLendActveReturnApplyDlg(main); }},
        {SubsistChangeRefPriceByMaualInputDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new SubsistChangeRefPriceByMaualInputDlg(main); }},
        {SubsistEcoSuppleInputDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new SubsistEcoSuppleInputDlg(main); }},
    };
}
