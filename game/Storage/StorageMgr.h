// The checkpoint block (at most 15360 bytes) and its file "/Home/data.sav".
// Block: u8 version 43, u8 0, s16 total size S, then the pack table: s16 length n of
// pack 0 and its n run-length-coded bytes (S = 6 + n). A length of 3 or less means no
// checkpoint.
#pragma once
#include "Storage/Pack.h"
#include "Storage/StoragePack.h"

class StorageMgr {
public:
    enum { BLOCK_SIZE = 15360, VERSION = 43, TABLE_AT = 4, PACK0_AT = 6 };

    StorageMgr() = default;
    virtual ~StorageMgr();

    // 0; -1 block not allocated; -10 main pack; -11 current pack.
    int Init();
    StoragePack* SetCurrentPack(int id);
    // Stores the current pack's encoded size as pack 0's length (0 when it overflowed the
    // block: no checkpoint rather than a cut one) and resets the pack.
    void CommitPackChanges();
    int PackSize(int id);
    void ClearAllPacks();
    void RemovePack(int id);
    // 0, or -103 when the file cannot be written (the old file then stays).
    int SaveToFile();
    // 0, or -100/-101/-102; any failure leaves the whole block zeroed.
    int LoadFromFile();

    u8* m_pData = nullptr;
    Pack* m_pMain = nullptr;
    StoragePack* m_pCurrent = nullptr;

private:
    void SetPackLength(int length);
};
