#pragma once
// A test SQLite VFS over the default one that models what the disk keeps when
// power is cut, as SQLite's own crash tests do: every write reaches the file
// at once, but until the file is synced each one may be lost (the old bytes
// come back) or garbled (random bytes). It can also fail every write after a
// count, like a disk that just filled up.
//
// Deletes, truncations and files written outside SQLite count as durable.

#include <cstdint>

namespace pf::prefs_test {

class CrashVfs {
public:
    // Installs the VFS as SQLite's default; the destructor restores the old one.
    CrashVfs();
    ~CrashVfs();
    CrashVfs(const CrashVfs&) = delete;
    CrashVfs& operator=(const CrashVfs&) = delete;

    // After `operations` more writes and syncs, cuts the power: each write not
    // yet synced is kept, lost or garbled (chosen with `seed`), and the process
    // ends at once with _exit(0). For a child process only.
    void CutPowerAfter(int64_t operations, uint32_t seed);
    // Cuts the power now (as above).
    [[noreturn]] void CutPowerNow();

    // After `operations` more writes, every write fails with SQLITE_FULL;
    // negative: writes work again.
    void FailWritesAfter(int64_t operations);
};

}  // namespace pf::prefs_test
