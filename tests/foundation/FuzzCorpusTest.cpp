// The checked-in fuzz corpora, run as plain tests through the same harnesses as the fuzz targets: every input
// (seeds and the inputs of crashes found and fixed) is handled without a crash or an undocumented error.

#include "../../fuzz/LanguageFuzz.h"
#include "../../fuzz/PicturesFuzz.h"
#include "../../fuzz/PrefsFuzz.h"
#include "../../fuzz/ProfileFuzz.h"
#include "../../fuzz/ServicesFuzz.h"
#include "../../fuzz/TablesFuzz.h"

#include "engine/Assets.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "foundation/Strings.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

using Harness = std::function<void(const uint8_t*, size_t, const std::string&)>;

// The name serves twice, as the folder below the fuzz fixtures and as the suffix of the test's
// name, so it may hold only letters, digits and underscores.
struct Corpus {
    const char* name;
    Harness run;
};

class FuzzCorpusTest : public ::testing::TestWithParam<Corpus> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/fuzz_corpus_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Log::SetConsole(false);
    }
    void TearDown() override {
        // The paths, preferences, cached assets and strings are shared by the whole process, so
        // they are cleared here to keep one corpus from affecting the next test. The folder goes
        // last, once the user data path has been reset.
        engine::Files::SetUserDataPath("");
        engine::Preferences::Reset();
        engine::Resources::SetRoot("");
        engine::Assets::ClearCache();
        Strings::Reset();
        engine::Log::SetConsole(true);
        fs::remove_all(dir);
    }
    std::string dir;
};

TEST_P(FuzzCorpusTest, EveryInputIsHandled) {
    const fs::path corpus = fs::path(RUNNER_TEST_FIXTURES) / "fuzz" / GetParam().name;
    int inputs = 0;
    // A missing corpus folder makes the iterator throw, which fails the test.
    for (const auto& entry : fs::directory_iterator(corpus)) {
        std::string bytes;
        ASSERT_TRUE(engine::Files::ReadAll(entry.path().string(), bytes));
        SCOPED_TRACE(entry.path().filename().string());
        // The inputs of one corpus share the same folder, so files left by one input are still
        // there for the next; the directory order isn't specified either.
        EXPECT_NO_THROW(GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dir));
        ++inputs;
    }
    // Without a minimum, an empty folder would pass with nothing run.
    EXPECT_GE(inputs, 3);
}

// The picture and service harnesses need no folder, so small lambdas drop that argument to fit the
// common signature.
INSTANTIATE_TEST_SUITE_P(
    Loaders, FuzzCorpusTest,
    ::testing::Values(
        Corpus{"profile", profile_fuzz::RunInput}, Corpus{"prefs", prefs_fuzz::RunInput},
        Corpus{"tables", tables_fuzz::RunInput}, Corpus{"language", language_fuzz::RunInput},
        Corpus{"pictures", [](const uint8_t* d, size_t n, const std::string&) { pictures_fuzz::RunInput(d, n); }},
        Corpus{"services", [](const uint8_t* d, size_t n, const std::string&) { services_fuzz::RunInput(d, n); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
