// The preference value decoder: rows of a real store are rewritten behind its
// back (type name, value of any storage class, tag) as an edited or damaged
// prefs.sqlite would hold them, then read through every getter. Whatever the
// rows hold, reads give a value or the default, and the store goes on writing.
//
// Input: records separated by 0xff bytes; each is <flags byte><key>\0<type>\0<value>\0<tag>,
// flags bit 0 the secure store, bits 1-3 the value's storage class.

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {

struct Record {
    bool secure = false;
    int storage = 0;  // 0 text, 1 integer, 2 real, 3 blob, 4 null
    std::string key, type, value, tag;
};

std::vector<Record> Records(std::string_view input) {
    std::vector<Record> records;
    while (!input.empty() && records.size() < 16) {
        const size_t end = input.find('\xff');
        std::string_view part = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (part.empty()) {
            continue;
        }
        Record r;
        r.secure = part[0] & 1;
        r.storage = (static_cast<unsigned char>(part[0]) >> 1) % 5;
        part.remove_prefix(1);
        std::string* fields[] = {&r.key, &r.type, &r.value, &r.tag};
        for (std::string* field : fields) {
            const size_t cut = part.find('\0');
            *field = std::string(part.substr(0, cut));
            part = cut == std::string_view::npos ? std::string_view() : part.substr(cut + 1);
        }
        records.push_back(std::move(r));
    }
    return records;
}

void Bind(sqlite3_stmt* statement, int index, const Record& r) {
    switch (r.storage) {
        case 0:
            sqlite3_bind_text(statement, index, r.value.data(), static_cast<int>(r.value.size()),
                              SQLITE_TRANSIENT);
            break;
        case 1: {
            int64_t number = 0;
            std::memcpy(&number, r.value.data(), std::min(r.value.size(), sizeof number));
            sqlite3_bind_int64(statement, index, number);
            break;
        }
        case 2: {
            double number = 0;
            std::memcpy(&number, r.value.data(), std::min(r.value.size(), sizeof number));
            sqlite3_bind_double(statement, index, number);
            break;
        }
        case 3:
            sqlite3_bind_blob(statement, index, r.value.data(), static_cast<int>(r.value.size()),
                              SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(statement, index);
    }
}

struct Stores {
    std::unique_ptr<pf::PrefDatabase> database;
    sqlite3* editor = nullptr;  // a second connection, as another program editing the file
};

Stores& Open() {
    static Stores stores = [] {
        Stores s;
        s.database = pf::PrefDatabase::Open(pondhop::fuzz::ScratchDir());
        if (!s.database->IsPersistent() ||
            sqlite3_open(s.database->FilePath().c_str(), &s.editor) != SQLITE_OK) {
            std::abort();
        }
        return s;
    }();
    return stores;
}

void Exercise(pf::PrefStore& store, const std::string& key) {
    store.GetInt(key, 7);
    store.GetFloat(key, 7.f);
    store.GetString(key, "default");
    const bool has = store.HasKey(key);
    const std::optional<pf::PrefEntry> entry = store.Find(key);
    if (has && (!entry || !entry->verified)) {
        std::abort();  // a key that holds a value lists it as good
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Stores& s = Open();
    pf::LogCapture quiet;
    const std::vector<Record> records = Records(pondhop::fuzz::AsText(data, size));
    for (const Record& r : records) {
        pf::PrefStore& store = r.secure ? s.database->Secure() : s.database->Plain();
        store.SetString(r.key, "genuine");
        sqlite3_stmt* update = nullptr;
        const char* sql = "UPDATE prefs SET type = ?1, value = ?2, tag = ?3 WHERE ns = ?4 AND key = ?5";
        if (sqlite3_prepare_v2(s.editor, sql, -1, &update, nullptr) != SQLITE_OK) {
            std::abort();
        }
        sqlite3_bind_text(update, 1, r.type.data(), static_cast<int>(r.type.size()), SQLITE_TRANSIENT);
        Bind(update, 2, r);
        if (r.tag.empty()) {
            sqlite3_bind_null(update, 3);
        } else {
            sqlite3_bind_blob(update, 3, r.tag.data(), static_cast<int>(r.tag.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_text(update, 4, r.secure ? "secure" : "plain", -1, SQLITE_STATIC);
        sqlite3_bind_text(update, 5, r.key.data(), static_cast<int>(r.key.size()), SQLITE_TRANSIENT);
        sqlite3_step(update);
        sqlite3_finalize(update);
    }
    for (pf::PrefStore* store : {&s.database->Plain(), &s.database->Secure()}) {
        for (const pf::PrefEntry& entry : store->List()) {
            Exercise(*store, entry.key);
        }
    }
    for (const Record& r : records) {
        pf::PrefStore& store = r.secure ? s.database->Secure() : s.database->Plain();
        if (!store.SetInt(r.key, 42) || store.GetInt(r.key) != 42 || !store.DeleteKey(r.key)) {
            std::abort();  // a damaged row never stops the store from writing
        }
    }
    return 0;
}
