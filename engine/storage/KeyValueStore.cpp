/*
 * Stores text values by key in a single SQLite table. Open tries the file, moves a damaged one
 * aside, and otherwise falls back to a store in memory, so callers can go on reading and writing
 * when nothing can be saved. The first write opens a transaction that later writes join, and Flush
 * commits it; reads use the same connection and see writes not yet committed. A failed write is
 * remembered in _WriteFailed until the next Flush, which then reports false. The prepared
 * statements live exactly as long as the connection.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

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

// Runs one statement; the SQLite result code, with the message in `error` on failure.
int Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        // SQLite may give no message text, for example when memory runs out, so the connection's
        // own message is the fallback; freeing a null message is harmless.
        error = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
    }
    return rc;
}

int Prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt, std::string& error) {
    // The persistent flag tells SQLite that the statement will be kept and reused, as the store's
    // own statements are until Finalize.
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
    return rc;
}

// Only SQLite's own verdict that the bytes are not a usable database counts as damage; a lock, a
// read-only file, a full disk or an I/O error says nothing about the saved values.
bool IsDamage(int rc) {
    // The low byte is the primary code and the higher bits add detail: 267 is 11 + 256, and 267 &
    // 0xff gives 11, SQLITE_CORRUPT.
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// Why a store could not be opened, in the player's words, from SQLite's code and the system's error.
std::string PlainReason(int rc, int systemErrno) {
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return "another program is using it";
    // The system's error is looked at as well because SQLite's code may say no more than that the
    // file could not be opened. An empty answer at the end means there are no plain words, and
    // Open then uses SQLite's message.
    if ((rc & 0xff) == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG)
        return "the disk is full";
    if ((rc & 0xff) == SQLITE_READONLY || systemErrno == EROFS || systemErrno == EACCES ||
        systemErrno == EPERM)
        return "the data folder cannot be written";
    return "";
}

KeyValueStore::RetryPolicy& Policy() {
    static KeyValueStore::RetryPolicy policy;
    return policy;
}

// A file path as an SQLite URI ("file:" + the path with reserved characters percent-encoded).
std::string FileUri(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        // Other characters are encoded so that they cannot change the URI's meaning: a '?' in a
        // folder name would start the query and becomes %3F, and a space becomes %20. The byte is
        // unsigned, so both halves index hex within 0 to 15.
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive this call. The
    // length is passed, so a zero byte does not end the text early.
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

KeyValueStore::~KeyValueStore() {
    Close();
}

// The result of Open is not needed here: after a failure the store normally works in memory, and
// the reason stays in its fields.
KeyValueStore& KeyValueStore::Default() {
    auto& store = DefaultStore();
    if (!store) {
        store = std::make_unique<KeyValueStore>();
        store->Open(DefaultPath());
    }
    return *store;
}

// Closing commits what is pending in the old store. References obtained from Default before this
// call are dangling afterwards; the next Default opens the new path.
void KeyValueStore::SetDefaultPath(const std::string& path) {
    DefaultStorePath() = path;
    auto& store = DefaultStore();
    if (store) {
        store->Close();
        store.reset();
    }
}

void KeyValueStore::FlushDefault() {
    // Does not create a store just to flush it.
    if (auto& store = DefaultStore()) store->Flush();
}

std::string KeyValueStore::DefaultPath() {
    if (!DefaultStorePath().empty()) return DefaultStorePath();
    return (fs::path(DataFolder::Path()) / "store.db").string();
}

// Returns the former policy so that the caller can put it back.
KeyValueStore::RetryPolicy KeyValueStore::SetRetryPolicy(RetryPolicy policy) {
    const RetryPolicy old = Policy();
    Policy() = policy;
    return old;
}

// Returns true only when the file itself is open for writing. After false the store runs in memory
// if that could be opened, and _SavingOffReason says why nothing is saved.
bool KeyValueStore::Open(const std::string& path) {
    Close();
    _Path = path;
    _PlainError.clear();
    _SavingOffReason.clear();
    _KeptAside.clear();
    _ReadFromFile = false;
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // SQLite takes an empty file for a new database and opens it without complaint, so the loss of
    // earlier values would otherwise go unnoticed.
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
        Log::Warning("The saved data store <" + path + "> is an empty file: nothing was saved in it");

    const RetryPolicy policy = Policy();
    std::string error;
    OpenResult result = OpenResult::Unavailable;
    for (int attempt = 1;; ++attempt) {
        result = OpenFile(path, error);
        // Only an unavailable file is worth another try; damage does not pass with time. With
        // attempts at 3 there are up to three tries and two pauses, and a value of 0 still gives
        // one try.
        if (result != OpenResult::Unavailable || attempt >= policy.attempts) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(policy.pauseMs));
    }
    if (result == OpenResult::Ok) return true;

    if (result == OpenResult::Damaged) {
        // OpenFile has closed the connection before it reports damage, so the file can be renamed
        // here.
        const std::string kept = KeepAside(path);
        if (kept.empty()) {
            _SavingOffReason = "the saved data is damaged and could not be moved aside";
            Log::Error("The saved data store <" + path + "> is damaged (" + error +
                       ") and could not be moved aside; it is left as it is and nothing will be saved this "
                       "session");
            OpenMemory();
            return false;
        }
        _KeptAside = kept;
        Log::Error("The saved data store <" + path + "> is damaged (" + error + "); kept it as <" + kept +
                   "> and started a fresh store");
        if (OpenFile(path, error) == OpenResult::Ok) return true;
        // Taken before OpenMemory, whose own OpenFile call can overwrite _PlainError.
        _SavingOffReason = _PlainError.empty() ? "a fresh store could not be made" : _PlainError;
        Log::Error("The saved data store <" + path + "> could not be made (" + error +
                   "); progress will not be saved this session");
        OpenMemory();
        return false;
    }

    // Locked, read-only, full or failing: the file is never renamed or replaced; what it holds is read
    // if it can be, and the session goes on without saving.
    // SQLite's own words for a folder it cannot make its side files in are only "unable to open".
    if (_PlainError.empty() && access((parent.empty() ? fs::path(".") : parent).c_str(), W_OK) != 0)
        _PlainError = PlainReason(SQLITE_CANTOPEN, errno);
    // The log gets the plain words together with SQLite's message, while _SavingOffReason gets the
    // plain words alone when there are any.
    if (!_PlainError.empty()) error = _PlainError + ": " + error;
    _SavingOffReason = _PlainError.empty() ? error : _PlainError;
    // Has to come before CopyReadOnly, which writes what it reads into the store that is open now.
    OpenMemory();
    if (!fs::exists(path, ec)) {
        Log::Error("The saved data store <" + path + "> could not be created (" + error +
                   "); progress will not be saved this session");
        return false;
    }
    std::string readError;
    _ReadFromFile = CopyReadOnly(path, readError);
    if (_ReadFromFile)
        Log::Error("The saved data store <" + path + "> cannot be written (" + error +
                   "); the saved progress was read, but saving is off for this session and the file is left "
                   "as it is");
    else
        Log::Error("The saved data store <" + path + "> cannot be opened (" + error + "; reading it: " +
                   readError + "); saving is off for this session and the file is left as it is");
    return false;
}

// Opens the connection, sets it up, checks it and prepares the statements. Each failure goes
// through Finalize, so _Db is null again and another attempt starts afresh.
KeyValueStore::OpenResult KeyValueStore::OpenFile(const std::string& path, std::string& error) {
    int rc = sqlite3_open_v2(path.c_str(), &_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally hands back a connection even when opening fails, and it holds the
        // message; it is null only when memory ran out. Both errors are read before Finalize
        // closes it.
        error = _Db ? sqlite3_errmsg(_Db) : "out of memory";
        _PlainError = PlainReason(rc, _Db ? sqlite3_system_errno(_Db) : 0);
        Finalize();
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    // Set before the first statement, because switching the journal mode may already have to wait
    // for another program's lock.
    sqlite3_busy_timeout(_Db, Policy().busyTimeoutMs);
    sqlite3_extended_result_codes(_Db, 1);
    bool damaged = false;
    rc = Exec(_Db, "PRAGMA journal_mode=WAL;", error);
    // With a write-ahead log, FULL syncs the log at each commit, so a committed flush survives a
    // power cut as far as the disk keeps its word.
    if (rc == SQLITE_OK) rc = Exec(_Db, "PRAGMA synchronous=FULL;", error);
    if (rc == SQLITE_OK)
        rc = Exec(_Db,
                  "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                  "WITHOUT ROWID;",
                  error);
    if (rc == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        // The check answers with a single row "ok" or with rows describing problems. Problems
        // therefore arrive as a successful step and need the damaged flag, since rc stays
        // SQLITE_OK.
        rc = Prepare(_Db, "PRAGMA quick_check;", &check, error);
        if (rc == SQLITE_OK) {
            const int step = sqlite3_step(check);
            if (step == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
                if (!text || std::string(text) != "ok") {
                    damaged = true;
                    error = std::string("integrity check: ") + (text ? text : "no answer");
                }
            } else {
                rc = sqlite3_extended_errcode(_Db);
                error = sqlite3_errmsg(_Db);
            }
        }
        // Finalizing a null statement does nothing, so this also fits when Prepare failed.
        sqlite3_finalize(check);
    }
    // Runs after the table has been created, since preparing a statement on a missing table fails.
    // BEGIN IMMEDIATE takes the write lock at once, so a lock held by another program shows up in
    // Begin and not halfway through the writes.
    for (auto [sql, stmt] : std::initializer_list<std::pair<const char*, sqlite3_stmt**>>{
             {"SELECT value FROM kv WHERE key = ?1;", &_Get},
             {"INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
              "excluded.value;",
              &_Set},
             {"SELECT 1 FROM kv WHERE key = ?1;", &_Has},
             {"DELETE FROM kv WHERE key = ?1;", &_Delete},
             {"DELETE FROM kv;", &_DeleteAll},
             {"BEGIN IMMEDIATE;", &_BeginStmt},
             {"COMMIT;", &_CommitStmt}}) {
        // Statements not reached stay null, which Finalize accepts.
        if (rc != SQLITE_OK || damaged) break;
        rc = Prepare(_Db, sql, stmt, error);
    }
    if (rc != SQLITE_OK || damaged) {
        _PlainError = PlainReason(rc, sqlite3_system_errno(_Db));
        Finalize();
        return damaged || IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    // Also set for ":memory:"; OpenMemory sets it back to false.
    _Persistent = true;
    return OpenResult::Ok;
}

// Copies each pair of the file into the store that is open now and returns true only after reading
// to the end. The file is opened on a connection of its own, apart from _Db.
bool KeyValueStore::CopyReadOnly(const std::string& path, std::string& error) {
    // "immutable" reads a file whose folder does not let SQLite make its shared-memory file; it ignores
    // a write-ahead log, so it is only the second choice.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = FileUri(path, query);
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, Policy().busyTimeoutMs);
            sqlite3_stmt* all = nullptr;
            if (Prepare(db, "SELECT key, value FROM kv;", &all, error) == SQLITE_OK) {
                int rc;
                while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
                    const auto text = [&](int column) {
                        // The text is fetched before its length, because sqlite3_column_text may
                        // convert the value and so change the byte count.
                        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(all, column));
                        return std::string(p ? p : "",
                                           static_cast<std::size_t>(sqlite3_column_bytes(all, column)));
                    };
                    SetString(text(0), text(1));
                }
                // Read before the connection is closed, since the message belongs to it.
                if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
                sqlite3_finalize(all);
                sqlite3_close_v2(db);
                if (rc == SQLITE_DONE) {
                    // Ends the transaction that the copy opened. The result is ignored because
                    // Flush returns false for a store in memory even when the commit worked.
                    Flush();
                    return true;
                }
                // A read that broke off half-way leaves nothing half-copied.
                DeleteAll();
                Flush();
                // The connection is already closed on this path, so the close below must be
                // skipped.
                continue;
            }
        } else {
            error = db ? sqlite3_errmsg(db) : "out of memory";
        }
        // Needed after a failed open as well, which can still leave a connection; a null one is
        // ignored.
        sqlite3_close_v2(db);
    }
    return false;
}

bool KeyValueStore::OpenMemory() {
    std::string error;
    if (OpenFile(":memory:", error) != OpenResult::Ok) return false;
    _Persistent = false;
    return true;
}

// Renames the file to its path plus ".damaged-" and the time, and returns the new name, or an
// empty string when the rename failed and the file is still in place.
std::string KeyValueStore::KeepAside(const std::string& path) {
    std::string kept = path + ".damaged-" + Timestamp();
    std::error_code ec;
    // The stamp counts whole seconds, so a second damaged file in the same second would get the
    // same name; it gets "-1" added, then "-2", so that no earlier copy is overwritten.
    for (int n = 1; fs::exists(kept, ec); ++n)
        kept = path + ".damaged-" + Timestamp() + "-" + std::to_string(n);
    fs::rename(path, kept, ec);
    if (ec) {
        Log::Error("Could not move <" + path + "> aside: " + ec.message());
        return "";
    }
    // The write-ahead log can hold committed values not yet in the main file, so it moves along
    // under the matching name and does not stay beside the fresh store. A failure here is ignored.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ec2;
        if (fs::exists(path + suffix, ec2)) fs::rename(path + suffix, kept + suffix, ec2);
    }
    return kept;
}

// Releases everything without committing: closing the connection drops an open transaction. Close
// therefore flushes first, while OpenFile calls this directly after a failure.
void KeyValueStore::Finalize() {
    _WriteFailed = false;
    // Statements go before the connection, and nulling them makes a second call harmless.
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
    // Must come before Finalize, which would release the commit statement and lose the pending
    // writes.
    Flush();
    Finalize();
    _Persistent = false;
}

void KeyValueStore::LogSqlError(const std::string& what) {
    Log::Error("Saved data store: " + what + " failed: " + (_Db ? sqlite3_errmsg(_Db) : "not open"));
}

// Makes sure a transaction is open before a write. The first write after a flush starts it and
// later ones join it, so a group of writes costs one commit.
bool KeyValueStore::Begin() {
    if (!_Db) return false;
    // SQLite rolls a transaction back by itself after some failures (a full disk, an I/O error): the
    // writes made in it are gone, so the next flush must say so.
    if (_InTransaction && sqlite3_get_autocommit(_Db)) {
        _InTransaction = false;
        _WriteFailed = true;
    }
    if (_InTransaction) return true;
    const int rc = sqlite3_step(_BeginStmt);
    sqlite3_reset(_BeginStmt);
    if (rc != SQLITE_DONE) {
        LogSqlError("begin");
        // The write is dropped, and the mark makes the next Flush fail. Writes that succeed before
        // that Flush are rolled back with it.
        _WriteFailed = true;
        return false;
    }
    _InTransaction = true;
    return true;
}

// Runs a bound write statement once and leaves it ready for the next use; a failure spoils the
// whole open transaction through _WriteFailed.
void KeyValueStore::Step(sqlite3_stmt* stmt, const std::string& what) {
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        LogSqlError(what);
        _WriteFailed = true;
    }
    // SQLite refuses new bindings on a statement that has run and not been reset, so this happens
    // after a failure too.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) {
    if (!_Db) return defaultValue;
    BindText(_Get, 1, key);
    std::string out = defaultValue;
    const int rc = sqlite3_step(_Get);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_Get, 0));
        const int size = sqlite3_column_bytes(_Get, 0);
        // The byte count keeps zero bytes inside a value; an empty stored value comes back empty,
        // not as the default.
        out.assign(text ? text : "", static_cast<std::size_t>(size));
    } else if (rc != SQLITE_DONE) {
        // A failed read is logged and gives the default, just as a missing key does; it does not
        // touch _WriteFailed.
        LogSqlError("read of <" + key + ">");
    }
    // Ends the read; a SELECT left open would keep its hold on the database and could not be bound
    // again.
    sqlite3_reset(_Get);
    sqlite3_clear_bindings(_Get);
    return out;
}

// Inserts the key or replaces its value. The change is visible to reads at once, but reaches the
// file only with Flush or Close.
void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    if (!Begin()) return;
    BindText(_Set, 1, key);
    BindText(_Set, 2, value);
    Step(_Set, "write of <" + key + ">");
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
    Step(_Delete, "delete of <" + key + ">");
}

// Part of the open transaction like other writes, so it is undone if that transaction is rolled
// back.
void KeyValueStore::DeleteAll() {
    if (!Begin()) return;
    Step(_DeleteAll, "delete all");
}

// Commits the writes since the last flush and returns true only when they are in the file. In
// either case it clears the failure mark, so one failure is reported once and later writes start
// anew.
bool KeyValueStore::Flush() {
    if (!_Db) return false;
    // SQLite is back in autocommit mode although a transaction was begun, so it has rolled the
    // writes back by itself, and the branch below reports the loss.
    if (_InTransaction && sqlite3_get_autocommit(_Db)) {
        _InTransaction = false;
        _WriteFailed = true;
    }
    if (!_InTransaction) {
        const bool failed = _WriteFailed;
        _WriteFailed = false;
        // With nothing pending this is true for a file store unless an earlier write failed, for
        // instance because Begin could not get the lock.
        return _Persistent && !failed;
    }
    // A transaction is all or nothing: when one of its writes failed, none of it is committed.
    int rc = SQLITE_ERROR;
    if (!_WriteFailed) {
        rc = sqlite3_step(_CommitStmt);
        // Reset whatever the outcome, so that the next flush can run the statement again.
        sqlite3_reset(_CommitStmt);
        if (rc != SQLITE_DONE) LogSqlError("flush");
    }
    if (rc != SQLITE_DONE) {
        // A failed commit can leave the transaction open; roll back so later writes can go on.
        std::string ignored;
        // Skipped when SQLite has already rolled back, as a ROLLBACK without a transaction is an
        // error of its own.
        if (!sqlite3_get_autocommit(_Db)) Exec(_Db, "ROLLBACK;", ignored);
        _InTransaction = false;
        _WriteFailed = false;
        return false;
    }
    _InTransaction = false;
    // False for a store in memory even after a good commit, because nothing reached the disk.
    return _Persistent;
}

}  // namespace engine
