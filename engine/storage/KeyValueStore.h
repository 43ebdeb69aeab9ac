#pragma once
// The per-user key-value store: string values by key in one SQLite file in the user's data folder.
//
// Writes go into an open transaction and become durable at Flush() (a commit in WAL mode with
// synchronous=FULL), so a crash never leaves the file unreadable and never loses a flushed value.
// A store that cannot be opened or is damaged is kept aside (renamed, never deleted), the error is
// logged, and play goes on with a fresh store; if not even that can be made, values live in memory.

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

    /// Opens (creating when missing) the store file; false when it fell back to memory.
    bool Open(const std::string& path);
    /// Flushes and closes.
    void Close();
    bool IsOpen() const { return _Db != nullptr; }
    /// False when values only live in memory (the file could not be opened).
    bool IsPersistent() const { return _Persistent; }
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
    bool OpenFile(const std::string& path, std::string& error);
    bool OpenMemory();
    void Finalize();
    bool Begin();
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
    bool _Persistent = false;
    std::string _Path;
};

}  // namespace engine
