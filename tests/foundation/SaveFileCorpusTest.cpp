/*
 * Runs the files of a corpus folder through the fuzz entry point, then decodes the valid profile
 * step by step to check its contents. Both parts share one temporary folder, and the console log
 * is off while they run.
 */
#include "../../fuzz/SaveFileFuzz.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The fuzz corpus, run as a plain test: every input goes through the loader and the readers without a crash
// or an undocumented error, and the valid seeds load.
TEST(SaveFileCorpusTest, EveryInputIsHandled) {
    const fs::path corpus = fs::path(RUNNER_TEST_FIXTURES) / "fuzz" / "savefile";
    char pattern[] = "/tmp/savefile_corpus_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    engine::Log::SetConsole(false);
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        std::string bytes;
        ASSERT_TRUE(engine::Files::ReadAll(entry.path().string(), bytes));
        // One test covers all the inputs, so the trace puts the file name into any failure
        // message.
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_NO_THROW(savefile_fuzz::RunInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dir));
        ++inputs;
    }
    // Without a minimum, an empty corpus folder would pass with nothing tested.
    EXPECT_GE(inputs, 10);

    std::string valid;
    ASSERT_TRUE(engine::Files::ReadAll((corpus / "valid_profile").string(), valid));
    // The file carries the suffix .0, while Load below gets the path without it.
    engine::Files::WriteAtomic(dir + "/playerdata.0", valid);
    const auto block = Tarvo::Common::FileUtil::Load(dir + "/playerdata", savefile_fuzz::kSalt);
    // The reader moves forward through the block, so the reads below must keep the order of the
    // stored data.
    BinaryReader reader(block);
    EXPECT_EQ(reader.ReadInt32(), 1);
    const auto texts = Tarvo::Common::FileUtil::ReadEnumStringDictionary<savefile_fuzz::FuzzKey>(reader);
    EXPECT_EQ(texts.at(savefile_fuzz::FuzzKey::Name), "Runner");
    const auto ints = Tarvo::Common::FileUtil::ReadEnumIntDictionary<savefile_fuzz::FuzzKey>(reader);
    EXPECT_EQ(ints.at(savefile_fuzz::FuzzKey::Keys), 3);
    engine::Log::SetConsole(true);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
