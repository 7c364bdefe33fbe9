#pragma once
// Internal to the client: the base of the post-trade list windows. A member
// (one list per post-trade event) brings its constants, lays the filters
// out as its form has them and adds its own filters, rewrites and buttons;
// the base owns the filters every member has, the query ("查询", and the
// silent refresh after a detail's action), the export and the double-click
// that opens the member's detail over the clicked row.
//
// Building a member, in this order: CPostTradeListDlg(parent, spec), the
// member's form over the base's widgets, then FinishForm(). Nothing is sent
// while the window opens.

#include "client/otc/posttrade/PostTradeQuery.h"
#include "client/ui/BaseDialog.h"

class CmbInstOtc;
class CusDateEdit;
class GtTableWidget;
class QLineEdit;
class QModelIndex;
class QPushButton;

class CPostTradeListDlg : public BaseDialog, public PostTradeQuery
{
    Q_OBJECT
public:
    struct Spec
    {
        const char* objectName;
        const char* windowTitle; // also the name of the export file
        const char* layoutKey;   // the column file List/<layoutKey>.ini
        int queryKind;           // "oper_flag" of "I427"
        const char* queryTitle;  // the request's title and the "查询无数据" box's
        const char* tradeType;   // the OTC trade type of the instrument combo
        const char* excelCaption;
        int width;
        int height;
    };

    ~CPostTradeListDlg() override;

    const Spec& ListSpec() const { return m_spec; }
    GtTableWidget* Table() const { return tableWidget; }

public slots:
    void on_m_btnFind_clicked();
    void on_m_btnExcel_clicked();
    void on_tableWidget_doubleClicked(const QModelIndex& index);

protected:
    CPostTradeListDlg(QWidget* parent, const Spec& spec);

    // After the member's form: the title bar over it, the window title, the
    // columns of the column file, the instrument combo (empty item first),
    // and the slots connected by object name.
    void FinishForm();
    // Runs the member's detail window-modally over the row; none by default.
    virtual void OpenDetail(int row);

    GtTableWidget* ListTable() const override;
    QWidget* ListWidget() override;
    std::string QueryTitle() const override;
    // The query kind, the deal number as typed, the dates ("yyyyMMdd") and
    // the instrument; members add their own filters.
    void FillQuery(ReqI427& request) const override;

    // The filters and buttons every member has, parented to the dialog; the
    // member puts them into its layouts.
    QLineEdit* m_editMatchNo = nullptr;
    CmbInstOtc* m_cmbProdCode = nullptr;
    CusDateEdit* m_timeTradeDateStart = nullptr;
    CusDateEdit* m_timeTradeDateEnd = nullptr;
    QPushButton* m_btnFind = nullptr;
    QPushButton* m_btnExcel = nullptr;
    GtTableWidget* tableWidget = nullptr;

private:
    const Spec m_spec;
};
