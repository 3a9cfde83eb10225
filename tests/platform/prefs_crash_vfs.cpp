/*
 * Passes SQLite's file operations on to the default VFS, while counting its writes and syncs and
 * remembering what could still be lost. Open hands SQLite a file whose method table leads back
 * here; Write records under the file's name what it is about to replace, and a successful Sync
 * drops those records. When the countdown ends, or on request, CutPower goes through the records
 * left, undoes or garbles some of them and ends the process. All state sits in one global model,
 * so only one CrashVfs may exist at a time.
 */
#include "prefs_crash_vfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace pf::prefs_test {
namespace {

// What CutPower needs to undo one unsynced write. When 4096 bytes go to offset 4096 of a 6000-byte
// file, `before` holds the 1904 old bytes and sizeBefore is 6000; for a pure append `before` stays
// empty.
struct PendingWrite {
    int64_t offset = 0;
    std::string before;      // the bytes the write replaced (within the old size)
    int64_t sizeBefore = 0;  // the file's size before the write
    int64_t length = 0;
};

struct Model {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    std::map<std::string, std::vector<PendingWrite>> pending;  // by file name
    // Falls by one at each write or sync while positive; 0 or less means that no cut is due.
    int64_t crashCountdown = -1;
    uint32_t crashSeed = 0;
    // Writes still let through: 0 refuses every one, a negative count sets no limit.
    int64_t failCountdown = -1;
} model;

// SQLite allocates szOsFile bytes per open file: this struct lies at the front and the real VFS's
// own file object directly behind it. `base` must stay the first member, because SQLite's pointer
// to it is cast back to File.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    std::string name;  // empty for files SQLite does not name (temp files)
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

[[noreturn]] void CutPower();

// Called before the operation is passed on, so the one that brings the count to 0 never reaches
// the file: with a count of 3, two go through and the third cuts the power.
void CountOperation() {
    if (model.crashCountdown > 0 && --model.crashCountdown == 0) {
        CutPower();
    }
}

int Close(sqlite3_file* file) {
    auto* self = reinterpret_cast<File*>(file);
    int code = self->real->pMethods ? self->real->pMethods->xClose(self->real) : SQLITE_OK;
    // Open built the string by placement new in memory that SQLite owns, so its destructor has to
    // be called by hand.
    self->name.~basic_string();
    return code;
}

int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), data, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    auto* self = reinterpret_cast<File*>(file);
    CountOperation();
    if (model.failCountdown == 0) {
        return SQLITE_FULL;
    }
    if (model.failCountdown > 0) {
        --model.failCountdown;
    }
    // The record is made before the real write, while the old bytes and size can still be read.
    // Unnamed files are left out, because CutPower reopens files by name.
    if (!self->name.empty()) {
        PendingWrite write;
        write.offset = offset;
        write.length = amount;
        sqlite3_int64 size = 0;
        self->real->pMethods->xFileSize(self->real, &size);
        write.sizeBefore = size;
        if (offset < size) {
            write.before.resize(static_cast<size_t>(std::min<int64_t>(amount, size - offset)));
            self->real->pMethods->xRead(self->real, write.before.data(),
                                        static_cast<int>(write.before.size()), offset);
        }
        model.pending[self->name].push_back(std::move(write));
    }
    return self->real->pMethods->xWrite(self->real, data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    auto* self = reinterpret_cast<File*>(file);
    // Counted first, so that a cut at this point finds the file's writes still pending. A sync
    // that fails leaves them pending as well.
    CountOperation();
    int code = self->real->pMethods->xSync(self->real, flags);
    if (code == SQLITE_OK) {
        model.pending.erase(self->name);
    }
    return code;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), page, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
// No memory-mapped reads: every page goes through Read.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

// The shared-memory methods (version 2) are what lets SQLite use a write-ahead log through this
// VFS; version 3 adds Fetch and Unfetch.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = reinterpret_cast<File*>(file);
    self->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
    // SQLite calls xClose on a file whose pMethods is set, even when the open failed. It stays
    // null until the name exists, or Close would destroy a string that was never built.
    self->base.pMethods = nullptr;
    int code = model.real->xOpen(model.real, name, self->real, flags, outFlags);
    if (code != SQLITE_OK) {
        return code;
    }
    new (&self->name) std::string(name ? name : "");
    self->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    // Records left behind would be applied to the next file created under the same name, such as a
    // new log.
    model.pending.erase(name);
    return model.real->xDelete(model.real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return model.real->xAccess(model.real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return model.real->xFullPathname(model.real, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return model.real->xRandomness(model.real, size, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return model.real->xSleep(model.real, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return model.real->xCurrentTime(model.real, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return model.real->xGetLastError ? model.real->xGetLastError(model.real, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return model.real->xCurrentTimeInt64(model.real, out);
}

}  // namespace

CrashVfs::CrashVfs() {
    // The lookup has to come before the registration below, or it would find this VFS and every
    // call would forward to itself.
    model.real = sqlite3_vfs_find(nullptr);
    model.pending.clear();
    model.crashCountdown = -1;
    model.failCountdown = -1;
    sqlite3_vfs& vfs = model.vfs;
    vfs = sqlite3_vfs{};
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(File)) + model.real->szOsFile;
    vfs.mxPathname = model.real->mxPathname;
    vfs.zName = "crash-test";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&vfs, 1);
}

CrashVfs::~CrashVfs() {
    sqlite3_vfs_unregister(&model.vfs);
    // After the unregistration SQLite would pick a default by itself; registering the old VFS
    // again makes it the default for certain.
    sqlite3_vfs_register(model.real, 1);
}

void CrashVfs::CutPowerAfter(int64_t operations, uint32_t seed) {
    model.crashCountdown = operations;
    model.crashSeed = seed;
}

void CrashVfs::FailWritesAfter(int64_t operations) {
    model.failCountdown = operations;
}

void CrashVfs::CutPowerNow() {
    CutPower();
}

namespace {

// The map is walked in name order with one generator, so the same records and seed give the same
// damage. Files are changed by direct system calls, past the VFS, so that nothing here is counted
// or recorded.
void CutPower() {
    std::mt19937 random(model.crashSeed);
    for (auto& [name, writes] : model.pending) {
        int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            continue;  // renamed or deleted: what was synced under the new name stays
        }
        // Newest first: when two writes to the same place are both lost, the bytes from before the
        // first one are put back last.
        for (auto it = writes.rbegin(); it != writes.rend(); ++it) {
            switch (random() % 3) {
                case 0:  // reached the disk
                    break;
                case 1:  // lost
                    if (!it->before.empty()) {
                        (void)::pwrite(fd, it->before.data(), it->before.size(), it->offset);
                    }
                    // The write had made the file longer, so the growth goes too: losing 4096
                    // bytes appended to a 4096-byte file takes it from 8192 back to 4096.
                    if (it->offset + it->length > it->sizeBefore) {
                        (void)::ftruncate(fd, std::max(it->sizeBefore, it->offset));
                    }
                    break;
                default: {  // half written, the rest garbage
                    std::string garbage(static_cast<size_t>(it->length), '\0');
                    for (char& c : garbage) {
                        c = static_cast<char>(random());
                    }
                    // Between 0 and `length` bytes stay as written: for 4096 bytes, keep = 0
                    // garbles them all and keep = 4096 none.
                    size_t keep = static_cast<size_t>(random() % (it->length + 1));
                    (void)::pwrite(fd, garbage.data() + keep, garbage.size() - keep,
                                   it->offset + static_cast<int64_t>(keep));
                }
            }
        }
        ::close(fd);
    }
    // No destructors run, so an open database cannot checkpoint or sync on the way out and write
    // over the damage.
    _exit(0);
}

}  // namespace
}  // namespace pf::prefs_test
