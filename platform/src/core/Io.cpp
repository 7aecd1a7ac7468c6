/*
 * Maps game paths onto host files and gives the game its file access. A path starting with "/Res/"
 * or "/Home/" is resolved component by component under the configured resource or home folder.
 * Under "/Res/" a component that does not exist is matched to an entry of its folder without
 * regard to case. OpenGameFile and the File class open files through that mapping, and writes make
 * any missing parent folders first. WriteGameFileAtomically saves through a temporary sibling file
 * and a rename. Host paths that fail to open are logged only the first time in a run; a
 * mutex-guarded set remembers them.
 */
#include "core/Internal.h"
#include "osp/Io.h"
#include "osp/Log.h"
#include "platform/Platform.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Osp {
namespace Io {
namespace {

// Both prefixes end in a slash, so "/Res" alone or "/Resources/x" does not match; the rest of the
// path starts just after the slash.
const char kRes[] = "/Res/";
const char kHome[] = "/Home/";

bool StartsWith(const char* s, const char* prefix) { return strncmp(s, prefix, strlen(prefix)) == 0; }

bool Exists(const char* hostPath)
{
    struct stat st;
    return stat(hostPath, &st) == 0;
}

// Appends one path component to out; under "/Res/" a missing name is looked up
// without regard to case in its folder.
bool AppendComponent(char* out, size_t size, const char* name, size_t nameLen, bool caseInsensitive)
{
    size_t used = strlen(out);
    // The new part is '/', the name and a terminator: with 10 bytes used and a 4-byte name it
    // needs 16 bytes. On overflow out is left unchanged.
    if (used + 1 + nameLen + 1 > size)
        return false;
    out[used] = '/';
    memcpy(out + used + 1, name, nameLen);
    out[used + 1 + nameLen] = '\0';
    if (!caseInsensitive || Exists(out))
        return true;
    // Cuts out back to the parent folder so it can be listed; when nothing is used yet, the parent
    // is "/".
    out[used] = '\0';
    DIR* dir = opendir(used ? out : "/");
    bool found = false;
    if (dir) {
        while (struct dirent* e = readdir(dir)) {
            // Only an entry with exactly the same length can match. The first match in readdir's
            // order wins, so when several entries differ only in case, which one is chosen depends
            // on the folder's order.
            if (strlen(e->d_name) == nameLen && strncasecmp(e->d_name, name, nameLen) == 0) {
                out[used] = '/';
                memcpy(out + used + 1, e->d_name, nameLen);
                found = true;
                break;
            }
        }
        closedir(dir);
    }
    // With no match the name is put back as given and the call still succeeds. Whether the path
    // exists is left to whoever opens it.
    if (!found) {
        out[used] = '/';
        memcpy(out + used + 1, name, nameLen);
    }
    out[used + 1 + nameLen] = '\0';
    return true;
}

bool EnsureFolder(const char* hostPath)
{
    char path[MAX_GAME_PATH * 2];
    if (strlen(hostPath) >= sizeof(path))
        return false;
    strcpy(path, hostPath);
    for (char* p = path + 1; *p; ++p) {
        if (*p != '/')
            continue;
        *p = '\0';
        if (mkdir(path, 0755) != 0 && errno != EEXIST)
            return false;
        *p = '/';
    }
    return mkdir(path, 0755) == 0 || errno == EEXIST;
}

// Flushes a folder's entries, so that a rename in it survives a power cut.
// File systems that cannot sync a folder (EINVAL) keep their entries anyway.
bool SyncFolder(const char* folder)
{
    int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0 || errno == EINVAL;
    // errno is kept across close so the caller's strerror reports the fsync failure, not a later
    // close error.
    int err = errno;
    close(fd);
    errno = err;
    return ok;
}

} // namespace

bool ResolveGamePath(const char* gamePath, char* hostPath, size_t size)
{
    if (!gamePath || !hostPath || size == 0)
        return false;
    const Platform::Config& config = Platform::GetConfig();
    const char* root;
    const char* rest;
    bool isRes = StartsWith(gamePath, kRes);
    if (isRes) {
        root = config.resDir;
        rest = gamePath + strlen(kRes);
    } else if (StartsWith(gamePath, kHome)) {
        root = config.homeDir;
        rest = gamePath + strlen(kHome);
    } else {
        return false;
    }
    if (!root || strlen(root) + 1 > size)
        return false;
    strcpy(hostPath, root);
    size_t rootLen = strlen(hostPath);
    // Trailing slashes of the root are removed, but a root of "/" is kept.
    while (rootLen > 1 && hostPath[rootLen - 1] == '/')
        hostPath[--rootLen] = '\0';
    // The bare prefix would name the root folder itself, and that is refused.
    if (*rest == '\0')
        return false;
    while (*rest) {
        const char* end = strchr(rest, '/');
        size_t len = end ? (size_t)(end - rest) : strlen(rest);
        if (len == 0 || (len == 1 && rest[0] == '.') || (len == 2 && rest[0] == '.' && rest[1] == '.'))
            return false;
        if (!AppendComponent(hostPath, size, rest, len, isRes))
            return false;
        rest += len;
        if (*rest == '/')
            ++rest;
    }
    return true;
}

bool DataFolderIsMissing(char* hostPath, size_t size)
{
    const char* folder = Platform::GetConfig().resDir;
    struct stat st;
    if (!folder || (stat(folder, &st) == 0 && S_ISDIR(st.st_mode)))
        return false;
    snprintf(hostPath, size, "%s", folder);
    return true;
}

FILE* OpenGameFile(const char* gamePath, const char* mode)
{
    char hostPath[MAX_GAME_PATH * 2];
    if (!ResolveGamePath(gamePath, hostPath, sizeof(hostPath))) {
        AppLogException("cannot map game path \"%s\"", gamePath ? gamePath : "(null)");
        return nullptr;
    }
    // A 'w', 'a' or '+' in the mode can create or write the file, so parent folders are made
    // first. If that fails, fopen fails too and its error is what gets reported.
    bool writing = strpbrk(mode, "wa+") != nullptr;
    if (writing) {
        char folder[sizeof(hostPath)];
        strcpy(folder, hostPath);
        if (char* slash = strrchr(folder, '/'); slash && slash != folder) {
            *slash = '\0';
            EnsureFolder(folder);
        }
    }
    FILE* f = fopen(hostPath, mode);
    // errno is read at once because the set lookup and logging may change it, and it is restored
    // for the caller.
    int openError = errno;
    // Failed reads under "/Home/" are not logged. Other failures are logged only on the first
    // failure of that host path in this run.
    if (!f && (writing || StartsWith(gamePath, kRes)) && Platform::Internal::FirstFailureOf(hostPath))
        AppLogException("cannot open \"%s\" (looked for at \"%s\"): %s", gamePath, hostPath, strerror(openError));
    errno = openError;
    return f;
}

bool GameFileExists(const char* gamePath)
{
    char hostPath[MAX_GAME_PATH * 2];
    return ResolveGamePath(gamePath, hostPath, sizeof(hostPath)) && Exists(hostPath);
}

bool GameFolderExists(const char* gamePath)
{
    char hostPath[MAX_GAME_PATH * 2];
    struct stat st;
    return ResolveGamePath(gamePath, hostPath, sizeof(hostPath)) && stat(hostPath, &st) == 0 && S_ISDIR(st.st_mode);
}

int RemoveGameFile(const char* gamePath)
{
    char hostPath[MAX_GAME_PATH * 2];
    if (!ResolveGamePath(gamePath, hostPath, sizeof(hostPath)))
        return -1;
    return remove(hostPath) == 0 ? 0 : -1;
}

int WriteGameFileAtomically(const char* gamePath, const void* data, size_t size)
{
    char hostPath[MAX_GAME_PATH * 2];
    char tempPath[MAX_GAME_PATH * 2 + 8];
    if (!ResolveGamePath(gamePath, hostPath, sizeof(hostPath)) || (size && !data))
        return -1;
    char folder[sizeof(hostPath)];
    strcpy(folder, hostPath);
    // The folder is what gets created and later flushed: with no slash it is ".", and for a file
    // directly under "/" it is "/".
    char* slash = strrchr(folder, '/');
    if (!slash)
        strcpy(folder, ".");
    else if (slash == folder)
        folder[1] = '\0';
    else
        *slash = '\0';
    if (!EnsureFolder(folder))
        return -1;
    // The 8 spare bytes in tempPath leave room for ".tmp".
    snprintf(tempPath, sizeof(tempPath), "%s.tmp", hostPath);
    int fd = open(tempPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        AppLogException("cannot write \"%s\" (at \"%s\"): %s", gamePath, tempPath, strerror(errno));
        return -1;
    }
    const unsigned char* p = static_cast<const unsigned char*>(data);
    size_t left = size;
    bool ok = true;
    // Short writes continue from where they stopped and EINTR retries. A zero or negative return
    // counts as failure.
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= (size_t)n;
    }
    if (ok && fsync(fd) != 0)
        ok = false;
    if (close(fd) != 0)
        ok = false;
    if (ok && rename(tempPath, hostPath) != 0)
        ok = false;
    if (!ok) {
        AppLogException("cannot write \"%s\" (at \"%s\"): %s", gamePath, hostPath, strerror(errno));
        // Removing the temporary file leaves any earlier version of the target untouched.
        unlink(tempPath);
        return -1;
    }
    // The new file is in place; until its folder is flushed a power cut can
    // still bring back the old entry, so a failure here is reported too.
    if (!SyncFolder(folder)) {
        AppLogException("cannot flush the folder of \"%s\" (at \"%s\"): %s", gamePath, folder, strerror(errno));
        return -1;
    }
    return 0;
}

bool IsPlainFileName(const char* name, size_t maxLength)
{
    if (!name || !*name)
        return false;
    size_t len = strnlen(name, maxLength);
    if (len >= maxLength)
        return false;
    if (strcmp(name, ".") == 0 || strstr(name, "..") != nullptr)
        return false;
    for (size_t i = 0; i < len; ++i) {
        unsigned char c = (unsigned char)name[i];
        if (c < 0x20 || c == '/' || c == '\\' || c == 0x7F)
            return false;
    }
    return true;
}

} // namespace Io
} // namespace Osp

namespace Osp {
namespace Io {

File::File() : m_pFile(nullptr) {}

File::~File()
{
    if (m_pFile)
        fclose(m_pFile);
}

Osp::Base::result File::Construct(const char* gamePath, const char* openMode, bool createParentDirectories)
{
    if (m_pFile)
        return Osp::Base::E_INVALID_STATE;
    if (!gamePath || !openMode)
        return Osp::Base::E_INVALID_ARG;
    m_pFile = OpenGameFile(gamePath, openMode);
    return m_pFile ? Osp::Base::E_SUCCESS : Osp::Base::E_FILE_NOT_FOUND;
}

int File::Read(void* buffer, int length)
{
    if (!m_pFile || !buffer || length <= 0)
        return 0;
    return (int)fread(buffer, 1, (size_t)length, m_pFile);
}

Osp::Base::result File::Write(const void* buffer, int length)
{
    if (!m_pFile || length < 0 || (length > 0 && !buffer))
        return Osp::Base::E_INVALID_ARG;
    if (length > 0 && fwrite(buffer, 1, (size_t)length, m_pFile) != (size_t)length)
        return Osp::Base::E_FAILURE;
    return Osp::Base::E_SUCCESS;
}

Osp::Base::result File::Seek(FileSeekPosition position, long offset)
{
    if (!m_pFile)
        return Osp::Base::E_INVALID_STATE;
    // Any position other than BEGIN or CURRENT is treated as END.
    int whence = position == FILESEEKPOSITION_BEGIN ? SEEK_SET : position == FILESEEKPOSITION_CURRENT ? SEEK_CUR : SEEK_END;
    if (fseek(m_pFile, offset, whence) != 0)
        return Osp::Base::E_OUT_OF_RANGE;
    return Osp::Base::E_SUCCESS;
}

int File::Tell() const
{
    if (!m_pFile)
        return -1;
    long at = ftell(m_pFile);
    // -1 also covers positions beyond the int range.
    return at < 0 || at > 0x7FFFFFFF ? -1 : (int)at;
}

Osp::Base::result File::Flush()
{
    if (!m_pFile)
        return Osp::Base::E_INVALID_STATE;
    return fflush(m_pFile) == 0 ? Osp::Base::E_SUCCESS : Osp::Base::E_FAILURE;
}

} // namespace Io
} // namespace Osp

namespace Platform {
namespace Internal {
namespace {
std::mutex s_failedMutex;
// Host paths that failed to open in this run, shared between threads under s_failedMutex.
std::set<std::string> s_failedPaths;
} // namespace

// A file that cannot be opened is logged once a run, however often it is tried.
bool FirstFailureOf(const char* hostPath)
{
    std::lock_guard<std::mutex> lock(s_failedMutex);
    // insert's second member is true only for a path not yet in the set.
    return s_failedPaths.insert(hostPath).second;
}

void ForgetFailedFiles()
{
    std::lock_guard<std::mutex> lock(s_failedMutex);
    s_failedPaths.clear();
}

} // namespace Internal
} // namespace Platform
