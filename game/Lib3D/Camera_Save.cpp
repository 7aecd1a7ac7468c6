// The camera's 409-byte checkpoint record through the pack's raw writes; the
// active flag goes through the one-byte write.
#include "Lib3D/Camera.h"
#include "Storage/StoragePack.h"

namespace {
const int MATRIX_BYTES = 48;
}

int CCamera::SaveCamera(StoragePack* pack)
{
    u8 record[RECORD_SIZE];
    WriteRecord(record);
    pack->Write(record, MATRIX_BYTES);
    pack->WriteU8(record[MATRIX_BYTES]);
    pack->Write(record + MATRIX_BYTES + 1, RECORD_SIZE - MATRIX_BYTES - 1);
    return 1;
}

void CCamera::LoadCamera(StoragePack* pack)
{
    u8 record[RECORD_SIZE];
    pack->Read(record, MATRIX_BYTES);
    record[MATRIX_BYTES] = pack->ReadU8();
    pack->Read(record + MATRIX_BYTES + 1, RECORD_SIZE - MATRIX_BYTES - 1);
    ReadRecord(record);
}
