#pragma once
// Internal to the client: small helpers of the request path.

struct StrRecord2;
class CTradePacket;
class CRspPacket;

// The answer record's message from the packet's "rsp_msg" ("" when absent): the
// unpacker of every answer that carries nothing but the head.
void UnpackRspMsgOnly(StrRecord2& answer, const CTradePacket& packet);
// The unpacker of head-only answers (inner commands and the like).
void UnpackAnswer(StrRecord2& answer, const CRspPacket& rsp);

// 0 when |a - b| <= tolerance, 1 when a - b > tolerance, -1 otherwise.
int CompareDouble(double a, double b, double tolerance);
