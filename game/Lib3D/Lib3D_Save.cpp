// The renderer's checkpoint record: 19 little-endian 32-bit fields through the
// pack's typed writes.
#include "common/LeBytes.h"
#include "Lib3D/Lib3D.h"
#include "Storage/StoragePack.h"

int CLib3D::SaveLib3dState(StoragePack* pack)
{
    u8 record[RECORD_SIZE];
    WriteRecord(record);
    const u8* in = record;
    for (int i = 0; i < RECORD_SIZE / 4; ++i)
        pack->WriteU32(GetLE32(in));
    return 1;
}

void CLib3D::LoadLib3dState(StoragePack* pack)
{
    u8 record[RECORD_SIZE];
    u8* out = record;
    for (int i = 0; i < RECORD_SIZE / 4; ++i)
        PutLE32(out, pack->ReadU32());
    ReadRecord(record);
}
