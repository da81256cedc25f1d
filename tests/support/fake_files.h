// The program folder's files for tests: in memory, or the real disk underneath, with switches
// for the faults a user meets (a file that cannot be read, a folder that cannot be written, a
// full disk, something that is no file under the name, a disk that ignores letter case).
#pragma once

#include <cctype>
#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports.h"
#include "support/outcomes.h"

namespace revo::testing {

class FakeFiles : public FileSystem {
  public:
    // In memory; with `disk`, the files are the disk's and only the switches are the fake's.
    explicit FakeFiles(FileSystem* disk = nullptr) : disk_(disk) {}

    // ---- switches ----
    std::set<std::string> unreadable;         // paths whose reads fail
    std::map<std::string, EntryKind> others;  // paths that hold a folder or a pipe
    // Nothing new can be made in any folder; a file already there is rewritten in place.
    bool folderNotWritable = false;
    bool diskFull = false;             // every write and copy fails as on a full disk
    std::set<std::string> unwritable;  // paths whose writes fail as on a full disk
    // Every write fails after the bytes are in the file, as a rewrite in place that fails at
    // its last step leaves it: the new bytes, then blanks up to the old size.
    bool failAfterTheBytes = false;
    // In memory: names reach files of another letter case (A-Z as a-z), as on FAT or NTFS. A
    // write replaces the file and leaves it under the name written.
    bool caseInsensitive = false;

    // ---- in memory (without disk) ----
    std::map<std::string, std::string> files;

    // ---- what happened ----
    int reads = 0;
    std::vector<std::string> written;  // paths of the successful writes
    int refused = 0;                   // writes and copies refused by a switch

    FolderEntry lookup(const std::string& folder, const std::string& name) override {
        const std::string path = InFolder(folder, name);
        if (const std::string* stored = storedPath(path, others))
            return {others.at(*stored), NameOf(*stored) == name, false, NameOf(*stored)};
        if (disk_) return disk_->lookup(folder, name);
        if (const std::string* stored = storedPath(path, files))
            return {EntryKind::File, NameOf(*stored) == name, false, NameOf(*stored)};
        return {};
    }

    std::optional<FileStart> readStart(const std::string& path, std::size_t limit) override {
        ++reads;
        if (unreadable.count(path) > 0 || storedPath(path, others)) return std::nullopt;
        if (disk_) return disk_->readStart(path, limit);
        const std::string* stored = storedPath(path, files);
        if (!stored) return std::nullopt;
        const std::string& bytes = files.at(*stored);
        return FileStart{bytes.substr(0, limit), bytes.size()};
    }

    WriteOutcome writeBytesAtomic(const std::string& path, std::string_view bytes) override {
        if (const auto refusal = refuse(path, /*replacesInPlace=*/true)) return *refusal;
        if (failAfterTheBytes) {
            std::string left(bytes);
            std::size_t oldSize = 0;
            if (disk_) {
                if (const auto old = disk_->readStart(path, 0)) oldSize = old->size;
            } else if (const auto old = fileAt(path)) {
                oldSize = old->size();
            }
            if (oldSize > left.size()) left.resize(oldSize, ' ');
            if (disk_) {
                (void)disk_->writeBytesAtomic(path, left);
            } else {
                put(path, left);
            }
            return SystemCallFailed(WriteCode::NotOnDisk, EIO);
        }
        if (disk_) {
            WriteOutcome out = disk_->writeBytesAtomic(path, bytes);
            if (out) written.push_back(path);
            return out;
        }
        put(path, std::string(bytes));
        written.push_back(path);
        return Done{};
    }

    WriteOutcome keepCopy(const std::string& path, const std::string& keptPath) override {
        if (const auto refusal = refuse(keptPath, /*replacesInPlace=*/false)) return *refusal;
        if (disk_) return disk_->keepCopy(path, keptPath);
        const std::string* stored = storedPath(path, files);
        if (!stored) return SystemCallFailed(WriteCode::CannotOpenOriginal, ENOENT);
        put(keptPath, files.at(*stored));
        return Done{};
    }

    // In memory no write leaves anything behind.
    void removeLeftovers(const std::string& folder) override {
        if (disk_) disk_->removeLeftovers(folder);
    }

    // The in-memory file that `path` reaches; none when it reaches nothing.
    std::optional<std::string> fileAt(const std::string& path) const {
        const std::string* stored = storedPath(path, files);
        return stored ? std::optional<std::string>(files.at(*stored)) : std::nullopt;
    }

  private:
    static std::string NameOf(const std::string& path) { return NameInPath(path); }

    std::string folded(std::string path) const {
        if (caseInsensitive)
            for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
#ifdef _WIN32
        // Windows reads '/' as '\\': a test's path may be written with either.
        for (char& c : path)
            if (c == '/') c = '\\';
#endif
        return path;
    }

    // The key under which `map` holds what `path` reaches.
    template <class Map>
    const std::string* storedPath(const std::string& path, const Map& map) const {
        if (const auto it = map.find(path); it != map.end()) return &it->first;
        for (const auto& [key, value] : map)
            if (folded(key) == folded(path)) return &key;
        return nullptr;
    }

    void put(const std::string& path, std::string bytes) {
        if (const std::string* stored = storedPath(path, files); stored && *stored != path)
            files.erase(std::string(*stored));
        files[path] = std::move(bytes);
    }

    std::optional<WriteOutcome> refuse(const std::string& path, bool replacesInPlace) {
        if (diskFull || unwritable.count(path) > 0) {
            ++refused;
            return WriteOutcome(SystemCallFailed(WriteCode::WriteFailed, ENOSPC));
        }
        const bool exists =
            disk_ ? disk_->readStart(path, 0).has_value() : storedPath(path, files) != nullptr;
        if (folderNotWritable && !(replacesInPlace && exists)) {
            ++refused;
            return WriteOutcome(SystemCallFailed(WriteCode::CannotCreate, EACCES));
        }
        return std::nullopt;
    }

    FileSystem* disk_;
};

}  // namespace revo::testing
