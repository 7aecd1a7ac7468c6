/*
 * Encodes written bytes into run and literal groups in the pack's buffer and decodes them back one
 * byte at a time. Write feeds PutByte, which holds each byte back and hands the previous one to
 * AddToRun or AddToLiteral. These open a group with count 1 and rewrite its control byte in place
 * as it grows, with every append going through Emit's bounds check. GetByte reads a control byte,
 * then returns the group's bytes, repeating a run's single data byte. Decoding starts at m_nPtr
 * and uses the encoder's run fields, so reading back what was written needs Reset first.
 */
#include "Storage/StoragePackRLE.h"

// Ends any open group and rewinds to the buffer start for either direction; the stored size set by
// SetStoredSize is kept.
void StoragePackRLE::Reset()
{
    m_nPtr = 0;
    m_HasLastByte = 0;
    m_LastByte = 0;
    m_Running = 0;
    m_Skipping = 0;
    m_RunStart = 0;
    n_RunLen = 0;
    m_bOverflow = false;
}

// All or nothing: a write that would pass the capacity stores none of its bytes, sets the overflow
// mark and returns false, so a group is never left half written.
bool StoragePackRLE::Emit(const u8* bytes, int n)
{
    if (n > m_nMaxSize - m_nPtr) {
        m_bOverflow = true;
        return false;
    }
    for (int i = 0; i < n; i++)
        m_pData[m_nPtr++] = bytes[i];
    return true;
}

// Lengthening an open run costs no space, since only its control byte is rewritten. For example, A
// A A B stores 0x83 A, with the B still held back.
void StoragePackRLE::AddToRun(u8 b)
{
    if (m_Running && n_RunLen < MAX_GROUP) {
        n_RunLen++;
        m_pData[m_RunStart] = static_cast<u8>(0x80 | n_RunLen);
        return;
    }
    u32 start = static_cast<u32>(m_nPtr);
    const u8 group[2] = {0x81, b};
    if (!Emit(group, 2))
        return;
    m_Running = 1;
    m_Skipping = 0;
    m_RunStart = start;
    n_RunLen = 1;
}

// Literal bytes are appended after the group's control byte, which is rewritten with the new
// count; at 120 a new group opens.
void StoragePackRLE::AddToLiteral(u8 b)
{
    if (m_Skipping && n_RunLen < MAX_GROUP) {
        if (!Emit(&b, 1))
            return;
        n_RunLen++;
        m_pData[m_RunStart] = n_RunLen;
        return;
    }
    u32 start = static_cast<u32>(m_nPtr);
    const u8 group[2] = {0x01, b};
    if (!Emit(group, 2))
        return;
    m_Skipping = 1;
    m_Running = 0;
    m_RunStart = start;
    n_RunLen = 1;
}

// A differing byte closes an open run, with the held byte as its last copy; otherwise the held
// byte joins a literal group.
void StoragePackRLE::PutByte(u8 b)
{
    if (!m_HasLastByte) {
        m_HasLastByte = 1;
        m_LastByte = b;
        return;
    }
    if (b == m_LastByte) {
        AddToRun(m_LastByte);
    } else if (m_Running) {
        AddToRun(m_LastByte);
        m_Running = 0;
    } else {
        AddToLiteral(m_LastByte);
    }
    m_LastByte = b;
}

void StoragePackRLE::Write(void* buffer, int size)
{
    const u8* bytes = static_cast<const u8*>(buffer);
    for (int i = 0; i < size; i++)
        PutByte(bytes[i]);
}

// A run returns its data byte n times and steps past it only on the last copy, so 0x83 A gives A A
// A. Past the stored data it returns 0 and ends the group.
u8 StoragePackRLE::GetByte()
{
    int limit = m_nStoredSize < m_nMaxSize ? m_nStoredSize : m_nMaxSize;
    if (n_RunLen == 0) {
        if (m_nPtr >= limit)
            return 0;
        u8 c = m_pData[m_nPtr++];
        n_RunLen = c & 0x7F;
        m_Running = (c & 0x80) ? 1 : 0;
        if (n_RunLen == 0)
            return 0; // not a control byte the encoder writes
    }
    n_RunLen--;
    if (m_nPtr >= limit) {
        n_RunLen = 0;
        return 0;
    }
    u8 v = m_pData[m_nPtr];
    if (!m_Running || n_RunLen == 0)
        m_nPtr++;
    return v;
}

void StoragePackRLE::Read(void* buffer, int size)
{
    u8* bytes = static_cast<u8*>(buffer);
    for (int i = 0; i < size; i++)
        bytes[i] = GetByte();
}

void StoragePackRLE::Skip(int n)
{
    int limit = m_nStoredSize < m_nMaxSize ? m_nStoredSize : m_nMaxSize;
    for (int i = 0; i < n; i++) {
        if (n_RunLen == 0 && m_nPtr >= limit)
            return; // nothing stored is left to pass
        GetByte();
    }
}
