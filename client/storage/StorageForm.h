#pragma once
// Internal to the client: "STORAGE", the storage page of the navigation tab
// "仓\n储". It holds no business of its own: by the module switches of
// section "Storage" it docks the lend pages ("租借申请", "租借还金流水") on
// the left, the pledge pages ("质押申请", "质押注销") below them and the
// pickup panel ("提货") on the right, keeps that arrangement as the page's
// default layout and lets the base restore the user's own.
//
// The routine storage panel's "提货" reaches the pickup dock by its title
// through the main window (StorePickupServices); the page keeps no pointer
// to itself. Built on the GUI thread when its tab is first selected.

#include "client/ui/ADSBaseWidget.h"

class CTakeGoodDlg;
class ImpawnCancel;
class ImpawnRequest;
class LRFlowForm;
class LRStatusForm;

class StorageForm : public ADSBaseWidget
{
    Q_OBJECT
public:
    static constexpr const char* kPageName = "STORAGE";
    static constexpr const char* kLendDock = "租借申请";
    static constexpr const char* kLendReturnDock = "租借还金流水";
    static constexpr const char* kImpawnDock = "质押申请";
    static constexpr const char* kImpawnCancelDock = "质押注销";
    static constexpr const char* kPickupDock = "提货";
    static constexpr int kPickupMinWidth = 800;
    static constexpr int kPickupMinHeight = 200;

    explicit StorageForm(QWidget* parent = nullptr);
    ~StorageForm() override;

    // The panels the switches allowed; null for the others.
    LRStatusForm* LendPage() const { return m_lend; }
    LRFlowForm* LendReturnPage() const { return m_lendReturn; }
    ImpawnRequest* ImpawnPage() const { return m_impawn; }
    ImpawnCancel* ImpawnCancelPage() const { return m_impawnCancel; }
    CTakeGoodDlg* PickupPanel() const { return m_pickup; }

protected:
    // After "&默认布局": the pickup panel's splitter gives a third of its
    // width to the column on its left and two thirds to the panel.
    void OnDefaultLayoutRestored() override;

private:
    LRStatusForm* m_lend = nullptr;
    LRFlowForm* m_lendReturn = nullptr;
    ImpawnRequest* m_impawn = nullptr;
    ImpawnCancel* m_impawnCancel = nullptr;
    CTakeGoodDlg* m_pickup = nullptr;
};
