/*
 * Collects received bytes in one buffer and cuts them into packets. The connection writes into
 * RecvBuffer and then calls OnRecvTcp, which learns the length from GetPacketLength, passes each
 * complete packet to OnPacket and keeps an incomplete one at the buffer start. m_length carries
 * the length of that incomplete packet from one call to the next, so it has to be reset together
 * with the bytes it describes.
 */
#include "api/net/CTcpHandlerLong.h"

#include "api/net/NetLog.h"
#include "api/settings/CComGlobal.h"

#include <cstring>
#include <exception>

CTcpHandlerLong::~CTcpHandlerLong()
{
    delete[] m_recv.data;
}

PROCESS_BUFFER& CTcpHandlerLong::RecvBuffer()
{
    if (!m_recv.data) {
        m_recv.data = new char[kInitialBuffer];
        m_recv.size = kInitialBuffer;
        m_recv.used = 0;
    }
    return m_recv;
}

void CTcpHandlerLong::ResetRecv()
{
    m_recv.used = 0;
    m_length = 0;
}

int CTcpHandlerLong::FramingError()
{
    NET_LOG("CTcpHandlerLong::OnRecvTcp", E_ERROR, 0, "长度异常");
    ResetRecv();
    return -1;
}

void CTcpHandlerLong::Grow(uint32_t size, const char* from, uint32_t count)
{
    NET_LOG("CTcpHandlerLong::OnRecvTcp", E_DEBUG, 0, "目前分配的缓冲区长度(%u)小于报文长度(%u)", m_recv.size, size);
    char* fresh = new char[size];
    // Copied before the old buffer is deleted, because from points into it. count must not exceed
    // size.
    memcpy(fresh, from, count);
    delete[] m_recv.data;
    m_recv.data = fresh;
    m_recv.size = size;
    m_recv.used = count;
}

int CTcpHandlerLong::OnRecvTcp()
{
    RecvBuffer();
    const uint32_t fieldEnd = static_cast<uint32_t>(LengthFieldEnd());
    try {
        if (m_length == 0 && m_recv.used < fieldEnd)
            return 0;
        if (m_length == 0) {
            m_length = GetPacketLength(m_recv.data);
            if (m_length == 0)
                return FramingError();
        }
        uint32_t length = static_cast<uint32_t>(m_length);
        // More than one packet's bytes are here. With 250 bytes and lengths of 100, two packets
        // are delivered, the last 50 bytes move to the start and m_length stays 100 for the next
        // call.
        if (length < m_recv.used) {
            char* pos = m_recv.data;
            do {
                if (OnPacket(pos, static_cast<int>(length)) < 0) {
                    // Keep the stream in step: the rest starts at the buffer start.
                    pos += length;
                    m_recv.used -= length;
                    memmove(m_recv.data, pos, m_recv.used);
                    m_length = 0;
                    return -1;
                }
                pos += length;
                m_recv.used -= length;
                if (m_recv.used < fieldEnd) {
                    // Too few bytes are left to read the next length, so the next call starts by
                    // reading it.
                    m_length = 0;
                    break;
                }
                m_length = GetPacketLength(pos);
                if (m_length == 0)
                    return FramingError();
                length = static_cast<uint32_t>(m_length);
            } while (m_recv.used >= length && m_recv.used > 0);

            if (m_recv.used == 0)
                return 0;
            if (m_recv.size >= length) {
                memmove(m_recv.data, pos, m_recv.used);
                return 0;
            }
            // Room for the whole packet is made now, so that the connection can receive the rest
            // of it.
            Grow(length, pos, m_recv.used);
            return 0;
        }
        if (length == m_recv.used) {
            int r = OnPacket(m_recv.data, static_cast<int>(length));
            m_length = 0;
            m_recv.used = 0;
            return r < 0 ? -1 : 0;
        }
        if (m_recv.size < length)
            Grow(length, m_recv.data, m_recv.used);
        return 0;
    } catch (const std::exception& e) {
        NET_LOG("CTcpHandlerLong::OnRecvTcp", E_CRITICAL, 0, "exception:%s", e.what());
    } catch (...) {
        NET_LOG("CTcpHandlerLong::OnRecvTcp", E_CRITICAL, 0, "Unknown exception");
    }
    // Reached after an exception, also one thrown by OnPacket: the buffer is logged and dropped,
    // and framing restarts with the next bytes.
    char prefix[128];
    snprintf(prefix, sizeof prefix, "buffer info uiUsed[%d] m_nLength[%d] uiLen[%d]", static_cast<int>(m_recv.used),
             m_length, static_cast<int>(m_recv.size));
    CComGlobal::Instance().WritePktLog(m_recv.data, static_cast<int>(m_recv.used), E_CRITICAL, prefix);
    ResetRecv();
    return -1;
}
