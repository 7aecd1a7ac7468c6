// The two save files under "/Home/": a block behind a magic number and a CRC-32.
// Results: 0; -100 null argument, short read, or a file that is there but does not
// open for reading; -101 version, length or checksum mismatch; -102 missing file or
// wrong magic; -103 write failure.
// A file is always replaced whole, so a failed write leaves the previous save intact.
// A file that does not open for reading is named in the log and never written
// over: its reads give -100 and its writes -103 until it reads again.
// A file that is there but does not read keeps its bytes in "<name>.damaged" (or
// "<name>.damaged.N"), named by a warning in the log, before the game replaces it;
// a folder in a save file's place is named as such, with nothing to keep.
#pragma once

enum {
    SAVE_MAGIC = 0x205A3D4E,
    SAVE_BLOCK_MAX = 15360,   // checkpoint block capacity (head included)
    SAVE_OPTIONS_MAX = 4096   // largest profile data length
};

// Checkpoint file: magic, CRC-32 of the block, then the size bytes of the block.
int DumpBlockToCard(void* path, void* data, int size);
// Reads a checkpoint block (head: u8 version, u8 0, s16 total size) into buffer, which
// holds SAVE_BLOCK_MAX bytes.
int ReadBlockFromCard(void* path, void* buffer, int version);

// Profile file: magic, u32 length, CRC-32 of the data, then the data.
int WriteBlockToFile(const void* path, void* data, int size);
// Reads the profile data into buffer, which holds SAVE_OPTIONS_MAX bytes; the stored
// length goes to *length when given.
int ReadBlockFromFile(const void* path, void* buffer, int* length = nullptr);

int DeleteSaveFile(const void* path);

// A save file that is there but does not read, or whose content the game refuses,
// is taken as no save, and the game soon writes a new one over it: its bytes are
// first kept in a file of their own beside it ("<name>.damaged", or
// "<name>.damaged.N" when that one holds other bytes), and a warning names that file.
void KeepDamagedSave(const char* path);
