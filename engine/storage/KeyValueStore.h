#pragma once
// The per-user key-value store: string values by key in one SQLite file in the user's data folder.
//
// Writes go into an open transaction and become durable at Flush() (a commit in WAL mode with
// synchronous=FULL), so a crash never leaves the file unreadable and never loses a flushed value.
//
// Opening tells two kinds of failure apart:
// - damage (SQLite reports the file corrupt or not a database, or it fails its integrity check): the
//   file is kept aside as <file>.damaged-<time> (renamed, never deleted), the error is logged, and a
//   fresh store starts;
// - a temporary obstacle (the file is locked by another program, the folder is read-only, the disk is
//   full, an I/O error): the open is retried; if it still fails, the file is left exactly as it is, what
//   can be read from it is copied into memory, and the session runs without saving (SavingOff()).
// If no file can be made at all, values live in memory for the session.

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The store the game uses, opened on first use at DefaultPath().
    static KeyValueStore& Default();
    /// Re-opens the default store at another file (the --data-dir option, tests). Flushes the old one.
    static void SetDefaultPath(const std::string& path);
    /// The default store's file: <data folder>/store.db.
    static std::string DefaultPath();
    /// Flushes the default store if it has been opened.
    static void FlushDefault();

    /// How often a store that is locked, read-only or on a full disk is tried before the session goes on
    /// without saving, the pause between tries, and how long one try waits for another program's lock.
    struct RetryPolicy {
        int attempts = 3;
        int pauseMs = 300;
        int busyTimeoutMs = 2000;
    };
    /// Sets the policy for later opens (tests shorten it); returns the previous one.
    static RetryPolicy SetRetryPolicy(RetryPolicy policy);

    /// Opens (creating when missing) the store file; false when values only live in memory.
    bool Open(const std::string& path);
    /// Flushes and closes.
    void Close();
    bool IsOpen() const { return _Db != nullptr; }
    /// False when values only live in memory (the file could not be opened).
    bool IsPersistent() const { return _Persistent; }
    /// True when the file is there but could not be opened for writing (locked, read-only, disk full):
    /// nothing is saved this session and the file is left as it is. SavingOffReason() says why.
    bool SavingOff() const { return !_SavingOffReason.empty(); }
    const std::string& SavingOffReason() const { return _SavingOffReason; }
    /// True when, with saving off, the file's values could still be read (they are in memory).
    bool ReadFromFile() const { return _ReadFromFile; }
    /// Where a damaged file was kept aside by the last Open (empty when none was).
    const std::string& KeptAsidePath() const { return _KeptAside; }
    const std::string& Path() const { return _Path; }

    /// The value under key, or `defaultValue` when there is none.
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// Commits everything written since the last flush; true when it is on disk.
    bool Flush();

private:
    enum class OpenResult { Ok, Damaged, Unavailable };
    OpenResult OpenFile(const std::string& path, std::string& error);
    bool OpenMemory();
    bool CopyReadOnly(const std::string& path, std::string& error);
    void Finalize();
    bool Begin();
    void Step(sqlite3_stmt* stmt, const std::string& what);
    void LogSqlError(const std::string& what);
    std::string KeepAside(const std::string& path);

    sqlite3* _Db = nullptr;
    sqlite3_stmt* _Get = nullptr;
    sqlite3_stmt* _Set = nullptr;
    sqlite3_stmt* _Has = nullptr;
    sqlite3_stmt* _Delete = nullptr;
    sqlite3_stmt* _DeleteAll = nullptr;
    sqlite3_stmt* _BeginStmt = nullptr;
    sqlite3_stmt* _CommitStmt = nullptr;
    bool _InTransaction = false;
    bool _WriteFailed = false;  // a write of the open transaction failed: the flush must not claim success
    bool _Persistent = false;
    bool _ReadFromFile = false;
    std::string _SavingOffReason;
    std::string _PlainError;  // the last open failure in plain words ("the disk is full"), when known
    std::string _KeptAside;
    std::string _Path;
};

}  // namespace engine
