#include "client/rfq/CRFQProdCodeInfoDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/rfq/RfqRequests.h"
#include "client/ui/GtTableWidget.h"

#include <QCoreApplication>

namespace {

constexpr int kFormWidth = 1092;
constexpr int kFormHeight = 523;

// The answer columns the window shows; the number, name and variety type of
// an instrument are not among them.
const char* const kShownColumns[] = {"instid", "marketno", "varietyid", "instunit", "fdtick", "swaptick",
                                     "regtick", "maxhand", "minhand", "instopenflag", "refprice", "inststate"};

}  // namespace

CRFQProdCodeInfoDlg::CRFQProdCodeInfoDlg(QWidget* parent) : QueryBase(parent)
{
    // The base has named the window already; that name stays.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CRFQProdCodeInfoDlg"));
    resize(kFormWidth, kFormHeight);
    setWindowTitle(QCoreApplication::translate("CRFQProdCodeInfoDlg", "Dialog"));
}

CRFQProdCodeInfoDlg::~CRFQProdCodeInfoDlg() = default;

void CRFQProdCodeInfoDlg::InitQuery(const std::string& menuKey)
{
    LoadQuery(menuKey, kQueryName);
}

void CRFQProdCodeInfoDlg::RunQuery()
{
    RspR101 answer;
    if (RfqApi::QueryInst(answer, CommHandlerBase::kNotifyFailure) != 0)
        return;
    const CAlmRecordSet& records = answer.htm_agreement_mag;
    GtTableWidget* table = Table();
    for (int r = 0; r < static_cast<int>(records.RowCount()); ++r) {
        table->insertRow(r);
        for (const char* column : kShownColumns)
            table->SetCellText(r, column, records.GetString(r, column));
    }
}
