#include "platform/services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "codepage/cp932.h"

namespace revo::platform {
namespace {

// ---- Files ----

// What a failed write says, for the test's own report.
std::string Why(const WriteOutcome& out) {
    // The failure is asked for only once the outcome is known to be one. Its code is printed as
    // the number of the enum value.
    if (out) return "written";
    return "step " + std::to_string(static_cast<int>(out.failure().code)) + ": " +
           out.failure().detail;
}

class PlatformDiskFiles : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a folder that
    // was not created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string folder() const { return dir.path().toStdString(); }
    std::string in(const std::string& name) const { return InFolder(folder(), name); }
    // Opening with WriteOnly empties a file that exists, and the file is closed when f goes out of
    // scope. A failed ASSERT leaves only this helper, not the test that called it.
    void put(const std::string& name, const QByteArray& bytes) {
        QFile f(QString::fromStdString(in(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Hidden makes names with a leading dot count, so a temporary file left behind would show.
    // Without the System flag, QDir leaves out broken links and pipes.
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A link to a file passes too, because lookup() gives the kind of what the link leads to and
    // tells of the link in a field of its own.
    bool isFile(const std::string& in, const std::string& name) {
        const FolderEntry entry = fs.lookup(in, name);
        return entry.listed && entry.kind == EntryKind::File;
    }
    // The target is stored as written: it may be missing, and a relative one is resolved from the
    // folder that holds the link. Creating the link fails if the name is already taken.
    void link(const std::string& target, const std::string& name) {
        ASSERT_EQ(::symlink(target.c_str(), in(name).c_str()), 0) << name;
    }
    // isSymLink() asks about the entry itself, so it also holds for a link whose target is
    // missing.
    bool isLink(const std::string& name) const {
        return QFileInfo(QString::fromStdString(in(name))).isSymLink();
    }
    // A folder beside the program folder, for what links point to.
    std::string outside(const std::string& name) const {
        return InFolder(elsewhere.path().toStdString(), name);
    }
    // The stream is a temporary and closes at the end of the statement, so the bytes can be read
    // right after the call. An existing file is emptied and rewritten, not replaced.
    void putOutside(const std::string& name, const std::string& bytes) {
        std::ofstream(outside(name), std::ios::binary) << bytes;
    }
    std::optional<std::string> readAll(const std::string& path) {
        // -1 becomes the largest std::size_t, so the limit does not cut any file a test makes.
        auto start = fs.readStart(path, static_cast<std::size_t>(-1));
        if (!start) return std::nullopt;
        return std::move(start->bytes);
    }

    QTemporaryDir dir, elsewhere;
    DiskFileSystem fs;
    codepage::Cp932Codec codec;
};

// How many names the file at `path` has (0 when it has none).
nlink_t NamesOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_nlink : 0;
}

TEST_F(PlatformDiskFiles, ExactNameCountsLetterCase) {
    put("astrodata.dat", "x");
    put("ROVOVIRA.DAT", "x");
    EXPECT_TRUE(isFile(folder(), "astrodata.dat"));
    EXPECT_FALSE(isFile(folder(), "ASTRODATA.DAT"));
    EXPECT_FALSE(isFile(folder(), "Astrodata.dat"));
    EXPECT_FALSE(isFile(folder(), "rovovira.dat"));
    EXPECT_TRUE(isFile(folder(), "ROVOVIRA.DAT"));
    EXPECT_FALSE(isFile(folder(), "missing.dat"));
    // A folder that does not exist gives an entry that is not listed, the same answer as for a
    // missing name.
    EXPECT_FALSE(isFile(folder() + "/nowhere", "astrodata.dat"));
}

TEST_F(PlatformDiskFiles, ExactNameFindsJapaneseAndHiddenNames) {
    put("今日の星回り.htm", "x");
    // Folder listings commonly leave out names with a leading dot, so this one shows that lookup()
    // does not.
    put(".astrodata.dat", "x");
    EXPECT_TRUE(isFile(folder(), "今日の星回り.htm"));
    EXPECT_TRUE(isFile(folder(), ".astrodata.dat"));
}

TEST_F(PlatformDiskFiles, AFolderIsNoFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("astrodata.dat"));
    EXPECT_FALSE(isFile(folder(), "astrodata.dat"));
    // POSIX lets a folder be opened for reading, so a successful open alone would not tell it from
    // a file.
    EXPECT_EQ(readAll(in("astrodata.dat")), std::nullopt);
}

TEST_F(PlatformDiskFiles, ReadsEveryByte) {
    // The length is given because the zero byte would otherwise end the string. The line end and
    // the bytes that are not UTF-8 would show any translation or decoding on the way.
    const std::string bytes("\"\x90\xAF\0\r\n\xFF\"", 8);
    put("a.dat", QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    EXPECT_EQ(readAll(in("a.dat")), bytes);
    EXPECT_EQ(readAll(in("missing.dat")), std::nullopt);
}

TEST_F(PlatformDiskFiles, AtomicWriteCreatesAndReplaces) {
    const std::string path = in("astrodata.dat");
    WriteOutcome first = fs.writeBytesAtomic(path, "a longer first content\r\n");
    ASSERT_TRUE(first.ok()) << Why(first);
    WriteOutcome second = fs.writeBytesAtomic(path, "short");
    ASSERT_TRUE(second.ok()) << Why(second);
    EXPECT_EQ(readAll(path), "short");                   // nothing of the longer content is left
    EXPECT_EQ(entries(), QStringList{"astrodata.dat"});  // no temporary file stays behind

    const std::string japanese = in("山田の運勢.htm");
    // The view has an explicit length of 3, so the zero byte between the quotes is written as
    // well.
    ASSERT_TRUE(fs.writeBytesAtomic(japanese, std::string_view("\"\0\"", 3)).ok());
    EXPECT_EQ(readAll(japanese), std::string("\"\0\"", 3));
}

TEST_F(PlatformDiskFiles, FailedWritesGiveAReasonAndHarmNothing) {
    put("astrodata.dat", "old");
    put("plain", "x");
    // A folder under the very name to be written; a file cannot take its place.
    ASSERT_TRUE(QDir(dir.path()).mkdir("a.htm"));
    struct Case {
        const char* what;
        std::string path;
        WriteCode code;
    };
    // In UTF-8 the long name has 250 + 9 + 4 = 263 bytes, as each of its three Japanese characters
    // takes three.
    const std::vector<Case> cases = {
        {"parent is a file", in("plain/astrodata.dat"), WriteCode::NoFolder},
        {"parent missing", in("nowhere/astrodata.dat"), WriteCode::NoFolder},
        {"name too long", in(std::string(250, 'a') + "の運勢.htm"),  // over 255 bytes
         WriteCode::NameTooLong},
        {"target is a folder", in("a.htm"), WriteCode::FolderOfTheName},
        {"no name", folder() + "/", WriteCode::NoName},
    };
    for (const auto& c : cases) {
        WriteOutcome out = fs.writeBytesAtomic(c.path, "new");
        ASSERT_FALSE(out.ok()) << c.what;
        EXPECT_EQ(out.failure().code, c.code) << c.what;
    }
    EXPECT_EQ(readAll(in("astrodata.dat")), "old");
    // The two files and the folder made above. The listing includes hidden names, so a leftover
    // temporary file would make it four.
    EXPECT_EQ(entries().size(), 3);  // nothing was left behind
}

TEST_F(PlatformDiskFiles, ReadOnlyFolderRewritesOnlyAWritableFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root (the save-faults test "
                        "runs this as another user)";
    const std::string path = in("astrodata.dat");
    put("astrodata.dat", "old");
    putOutside("diary.txt", "dear diary");
    link(outside("diary.txt"), "a.htm");
    putOutside("notes.txt", "my notes");
    ASSERT_EQ(::link(outside("notes.txt").c_str(), in("b.htm").c_str()), 0);
    const auto folderMode = QFile::ReadOwner | QFile::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), folderMode));
    const WriteOutcome inPlace = fs.writeBytesAtomic(path, "new, and longer");
    const WriteOutcome shorter = fs.writeBytesAtomic(path, "newer");
    const std::string shorterBytes = readAll(path).value_or("");
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner));
    const WriteOutcome refused = fs.writeBytesAtomic(path, "newest");
    const WriteOutcome throughLink = fs.writeBytesAtomic(in("a.htm"), "new");
    const WriteOutcome hardLinked = fs.writeBytesAtomic(in("b.htm"), "new");
    QFile::setPermissions(dir.path(), folderMode | QFile::WriteOwner);
    EXPECT_TRUE(inPlace.ok()) << Why(inPlace);
    EXPECT_TRUE(shorter.ok()) << Why(shorter);
    EXPECT_EQ(shorterBytes, "newer");  // cut to its size: no blanks are left after a success
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().code, WriteCode::WriteProtected) << Why(refused);
    EXPECT_EQ(readAll(path), "newer");
    // A link cannot be replaced where the folder cannot be written, and is never written
    // through.
    EXPECT_FALSE(throughLink.ok());
    EXPECT_EQ(throughLink.failure().code, WriteCode::LinkInUnwritableFolder) << Why(throughLink);
    EXPECT_EQ(readAll(outside("diary.txt")), "dear diary");
    // Nor is a file that has another name (a hard link, here outside the folder): a rewrite in
    // place would change it under that name as well.
    EXPECT_FALSE(hardLinked.ok());
    EXPECT_EQ(hardLinked.failure().code, WriteCode::HasOtherNames) << Why(hardLinked);
    EXPECT_EQ(readAll(outside("notes.txt")), "my notes");
    EXPECT_EQ(NamesOf(outside("notes.txt")), 2u);
}

TEST_F(PlatformDiskFiles, ReadsOnlyTheStartOfALargeFile) {
    put("big.dat", QByteArray(100000, 'x'));
    const auto start = fs.readStart(in("big.dat"), 10);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->bytes, std::string(10, 'x'));
    // The size is that of the whole file, not of the ten bytes returned; this is how a cut read
    // can be told from a full one.
    EXPECT_EQ(start->size, 100000u);
    EXPECT_FALSE(start->whole());
    // A limit equal to the size already counts as whole.
    EXPECT_TRUE(fs.readStart(in("big.dat"), 100000)->whole());
}

TEST_F(PlatformDiskFiles, EntriesAreToldApart) {
    put("astrodata.dat", "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(mkfifo(in("pipe").c_str(), 0600), 0);
    putOutside("diary.txt", "x");
    link(outside("diary.txt"), "to a file");
    link(elsewhere.path().toStdString(), "to a folder");
    link(outside("missing"), "to nothing");
    struct Case {
        const char* name;
        EntryKind kind;
        bool link;
    };
    // The kind is that of the entry a link leads to, while the flag tells that the name itself is
    // a link. A link to nothing has no target to describe, so it counts as Other, yet it is still
    // listed.
    const Case cases[] = {
        {"astrodata.dat", EntryKind::File, false}, {"folder", EntryKind::Folder, false},
        {"pipe", EntryKind::Other, false},         {"to a file", EntryKind::File, true},
        {"to a folder", EntryKind::Folder, true},  {"to nothing", EntryKind::Other, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderEntry entry = fs.lookup(folder(), c.name);
        EXPECT_EQ(entry.kind, c.kind);
        EXPECT_EQ(entry.link, c.link);
        EXPECT_TRUE(entry.listed);
        EXPECT_EQ(entry.storedName, c.name);
        EXPECT_FALSE(entry.underOtherCase());
    }
    const FolderEntry missing = fs.lookup(folder(), "missing");
    EXPECT_EQ(missing.kind, EntryKind::None);
    EXPECT_FALSE(missing.listed || missing.link || missing.underOtherCase());
    // A name must be a single entry of the folder. The last one would lead to the existing
    // astrodata.dat if it were resolved as a path, and still has to give None.
    for (const char* notAName : {"", ".", "..", "folder/../astrodata.dat"})
        EXPECT_EQ(fs.lookup(folder(), notAName).kind, EntryKind::None) << notAName;
    EXPECT_EQ(fs.readStart(in("pipe"), 10), std::nullopt);  // refused at once, not waited on
}

// A link planted under a name the program writes (a document, astrodata.dat) gives way to the
// new file; what it points to, wherever that is, stays as it was.
TEST_F(PlatformDiskFiles, WriteReplacesALinkAndNeverItsTarget) {
    putOutside("authorized_keys", "ssh-ed25519 AAAA");
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir("folder"));
    struct Case {
        const char* what;
        std::string target;
    };
    // The second target climbs out of the link's folder and down into the other one, which works
    // because both temporary folders are made in the same parent.
    const Case cases[] = {
        {"a file outside", outside("authorized_keys")},
        {"a relative path out",
         "../" + QFileInfo(elsewhere.path()).fileName().toStdString() + "/authorized_keys"},
        {"a folder outside", outside("folder")},
        {"nothing", outside("missing")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file written in the round before has to go, or the link could not be created. In the
        // first round there is nothing to remove, and the result is not looked at.
        QFile::remove(QString::fromStdString(in("今日の星回り.htm")));
        link(c.target, "今日の星回り.htm");
        const WriteOutcome out = fs.writeBytesAtomic(in("今日の星回り.htm"), "\"<html>\"\r\n");
        ASSERT_TRUE(out.ok()) << Why(out);
        EXPECT_FALSE(isLink("今日の星回り.htm"));
        EXPECT_EQ(readAll(in("今日の星回り.htm")), "\"<html>\"\r\n");
        // Only the document is left, so neither the old link nor a temporary file stayed beside
        // it.
        EXPECT_EQ(entries(), QStringList{"今日の星回り.htm"});
    }
    EXPECT_EQ(readAll(outside("authorized_keys")), "ssh-ed25519 AAAA");
    // Writing through the link to nothing would have created this file.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(outside("missing"))));
    // Likewise, nothing was put into the folder that a link pointed to.
    EXPECT_TRUE(QDir(QString::fromStdString(outside("folder"))).isEmpty());
}

// A regular file keeps its permission bits; a link replaced by a file gets the defaults, not
// those of what it pointed to.
TEST_F(PlatformDiskFiles, WriteKeepsAFilesPermissionBitsButNotALinks) {
    // lstat() describes the entry itself and does not follow a link. The mask 07777 drops the file
    // type and keeps the permission bits with set-user-ID, set-group-ID and sticky.
    const auto bits = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    };
    // A fixed mask makes the default known: 0666 without the bits of 022 is 0644.
    const mode_t mask = ::umask(022);
    put("astrodata.dat", "old");
    // 0604 differs from the default of 0644, so finding it again shows that the bits were carried
    // over.
    ASSERT_EQ(::chmod(in("astrodata.dat").c_str(), 0604), 0);
    putOutside("private", "x");
    ASSERT_EQ(::chmod(outside("private").c_str(), 0600), 0);
    link(outside("private"), "a.htm");
    // Kept in a variable and asserted only after the umask is back, because a failed ASSERT leaves
    // the test at once. If the first write fails, the second is not tried.
    const bool bothWritten = fs.writeBytesAtomic(in("astrodata.dat"), "new").ok() &&
                             fs.writeBytesAtomic(in("a.htm"), "new").ok();
    ::umask(mask);
    ASSERT_TRUE(bothWritten);
    EXPECT_EQ(bits(in("astrodata.dat")), 0604u);
    // The default, not the 0600 of the file the link pointed to.
    EXPECT_EQ(bits(in("a.htm")), 0644u);
    EXPECT_EQ(bits(outside("private")), 0600u);
    EXPECT_EQ(readAll(outside("private")), "x");
}

// The kept copy is a file of its own, never a second name of the file: a rewrite in place or
// another program's change of the file does not reach it.
TEST_F(PlatformDiskFiles, KeptCopyKeepsTheBytesWhenTheFileIsReplaced) {
    // Zeros in the middle, which the copy leaves as a hole, read back as zeros.
    const std::string old = "old" + std::string(200000, '\0') + "end";
    put("astrodata.dat", QByteArray(old.data(), static_cast<qsizetype>(old.size())));
    put("astrodata.dat.bak", "older");
    ASSERT_TRUE(fs.keepCopy(in("astrodata.dat"), in("astrodata.dat.bak")).ok());
    EXPECT_EQ(NamesOf(in("astrodata.dat")), 1u);
    ASSERT_TRUE(fs.writeBytesAtomic(in("astrodata.dat"), "new").ok());
    EXPECT_EQ(readAll(in("astrodata.dat.bak")), old);
    EXPECT_EQ(readAll(in("astrodata.dat")), "new");
    EXPECT_FALSE(fs.keepCopy(in("missing"), in("missing.bak")).ok());
}

// The kept copy of a linked file holds the bytes it points to, as a regular file of its own: a
// later change of the target does not reach it, and a link planted under the kept name is
// replaced, its target untouched.
TEST_F(PlatformDiskFiles, KeptCopyOfALinkIsARegularFileWithItsBytes) {
    putOutside("real.dat", "records");
    putOutside("diary.txt", "dear diary");
    link(outside("real.dat"), "astrodata.dat");
    link(outside("diary.txt"), "astrodata.dat.bak");
    const WriteOutcome kept = fs.keepCopy(in("astrodata.dat"), in("astrodata.dat.bak"));
    ASSERT_TRUE(kept.ok()) << Why(kept);
    EXPECT_FALSE(isLink("astrodata.dat.bak"));
    // Only the name of the copy gave way to a file; the source is still the link it was.
    EXPECT_TRUE(isLink("astrodata.dat"));
    // Rewrites the target in place, so a copy that was only another link to it would change as
    // well.
    putOutside("real.dat", "changed elsewhere");
    EXPECT_EQ(readAll(in("astrodata.dat.bak")), "records");
    EXPECT_EQ(readAll(outside("diary.txt")), "dear diary");

    link(outside("missing"), "broken");
    // There are no bytes to keep, so the copy fails, and the listing below shows that no
    // broken.bak was made.
    EXPECT_FALSE(fs.keepCopy(in("broken"), in("broken.bak")).ok());
    // The broken link stays as well (the listing leaves it out).
    EXPECT_EQ(entries(), (QStringList{"astrodata.dat", "astrodata.dat.bak"}));
}

// What an interrupted save left goes with the program folder's next save, and only its regular
// files (a link of such a name stays, and so does what it points to). A file written into another
// folder (a chart) leaves that folder's alone: no lock guards it, and another program's save may
// be under way there.
TEST_F(PlatformDiskFiles, LeftoversGoOnlyWithTheProgramFoldersNextSave) {
    put(".revororer-Ab3dE6gH.tmp", "half");
    put(".revororer-keepthis.txt", "mine");
    putOutside("diary.txt", "dear diary");
    link(outside("diary.txt"), ".revororer-Zz9yY8xX.tmp");
    ASSERT_TRUE(fs.writeBytesAtomic(in("chart.png"), "png").ok());
    EXPECT_EQ(entries(), (QStringList{".revororer-Ab3dE6gH.tmp", ".revororer-keepthis.txt",
                                      ".revororer-Zz9yY8xX.tmp", "chart.png"}));
    const ProgramFolder programFolder(folder(), fs, codec);
    ASSERT_TRUE(programFolder.writeBytes("astrodata.dat", "new").ok());
    EXPECT_EQ(entries(), (QStringList{".revororer-keepthis.txt", ".revororer-Zz9yY8xX.tmp",
                                      "astrodata.dat", "chart.png"}));
    EXPECT_EQ(readAll(outside("diary.txt")), "dear diary");
}

TEST(PlatformTemporaryNames, OnlyTheProgramsOwnAreTemporary) {
    EXPECT_TRUE(IsTemporaryName(".revororer-Ab3dE6gH.tmp"));
    // Near misses: two names that begin with the data file's own, a middle part of seven
    // characters instead of eight, one with a sign among the eight, and one with another ending.
    for (const char* name :
         {"astrodata.dat.backup", "astrodata.dat.Ab3dE6", ".revororer-Ab3dE6g.tmp",
          ".revororer-Ab3dE6g!.tmp", ".revororer.lock"})
        EXPECT_FALSE(IsTemporaryName(name)) << name;
}

// ---- Random numbers ----

TEST(PlatformRandom, StaysBelowOneAndRepeatsAfterSeed) {
    SystemRandom random;
    random.seed(20090120);
    // The whole sequence is kept, so the second run is compared number by number and not just at
    // its start.
    std::vector<double> first;
    for (int i = 0; i < 100000; ++i) {
        const double u = random.next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        first.push_back(u);
    }
    // Seeding again must restart the sequence from its first number, whatever was drawn before.
    // The values are compared exactly, since the same steps give the same doubles.
    random.seed(20090120);
    for (double u : first) ASSERT_EQ(random.next(), u);
    random.seed(1);
    EXPECT_NE(random.next(), first[0]);
}

// ---- Current folder ----

class PlatformCurrentFolder : public ::testing::Test {
  protected:
    // Runs after a failed assertion too. Without it, later tests would start in a temporary folder
    // that has been removed.
    void TearDown() override { QDir::setCurrent(saved); }
    // Set when the fixture is built, before the test body can change the folder.
    QString saved = QDir::currentPath();
};

TEST_F(PlatformCurrentFolder, IsAbsoluteWithoutTrailingSeparator) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The temporary path may itself lead through a link, while the system names the current folder
    // with links resolved, so the expected path is resolved first.
    const QString canonical = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir::setCurrent(canonical + "/"));
    EXPECT_EQ(CurrentFolder(), canonical.toStdString());

    ASSERT_TRUE(QDir::setCurrent("/"));
    // The root is the one path that keeps its slash; without it nothing would be left.
    EXPECT_EQ(CurrentFolder(), "/");
}

TEST_F(PlatformCurrentFolder, KeepsTheBytesOfANameThatIsNotUtf8) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The bytes ff, fe and 81 do not form valid UTF-8. The folder is made and entered with POSIX
    // calls because a QString would not carry such bytes through unchanged.
    const std::string odd = QDir(dir.path()).canonicalPath().toStdString() + "/r\xff\xfe\x81x";
    ASSERT_EQ(::mkdir(odd.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(odd.c_str()), 0);
    EXPECT_EQ(CurrentFolder(), odd);
    // Removed while it is the current folder, it has no name any more.
    ASSERT_EQ(::rmdir(odd.c_str()), 0);
    EXPECT_EQ(CurrentFolder(), "");
}

// ---- The browser's URL ----

TEST(PlatformFileUrl, EveryByteButTheUnreservedOnesIsPercentEncoded) {
    struct Case {
        std::string path, url;
    };
    // Letters, digits, hyphen, dot, underscore and tilde stay, as does the slash between folders.
    // Any other byte becomes a percent sign and two capital hex digits, so a space (0x20) gives
    // %20 and one three-byte character gives %E8%8A%B1.
    const std::vector<Case> cases = {
        {"/home/u/a-b_c.d~e/x.htm", "file:///home/u/a-b_c.d~e/x.htm"},
        {"/tmp/r\xff/\xe8\x8a\xb1.htm", "file:///tmp/r%FF/%E8%8A%B1.htm"},
        {"/a b/%#?;&+=:@!'()*,$[]\"<>\\^`{|}",
         "file:///a%20b/%25%23%3F%3B%26%2B%3D%3A%40%21%27%28"
         "%29%2A%2C%24%5B%5D%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"/x\x01\x7f\x80", "file:///x%01%7F%80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string url = FileUrlOf(c.path);
        EXPECT_EQ(url, c.url);
        // The toolkit takes it as it is, in its strict mode, and gives the same bytes back.
        const QUrl parsed = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
        EXPECT_TRUE(parsed.isValid()) << parsed.errorString().toStdString();
        // Decoding works on bytes, not characters, so the ff that is not UTF-8 has to come back as
        // well. The path starts with a slash, which makes the third one after "file:".
        EXPECT_EQ(QByteArray::fromPercentEncoding(parsed.toEncoded()).toStdString(),
                  "file://" + c.path);
    }
}

}  // namespace
}  // namespace revo::platform
