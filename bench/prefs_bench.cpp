// Write-through speed of the preference stores on a real file, and read speed.
// items_per_second is writes (or reads) per second of wall-clock time, since
// writes wait on the file system.

#include "platform/prefs/prefs.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kKeyCount = 256;  // about the number of keys a save holds

// A database in a fresh temp directory, removed afterwards.
class BenchDatabase {
public:
    BenchDatabase() {
        std::string pattern = (fs::temp_directory_path() / "prefs_bench_XXXXXX").string();
        // mkdtemp writes the unique name over the X characters, so it needs a writable buffer.
        dir = mkdtemp(pattern.data());
        database = pf::PrefDatabase::Open(dir);
        for (int i = 0; i < kKeyCount; ++i) {
            keys.push_back("scene/object " + std::to_string(i) + "/best");
        }
    }
    ~BenchDatabase() {
        // The database is closed before its directory goes. The error_code overload keeps a failed
        // removal from throwing out of the destructor.
        database.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A second owner would delete the directory while the first still uses it.
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    pf::PrefStore& Store(bool secure) { return secure ? database->Secure() : database->Plain(); }

    fs::path dir;
    std::unique_ptr<pf::PrefDatabase> database;
    std::vector<std::string> keys;
};

void SetInt(benchmark::State& state, bool secure) {
    BenchDatabase bench;
    pf::PrefStore& store = bench.Store(secure);
    int32_t i = 0;
    for (auto _ : state) {
        // Keys repeat after 256 writes but the value keeps rising, so key 0 receives 0, 256, 512.
        // The first round creates entries, later ones overwrite them with a different number.
        pf::Status status = store.SetInt(bench.keys[static_cast<size_t>(i % kKeyCount)], i);
        benchmark::DoNotOptimize(status);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void SetString(benchmark::State& state, bool secure) {
    BenchDatabase bench;
    pf::PrefStore& store = bench.Store(secure);
    // One fixed 64-character value, so from the second round on each write stores what the key
    // already holds.
    const std::string value(64, 'v');
    size_t i = 0;
    for (auto _ : state) {
        pf::Status status = store.SetString(bench.keys[i % kKeyCount], value);
        benchmark::DoNotOptimize(status);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void GetInt(benchmark::State& state, bool secure) {
    BenchDatabase bench;
    pf::PrefStore& store = bench.Store(secure);
    // Filled before timing starts, so each read asks for a key that has been written, not for a
    // missing one.
    for (int32_t i = 0; i < kKeyCount; ++i) {
        store.SetInt(bench.keys[static_cast<size_t>(i)], i);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(bench.keys[i % kKeyCount]));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void List(benchmark::State& state, bool secure) {
    BenchDatabase bench;
    pf::PrefStore& store = bench.Store(secure);
    for (int32_t i = 0; i < kKeyCount; ++i) {
        store.SetInt(bench.keys[static_cast<size_t>(i)], i);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.List());
    }
    // One call lists the whole store, so it counts as 256 items and the rate is per entry,
    // comparable with the single reads.
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}

// Each body is registered twice; the flag picks the plain or the secure store, so the difference
// between a pair is the cost of the secure one.
BENCHMARK_CAPTURE(SetInt, plain, false)->UseRealTime();
BENCHMARK_CAPTURE(SetInt, secure, true)->UseRealTime();
BENCHMARK_CAPTURE(SetString, plain, false)->UseRealTime();
BENCHMARK_CAPTURE(SetString, secure, true)->UseRealTime();
BENCHMARK_CAPTURE(GetInt, plain, false)->UseRealTime();
BENCHMARK_CAPTURE(GetInt, secure, true)->UseRealTime();
BENCHMARK_CAPTURE(List, plain, false)->UseRealTime();
BENCHMARK_CAPTURE(List, secure, true)->UseRealTime();

}  // namespace
