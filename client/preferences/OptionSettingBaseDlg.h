#pragma once
// Internal to the client: the frame of the preferences dialog "系统设置": the
// page tree on the left, the page area on the right and "确定", "取消",
// "应用" below. "应用" is disabled when the dialog is built and after each
// Apply; any page's edit (bus 115) enables it. Escape does not close the
// dialog. What the tree holds and how pages are saved is the subclass's.

#include <string>

#include "client/comm/CSubscriberBase.h"
#include "client/ui/BaseDialog.h"

class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class OptionSettingBaseDlg : public BaseDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 700;

    explicit OptionSettingBaseDlg(QWidget* parent = nullptr);
    ~OptionSettingBaseDlg() override;

    // Keeps the name as the dialog's menu key; 0.
    virtual int Init(const std::string& name);
    virtual void SaveAll() = 0;
    // Whether OK and Apply may save; the base always agrees.
    virtual bool CanSave();

    // Bus 115 enables "应用".
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // The form.
    QTreeWidget* treeWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* widget = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnApply = nullptr;

public slots:
    // A tree item was clicked; the base does nothing.
    virtual void on_treeWidget_itemClicked(QTreeWidgetItem* item, int column);
    void on_btnOk_clicked();
    void on_btnCancel_clicked();
    void on_btnApply_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildForm();
};
