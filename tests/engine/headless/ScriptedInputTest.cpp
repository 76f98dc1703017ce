/*
 * Attaches a ScriptedInput to an engine's InputSystem and checks which frame its touches, keys and
 * text show up in. Tests fill the script through its builder calls or from text, then run() steps
 * the engine and returns one line for each frame in which something happened. The parser is also
 * called directly, to check its error messages and that a failed parse yields no events.
 */
#include "engine/headless/ScriptedInput.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// "<frame>:<finger><phase initial>@x,y" for every touch, plus key edges, per frame.
std::vector<std::string> run(Engine& eng, int frames) {
    // Quiet frames are left out, so a gap in the numbers of an expected list means nothing was
    // seen there. The label is the engine's frame count and not the loop index: after four earlier
    // frames the first line can only start at "5:".
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
        eng.Step();
        std::string s;
        // Coordinates are cut to whole numbers, so the release at 10.5 in the text test prints as
        // 10.
        for (const Touch& t : Input::touches())
            s += std::to_string(t.fingerId) + std::string(EnumToString(t.phase)).substr(0, 1) + "@" +
                 std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y)) +
                 " ";
        // One mark per key and frame, edges first: on the press frame GetKey holds too, but only
        // "v" is written. Other keys, such as Left, never appear in the output.
        for (KeyCode k : {KeyCode::Q, KeyCode::Return})
            if (Input::GetKeyDown(k))
                s += std::string(EnumToString(k)) + "v ";
            else if (Input::GetKeyUp(k))
                s += std::string(EnumToString(k)) + "^ ";
            else if (Input::GetKey(k))
                s += std::string(EnumToString(k)) + "_ ";
        s += Input::inputString();
        if (!s.empty()) out.push_back(std::to_string(Time::frameCount()) + ":" + s);
    }
    return out;
}

class ScriptedInputTest : public ::testing::Test {
protected:
    // Runs once the members below are built, so engine and script both exist; the source is in
    // place before a test steps a frame.
    void SetUp() override { eng.GetSystem<InputSystem>()->AddSource(script); }
    Engine eng;
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();
};

TEST_F(ScriptedInputTest, EventsTakeEffectInTheirFrames) {
    // A tap or press takes two frames, down at the given one and up at the next. The swipe starts
    // at frame 8 with finger 1 and makes 3 moves of 60 / 3 = 20, reaching y 120, 140 and 160 in
    // frames 9 to 11, and lifts in frame 12.
    script->Tap({10, 20}, 3).Press(KeyCode::Q, 5).Swipe({100, 100}, {100, 160}, 8, 3, 1);
    // The text is added last but belongs to frame 2, so it has to come out first.
    script->Hold(KeyCode::Return, 14).Release(KeyCode::Return, 16).Type("hi", 2);
    EXPECT_EQ(script->lastFrame(), 16);
    std::vector<std::string> expected = {
        "2:hi",          "3:0B@10,20 ",   "4:0E@10,20 ",    "5:Qv ",          "6:Q^ ",
        "8:1B@100,100 ", "9:1M@100,120 ", "10:1M@100,140 ", "11:1M@100,160 ", "12:1E@100,160 ",
        "14:Returnv ",   "15:Return_ ",   "16:Return^ ",
    };
    EXPECT_EQ(run(eng, 20), expected);
    EXPECT_TRUE(script->finished());
}

TEST_F(ScriptedInputTest, EventsAddedOutOfOrderPlayInFrameOrder) {
    script->Tap({5, 5}, 6);
    // The third argument is the finger: this tap shows as finger 2, the one above as finger 0.
    script->Tap({1, 1}, 2, 2);
    script->Press(KeyCode::Q, 2);
    EXPECT_EQ(run(eng, 7), (std::vector<std::string>{"2:2B@1,1 Qv ", "3:2E@1,1 Q^ ", "6:0B@5,5 ", "7:0E@5,5 "}));
}

TEST_F(ScriptedInputTest, LateEventsPlayAtTheNextPollAndOffsetShiftsTheScript) {
    eng.Run(4);
    // Down was due in frame 2 and up in frame 3. Both are delivered at frame 5, where the release
    // has to wait for frame 6 so that each edge is seen.
    script->Press(KeyCode::Q, 2); // already past
    EXPECT_EQ(run(eng, 2), (std::vector<std::string>{"5:Qv ", "6:Q^ "}));

    script->Clear();
    // The offset is added to the script's frames, so the tap at 0 plays in 0 + 10 = 10. Six frames
    // have passed by now, and the run below covers 7 to 12.
    script->SetFrameOffset(10);
    script->Tap({7, 7}, 0);
    EXPECT_EQ(run(eng, 6), (std::vector<std::string>{"10:0B@7,7 ", "11:0E@7,7 "}));
}

TEST_F(ScriptedInputTest, VirtualFingerFollowsScriptedKeys) {
    // The key becomes a swipe of finger 9 from the centre of the screen. Its length is 0.12 * 960
    // = 115.2, so it ends at x = 270 - 115.2 = 154.8, printed as 154.
    script->Press(KeyCode::Left, 2);
    std::vector<std::string> seen = run(eng, 7);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.front(), "2:9B@270,480 ");
    EXPECT_EQ(seen.back(), "6:9E@154,480 ");
}

TEST_F(ScriptedInputTest, LoadsTextAndJsonForms) {
    const std::string text = "# a tap, a key and some text\n"
                             "3 down 0 10 20\n"
                             "\n"
                             "4 up 0 10.5 20\n"
                             "{\"frame\": 5, \"type\": \"keydown\", \"key\": \"Q\"}\n"
                             "6 keyup Q\n"
                             "6 text \"h\\u00e9 \\\"x\\\"\"\n";
    ASSERT_TRUE(script->LoadText(text));
    ASSERT_EQ(script->events().size(), 5u);
    EXPECT_EQ(run(eng, 7), (std::vector<std::string>{"3:0B@10,20 ", "4:0E@10,20 ", "5:Qv ", "6:Q^ h\xc3\xa9 \"x\""}));

    // The written form reads back to the same events.
    ScriptedInput again;
    // Compared as text: writing, reading and writing again must give the same string, even though
    // the script has already been played.
    ASSERT_TRUE(again.LoadText(script->ToText()));
    EXPECT_EQ(again.ToText(), script->ToText());

    ScriptedInput fromArray;
    ASSERT_TRUE(fromArray.LoadText(R"([{"frame": 1, "type": "down", "id": 4, "x": 1, "y": 2},
                                       {"frame": 2, "type": "text", "text": "ok"}])"));
    ASSERT_EQ(fromArray.events().size(), 2u);
    EXPECT_EQ(fromArray.events()[0].event.pointerId, 4);
    EXPECT_EQ(fromArray.events()[1].event.text, "ok");
}

TEST_F(ScriptedInputTest, BadLinesAreReportedAndNothingIsAdded) {
    struct Case {
        const char* text;
        const char* error; // part of the message
    };
    const std::vector<Case> cases = {
        {"x down 0 1 1", "line 1: expected a frame number"},
        {"-3 down 0 1 1", "frame number"},
        {"1 press Q", "unknown event"},
        {"1 down 0 1", "<pointerId> <x> <y>"},
        {"1 down 0 1 nan", "<pointerId> <x> <y>"},
        {"1 down 0 1 1e99", "<pointerId> <x> <y>"},
        {"1 keydown Banana", "unknown key"},
        {"1 keydown None", "unknown key"},
        {"1 text hello", "quoted text"},
        {"1 up 0 1 1 extra", "at the end"},
        {"1 down 0 1 1\n2 up 0 1", "line 2:"},
        {"{\"frame\": 1, \"type\": \"down\"}", "needs \"id\""},
        {"{\"frame\": 1.5, \"type\": \"text\", \"text\": \"a\"}", "\"frame\""},
        {"{\"frame\": 1, \"type\": \"keyup\", \"key\": 3}", "\"key\""},
        {"{\"frame\": 1, \"type\": ", "malformed JSON"},
        {"[{\"frame\": 1, \"type\": \"down\", \"id\": 0, \"x\": 1, \"y\": 1}, 3]", "entry 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ScriptedEvent> out;
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, out, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
    Log::SetConsole(false);
    // The count may already hold errors from earlier, so only the difference is checked: one
    // failed load logs one error, however many lines came before the bad one.
    const int errors = Log::ErrorCount();
    EXPECT_FALSE(script->LoadText("1 down 0 1 1\nbad"));
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_TRUE(script->events().empty());
    EXPECT_FALSE(script->LoadFile("/nonexistent/input.txt"));
    Log::SetConsole(true);
}

TEST_F(ScriptedInputTest, LoadsAFile) {
    const std::string dir = ::testing::TempDir() + "scripted_input_test";
    const std::string path = dir + "/play.txt";
    ASSERT_TRUE(Files::WriteAtomic(path, "2 down 0 1 1\n3 up 0 1 1\n"));
    ASSERT_TRUE(script->LoadFile(path));
    // Played before the directory is removed, and frame 1 stays quiet because the file starts at
    // frame 2.
    EXPECT_EQ(run(eng, 4), (std::vector<std::string>{"2:0B@1,1 ", "3:0E@1,1 "}));
    std::filesystem::remove_all(dir);
}

} // namespace
