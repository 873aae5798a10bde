// The registry store on a real file: round trips, missing and malformed files, the refusal rule, concurrent
// writers, failed writes and batches.
#include "host/reg/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "host/reg/file_lock.h"
#include "host/sys/encoding.h"
#include "host/sys/tests/scratch_folder.h"

namespace host::reg {
namespace {

using sys::testing::readBytes;
using sys::testing::ScratchFolder;
using sys::testing::writeBytes;

// Every file the store writes starts with this header line and a blank line, so expected file
// contents below are built by appending key sections to it.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";
// The product key written out with its hive. The tests use it where other calls name kProductKey
// under Hive::LocalMachine, and expect both to reach the same key.
const std::string kProduct = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrion\\20.0";

// A store on a scratch file that collects its messages instead of printing them.
struct Store {
    // The handler is set before any test call, so even a message from the first read is caught.
    // Messages are kept in order, and the tests count them to check that a fault is reported once.
    explicit Store(const std::filesystem::path& file) : registry(file) {
        registry.setMessageHandler([this](const std::string& m) { messages.push_back(m); });
    }
    Registry registry;
    std::vector<std::string> messages;
};

// Returns 0 when stat fails, so a missing file gives 0 rather than an error.
std::uint64_t inodeOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(Registry, MissingFileIsEmptyAndTheFirstWriteCreatesIt) {
    ScratchFolder dir;
    const auto file = dir / "config" / "kestrion" / "registry.reg";
    Store s(file);
    // Reading a store whose file does not exist finds no keys and no values, and it is not a
    // reason to refuse writes.
    EXPECT_FALSE(s.registry.openKey(Hive::LocalMachine, kProductKey));
    EXPECT_FALSE(s.registry.key(Hive::LocalMachine, kProductKey).getString("Unit"));
    EXPECT_FALSE(s.registry.writesRefused());
    EXPECT_FALSE(std::filesystem::exists(file));  // reading creates nothing

    // The first write creates the missing folders config/kestrion as well as the file.
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).setString("Unit", "mm"), Status::Ok);
    // Each ancestor of the product key gets its own empty section, from the top down, and lines
    // end in CRLF. A blank line follows each section, the last one included.
    EXPECT_EQ(readBytes(file), std::string(kHeader) +
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\r\n"
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrion]\r\n\r\n"
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrion\\20.0]\r\n"
                                   "\"Unit\"=\"mm\"\r\n\r\n");
    EXPECT_TRUE(s.messages.empty());
}

TEST(Registry, ValuesRoundTripThroughTheFile) {
    ScratchFolder dir;
    const auto file = dir / "registry.reg";
    {
        Store s(file);
        RegistryKey key = s.registry.key(Hive::LocalMachine, kProductKey);
        EXPECT_EQ(key.setString("DirInstall", "C:\\Program Files\\Kestrion\\"), Status::Ok);
        EXPECT_EQ(key.setString("Quoted", "a \"b\" \\c\\ \"\""), Status::Ok);
        // Non-ASCII text passes through the file unchanged, in names and in values alike.
        EXPECT_EQ(key.setString("LastNestingMaterial", "Сталь 09Г2С «лист»"), Status::Ok);
        EXPECT_EQ(key.setString("Пустое", ""), Status::Ok);
        // The empty name is its own value, separate from the empty string stored under "Пустое".
        EXPECT_EQ(key.setString("", "default value"), Status::Ok);
        // 0xFFFFFFFF, the largest dword, is used so that a read that loses the top bit would show.
        EXPECT_EQ(key.setDword("PDMODE", 0xFFFFFFFFu), Status::Ok);
        // The short hive name HKCU is accepted, and a key with no values still survives the round
        // trip.
        EXPECT_EQ(s.registry.createKey("HKCU\\Software\\Kestrion\\Empty"), Status::Ok);
    }
    Store s(file);
    auto key = s.registry.openKey(kProduct);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->getString("DirInstall"), "C:\\Program Files\\Kestrion\\");
    EXPECT_EQ(key->getString("Quoted"), "a \"b\" \\c\\ \"\"");
    EXPECT_EQ(key->getString("LastNestingMaterial"), "Сталь 09Г2С «лист»");
    // The lookup ignores case for Cyrillic letters too: it was written as "Пустое" and is read as
    // "пустое".
    EXPECT_EQ(key->getString("пустое"), "");  // present and empty is not absent
    EXPECT_EQ(key->getString(""), "default value");
    EXPECT_EQ(key->getDword("PDMODE"), 0xFFFFFFFFu);
    EXPECT_FALSE(key->getString("PDMODE"));  // a dword is not a string: the caller takes its default
    EXPECT_FALSE(key->getDword("DirInstall"));
    // Names come back in the order they were first written, the empty default name included.
    EXPECT_EQ(key->valueNames(),
              (std::vector<std::string>{"DirInstall", "Quoted", "LastNestingMaterial", "Пустое", "", "PDMODE"}));
    // The full hive name and a different letter case find the key that was created under HKCU.
    EXPECT_TRUE(s.registry.openKey("HKEY_CURRENT_USER\\SOFTWARE\\KESTRION\\empty"));
    EXPECT_EQ(s.registry.key(Hive::CurrentUser, "Software").subKeyNames(), std::vector<std::string>{"Kestrion"});
}

TEST(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    ScratchFolder dir;
    Store s(dir / "r.reg");
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, "Software\\Kestrion\\20.0").setString("Nesing_Quality", "1"),
              Status::Ok);
    // An upper-case name replaces the existing value rather than adding a second one.
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, "SOFTWARE\\KESTRION\\20.0").setString("NESING_QUALITY", "2"),
              Status::Ok);
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, "software\\kestrion\\20.0").setString("Материал", "a"), Status::Ok);
    const RegistryKey key = s.registry.key(Hive::LocalMachine, kProductKey);
    EXPECT_EQ(key.getString("nesing_quality"), "2");
    EXPECT_EQ(key.getString("МАТЕРИАЛ"), "a");
    // The name keeps the spelling of its first write, "Nesing_Quality", although the value now
    // comes from the second write.
    EXPECT_EQ(key.valueNames(), (std::vector<std::string>{"Nesing_Quality", "Материал"}));
    // An empty key path names the hive itself. Its child keeps the spelling "Software" from the
    // first call.
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, "").subKeyNames(), std::vector<std::string>{"Software"});
}

TEST(Registry, DeletingValuesAndKeys) {
    ScratchFolder dir;
    Store s(dir / "r.reg");
    RegistryKey key = s.registry.key(Hive::LocalMachine, kProductKey);
    key.setString("A", "1");
    key.setString("B", "2");
    s.registry.key(Hive::LocalMachine, "SOFTWARE\\Kestrion\\20.0\\Sub").setString("C", "3");
    // deleteValue matches the name case-insensitively, and a second delete of the same name
    // reports NotFound.
    EXPECT_EQ(key.deleteValue("a"), Status::Ok);
    EXPECT_EQ(key.deleteValue("A"), Status::NotFound);
    EXPECT_FALSE(key.getString("A"));
    EXPECT_EQ(s.registry.deleteKey("HKLM\\SOFTWARE\\Kestrion"), Status::Ok);  // with everything below it
    EXPECT_FALSE(s.registry.openKey(Hive::LocalMachine, kProductKey));
    EXPECT_EQ(s.registry.deleteKey("HKLM\\SOFTWARE\\Kestrion"), Status::NotFound);
    EXPECT_EQ(s.registry.deleteKey("HKLM"), Status::InvalidArgument);  // a hive stays
    // A fresh store reads the file to show that the delete reached the disk, and that the parent
    // key SOFTWARE is left in place.
    Store again(dir / "r.reg");
    EXPECT_FALSE(again.registry.openKey("HKLM\\SOFTWARE\\Kestrion"));
    EXPECT_TRUE(again.registry.openKey("HKLM\\SOFTWARE"));
}

TEST(Registry, ArgumentsTheFileCouldNotGiveBackAreRefused) {
    ScratchFolder dir;
    Store s(dir / "r.reg");
    RegistryKey key = s.registry.key(Hive::LocalMachine, kProductKey);
    // Text the file format could not hold and give back is refused with InvalidArgument: a line
    // break in a value, a newline in a name, the raw bytes on the next line, an empty path segment
    // from a doubled backslash, and the HKEY_USERS hive.
    EXPECT_EQ(key.setString("Multi", "line one\r\nline two"), Status::InvalidArgument);
    EXPECT_EQ(key.setString("Bad\nName", "x"), Status::InvalidArgument);
    EXPECT_EQ(key.setString("Cp1251", "\xD1\xF2\xE0\xEB\xFC"), Status::InvalidArgument);
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, "A\\\\B").setString("x", "y"), Status::InvalidArgument);
    EXPECT_EQ(s.registry.createKey("HKEY_USERS\\x"), Status::InvalidArgument);
    // No file exists afterwards, so every refusal happens before a write starts.
    EXPECT_FALSE(std::filesystem::exists(dir / "r.reg"));
}

TEST(Registry, MalformedFileIsReportedKeptAndNotWrittenOver) {
    ScratchFolder dir;
    const auto file = dir / "r.reg";
    const std::string good = std::string(kHeader) + "[" + kProduct + "]\r\n\"Unit\"=\"mm\"\r\n";
    const std::string bad = std::string(kHeader) + "[" + kProduct + "]\r\n\"Unit\"=\"inch\"\r\nUnit=cm\r\n";

    // First use of a malformed file: empty, with a message naming the file and the line.
    writeBytes(file, bad);
    Store s(file);
    // None of a malformed file is taken, not even the well-formed "Unit" line that comes before
    // the bad one.
    EXPECT_FALSE(s.registry.key(Hive::LocalMachine, kProductKey).getString("Unit"));
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_NE(s.messages[0].find(file.string() + ":5: not a key, a value or a comment"), std::string::npos)
        << s.messages[0];
    EXPECT_TRUE(s.registry.writesRefused());
    // Writing an empty store would destroy the file the user may still mend, so writes are refused
    // and the bytes stay as they were.
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).setString("Unit", "mm"), Status::WriteRefused);
    EXPECT_EQ(readBytes(file), bad);
    EXPECT_EQ(s.messages.size(), 1u);  // reported once, not on every call

    // The user mends the file: it is read, and writing is allowed again.
    writeBytes(file, good + "\r\n");
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).getString("Unit"), "mm");
    EXPECT_FALSE(s.registry.writesRefused());

    // Damaged again while in use: the store keeps the values it had.
    writeBytes(file, bad + "\r\n\r\n");
    // A file damaged after a good read leaves the values last read in place, adds a second message
    // and refuses writes again.
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).getString("Unit"), "mm");
    EXPECT_EQ(s.messages.size(), 2u);
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).setString("Thin", "2"), Status::WriteRefused);

    // Told to overwrite: the unread file is kept as .bad and the store is written.
    s.registry.allowOverwrite();
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).setString("Thin", "2"), Status::Ok);
    EXPECT_EQ(readBytes(dir / "r.reg.bad"), bad + "\r\n\r\n");
    Store reread(file);
    // The new file holds the values the store kept in memory ("Unit" is mm, not the inch from the
    // bad file) as well as the new one.
    EXPECT_EQ(reread.registry.key(Hive::LocalMachine, kProductKey).getString("Unit"), "mm");
    EXPECT_EQ(reread.registry.key(Hive::LocalMachine, kProductKey).getString("Thin"), "2");
    EXPECT_TRUE(reread.messages.empty());
}

TEST(Registry, UnreadableFilesAreRefusedLikeMalformedOnes) {
    ScratchFolder dir;
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ":3: holds a NUL byte"},
        {"a drawing chosen by mistake", "  0\r\nSECTION\r\n", ":1: the file does not start with"},
        {"UTF-16 without its byte-order mark", std::string("W\0i\0n\0", 6), ":1: holds a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir / "r.reg";
        writeBytes(file, c.bytes);
        Store s(file);
        // refresh returns false when the file cannot be read, and the failure is reported through
        // the handler.
        EXPECT_FALSE(s.registry.refresh());
        ASSERT_EQ(s.messages.size(), 1u);
        EXPECT_NE(s.messages[0].find(c.message), std::string::npos) << s.messages[0];
        EXPECT_EQ(s.registry.key(Hive::CurrentUser, "A").setString("x", "1"), Status::WriteRefused);
        // A refused file is never rewritten, whatever it holds.
        EXPECT_EQ(readBytes(file), c.bytes);
    }
    // Larger than the bound: refused before anything is read (the file is sparse, so the test stays quick).
    {
        const auto file = dir / "r.reg";
        writeBytes(file, "");
        // The size is set one byte past kMaxRegistryFileBytes, the smallest file the bound must
        // refuse.
        std::filesystem::resize_file(file, kMaxRegistryFileBytes + 1);
        Store s(file);
        EXPECT_FALSE(s.registry.refresh());
        ASSERT_EQ(s.messages.size(), 1u);
        EXPECT_NE(s.messages[0].find("larger than 16777216 bytes"), std::string::npos) << s.messages[0];
        EXPECT_EQ(s.registry.key(Hive::CurrentUser, "A").setString("x", "1"), Status::WriteRefused);
        // The size is unchanged, so the refusal neither truncated nor rewrote the file.
        EXPECT_EQ(std::filesystem::file_size(file), kMaxRegistryFileBytes + 1);
    }
    // A folder in place of the file.
    std::filesystem::remove(dir / "r.reg");
    // A folder at the path is neither a missing file nor a readable one: it is refused rather than
    // read as an empty store.
    std::filesystem::create_directory(dir / "r.reg");
    Store s(dir / "r.reg");
    EXPECT_FALSE(s.registry.refresh());
    EXPECT_EQ(s.registry.key(Hive::CurrentUser, "A").setString("x", "1"), Status::WriteRefused);
}

TEST(Registry, ReloadSeesAnotherWritersValueInAnotherKey) {
    ScratchFolder dir;
    const auto file = dir / "r.reg";
    Store laser(file);
    // Two stores on one file stand for two programs that each keep their own copy of the values.
    Store nesting(file);
    // Both have read the file before either writes.
    EXPECT_FALSE(laser.registry.key(Hive::LocalMachine, kProductKey).getString("FeedCut"));
    EXPECT_FALSE(nesting.registry.key(Hive::LocalMachine, "SOFTWARE\\Kestrion\\Nesting").getString("LastDirNestDWG"));

    EXPECT_EQ(laser.registry.key(Hive::LocalMachine, kProductKey).setString("FeedCut", "2500"), Status::Ok);
    EXPECT_EQ(
        nesting.registry.key(Hive::LocalMachine, "SOFTWARE\\Kestrion\\Nesting").setString("LastDirNestDWG", "/jobs/"),
        Status::Ok);
    // The second writer read the first one's change before writing: nothing is lost, and each sees the other's.
    EXPECT_EQ(nesting.registry.key(Hive::LocalMachine, kProductKey).getString("FeedCut"), "2500");
    // The first store sees the second one's later write when it reads, so reads pick up changes
    // made to the file since.
    EXPECT_EQ(laser.registry.key(Hive::LocalMachine, "SOFTWARE\\Kestrion\\Nesting").getString("LastDirNestDWG"),
              "/jobs/");
    Store reread(file);
    EXPECT_EQ(reread.registry.key(Hive::LocalMachine, kProductKey).getString("FeedCut"), "2500");
}

TEST(Registry, ConcurrentWritersLoseNothing) {
    ScratchFolder dir;
    const auto file = dir / "r.reg";
    constexpr int kWrites = 30;
    auto writer = [&](const std::string& keyName) {
        // Every write goes through the file, since each thread's store takes the lock on its own.
        Store s(file);  // each thread its own store and its own lock-file handle, as separate processes have
        for (int i = 0; i < kWrites; ++i) {
            ASSERT_EQ(s.registry.key(Hive::CurrentUser, keyName).setString("v" + std::to_string(i), std::to_string(i)),
                      Status::Ok);
        }
    };
    std::thread a(writer, "A"), b(writer, "B");
    a.join();
    b.join();
    Store s(file);
    // All 30 values in each key show that no write overwrote the other thread's work with an older
    // copy of the file.
    EXPECT_EQ(s.registry.key(Hive::CurrentUser, "A").valueNames().size(), static_cast<std::size_t>(kWrites));
    EXPECT_EQ(s.registry.key(Hive::CurrentUser, "B").valueNames().size(), static_cast<std::size_t>(kWrites));
}

// A registry file kept elsewhere and named by a symbolic link (a shared settings folder): writes go to the file
// the link names, and the link stays. Writers that name the file by the link and by its own name share one lock.
TEST(Registry, FileReachedThroughALinkStaysALink) {
    ScratchFolder dir;
    namespace fs = std::filesystem;
    fs::create_directory(dir / "shared");
    const auto real = dir / "shared" / "r.reg";
    const auto link = dir / "r.reg";
    // The link target is relative, so it is resolved against the link's own folder,
    // dir/shared/r.reg.
    fs::create_symlink("shared/r.reg", link);
    constexpr int kWrites = 30;
    auto writer = [&](const fs::path& file, const std::string& keyName) {
        Store s(file);
        for (int i = 0; i < kWrites; ++i) {
            ASSERT_EQ(s.registry.key(Hive::CurrentUser, keyName).setString("v" + std::to_string(i), "x"), Status::Ok);
        }
        EXPECT_TRUE(s.messages.empty());
    };
    // One writer names the file by the link and the other by its own name, so they meet only if
    // both lock beside the real file.
    std::thread a(writer, link, "ByLink"), b(writer, real, "ByName");
    a.join();
    b.join();
    // Each write renames a new file into place, yet the link survives: the new file went beside
    // the real file, not over the link.
    EXPECT_TRUE(fs::is_symlink(link));
    // The lock was taken beside the file the link names, and no lock file is left when the writes are done.
    EXPECT_EQ(FileLock(link).lockFileName(), (dir / "shared" / "r.reg.lock").string());
    EXPECT_FALSE(fs::exists(dir / "r.reg.lock"));
    EXPECT_FALSE(fs::exists(dir / "shared" / "r.reg.lock"));
    Store s(real);
    EXPECT_EQ(s.registry.key(Hive::CurrentUser, "ByLink").valueNames().size(), static_cast<std::size_t>(kWrites));
    EXPECT_EQ(s.registry.key(Hive::CurrentUser, "ByName").valueNames().size(), static_cast<std::size_t>(kWrites));
}

TEST(Registry, FailedWriteLeavesTheOldFileAndTheOldValue) {
    ScratchFolder dir;
    const auto file = dir / "r.reg";
    Store s(file);
    ASSERT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).setString("Unit", "mm"), Status::Ok);
    const std::string before = readBytes(file);
    {
        // The folder stays unwritable only while this object is in scope, and some systems cannot
        // make it so at all.
        sys::testing::UnwritableFolder lock(dir.path());
        if (!lock.active()) GTEST_SKIP() << "cannot make a folder unwritable here";
        // The failed write reports WriteFailed, and the store goes back to the value it had before
        // the call.
        EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).setString("Unit", "inch"), Status::WriteFailed);
        EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).getString("Unit"), "mm");
        ASSERT_EQ(s.messages.size(), 1u);
        // The message names what could not be done and which file.
        EXPECT_NE(s.messages[0].find("cannot "), std::string::npos) << s.messages[0];
        EXPECT_NE(s.messages[0].find(file.string()), std::string::npos) << s.messages[0];
    }
    // The folder is writable again here, and the file still holds the bytes from before the failed
    // write.
    EXPECT_EQ(readBytes(file), before);
}

TEST(Registry, DeniedWritesTouchNothing) {
    ScratchFolder dir;
    const auto file = dir / "r.reg";
    Store s(file);
    s.registry.key(Hive::LocalMachine, kProductKey).setString("WSCURRENT", "1");
    const std::string before = readBytes(file);
    // While writes are denied, every change, createKey included, returns WriteDenied. This status
    // is separate from WriteRefused, which comes from a malformed file.
    s.registry.setWriteDenied(true);
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).setString("WSCURRENT", "0"), Status::WriteDenied);
    EXPECT_EQ(s.registry.createKey(Hive::LocalMachine, "SOFTWARE\\Other"), Status::WriteDenied);
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).getString("WSCURRENT"), "1");
    EXPECT_EQ(readBytes(file), before);
    // Clearing the flag makes the next write go through with nothing else needed.
    s.registry.setWriteDenied(false);
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).setString("WSCURRENT", "0"), Status::Ok);
}

TEST(Registry, UnchangedValuesWriteNothing) {
    ScratchFolder dir;
    const auto file = dir / "r.reg";
    Store s(file);
    RegistryKey key = s.registry.key(Hive::LocalMachine, kProductKey);
    key.setString("Unit", "mm");
    const auto inode = inodeOf(file);
    EXPECT_EQ(key.setString("Unit", "mm"), Status::Ok);
    // createKey on a key that already exists counts as no change, just like setting a value it
    // already has.
    EXPECT_EQ(s.registry.createKey(Hive::LocalMachine, kProductKey), Status::Ok);
    EXPECT_EQ(inodeOf(file), inode);  // every write renames a new file in: the same inode means no write
    key.setString("Unit", "inch");
    EXPECT_NE(inodeOf(file), inode);
}

TEST(Registry, BatchWritesOnceAtItsEnd) {
    ScratchFolder dir;
    const auto file = dir / "r.reg";
    Store s(file);
    RegistryKey key = s.registry.key(Hive::LocalMachine, kProductKey);
    key.setString("Unit", "mm");
    const std::string before = readBytes(file);
    {
        // While the batch lives, changes stay in memory and the file waits for commit.
        Registry::Batch batch(s.registry);
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(key.setString("Color" + std::to_string(i), std::to_string(i)), Status::Ok);
        EXPECT_EQ(key.getString("Color42"), "42");  // the store answers with the batch's values
        EXPECT_EQ(readBytes(file), before);         // the file waits for the end
        EXPECT_EQ(batch.commit(), Status::Ok);
    }
    Store reread(file);
    // 101 values: "Unit" from before the batch plus Color0 to Color99.
    EXPECT_EQ(reread.registry.key(Hive::LocalMachine, kProductKey).valueNames().size(), 101u);
}

TEST(Registry, FailedBatchReturnsToItsStart) {
    ScratchFolder dir;
    const auto file = dir / "r.reg";
    Store s(file);
    RegistryKey key = s.registry.key(Hive::LocalMachine, kProductKey);
    key.setString("Unit", "mm");
    sys::testing::UnwritableFolder lock(dir.path());
    if (!lock.active()) GTEST_SKIP() << "cannot make a folder unwritable here";
    // The batch starts after the folder has been made unwritable, so its commit must fail.
    Registry::Batch batch(s.registry);
    key.setString("Unit", "inch");
    key.setString("Thin", "2");
    EXPECT_EQ(batch.commit(), Status::WriteFailed);
    // After a failed commit the store holds what it had when the batch began: "Unit" is mm again
    // and "Thin" is gone.
    EXPECT_EQ(key.getString("Unit"), "mm");
    EXPECT_FALSE(key.getString("Thin"));
}

TEST(Registry, Utf16FileStaysUtf16) {
    ScratchFolder dir;
    const auto file = dir / "r.reg";
    const std::string text = std::string(kHeader) + "[" + kProduct + "]\r\n\"Unit\"=\"мм\"\r\n";
    // The bytes FF FE are the byte-order mark of little-endian UTF-16.
    std::string bytes = "\xFF\xFE";
    // Each UTF-16 code unit is written low byte first, to match that mark.
    for (char16_t u : sys::utf8ToUtf16(text)) bytes += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    writeBytes(file, bytes);
    Store s(file);
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).getString("Unit"), "мм");
    EXPECT_EQ(s.registry.key(Hive::LocalMachine, kProductKey).setString("Thin", "1.5"), Status::Ok);
    const std::string written = readBytes(file);
    // The rewritten file starts with the same mark, then the header's first letter 'W' as a low
    // byte followed by zero, so the write kept the file's encoding.
    EXPECT_EQ(written.substr(0, 4), std::string("\xFF\xFEW\0", 4));
    Store reread(file);
    EXPECT_EQ(reread.registry.key(Hive::LocalMachine, kProductKey).getString("Thin"), "1.5");
}

}  // namespace
}  // namespace host::reg
