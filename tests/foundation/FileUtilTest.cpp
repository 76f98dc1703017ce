/*
 * Checks how a block of data is saved under a base path, as one plain file or as numbered slots
 * written in rotation, and how the newest copy whose digest matches is loaded back. The choice of
 * copy and of the next slot rests on file modification times, so the fixture fixes the clock and
 * its save() helper moves it on after each save. Tests that damage a copy or rewrite it by hand
 * must set its time again, or the order of the copies changes. The later tests cover the records
 * and binary streams that enum dictionaries are written with, and a comparison of arrays.
 */
#include "foundation/FileUtil.h"
#include "engine/Clock.h"
#include "engine/EnumNames.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "foundation/BinaryReader.h"
#include "foundation/BinaryWriter.h"
#include "foundation/CheckEncoding.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using engine::Files;
using Tarvo::Common::FileUtil;
namespace fs = std::filesystem;

namespace {

// The values have gaps on purpose: 9 has no name, so a cast from it gives the writers a key they
// must refuse.
enum class Fruit { Apple = 0, Pear = 1, Plum = 5 };
ENGINE_ENUM_NAMES(Fruit, {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::Plum, "Plum"})

const std::string kSalt = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNO";

std::vector<uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::string text(const std::vector<uint8_t>& b) {
    return {b.begin(), b.end()};
}

class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/fileutil_test_XXXXXX";
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and is copied to dir only afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        base = dir + "/playerdata";
        engine::Clock::SetFixedUtc(engine::DateTime(2024, 3, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc));
    }
    void TearDown() override {
        engine::Clock::Reset();
        // With an error code remove_all reports failure without throwing, so a folder that can't
        // be removed doesn't fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // One profile-style save: redundancy 1, five slots; the clock moves on a second per save.
    void save(const std::string& content) {
        const auto data = bytes(content);
        // Offset 0 with length -1 means the whole block. Redundancy 1 makes one extra copy, so
        // each save fills two of the slots 0 to 4.
        FileUtil::Save(base, data, kSalt, 0, -1, 1, 5);
        engine::Clock::Advance(engine::TimeSpan::FromSeconds(1));
    }
    std::string load() { return text(FileUtil::Load(base, kSalt, {}, true)); }
    std::string raw(const std::string& path) {
        std::string s;
        EXPECT_TRUE(Files::ReadAll(path, s));
        return s;
    }
    void writeRaw(const std::string& path, const std::string& s) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << s;
    }
    std::string slot(int n) const { return base + "." + std::to_string(n); }
    // A tick is 100 ns, so dividing by 1e7 gives Unix seconds with a fraction, the same unit that
    // Files::ModifiedTime and SetModifiedTime work in.
    double nowSeconds() const {
        return static_cast<double>(engine::Clock::UtcNow().ticks - engine::DateTime::UnixEpochTicks) / 1e7;
    }

    std::string dir, base;
};

// Each save starts one past the most recent slot and wraps after 4. "two" ends in slot 3, so
// "three" goes to 4 and 0, and "four" carries on at 1 and 2.
TEST_F(FileUtilTest, SavesRotateThroughTheSlotsTwoCopiesAtATime) {
    struct Step {
        std::string content;
        int first, second;
    };
    const std::vector<Step> steps = {{"one", 0, 1}, {"two", 2, 3}, {"three", 4, 0}, {"four", 1, 2}, {"five", 3, 4}};
    for (const Step& s : steps) {
        save(s.content);
        SCOPED_TRACE(s.content);
        EXPECT_EQ(raw(slot(s.first)), raw(slot(s.second)));
        // The second copy of a save is strictly the newer file.
        EXPECT_LT(*Files::ModifiedTime(slot(s.first)), *Files::ModifiedTime(slot(s.second)));
        EXPECT_EQ(FileUtil::GetMostRecentSlot(base, false), s.second);
        EXPECT_EQ(load(), s.content);
    }
    // Saves that use slots leave the plain file unwritten.
    EXPECT_FALSE(Files::Exists(base));
}

// Saves handed to the writer thread back to back pick their slots from what the earlier ones wrote.
TEST_F(FileUtilTest, QueuedSavesRotateAsIfWrittenOneByOne) {
    Files::SetBackgroundWrites(true);
    for (const char* content : {"one", "two", "three", "four", "five"})
        save(content);
    // The queue has to be drained before background writing is switched off and the files are
    // looked at.
    Files::Flush();
    Files::SetBackgroundWrites(false);
    EXPECT_FALSE(FileUtil::TakeBackgroundFailure());
    // The last writer of each slot: "one" took 0 and 1, "two" 2 and 3, "three" 4 and 0, "four" 1
    // and 2, "five" 3 and 4. Slot 0 thus keeps "three", slots 1 and 2 "four", slots 3 and 4
    // "five".
    const std::vector<std::string> expected = {"three", "four", "four", "five", "five"};
    for (int n = 0; n < 5; ++n) {
        const auto data = FileUtil::TryLoadFile(slot(n), bytes(kSalt));
        ASSERT_TRUE(data.has_value()) << n;
        EXPECT_EQ(text(*data), expected[static_cast<size_t>(n)]) << n;
    }
    EXPECT_EQ(FileUtil::GetMostRecentSlot(base, false), 4);
    EXPECT_EQ(load(), "five");
}

// More saves than the writer keeps spare, handed over while it is held and again while it writes: each keeps its
// own data to its own copy.
TEST_F(FileUtilTest, SavesQueuedFarBeyondTheSparesAreEachWrittenWithTheirOwnData) {
    constexpr int kSaves = 60;
    Files::SetBackgroundWrites(true);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // This job holds up the writer until the promise is fulfilled, so the first thirty saves pile
    // up behind it instead of being written as they come.
    Files::RunInOrder([released] { released.wait(); });
    auto saveNumbered = [&](int i) {
        // Number and length both differ from save to save (save 59 carries 413 letters), so data
        // swapped between two queued saves would show up in the comparison. The vector dies at the
        // end of each call, before a queued write has necessarily run.
        const auto data = bytes("save " + std::to_string(i) + std::string(static_cast<size_t>(i) * 7, 'x'));
        // Redundancy 0 writes a single copy, and there are as many slots as saves, so save i ends
        // up in slot i and none is overwritten.
        FileUtil::Save(base, data, kSalt, 0, -1, 0, kSaves);
        engine::Clock::Advance(engine::TimeSpan::FromSeconds(1));
    };
    for (int i = 0; i < kSaves / 2; ++i)
        saveNumbered(i);
    // From here the writer works through its backlog while the second half is still being handed
    // over.
    release.set_value();
    for (int i = kSaves / 2; i < kSaves; ++i)
        saveNumbered(i);
    Files::Flush();
    Files::SetBackgroundWrites(false);
    EXPECT_FALSE(FileUtil::TakeBackgroundFailure());
    for (int i = 0; i < kSaves; ++i) {
        const auto data = FileUtil::TryLoadFile(slot(i), bytes(kSalt));
        ASSERT_TRUE(data.has_value()) << i;
        EXPECT_EQ(text(*data), "save " + std::to_string(i) + std::string(static_cast<size_t>(i) * 7, 'x')) << i;
    }
}

TEST_F(FileUtilTest, ContainerLayoutIsDigestLengthDigestDataLengthData) {
    save("abc");
    const std::string file = raw(slot(0));
    // An assertion that ends the test, because the substr calls below would throw on a file that
    // is too short.
    ASSERT_EQ(file.size(), 4u + 20u + 4u + 3u);
    // The lengths are 32-bit little-endian: 0x14 is 20, the size of a SHA-1 digest. The explicit
    // count of 4 keeps the zero bytes in the string.
    EXPECT_EQ(file.substr(0, 4), std::string("\x14\0\0\0", 4));
    // The digest covers the salt followed by the data, not the data alone, which is why a wrong
    // salt looks like corruption.
    const std::vector<uint8_t> salted = bytes(kSalt + "abc");
    const auto digest = CheckEncoding::ComputeSHA1(salted);
    EXPECT_EQ(file.substr(4, 20), std::string(digest.begin(), digest.end()));
    EXPECT_EQ(file.substr(24, 4), std::string("\x03\0\0\0", 4));
    EXPECT_EQ(file.substr(28), "abc");
    // The standard SHA-1 of "abc".
    const auto abc = CheckEncoding::ComputeSHA1(bytes("abc"));
    EXPECT_EQ(abc[0], 0xa9);
    EXPECT_EQ(abc[19], 0x9d);
}

TEST_F(FileUtilTest, AFlippedByteInAnyRegionOfTheNewestCopyLoadsTheNextNewest) {
    struct Case {
        const char* region;
        size_t offset;
    };
    // "older" sits in slots 0 and 1, "newer" in 2 and 3 (3 is the newest).
    const std::vector<Case> cases = {{"digest length", 0}, {"digest length high byte", 3}, {"digest", 10},
                                     {"data length", 24},  {"data length high byte", 27},  {"data", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        std::error_code ec;
        // An emptied folder makes the rotation start at slot 0 again for each region.
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        save("older data");
        save("newer data");
        // Rewriting the file gives it a new modification time. Putting the old one back keeps slot
        // 3 the newest, so the damaged copy is really the first one tried.
        const double stamp = *Files::ModifiedTime(slot(3));
        std::string file = raw(slot(3));
        // The top bit makes a length negative when it hits the high byte; in the low byte of the
        // data length it turns 10 into 138.
        file[c.offset] = static_cast<char>(file[c.offset] ^ 0x80);
        writeRaw(slot(3), file);
        Files::SetModifiedTime(slot(3), stamp);
        EXPECT_EQ(load(), "newer data"); // slot 2 holds the same save
        file = raw(slot(2));
        // The lowest bit is the subtler damage: the data length goes from 10 to 11, a single byte
        // more than the file holds.
        file[c.offset] = static_cast<char>(file[c.offset] ^ 0x01);
        writeRaw(slot(2), file);
        // Half a millisecond before slot 3 keeps this copy second in line, still ahead of the
        // "older" pair saved a second earlier.
        Files::SetModifiedTime(slot(2), stamp - 0.0005);
        EXPECT_EQ(load(), "older data");
    }
}

TEST_F(FileUtilTest, LengthsBeyondTheFileOrNegativeMakeTheCopyBad) {
    save("good");
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Copies the integer's bytes in the machine's own order, which matches the container on a
    // little-endian machine.
    auto le = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const std::string digest(20, 'd');
    const std::vector<Case> cases = {
        {"huge digest length", le(0x7fffffff) + digest + le(4) + "data"},
        {"negative digest length", le(-1) + digest + le(4) + "data"},
        {"huge data length", le(20) + digest + le(0x7ffffff0) + "data"},
        {"negative data length", le(20) + digest + le(-20) + "data"},
        {"cut inside the digest length", std::string("\x14\0", 2)},
        {"cut after the digest", le(20) + digest},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(dir + "/bad", c.bytes);
        // A bad copy comes back as an empty optional, not as an exception, so a caller can go on
        // to the next one.
        EXPECT_FALSE(FileUtil::TryLoadFile(dir + "/bad", bytes(kSalt)).has_value());
        // As the newest copy it is passed over.
        writeRaw(slot(4), c.bytes);
        // Ten seconds ahead of the clock makes slot 4 the newest, while the good copies stay in
        // slots 0 and 1.
        Files::SetModifiedTime(slot(4), nowSeconds() + 10);
        EXPECT_EQ(load(), "good");
    }
}

TEST_F(FileUtilTest, WrongSaltMissingCopiesAndCorruptCopiesRaiseAsSpecified) {
    EXPECT_THROW(FileUtil::Load(base, kSalt), FileNotFoundError);
    // A folder that doesn't exist gives the same error as a folder without copies.
    EXPECT_THROW(FileUtil::Load(dir + "/nowhere/playerdata", kSalt), FileNotFoundError);
    save("secret data");
    try {
        FileUtil::Load(base, "another salt");
        FAIL() << "a wrong salt loaded";
    } catch (const FileNotFoundError&) {
        FAIL() << "a wrong salt is a corrupt file, not a missing one";
    } catch (const IOError& e) {
        EXPECT_STREQ(e.what(), "File is corrupt along with all redundant files");
    }
    EXPECT_THROW(FileUtil::Load("", kSalt), ArgumentNullError);
}

TEST_F(FileUtilTest, ArgumentChecksNameTheArgument) {
    const auto data = bytes("0123456789");
    struct Case {
        int offset, length;
        const char* param;
    };
    // The data has 10 bytes. Offset 5 with length 6 would end at 11; offset 11 with the "to the
    // end" length of -1 is reported under length, not offset; -2 has no special meaning and is
    // refused.
    for (const Case& c : std::vector<Case>{
             {-1, -1, "offset"}, {0, 11, "length"}, {5, 6, "length"}, {11, -1, "length"}, {0, -2, "length"}}) {
        try {
            FileUtil::Save(base, data, kSalt, c.offset, c.length);
            // Records the failure and goes on with the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "no error for offset " << c.offset << " length " << c.length;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.paramName, c.param);
        }
    }
    try {
        FileUtil::Save("", data, kSalt);
        ADD_FAILURE();
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.paramName, "path");
    }
    // A window of the data is what gets saved.
    FileUtil::Save(base, data, kSalt, 2, 3);
    // Offset 2 and length 3 of "0123456789" give "234"; the digest is made over that window, so it
    // loads like any other block.
    EXPECT_EQ(text(FileUtil::Load(base, kSalt)), "234");
}

TEST_F(FileUtilTest, EveryFailedWriteRaisesOnceAllCopiesFailed) {
    // Folders standing where the copies should go make every write fail.
    fs::create_directories(slot(0));
    // Redundancy 1 asks for two copies, and with no earlier save they go to slots 0 and 1, so both
    // have to be blocked.
    fs::create_directories(slot(1));
    engine::Log::SetConsole(false);
    try {
        FileUtil::Save(base, bytes("x"), kSalt, 0, -1, 1, 5);
        FAIL();
    } catch (const IOError& e) {
        EXPECT_STREQ(e.what(), "All attempts to write failed");
    }
    // One good copy is enough.
    fs::remove_all(slot(1));
    // Slot 0 is still a folder. Save raises only when not a single copy could be written.
    FileUtil::Save(base, bytes("y"), kSalt, 0, -1, 1, 5);
    engine::Log::SetConsole(true);
    EXPECT_EQ(text(FileUtil::Load(base, kSalt)), "y");
}

TEST_F(FileUtilTest, CopiesDatedInTheFutureAreMovedBackBeforeTheNextSave) {
    save("first");                                 // slots 0 and 1
    // The clock stands at 12:00:01 after the first save, so slot 1 is dated 14:00:01 and slot 0
    // one second before it.
    const double future = nowSeconds() + 2 * 3600; // the newest copy two hours ahead
    Files::SetModifiedTime(slot(0), future - 1);
    Files::SetModifiedTime(slot(1), future);
    save("second");
    // Shift = 2 h + 1 min: slot 1 now lies a minute in the past (the clock moved on by one second since).
    const double now = nowSeconds();
    // 14:00:01 less 2 h 1 min is 11:59:01. The clock now reads 12:00:02, which makes that 61
    // seconds ago.
    EXPECT_NEAR(*Files::ModifiedTime(slot(1)), now - 1 - 60, 0.01);
    // Both copies are moved by the same amount, so slot 0 stays one second older than slot 1 and
    // their order is kept.
    EXPECT_NEAR(*Files::ModifiedTime(slot(0)), now - 1 - 61, 0.01);
    // The next save went on after slot 1, and the new copies are the newest.
    EXPECT_EQ(raw(slot(2)), raw(slot(3)));
    // Had the old dates stayed, slots 0 and 1 would still be newer than these copies and Load
    // would return "first".
    EXPECT_EQ(FileUtil::GetMostRecentSlot(base, false), 3);
    EXPECT_EQ(load(), "second");
}

TEST_F(FileUtilTest, PlainFileAndSlotsCompeteByTimeAndTiesGoToTheHigherSlot) {
    FileUtil::Save(base, bytes("plain"), kSalt); // the plain file itself
    EXPECT_TRUE(Files::Exists(base));
    // The plain file counts as slot -1, so the slotted save that follows begins at 0.
    EXPECT_EQ(FileUtil::GetMostRecentSlot(base, false), -1);
    engine::Clock::Advance(engine::TimeSpan::FromSeconds(5));
    save("slots"); // starts at slot 0
    EXPECT_TRUE(Files::Exists(slot(0)) && Files::Exists(slot(1)));
    EXPECT_EQ(load(), "slots");
    // An old plain file loses; made newer it wins.
    Files::SetModifiedTime(base, nowSeconds() + 1);
    EXPECT_EQ(load(), "plain");
    // Equal times: the order is fixed by slot number, not by the listing.
    const double t = nowSeconds() - 100;
    for (const std::string& p : {base, slot(0), slot(1)})
        Files::SetModifiedTime(p, t);
    // With equal times the higher number comes first, and the plain file, as -1, comes last.
    EXPECT_EQ(FileUtil::GetFilesForPath(base), (std::vector<std::string>{slot(1), slot(0), base}));
    // The second argument leaves the plain file out of the list.
    EXPECT_EQ(FileUtil::GetFilesForPath(base, true), (std::vector<std::string>{slot(1), slot(0)}));
}

TEST_F(FileUtilTest, EmptyBlockAndFileNamesWithoutSlots) {
    // An empty block still makes a full container: 4 + 20 + 4 = 28 bytes, with a digest over the
    // salt alone.
    save("");
    EXPECT_EQ(load(), "");
    struct Case {
        const char* name;
        int slot;
    };
    // Only digits after the last dot make a slot number: "a.b.7" gives 7, while "playerdata.0.tmp"
    // ends in letters and gives -1.
    for (const Case& c : std::vector<Case>{{"playerdata", -1},
                                           {"playerdata.3", 3},
                                           {"/some/dir/playerdata.12", 12},
                                           {"playerdata.tmp", -1},
                                           {"playerdata.0.tmp", -1},
                                           {"playerdata.", -1},
                                           {"a.b.7", 7}})
        EXPECT_EQ(FileUtil::GetSlotForPath(c.name), c.slot) << c.name;
    // Temporary files of an interrupted write never count as copies.
    writeRaw(slot(2) + ".tmp", "junk");
    // The two are slots 0 and 1 from the empty save; the temporary file beside slot 2 is passed
    // over.
    EXPECT_EQ(FileUtil::GetFilesForPath(base).size(), 2u);
}

TEST_F(FileUtilTest, EnumRecordsRoundTripByName) {
    BinaryWriter w;
    // Keys are stored by name and not by number, so Plum is written as "Plum" and not as 5.
    FileUtil::WriteEnumIntDictionary(w, std::map<Fruit, int32_t>{{Fruit::Apple, 3}, {Fruit::Plum, -7}});
    FileUtil::WriteEnumStringDictionary(w, std::map<Fruit, std::string>{{Fruit::Pear, "green"}});
    BinaryReader r(w.buffer());
    EXPECT_EQ((FileUtil::ReadEnumIntDictionary<Fruit>(r)),
              (std::map<Fruit, int32_t>{{Fruit::Apple, 3}, {Fruit::Plum, -7}}));
    EXPECT_EQ(FileUtil::ReadEnumStringDictionary<Fruit>(r), (std::map<Fruit, std::string>{{Fruit::Pear, "green"}}));
    // Neither record marks its end, so the reads must follow the order of the writes; nothing left
    // over shows that both took exactly their own bytes.
    EXPECT_EQ(r.Remaining(), 0u);

    BinaryWriter bad;
    EXPECT_THROW(FileUtil::WriteEnumIntDictionary(bad, std::map<Fruit, int32_t>{{static_cast<Fruit>(9), 1}}), IOError);
    try {
        FileUtil::WriteEnumStringDictionary(bad, std::map<Fruit, std::string>{{static_cast<Fruit>(9), "x"}});
        ADD_FAILURE() << "a key that is no member was written";
    } catch (const IOError& e) {
        EXPECT_STREQ(e.what(), "Key is not enum constant");
    }
}

TEST_F(FileUtilTest, EnumRecordReadersTreatNamesAndCountsAsSpecified) {
    // Builds a record by hand as a count followed by name and value pairs. The count is taken as
    // given and needn't match the entries, which allows records the real writers wouldn't produce.
    auto record = [](int32_t count, const std::vector<std::pair<std::string, std::string>>& entries, bool ints) {
        BinaryWriter w;
        w.Write(count);
        for (const auto& [name, value] : entries) {
            w.Write(name);
            if (ints)
                w.Write(static_cast<int32_t>(std::stoi(value)));
            else
                w.Write(value);
        }
        return w.Take();
    };
    // Letter case: accepted by the int reader (a later entry replaces), skipped by the text reader.
    auto ints = record(3, {{"apple", "1"}, {"PEAR", "2"}, {"Apple", "4"}}, true);
    BinaryReader r1(ints);
    EXPECT_EQ((FileUtil::ReadEnumIntDictionary<Fruit>(r1)),
              (std::map<Fruit, int32_t>{{Fruit::Apple, 4}, {Fruit::Pear, 2}}));
    auto texts = record(2, {{"pear", "x"}, {"Plum", "y"}}, false);
    BinaryReader r2(texts);
    EXPECT_EQ(FileUtil::ReadEnumStringDictionary<Fruit>(r2), (std::map<Fruit, std::string>{{Fruit::Plum, "y"}}));
    // A name that is no member ends the int read.
    auto unknown = record(1, {{"Cherry", "1"}}, true);
    BinaryReader r3(unknown);
    EXPECT_THROW(FileUtil::ReadEnumIntDictionary<Fruit>(r3), EnumParseError);
    // Counts and lengths beyond the data fail without allocating for them.
    for (int32_t count : {-1, 0x7fffffff, 100}) {
        // One entry follows whatever count is claimed: -1 is impossible, and the other two run
        // past the end of the data.
        auto b = record(count, {{"Apple", "1"}}, true);
        BinaryReader r(b);
        EXPECT_THROW(FileUtil::ReadEnumIntDictionary<Fruit>(r), IOError) << count;
    }
    BinaryWriter longName;
    longName.Write(int32_t{1});
    // Announces a name of nearly 2 GB with no bytes behind it.
    longName.Write7BitEncodedInt(0x7ffffff0);
    BinaryReader r4(longName.buffer());
    EXPECT_THROW(FileUtil::ReadEnumStringDictionary<Fruit>(r4), IOError);
}

TEST(BinaryStreamTest, NumbersAndTextsRoundTrip) {
    BinaryWriter w;
    w.Write(int32_t{-2});
    w.Write(int64_t{1} << 40);
    w.Write(true);
    w.Write(1.5f);
    w.Write(std::string(200, 'x')); // a two-byte length prefix
    w.Write("");
    // The prefix sits after 4 + 8 + 1 + 4 = 17 bytes of numbers. Each byte carries seven bits, low
    // ones first, with the top bit meaning that more follow: 0x48 + (1 << 7) = 72 + 128 = 200.
    EXPECT_EQ(w.buffer()[17], 0xC8); // 200 = 0xC8 0x01
    EXPECT_EQ(w.buffer()[18], 0x01);
    BinaryReader r(w.buffer());
    EXPECT_EQ(r.ReadInt32(), -2);
    EXPECT_EQ(r.ReadInt64(), int64_t{1} << 40);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadSingle(), 1.5f);
    EXPECT_EQ(r.ReadString(), std::string(200, 'x'));
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_THROW(r.ReadInt32(), EndOfStreamError);
    // Five bytes of seven bits already cover a 32-bit length, so a fifth byte that still asks for
    // another is invalid data, not the end of the stream.
    const std::vector<uint8_t> tooLong = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    BinaryReader r2(tooLong);
    EXPECT_THROW(r2.ReadString(), InvalidDataError);
}

TEST(FileUtilArraysTest, ArraysAreEqual) {
    const std::vector<int> a{1, 2}, b{1, 2}, c{1, 3}, empty;
    // The element type is spelled out because a null pointer gives the compiler nothing to deduce
    // it from. Two nulls are equal, while a null and an array are not.
    EXPECT_TRUE(FileUtil::ArraysAreEqual<int>(nullptr, nullptr));
    EXPECT_FALSE(FileUtil::ArraysAreEqual<int>(&a, nullptr));
    EXPECT_TRUE(FileUtil::ArraysAreEqual(&a, &b));
    EXPECT_FALSE(FileUtil::ArraysAreEqual(&a, &c));
    EXPECT_FALSE(FileUtil::ArraysAreEqual(&a, &empty));
    EXPECT_TRUE(FileUtil::ArraysAreEqual(&empty, &empty));
}

} // namespace
