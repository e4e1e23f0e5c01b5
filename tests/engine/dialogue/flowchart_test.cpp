// The dialogue package: a flowchart running its commands against a say dialog, writer, input and menu built
// in code; stopping from inside a block; malformed flowchart files.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/dialogue/flowchart.h"
#include "engine/dialogue/say_dialog.h"
#include "engine/input/input.h"
#include "engine/testing/harness.h"

namespace {

// Flowchart blocks call back into a probe component that appends to this list, so its length and
// order tell how far a block has run. The list is static and outlives each test, so the fixture
// empties it before building the scene. Tests then start a block by name, step frames of 0.02 s,
// click or press keys, and compare the notes with what the dialog, writer and menu show. The
// malformed files are tested without the fixture, each in an engine of its own.
std::vector<std::string>& notes() {
    static std::vector<std::string> list;
    return list;
}

// What the test flowchart calls.
class DialogueProbe : public engine::Component {
  public:
    void Note(const std::string& text) { notes().push_back(text); }
    // Runs while the flowchart is in the middle of the command that called it, so the stop has to
    // work on a block that is still on the call stack.
    void Halt() { engine::Engine::current().findObjectOfType<engine::Flowchart>()->stopAllBlocks(); }
    static void reflect(engine::TypeBuilder<DialogueProbe>& t) {
        t.method("Note", &DialogueProbe::Note);
        t.method("Halt", &DialogueProbe::Halt);
    }
};

struct DialogueTest : ::testing::Test {
    // Owns the engine in which the objects below are created; the raw pointers are only handles
    // into it and are not deleted here.
    engine::test::Harness h;
    engine::Flowchart* flow = nullptr;
    engine::SayDialog* say = nullptr;
    engine::Writer* writer = nullptr;
    engine::DialogInput* input = nullptr;
    engine::Text* story = nullptr;
    engine::Text* speaker = nullptr;
    engine::Image* portrait = nullptr;
    engine::MenuDialog* menu = nullptr;
    engine::AudioSource* typing = nullptr;

    DialogueTest() {
        notes().clear();
        auto& e = h.engine();
        e.createObject("Probe")->addComponent<DialogueProbe>();
        auto* hero = e.createObject("Hero")->addComponent<engine::Character>();
        hero->nameText = "Hero";

        auto* canvas = e.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto* box = e.createObject("Say", &canvas->transform());
        speaker = e.createObject("Name", &box->transform())->addComponent<engine::Text>();
        story = e.createObject("Story", &box->transform())->addComponent<engine::Text>();
        portrait = e.createObject("Portrait", &box->transform())->addComponent<engine::Image>();
        // Starts hidden, so that finding it active later proves the say switched it on.
        portrait->gameObject().setActive(false);
        say = box->addComponent<engine::SayDialog>();
        say->nameText = speaker;
        say->storyText = story;
        say->characterImage = portrait;
        // Ten frames of 0.02 s; the test of the fade waits eleven.
        say->fadeDuration = 0.2f;
        writer = box->addComponent<engine::Writer>();
        // At 0.02 s a frame this types exactly one character a frame, which the character and
        // click counts rely on.
        writer->writingSpeed = 50;
        typing = box->addComponent<engine::AudioSource>();
        // A voice started on waking would add an id to the clicks counted while typing.
        typing->playOnAwake = false;
        typing->clip = e.resources().load<engine::AudioClip>("Sound/Beep");
        writer->typingSound = typing;
        input = box->addComponent<engine::DialogInput>();

        auto* menuObject = e.createObject("Menu", &canvas->transform());
        menu = menuObject->addComponent<engine::MenuDialog>();
        // Each button carries its Text on a child object, where the menu test looks for the
        // option's label. The order of creation is the option's index: "Option A" is button 0.
        // Both start inactive, so an active one has been shown by the menu.
        for (const char* n : {"Option A", "Option B"}) {
            auto* b = e.createObject(n, &menuObject->transform());
            e.createObject("Label", &b->transform())->addComponent<engine::Text>();
            menu->buttons.push_back(b->addComponent<engine::Button>());
            b->setActive(false);
        }

        auto* holder = e.createObject("Flowchart");
        holder->setActive(false);  // so that it wakes with its file set
        flow = holder->addComponent<engine::Flowchart>();
        flow->file = "Test/Story";
        holder->setActive(true);
    }

    engine::Button* button(int i) { return menu->buttons[i].get(); }
    void click() { h.click(); }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(DialogueProbe)

TEST_F(DialogueTest, ASayIsWrittenOutWaitsForTheClickAndTheBlockGoesOnThroughWaitSetAndJump) {
    // The block runs up to its first wait inside this call: speaker, portrait and box are checked
    // before any frame has passed.
    ASSERT_TRUE(flow->executeBlock("Start"));
    EXPECT_TRUE(flow->isExecuting("Start"));
    EXPECT_EQ(speaker->text(), "Hero");
    ASSERT_TRUE(portrait->gameObject().activeSelf());
    EXPECT_EQ(portrait->sprite->path(), "Art/Test/Square");
    EXPECT_TRUE(say->visible());

    // One click of the typing sound for each frame that types a character, none for the spaces.
    const std::string line = "Hello Ada, {$Missing}!";  // an unknown variable stays as written
    // A set of voice ids, because one voice may still be playing when the next frame is polled and
    // must count once.
    std::set<std::uint64_t> clicks;
    auto listen = [&] {
        std::vector<engine::AudioVoice> voices;
        typing->collectVoices({}, voices);
        for (const auto& v : voices) clicks.insert(v.id);
    };
    for (int i = 0; i < 10; ++i) {  // 0.2 s at 50 characters a second, one a frame
        h.frame();
        listen();
    }
    EXPECT_EQ(story->text(), line.substr(0, 10));
    EXPECT_EQ(clicks.size(), 9u) << "\"Hello Ada,\": ten characters, one of them a space";
    // The condition listens before it tests the writer, so a click started in the frame that ends
    // the writing is still counted.
    ASSERT_TRUE(h.runUntil(
        [&] {
            listen();
            return !writer->isWriting();
        },
        1));
    EXPECT_EQ(story->text(), line);
    EXPECT_EQ(clicks.size(), 20u) << "22 characters, 2 of them spaces";
    // 0.4 s with the line complete and no input: time alone must not move the block on.
    h.frames(20);
    EXPECT_TRUE(notes().empty()) << "the say waits for the player";

    click();
    // The first note is there as soon as the click returns, while the next two need the wait to
    // run out. That is why the list is compared once here and again after running on.
    EXPECT_EQ(notes(), std::vector<std::string>{"after say"});
    ASSERT_TRUE(h.runUntil([&] { return notes().size() == 3; }, 1));
    EXPECT_EQ(notes(), (std::vector<std::string>{"after say", "after wait", "end"}));
    EXPECT_TRUE(flow->getBooleanVariable("Done"));
    EXPECT_FALSE(flow->hasExecutingBlocks());
    // 11 x 0.02 s = 0.22 s, just past the fade of 0.2 s.
    h.frames(11);
    EXPECT_FALSE(say->visible()) << "the box fades out over its fade duration once the run ends";
}

TEST_F(DialogueTest, AClickWhileWritingShowsTheWholeLineAndTheNextClickAdvances) {
    flow->executeBlock("Start");
    // A single frame leaves the writer at the start of the line, so the click lands while it is
    // still typing.
    h.frame();
    click();
    EXPECT_FALSE(writer->isWriting());
    EXPECT_EQ(story->text(), "Hello Ada, {$Missing}!");
    EXPECT_TRUE(notes().empty());
    click();
    // Just one note, as the block is now held by the wait that follows it.
    EXPECT_EQ(notes().size(), 1u);
}

TEST_F(DialogueTest, TheInputAdvancesOnSubmitAndItsKeyButNotWhileDisabledExceptFromCode) {
    // With a speed of 0 the line is complete at once, so the single press in each case goes to
    // advancing the say and is not used up on finishing the text.
    writer->writingSpeed = 0;
    input->advanceKey = engine::KeyCode::X;
    struct Case {
        const char* how;
        bool enabled;
        std::function<void()> advance;
        bool advances;
    };
    const Case cases[] = {
        {"Submit", true, [] { engine::InputInjector::tapKey(engine::KeyCode::Return); }, true},
        {"its own key", true, [] { engine::InputInjector::tapKey(engine::KeyCode::X); }, true},
        {"another key", true, [] { engine::InputInjector::tapKey(engine::KeyCode::Y); }, false},
        {"a click while disabled", false, [] { engine::InputInjector::mouseDown(0); }, false},
        {"nextLine while disabled", false, [this] { input->nextLine(); }, true},
    };
    for (const Case& c : cases) {
        notes().clear();
        // A case that does not advance leaves the block waiting at its say; stopping it lets each
        // round begin from the same place.
        flow->stopAllBlocks();
        input->setEnabled(c.enabled);
        ASSERT_TRUE(flow->executeBlock("Start")) << c.how;
        // The say gets a frame to settle into waiting before the press arrives.
        h.frame();
        c.advance();
        h.frames(3);
        // The disabled case presses the mouse button without releasing it; left held, it would
        // carry over into the next case.
        engine::InputInjector::releaseAll();
        EXPECT_EQ(!notes().empty(), c.advances) << c.how;
    }
}

TEST_F(DialogueTest, TheMenuShowsBothOptionsAndGoesOnWithTheChosenBlock) {
    writer->writingSpeed = 0;
    // Both choices run on the same menu, which also shows that it can open again after closing.
    for (int chosen : {0, 1}) {
        // Emptied each round, so that an answer left from the first choice cannot pass for the
        // second.
        flow->setStringVariable("Answer", "");
        ASSERT_TRUE(flow->executeBlock("Ask"));
        h.frames(2);
        ASSERT_TRUE(menu->showing());
        EXPECT_EQ(story->text(), "Which one?");
        EXPECT_TRUE(button(0)->gameObject().activeSelf());
        EXPECT_EQ(button(0)->gameObject().getComponentInChildren<engine::Text>()->text(), "Ada agrees");
        EXPECT_EQ(button(1)->gameObject().getComponentInChildren<engine::Text>()->text(), "Refuse");
        // Clicks the button object directly, so neither pointer position nor layout plays a part.
        button(chosen)->click();
        h.frames(2);
        EXPECT_EQ(flow->getStringVariable("Answer"), chosen == 0 ? "agree" : "refuse");
        EXPECT_FALSE(menu->showing());
        EXPECT_FALSE(button(0)->gameObject().activeSelf());
        EXPECT_FALSE(flow->hasExecutingBlocks());
    }
}

TEST_F(DialogueTest, StoppingAllBlocksFromInsideACallEndsThatBlockAtOnce) {
    ASSERT_TRUE(flow->executeBlock("Start"));
    // The first block is waiting at its say when the second one stops everything, itself included.
    // The call still returns true, since the block was found and started.
    ASSERT_TRUE(flow->executeBlock("Halt"));
    EXPECT_TRUE(notes().empty()) << "nothing after the call that stopped it runs";
    EXPECT_FALSE(flow->hasExecutingBlocks());
    h.frames(30);
    // Would advance the say if anything were still waiting on it. The 30 frames on either side,
    // 0.6 s each, give a leftover wait or fade time to show itself.
    input->nextLine();
    h.frames(30);
    EXPECT_TRUE(notes().empty()) << "the stopped say never goes on";
    EXPECT_FALSE(say->visible());
    EXPECT_TRUE(flow->executeBlock("Start")) << "a stopped block can run again";
}

TEST_F(DialogueTest, VariablesOfTheWrongTypeOrUnknownAreRefusedWithAWarning) {
    // "Name" holds a string, so the boolean setter must leave it as it is. Reading an unknown
    // boolean gives false, and both calls log the same kind of warning.
    flow->setBooleanVariable("Name", true);
    EXPECT_EQ(flow->getStringVariable("Name"), "Ada");
    EXPECT_FALSE(flow->getBooleanVariable("Nothing"));
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Warning, "no boolean variable \"Name\""));
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Warning, "no boolean variable \"Nothing\""));
    EXPECT_FALSE(flow->executeBlock("Nowhere"));
    EXPECT_TRUE(
        h.log().contains(engine::LogLevel::Error, "flowcharts/Test/Story.json: no block named \"Nowhere\""));
}

TEST(FlowchartFile, AMalformedFileIsReportedWithItsPlaceAndLeavesNoBlocks) {
    struct Case {
        const char* file;
        const char* message;
    };
    // The two numbers after the file name are line and column, so 2:94 is column 94 of the second
    // line. A file that cannot be read has no place to give. Some rows leave out the directory, as
    // the log is searched for a part of the message.
    const Case cases[] = {
        {"UnknownCommand",
         "flowcharts/Bad/UnknownCommand.json:1:94: block \"A\", command 2: unknown command \"sya\""},
        {"UnknownBlock",
         "flowcharts/Bad/UnknownBlock.json:1:74: block \"A\", command 1: no block named \"Nowhere\""},
        {"MenuBlock", "MenuBlock.json:2:94: block \"A\", command 1, option 2: no block named \"Gone\""},
        {"Syntax", "flowcharts/Bad/Syntax.json:1:49: parse error: expected a value"},
        {"UnknownKey", "UnknownKey.json:1:86: block \"A\", command 1: unknown key \"speed\""},
        {"UnknownVariable", "UnknownVariable.json:2:93: block \"A\", command 1: the boolean \"Flag\" takes true or false"},
        {"OneOption", "OneOption.json:1:76: block \"A\", command 1: \"options\" must hold two options"},
        {"TwoBlocks", "TwoBlocks.json:1:58: block \"A\": a second block of that name"},
        {"Missing", "flowcharts/Bad/Missing.json: the flowchart file cannot be read"},
    };
    for (const Case& c : cases) {
        // A fresh engine for each file keeps one case's messages out of the next one's log.
        engine::test::Harness h;
        auto* o = h.engine().createObject("Flowchart");
        o->setActive(false);
        auto* flow = o->addComponent<engine::Flowchart>();
        flow->file = std::string("Bad/") + c.file;
        // Waking is what loads the file, so the error must be in the log now, with no frame run.
        o->setActive(true);
        EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, c.message)) << c.file;
        // Several of the messages name block "A", yet it must not survive: one mistake rejects the
        // whole file, even where the first block of that name was well formed.
        EXPECT_FALSE(flow->hasBlock("A")) << c.file;
        EXPECT_FALSE(flow->executeBlock("A")) << c.file;
    }
}
