// Internal: the corner pop-up of a notice that arrived while trading:
// unconfirmed daily statements, a new risk notice or a new member bulletin.
// "查看" asks the main window over the bus to open the full view.
#pragma once

#include "client/ui/MessgeBaseDialog.h"

#include <memory>

struct BulletinNotice;
struct RiskNotice;

class MessageDialog : public MessgeBaseDialog
{
    Q_OBJECT
public:
    enum Kind { kNone = 0, kStatements = 1, kRiskNotice = 2, kBulletin = 3 };

    explicit MessageDialog(QWidget* parent = nullptr);
    ~MessageDialog() override;

    void SetUnconfirmedStatements(int count);
    void SetRiskNotice(const RiskNotice& notice);
    void SetNewBulletin(const BulletinNotice& bulletin);
    // Publishes the view request of the kind, synchronously: the receivers
    // read the kept record before this pop-up closes and frees it.
    void OnView() override;

    int GetKind() const { return m_kind; }

private:
    std::unique_ptr<RiskNotice> m_riskNotice;
    std::unique_ptr<BulletinNotice> m_bulletin;
    int m_kind = kNone;
};
