// Internal: the unread member bulletins of the login answer. Each bulletin's
// detail is fetched from here; a bulletin whose detail was asked for leaves
// the list, and the window closes when the list is empty.
#pragma once

#include "client/comm/CAlmList.h"
#include "client/ui/BaseDialog.h"

class GtTableWidget;

class UnReadBulletinsDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 710;
    static constexpr int kHeight = 525;

    // `bulletins`: the session's unread list, each row's item 0 the bulletin
    // number and item 1 its title. The window works on its own copy.
    explicit UnReadBulletinsDlg(const CAlmList& bulletins, QWidget* parent = nullptr);

    void InitTable();
    void FillList();

    GtTableWidget* Table() const { return m_table; }

private slots:
    void on_pushButton_clicked();

private:
    GtTableWidget* m_table = nullptr;
    CAlmList m_bulletins;
};
