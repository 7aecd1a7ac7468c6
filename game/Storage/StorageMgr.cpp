/*
 * Keeps the whole save in one zeroed BLOCK_SIZE buffer: a header of version byte, zero byte and
 * s16 size, then the s16-length pack table at TABLE_AT, with pack data from PACK0_AT. m_pMain
 * views the table and m_pCurrent the data. SetCurrentPack resets both and gives the pack its
 * stored length, and CommitPackChanges writes the written size back into the first table record.
 * SaveToFile fills the header and writes the block up to the end of pack 0; LoadFromFile reads it
 * back and checks that record.
 */
#include "Storage/StorageMgr.h"

#include <cstring>

#include "common/FileNames.h"
#include "common/SaveBlock.h"

namespace {

int GetS16(const u8* at) { return static_cast<s16>(at[0] | (at[1] << 8)); }

void PutS16(u8* at, int v)
{
    at[0] = static_cast<u8>(v);
    at[1] = static_cast<u8>(v >> 8);
}

} // namespace

StorageMgr::~StorageMgr()
{
    delete m_pCurrent;
    delete m_pMain;
    delete[] m_pData;
}

int StorageMgr::Init()
{
    m_pData = new u8[BLOCK_SIZE]();
    if (!m_pData)
        return -1;
    m_pMain = new Pack(m_pData + TABLE_AT, BLOCK_SIZE - TABLE_AT);
    if (!m_pMain)
        return -10;
    m_pCurrent = new StoragePack(m_pData + PACK0_AT, BLOCK_SIZE - PACK0_AT);
    if (!m_pCurrent)
        return -11;
    return 0;
}

StoragePack* StorageMgr::SetCurrentPack(int id)
{
    m_pMain->Reset();
    m_pCurrent->Reset();
    m_pCurrent->SetID(id);
    m_pCurrent->SetStoredSize(PackSize(id));
    return m_pCurrent;
}

void StorageMgr::SetPackLength(int length) { PutS16(m_pData + TABLE_AT, length); }

void StorageMgr::CommitPackChanges()
{
    // An overflowed pack is stored with length 0 rather than a cut-off length.
    SetPackLength(m_pCurrent->Overflowed() ? 0 : m_pCurrent->Size());
    m_pCurrent->Reset();
}

int StorageMgr::PackSize(int id)
{
    // Walk the {s16 length, bytes} records; a length that leaves the block ends the walk.
    int at = TABLE_AT;
    for (int i = 0;; i++) {
        if (at + 2 > BLOCK_SIZE)
            return 0;
        int length = GetS16(m_pData + at);
        if (length < 0 || length > BLOCK_SIZE - at - 2)
            return 0;
        if (i == id)
            return length;
        // Reached only for a negative id, which gives 0.
        if (i > id)
            return 0;
        at += 2 + length;
    }
}

void StorageMgr::ClearAllPacks() { SetPackLength(0); }

void StorageMgr::RemovePack(int id)
{
    SetCurrentPack(id)->Reset();
    CommitPackChanges();
}

int StorageMgr::SaveToFile()
{
    int size = PACK0_AT + PackSize(0);
    m_pData[0] = VERSION;
    m_pData[1] = 0;
    PutS16(m_pData + 2, size);
    return DumpBlockToCard(const_cast<char*>(KFile_Save), m_pData, size);
}

int StorageMgr::LoadFromFile()
{
    // Zeroed first, so that nothing of an earlier block lies behind a shorter one.
    memset(m_pData, 0, BLOCK_SIZE);
    int result = ReadBlockFromCard(const_cast<char*>(KFile_Save), m_pData, VERSION);
    if (result == 0) {
        // The pack table must fit the stored size: S = 6 + pack 0's length.
        int size = GetS16(m_pData + 2);
        int length = GetS16(m_pData + TABLE_AT);
        // For example, a stored size of PACK0_AT + 40 with a record length of 50 is refused with
        // -101, and the block is zeroed again.
        if (size < PACK0_AT ? length != 0 : (length < 0 || length > size - PACK0_AT))
            result = -101;
    }
    if (result != 0)
        memset(m_pData, 0, BLOCK_SIZE);
    return result;
}
