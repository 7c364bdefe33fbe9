/*
 * Pairs each post-trade menu key with a builder for the list window it opens. Making the table
 * constructs no window: the lambdas capture nothing and run only when a caller invokes one with
 * the main window, which they pass on as the new window's parent.
 */
#include "client/otc/posttrade/PostTradeWindows.h"

#include "client/otc/posttrade/CSubsistLendActveReturnApplyDlg.h"
#include "client/otc/posttrade/CSubsistLendParaModifyDlg.h"
#include "client/otc/posttrade/CSubsistOptionExerciseApplyDlg.h"
#include "client/otc/posttrade/CSubsistOtcBrokerDlg.h"
#include "client/otc/posttrade/CSubsistQpCancelDlg.h"
#include "client/otc/posttrade/CSubsistWareHouseAdjustDlg.h"
#include "client/otc/posttrade/SubsistChangeRefPriceByMaualInputDlg.h"
#include "client/otc/posttrade/SubsistEcoSuppleInputDlg.h"
#include "client/otc/posttrade/SubsistOptionClosePositionApplyDlg.h"

// The vector is returned by value and built anew on each call, so a caller may keep or reorder its
// copy without affecting the next one.
std::vector<PostTradeWindow> PostTradeWindows()
{
    // Each key is read from the window class itself, so "EcoSuppleInput" leads to
    // SubsistEcoSuppleInputDlg without the text being repeated here. A vector does not reject
    // duplicates, so a new class needs a key of its own.
    return {
        {CSubsistLendActveReturnApplyDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new CSubsistLendActveReturnApplyDlg(main); }},
        {SubsistChangeRefPriceByMaualInputDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new SubsistChangeRefPriceByMaualInputDlg(main); }},
        {CSubsistLendParaModifyDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new CSubsistLendParaModifyDlg(main); }},
        {CSubsistQpCancelDlg::kMenuKey, [](QWidget* main) -> QWidget* { return new CSubsistQpCancelDlg(main); }},
        {SubsistOptionClosePositionApplyDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new SubsistOptionClosePositionApplyDlg(main); }},
        {CSubsistOptionExerciseApplyDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new CSubsistOptionExerciseApplyDlg(main); }},
        {CSubsistOtcBrokerDlg::kMenuKey, [](QWidget* main) -> QWidget* { return new CSubsistOtcBrokerDlg(main); }},
        {SubsistEcoSuppleInputDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new SubsistEcoSuppleInputDlg(main); }},
        {CSubsistWareHouseAdjustDlg::kMenuKey,
         [](QWidget* main) -> QWidget* { return new CSubsistWareHouseAdjustDlg(main); }},
    };
}
