// The program folder's files for tests: in memory, or the real disk underneath, with switches
// for the faults a user meets (a file that cannot be read, a folder that cannot be written, a
// full disk, something that is no file under the name).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports.h"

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
    bool diskFull = false;  // every write and copy fails as on a full disk

    // ---- in memory (without disk) ----
    std::map<std::string, std::string> files;

    // ---- what happened ----
    int reads = 0;
    std::vector<std::string> written;  // paths of the successful writes
    int refused = 0;                   // writes and copies refused by a switch

    EntryKind exactEntry(const std::string& folder, const std::string& name) override {
        const std::string path = InFolder(folder, name);
        if (const auto it = others.find(path); it != others.end()) return it->second;
        if (disk_) return disk_->exactEntry(folder, name);
        return files.count(path) > 0 ? EntryKind::File : EntryKind::None;
    }

    std::optional<FileStart> readStart(const std::string& path, std::size_t limit) override {
        ++reads;
        if (unreadable.count(path) > 0 || others.count(path) > 0) return std::nullopt;
        if (disk_) return disk_->readStart(path, limit);
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return FileStart{it->second.substr(0, limit), it->second.size()};
    }

    WriteOutcome writeBytesAtomic(const std::string& path, std::string_view bytes) override {
        if (const auto refusal = refuse(path, /*replacesInPlace=*/true)) return *refusal;
        if (disk_) {
            const WriteOutcome out = disk_->writeBytesAtomic(path, bytes);
            if (out.ok) written.push_back(path);
            return out;
        }
        files[path] = std::string(bytes);
        written.push_back(path);
        return {true, {}};
    }

    WriteOutcome keepCopy(const std::string& path, const std::string& keptPath) override {
        if (const auto refusal = refuse(keptPath, /*replacesInPlace=*/false)) return *refusal;
        if (disk_) return disk_->keepCopy(path, keptPath);
        const auto it = files.find(path);
        if (it == files.end()) return {false, "元のファイルを開けません"};
        files[keptPath] = it->second;
        return {true, {}};
    }

  private:
    std::optional<WriteOutcome> refuse(const std::string& path, bool replacesInPlace) {
        if (diskFull) {
            ++refused;
            return WriteOutcome{false, "ディスクがいっぱいです"};
        }
        const bool exists = disk_ ? disk_->readStart(path, 0).has_value() : files.count(path) > 0;
        if (folderNotWritable && !(replacesInPlace && exists)) {
            ++refused;
            return WriteOutcome{false, "フォルダーに書き込めません"};
        }
        return std::nullopt;
    }

    FileSystem* disk_;
};

}  // namespace revo::testing
