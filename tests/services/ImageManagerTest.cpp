// The player-picture cache: files found again after a restart, damaged files skipped, nothing overwritten; the
// player's own picture shown on a head widget.

#include "ServicesFixture.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Texture2D.h"
#include "services/ImageManager.h"
#include "services/ServerManager.h"
#include "widgets/UITexture.h"

#include <memory>

using namespace servicestest;

namespace {

// Runs the cache on a data folder of the test's own. The cache is a single shared instance, so it
// is emptied before and after each test, or pictures from one test would be found in the next.
class ImageManagerTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine::Log::SetConsole(false);
        ImageManager::Instance().Clear();
    }
    void TearDown() override {
        ImageManager::Instance().Clear();
        engine::Log::SetConsole(true);
        DataFolderTest::TearDown();
    }
    static std::shared_ptr<engine::Texture2D> picture(engine::Color c) {
        auto t = std::make_shared<engine::Texture2D>(3, 2, c);
        t->SetPixel(0, 0, engine::Color(0, 0, 1, 1)); // bottom-left differs, so a flipped read shows
        return t;
    }
    // The path of a cache file by its name, for tests that read or plant files behind the cache's
    // back.
    std::string file(const std::string& name) const { return ImageManager::Folder() + "/" + name; }
};

TEST_F(ImageManagerTest, NoFolderGivesAnEmptyCache) {
    ImageManager& m = ImageManager::Instance();
    // Loading without a folder is no error: the cache stays empty and lookups give null.
    m.Load();
    EXPECT_TRUE(m.loaderDict.empty());
    EXPECT_EQ(m.GetTexture("http://a"), nullptr);
    EXPECT_FALSE(m.ContainsKey(""));
}

TEST_F(ImageManagerTest, APictureIsFoundAgainAfterARestartAndAddedOnce) {
    ImageManager& m = ImageManager::Instance();
    m.Add("http://a/1.png", picture(engine::Color(1, 0, 0, 1)));
    m.Add("http://a/1.png", picture(engine::Color(0, 1, 0, 1))); // already cached: no second file
    m.Add("", picture(engine::Color(0, 1, 0, 1)));
    // Three adds leave one file: the second has an address already cached and the third has none.
    EXPECT_EQ(engine::Files::List(ImageManager::Folder()), std::vector<std::string>{"texture2D.1"});
    // Clear drops only what is in memory and leaves the file, so Clear followed by Load stands for
    // a restart.
    m.Clear();
    m.Load();
    auto t = m.GetTexture("http://a/1.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    // Blue in the bottom-left corner and red in the opposite one prove the rows are not flipped.
    // Red also shows that the first picture was kept, as the second was green.
    EXPECT_EQ(t->GetPixel32(0, 0), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(t->GetPixel32(2, 1), (engine::Color32{255, 0, 0, 255}));
}

TEST_F(ImageManagerTest, DamagedFilesAreSkippedAndNewFilesNumberPastTheHighest) {
    ImageManager& m = ImageManager::Instance();
    m.Add("http://good", picture(engine::Color(1, 1, 1, 1)));
    std::string good;
    ASSERT_TRUE(engine::Files::ReadAll(file("texture2D.1"), good));
    std::vector<uint8_t> png;
    std::string url;
    // Takes the picture bytes out of a real record, so that the duplicate-address case below holds
    // a valid picture and can be refused only for its address.
    ASSERT_TRUE(ImageManager::ParseRecord(good, url, png));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"texture2D.7", good.substr(0, good.size() - 5)},                      // cut inside the picture
        {"texture2D.3", std::string("\xff\xff\xff\xff\x0f", 5)},               // address longer than the file
        {"texture2D.4", ImageManager::EncodeRecord("http://junk", {1, 2, 3})}, // not a picture
        {"texture2D.5", ImageManager::EncodeRecord("http://good", png)},       // address already cached
        {"texture2D.6", std::string()},                                        // empty
        {"notes.txt", "hello"},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(engine::Files::WriteAtomic(file(c.name), c.bytes));
    m.Clear();
    m.Load();
    // Of the seven files in the folder only the first gives an entry; the others are passed over
    // without ending the load.
    EXPECT_EQ(m.loaderDict.size(), 1u);
    EXPECT_TRUE(m.ContainsKey("http://good"));
    EXPECT_FALSE(m.ContainsKey("http://junk"));

    // The damaged texture2D.7 was not loaded, but its number still counts, so the next file is 8.
    // Numbering from the single cached entry would give 2, and the following add would land on the
    // existing 3.
    m.Add("http://new", picture(engine::Color(0, 0, 0, 1)));
    EXPECT_TRUE(engine::Files::Exists(file("texture2D.8"))) << "past the highest number on disk";
    std::string kept;
    ASSERT_TRUE(engine::Files::ReadAll(file("texture2D.7"), kept));
    EXPECT_EQ(kept.size(), good.size() - 5) << "nothing was overwritten";
}

TEST_F(ImageManagerTest, RecordParsingBoundsEveryLength) {
    const std::string record = ImageManager::EncodeRecord("http://x", {9, 8, 7});
    std::string url;
    std::vector<uint8_t> png;
    ASSERT_TRUE(ImageManager::ParseRecord(record, url, png));
    EXPECT_EQ(url, "http://x");
    EXPECT_EQ(png, (std::vector<uint8_t>{9, 8, 7}));
    // Tries each shorter length, from the empty record to one byte short of the whole, so a cut
    // inside the address, inside a length or inside the picture is refused.
    for (size_t cut = 0; cut < record.size(); ++cut)
        EXPECT_FALSE(ImageManager::ParseRecord(record.substr(0, cut), url, png)) << cut;
    std::string negative = ImageManager::EncodeRecord("u", {});
    // With no picture bytes the record ends in the picture's length, so its last byte carries the
    // sign. A negative length must be refused before it is used as a size.
    negative[negative.size() - 1] = '\x80'; // length -2^31
    EXPECT_FALSE(ImageManager::ParseRecord(negative, url, png));
}

TEST_F(ImageManagerTest, ThePlayersHeadShowsTheirCachedPictureOnly) {
    engine::Engine eng;
    // Starts from a fresh server object, so no address from an earlier test is around.
    Network::ServerManager::ResetInstance();
    Network::ServerManager& server = Network::ServerManager::Instance();
    server.RequestUserInformation(Network::PlatFormType::guest, "u1");
    // The answer arrives while the engine steps, so this waits for the picture address, for at
    // most 12 steps.
    for (int i = 0; i < 12 && !server.PictureUrl(); ++i)
        eng.Step();
    ASSERT_NE(server.PictureUrl(), nullptr);
    auto* head = engine::GameObject::Create("Head")->AddComponent<widgets::UITexture>();
    const auto placeholder = picture(engine::Color(1, 1, 1, 1));
    head->SetMainTexture(placeholder);

    server.PictureUrl()->SetValue("http://a/me.png");
    ImageManager::ShowPlayerPicture(head); // not cached: the placeholder stays
    // Compares the texture objects themselves, not their pixels, so a copy would fail here and
    // below.
    EXPECT_EQ(head->texture(), placeholder);
    const auto mine = picture(engine::Color(1, 0, 0, 1));
    ImageManager::Instance().Add("http://a/me.png", mine);
    ImageManager::ShowPlayerPicture(head);
    EXPECT_EQ(head->texture(), mine);
    // A missing head widget is accepted and nothing is shown.
    ImageManager::ShowPlayerPicture(nullptr);
    Network::ServerManager::ResetInstance();
    // The picture is still in the cache, so the null comes from the fresh server having no address
    // to look up.
    EXPECT_EQ(ImageManager::PlayerPicture(), nullptr); // no ranking values yet
}

} // namespace
