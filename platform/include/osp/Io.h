// Game paths: "/Res/..." is the read-only data set, "/Home/..." the player's own
// folder. No other path of the host is reachable from a game path.
#pragma once
#include <cstddef>
#include <cstdio>

#include "osp/Base.h"

namespace Osp {
namespace Io {

enum { MAX_GAME_PATH = 512 };

// Maps a game path to a host path. False for a path outside "/Res/" and "/Home/",
// one with a ".." step, or one that does not fit. Under "/Res/" an exact name that
// does not exist falls back to a case-insensitive match, one folder at a time.
bool ResolveGamePath(const char* gamePath, char* hostPath, size_t size);

// True when the run names a host folder behind "/Res/" and there is no such
// folder; its name is then copied into hostPath, to tell the player.
bool DataFolderIsMissing(char* hostPath, size_t size);

// fopen on a game path; a failure is logged with the game path and the host path.
FILE* OpenGameFile(const char* gamePath, const char* mode);
bool GameFileExists(const char* gamePath);
// True when the game path names a folder (which no file reader can read).
bool GameFolderExists(const char* gamePath);
int RemoveGameFile(const char* gamePath);

// Replaces a file whole: writes a temporary file in the same folder, checks every
// write, flushes, syncs and renames it over the old one. 0 on success, -1 on failure
// (the old file is then left as it was).
int WriteGameFileAtomically(const char* gamePath, const void* data, size_t size);

// A name taken from a data file may only become part of a path when it is a plain
// name: not empty, shorter than maxLength, no separator, no "..", no control byte.
bool IsPlainFileName(const char* name, size_t maxLength);

enum FileSeekPosition { FILESEEKPOSITION_BEGIN, FILESEEKPOSITION_CURRENT, FILESEEKPOSITION_END };

// An open file at a game path, as the phone's file class: open modes of fopen
// ("rb", "wb", "ab", "r+b", ...). A file that cannot be opened is logged like
// OpenGameFile. Writing through it is plain: whole-file replacement goes through
// WriteGameFileAtomically.
class File : public Osp::Base::Object {
public:
    File();
    ~File() override;
    // E_FILE_NOT_FOUND when the file cannot be opened, E_INVALID_STATE when this
    // object already holds a file. The folders of a file opened for writing are
    // always made, so createParentDirectories changes nothing.
    Osp::Base::result Construct(const char* gamePath, const char* openMode, bool createParentDirectories = false);
    // Bytes read (0 at the end, on an error or without a file); never more than length.
    int Read(void* buffer, int length);
    // E_SUCCESS only when every byte was written.
    Osp::Base::result Write(const void* buffer, int length);
    // E_OUT_OF_RANGE for a position before the start.
    Osp::Base::result Seek(FileSeekPosition position, long offset);
    // The position, -1 without a file.
    int Tell() const;
    Osp::Base::result Flush();

private:
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    FILE* m_pFile;
};

} // namespace Io
} // namespace Osp
