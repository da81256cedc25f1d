// The outside world as the program sees it: small interfaces implemented over Qt in platform/
// and by recording or fixed stand-ins in tests. Standard C++ only, so every module can use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "value/outcome.h"

namespace revo {

// The separator the program puts between a folder and a name: the system's own, so that a path
// in a message reads as the system writes it (C:\Users\…\astrodata.dat on Windows). Every
// character that ends a folder's name in a path: '/', and on Windows '\\' too.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr const char* kPathSeparators = "/\\";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr const char* kPathSeparators = "/";
#endif

// A file of the program folder: the folder, one separator and the name.
inline std::string InFolder(const std::string& folder, const std::string& name) {
    return folder + kPathSeparator + name;
}

// The name of the file at `path`: what follows its last separator.
inline std::string NameInPath(const std::string& path) {
    const std::size_t separator = path.find_last_of(kPathSeparators);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// A colour as the program passes it; a component above 255 is drawn as 255.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A box of a drawing's whole width from y = top to y = bottom (twips): one band of a gradient.
struct Band {
    double top = 0, bottom = 0;
    Rgb colour;
    bool operator==(const Band&) const = default;
};

// The window's persistent drawing surface. Positions are twips of the client area, x to the
// right and y downward from its top-left corner.
class Surface {
  public:
    virtual ~Surface() = default;
    // The client area's size in twips.
    virtual double widthTwips() const = 0;
    virtual double heightTwips() const = 0;

    virtual void clear() = 0;              // whole area takes the background colour
    virtual void setBackColor(Rgb c) = 0;  // used by the next clear
    virtual void setForeColor(Rgb c) = 0;  // colour of the texts drawn next
    virtual void setFontSize(double points) = 0;
    virtual void setPenWidth(int pixels) = 0;  // outlines and points drawn next
    // A box from corner (x1, y1) to corner (x2, y2), outline and inside in colour c.
    virtual void fillBox(double x1, double y1, double x2, double y2, Rgb c) = 0;
    virtual void point(double x, double y, Rgb c) = 0;  // one pixel
    // The bands in order, each as fillBox(0, top, widthTwips, bottom, colour) at the present pen
    // width. The picture depends on y only, so a surface that draws the same bands at the same
    // size again may copy them from what it kept the first time.
    virtual void fillBands(double widthTwips, std::span<const Band> bands) {
        for (const Band& band : bands) fillBox(0, band.top, widthTwips, band.bottom, band.colour);
    }
    virtual void setPosition(double x, double y) = 0;  // where the next text starts
    // Draws the text with its first cell's top-left corner at the drawing position, without a
    // background box. Without line end the position moves to the end of the text; with line
    // end to x = 0, one line of the current font lower.
    virtual void drawText(std::string_view utf8, bool lineEnd) = 0;
};

// A local date and time to the minute.
struct LocalMinute {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalMinute now() const = 0;          // the present local date and time
    virtual double monotonicSeconds() const = 0;  // seconds from any fixed origin, never jumps
};

// Uniform random numbers in [0, 1).
class Random {
  public:
    virtual ~Random() = default;
    virtual void seed(std::uint64_t s) = 0;
    virtual double next() = 0;
};

class Browser {
  public:
    virtual ~Browser() = default;
    // Asks the user's browser to show the file at this absolute path, without waiting for it.
    // False when no browser could be asked.
    virtual bool open(const std::string& path) = 0;

    // Told the path of a document whose browser open() asked but that then did not start: a
    // browser started from the event loop, after open() has returned true, learns only then
    // that it failed. One report at a time; an empty one stops them. A browser that knows at
    // once whether it started never calls it.
    using LateFailure = std::function<void(const std::string& path)>;
    virtual void onLateFailure(const LateFailure& /*report*/) {}
};

// The desktop's file manager.
class FileManager {
  public:
    virtual ~FileManager() = default;
    // Asks the file manager to show the folder at this absolute path, without waiting for it.
    // False when none could be asked.
    virtual bool showFolder(const std::string& path) = 0;
};

// The window's caption, also the caption of every message the program shows.
inline constexpr const char* kCaption = "Revororer♪";

class MessageBox {
  public:
    virtual ~MessageBox() = default;
    // A modal message with an OK button only and no icon; returns when dismissed.
    virtual void show(const std::string& text, const std::string& caption) = 0;
};

// Which step of writing a file failed. A failed system call gives its errno value as the
// failure's error and strerror's text as its detail; the other steps have neither.
enum class WriteCode {
    NoName,                   // the path ends in a separator
    NameTooLong,              // the name is longer than a folder holds
    NoFolder,                 // the folder of the path is missing or no folder
    FolderOfTheName,          // a folder stands under the name
    OtherOfTheName,           // something that is no regular file (a pipe) stands under it
    WriteProtected,           // the file there may not be written
    CannotCreate,             // the temporary file cannot be made
    WriteFailed,              // writing the bytes failed
    NotOnDisk,                // the bytes could not be made durable
    CannotReplace,            // the rename over the name failed
    LinkInUnwritableFolder,   // a link, in a folder that cannot be written: nothing replaces it
    CannotOpen,               // the file to rewrite in place cannot be opened
    NotARegularFile,          // the file to rewrite in place is no regular file
    HasOtherNames,            // the file to rewrite in place has other names (hard links),
                              // which a rewrite would change as well
    CannotReserveSpace,       // the space of a rewrite in place cannot be reserved
    RewriteFailed,            // a rewrite in place failed half-way: the file may be damaged
    CannotOpenOriginal,       // the file to keep cannot be opened
    OriginalNotARegularFile,  // the file to keep is no regular file
    CannotCreateCopy,         // the kept copy cannot be made
    CannotWriteCopy           // the kept copy cannot be written
};
using WriteFailure = Failure<WriteCode>;
// A write of a file: done, or the step that failed.
using WriteOutcome = Outcome<Done, WriteFailure>;

// What a folder holds under a name.
enum class EntryKind { None, File, Folder, Other };

// What a name of a folder leads to. On a case-sensitive disk a name that leads anywhere is
// listed as it is; on a case-insensitive one (FAT, exFAT, NTFS, SMB) it may also reach an entry
// stored in another letter case (ASTRODATA.DAT for astrodata.dat).
struct FolderEntry {
    EntryKind kind = EntryKind::None;  // what the name opens, through a link (a link that leads
                                       // nowhere is Other)
    bool listed = false;               // the folder lists exactly this name, letter case included
    bool link = false;                 // the name itself is a symbolic link
    std::string storedName;            // the name as the folder stores it; empty for None

    // The name opens an entry that the folder stores under another letter case.
    bool underOtherCase() const { return kind != EntryKind::None && !listed; }
};

// The start of a file and its whole size.
struct FileStart {
    std::string bytes;       // the first bytes, at most the limit asked for
    std::uint64_t size = 0;  // the size of the whole file
    bool whole() const { return bytes.size() == size; }
};

// Files of the program folder. Paths are UTF-8.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // What `name` leads to in the folder (see FolderEntry); a name with a separator, "." or ".."
    // leads nowhere.
    virtual FolderEntry lookup(const std::string& folder, const std::string& name) = 0;
    // The first `limit` bytes of a regular file and its size; none when it is missing, is no
    // regular file (a folder, a pipe) or cannot be read. Never reads more than `limit` bytes.
    virtual std::optional<FileStart> readStart(const std::string& path, std::size_t limit) = 0;
    // Writes the bytes under a temporary name in the folder of `path`, makes sure every byte is
    // on the disk, then renames it over `path`, so a failure (at any step) never leaves a
    // truncated file and never harms the file that was there. The name itself is replaced: a
    // symbolic link there gives way to the new file (with the default permission bits) and
    // whatever it pointed to stays untouched; a regular file's permission bits are kept. On a
    // disk that ignores letter case, an entry that the name reaches under another spelling is
    // removed just before the rename, so the file is left under the name as written.
    // Where the folder cannot be written but the regular file there can, the file is
    // rewritten in place, so that at every moment it holds its old bytes or the new ones
    // followed by blanks up to its old size; a link there, or a file with other names (hard
    // links, which would change with it), is refused and left as it is.
    virtual WriteOutcome writeBytesAtomic(const std::string& path, std::string_view bytes) = 0;
    // Keeps the bytes of the file at `path` (through a link), as they are now, in a new regular
    // file `keptPath` of its own (replacing what was there, a link included), without changing
    // `path`: always a copy, never another name of the file.
    virtual WriteOutcome keepCopy(const std::string& path, const std::string& keptPath) = 0;
    // Removes the temporary files that interrupted writes left in `folder`, and nothing they
    // may link to. Only for a folder whose lock the program holds (the program folder): in any
    // other folder such a file may belong to another program's save under way.
    virtual void removeLeftovers(const std::string& folder) = 0;
};

// The Japanese code page of the program's files (Windows code page 932, with the NEC and IBM
// extensions).
class TextCodec {
  public:
    virtual ~TextCodec() = default;
    virtual std::string decode(std::string_view cp932) = 0;  // to UTF-8
    // To CP932; every character that CP932 cannot hold is written as a numeric character
    // reference "&#N;" (N the decimal code point).
    virtual std::string encode(std::string_view utf8) = 0;
    virtual bool canEncode(char32_t codePoint) = 0;
};

// The program folder: where the settings, the record file and the documents lie,
// with the file system and the code page its files go through. Names are file names in the
// folder.
class ProgramFolder {
  public:
    ProgramFolder(std::string path, FileSystem& files, TextCodec& codec)
        : path_(std::move(path)), files_(files), codec_(codec) {}

    const std::string& path() const { return path_; }
    std::string pathOf(const std::string& name) const { return InFolder(path_, name); }
    FileSystem& files() const { return files_; }
    TextCodec& codec() const { return codec_; }

    // What the name leads to in the folder (see FolderEntry).
    FolderEntry find(const std::string& name) const { return files_.lookup(path_, name); }
    // The first `limit` bytes of the file and its size (see FileSystem::readStart).
    std::optional<FileStart> readStart(const std::string& name, std::size_t limit) const {
        return files_.readStart(pathOf(name), limit);
    }
    // Replaces the file safely with these bytes (see FileSystem::writeBytesAtomic); after a
    // success, what interrupted writes left in the folder goes (the program holds the folder's
    // lock, so no write of another program is under way there).
    WriteOutcome writeBytes(const std::string& name, std::string_view bytes) const {
        WriteOutcome written = files_.writeBytesAtomic(pathOf(name), bytes);
        if (written) files_.removeLeftovers(path_);
        return written;
    }
    // Keeps the file as it is now under another name of the folder.
    WriteOutcome keepCopy(const std::string& name, const std::string& keptName) const {
        return files_.keepCopy(pathOf(name), pathOf(keptName));
    }

  private:
    std::string path_;
    FileSystem& files_;
    TextCodec& codec_;
};

}  // namespace revo
