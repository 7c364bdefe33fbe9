#include "client/otc/posttrade/PostTradeWindows.h"

#include "client/otc/posttrade/CSubsistLendActveReturnApplyDlg.h"
#include "client/otc/posttrade/CSubsistLendParaModifyDlg.h"
#include "client/otc/posttrade/CSubsistQpCancelDlg.h"
#include "client/otc/posttrade/SubsistChangeRefPriceByMaualInputDlg.h"

std::vector<PostTradeWindow> PostTradeWindows()
{
    return {
        {CSubsistLendActveReturnApplyDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new CSubsistLendActveReturnApplyDlg(main); }},
        {SubsistChangeRefPriceByMaualInputDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new SubsistChangeRefPriceByMaualInputDlg(main); }},
        {CSubsistLendParaModifyDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new CSubsistLendParaModifyDlg(main); }},
        {CSubsistQpCancelDlg::kMenuKey, [](QWidget* main) -> QWidget* { return new CSubsistQpCancelDlg(main); }},
    };
}
