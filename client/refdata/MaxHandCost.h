#pragma once
// Internal to the client: what one lot of an order costs: trade fee, margin
// and reserve, each as the exchange's (bourse) and the member's part.

struct MaxHandCost
{
    double tradeFeeBourse = 0;
    double tradeFeeMember = 0;
    double marginBourse = 0;
    double marginMember = 0;
    double reserveBourse = 0;
    double reserveMember = 0;

    double Total() const
    {
        return tradeFeeBourse + tradeFeeMember + marginBourse + marginMember + reserveBourse + reserveMember;
    }
};
