#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<KeyValueStore>& DefaultStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

std::string& DefaultStorePath() {
    static std::string path;
    return path;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        error = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt, std::string& error) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string Timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

KeyValueStore& KeyValueStore::Default() {
    auto& store = DefaultStore();
    if (!store) {
        store = std::make_unique<KeyValueStore>();
        store->Open(DefaultPath());
    }
    return *store;
}

void KeyValueStore::SetDefaultPath(const std::string& path) {
    DefaultStorePath() = path;
    auto& store = DefaultStore();
    if (store) {
        store->Close();
        store.reset();
    }
}

void KeyValueStore::FlushDefault() {
    if (auto& store = DefaultStore()) store->Flush();
}

std::string KeyValueStore::DefaultPath() {
    if (!DefaultStorePath().empty()) return DefaultStorePath();
    return (fs::path(DataFolder::Path()) / "store.db").string();
}

bool KeyValueStore::Open(const std::string& path) {
    Close();
    _Path = path;
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string error;
    if (OpenFile(path, error)) return true;

    // The file is there but unusable: keep it aside and start afresh.
    if (fs::exists(path, ec)) {
        const std::string kept = KeepAside(path);
        Log::Error("The saved data store <" + path + "> could not be read (" + error + "); kept it as <" + kept +
                   "> and started a fresh store");
        std::string error2;
        if (OpenFile(path, error2)) return true;
        error = error2;
    }
    Log::Error("The saved data store <" + path + "> could not be opened (" + error +
               "); progress will not be saved this session");
    OpenMemory();
    return false;
}

bool KeyValueStore::OpenFile(const std::string& path, std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = _Db ? sqlite3_errmsg(_Db) : "out of memory";
        Finalize();
        return false;
    }
    sqlite3_busy_timeout(_Db, 5000);
    sqlite3_extended_result_codes(_Db, 1);
    bool ok = Exec(_Db, "PRAGMA journal_mode=WAL;", error) && Exec(_Db, "PRAGMA synchronous=FULL;", error) &&
              Exec(_Db,
                   "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                   "WITHOUT ROWID;",
                   error);
    if (ok) {
        sqlite3_stmt* check = nullptr;
        ok = Prepare(_Db, "PRAGMA quick_check;", &check, error);
        if (ok) {
            if (sqlite3_step(check) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
                if (!text || std::string(text) != "ok") {
                    ok = false;
                    error = std::string("integrity check: ") + (text ? text : "no answer");
                }
            } else {
                ok = false;
                error = sqlite3_errmsg(_Db);
            }
        }
        sqlite3_finalize(check);
    }
    ok = ok && Prepare(_Db, "SELECT value FROM kv WHERE key = ?1;", &_Get, error) &&
         Prepare(_Db,
                 "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                 "excluded.value;",
                 &_Set, error) &&
         Prepare(_Db, "SELECT 1 FROM kv WHERE key = ?1;", &_Has, error) &&
         Prepare(_Db, "DELETE FROM kv WHERE key = ?1;", &_Delete, error) &&
         Prepare(_Db, "DELETE FROM kv;", &_DeleteAll, error) &&
         Prepare(_Db, "BEGIN IMMEDIATE;", &_BeginStmt, error) && Prepare(_Db, "COMMIT;", &_CommitStmt, error);
    if (!ok) {
        Finalize();
        return false;
    }
    _Persistent = true;
    return true;
}

bool KeyValueStore::OpenMemory() {
    std::string error;
    if (!OpenFile(":memory:", error)) return false;
    _Persistent = false;
    return true;
}

std::string KeyValueStore::KeepAside(const std::string& path) {
    std::string kept = path + ".damaged-" + Timestamp();
    std::error_code ec;
    for (int n = 1; fs::exists(kept, ec); ++n) kept = path + ".damaged-" + Timestamp() + "-" + std::to_string(n);
    fs::rename(path, kept, ec);
    if (ec) {
        Log::Error("Could not move <" + path + "> aside: " + ec.message());
        return path;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ec2;
        if (fs::exists(path + suffix, ec2)) fs::rename(path + suffix, kept + suffix, ec2);
    }
    return kept;
}

void KeyValueStore::Finalize() {
    for (sqlite3_stmt** s : {&_Get, &_Set, &_Has, &_Delete, &_DeleteAll, &_BeginStmt, &_CommitStmt}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_Db) sqlite3_close_v2(_Db);
    _Db = nullptr;
    _InTransaction = false;
}

void KeyValueStore::Close() {
    if (!_Db) return;
    Flush();
    Finalize();
    _Persistent = false;
}

void KeyValueStore::LogSqlError(const std::string& what) {
    Log::Error("Saved data store: " + what + " failed: " + (_Db ? sqlite3_errmsg(_Db) : "not open"));
}

bool KeyValueStore::Begin() {
    if (!_Db) return false;
    if (_InTransaction) return true;
    const int rc = sqlite3_step(_BeginStmt);
    sqlite3_reset(_BeginStmt);
    if (rc != SQLITE_DONE) {
        LogSqlError("begin");
        return false;
    }
    _InTransaction = true;
    return true;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) {
    if (!_Db) return defaultValue;
    BindText(_Get, 1, key);
    std::string out = defaultValue;
    const int rc = sqlite3_step(_Get);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_Get, 0));
        const int size = sqlite3_column_bytes(_Get, 0);
        out.assign(text ? text : "", static_cast<std::size_t>(size));
    } else if (rc != SQLITE_DONE) {
        LogSqlError("read of <" + key + ">");
    }
    sqlite3_reset(_Get);
    sqlite3_clear_bindings(_Get);
    return out;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    if (!Begin()) return;
    BindText(_Set, 1, key);
    BindText(_Set, 2, value);
    if (sqlite3_step(_Set) != SQLITE_DONE) LogSqlError("write of <" + key + ">");
    sqlite3_reset(_Set);
    sqlite3_clear_bindings(_Set);
}

bool KeyValueStore::HasKey(const std::string& key) {
    if (!_Db) return false;
    BindText(_Has, 1, key);
    const bool has = sqlite3_step(_Has) == SQLITE_ROW;
    sqlite3_reset(_Has);
    sqlite3_clear_bindings(_Has);
    return has;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    if (!Begin()) return;
    BindText(_Delete, 1, key);
    if (sqlite3_step(_Delete) != SQLITE_DONE) LogSqlError("delete of <" + key + ">");
    sqlite3_reset(_Delete);
    sqlite3_clear_bindings(_Delete);
}

void KeyValueStore::DeleteAll() {
    if (!Begin()) return;
    if (sqlite3_step(_DeleteAll) != SQLITE_DONE) LogSqlError("delete all");
    sqlite3_reset(_DeleteAll);
}

bool KeyValueStore::Flush() {
    if (!_Db) return false;
    if (!_InTransaction) return _Persistent;
    const int rc = sqlite3_step(_CommitStmt);
    sqlite3_reset(_CommitStmt);
    if (rc != SQLITE_DONE) {
        LogSqlError("flush");
        // A failed commit leaves the transaction open; roll back so later writes can go on.
        std::string ignored;
        Exec(_Db, "ROLLBACK;", ignored);
        _InTransaction = false;
        return false;
    }
    _InTransaction = false;
    return _Persistent;
}

}  // namespace engine
