// Internal: the base of every dialog of the client. A frameless dialog with
// its own title row, draggable by that row, deleted when it is closed.
//
// Building a subclass, in this order: the BaseDialog constructor, the form on
// the dialog (widgets and a top-level layout on the dialog), resetLayout(this),
// then title, size and connections.
#pragma once

#include <QDialog>

#include "client/ui/MenuDlgBase.h"

class QVBoxLayout;
class TitleBar;

class BaseDialog : public QDialog, public MenuDlgBase
{
    Q_OBJECT
public:
    explicit BaseDialog(QWidget* parent = nullptr);
    ~BaseDialog() override;

    // Moves the form's layout into the content widget and puts the title bar
    // above it; the title bar follows the window title from now on.
    void resetLayout(QWidget* dialog);
    void SetCloseButtonVisible(bool visible);

    // Runs the dialog window-modal; 1 accepted, 0 rejected or closed. The
    // dialog is deleted before this returns unless the subclass cleared
    // WA_DeleteOnClose: read nothing from it afterwards.
    int ExecAndDelete();

    TitleBar* GetTitleBar() const { return m_titleBar; }
    QWidget* ContentWidget() const { return m_content; }

    // Shows or hides the dialog. The first show fits a dialog larger than
    // its screen's available area into it, its form scrolling inside
    // (ScreenFit); a show that nobody placed puts it in the middle of its
    // parent's window (else of the screen under the cursor) itself, see
    // PlaceBeforeFirstShow.
    void setVisible(bool visible) override;

    // Gives a frameless top-level window that nobody has placed an explicit
    // position before it is shown: centred over the parent's window, else
    // over the available area of the screen under the cursor. Left to the
    // window manager, such a window is put somewhere Qt does not always
    // learn, and the window's pop-ups (combo lists, calendars, boxes) then
    // open relative to a wrong position until the window is moved.
    static void PlaceBeforeFirstShow(QWidget* window);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A box opened with this dialog as parent survives this dialog's close.
    void DetachChildDialog();

    QWidget* m_content = nullptr;
    TitleBar* m_titleBar = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    const QString m_childDialogName;
    bool m_firstShow = true;
};
