// The lectern doll: its cutscene (the camera up and back, the four lines in order with the whip and the
// standing up between them, the player locked throughout) and the cracked glasses it gives, by what the save
// holds already; and the doll's sounds by name.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "game/chapter1/story_room.h"
#include "game/chapter1/tree/lectern_doll.h"
#include "game/exploration/camera/player_camera.h"
#include "game/foundation/popup/obj_get_dia.h"

using engine::Vec3;
using grid_world::cell;

namespace {

// Eighteen rows of fourteen open cells, tall enough for the player to stand at (6, 13) with the
// doll three rows above.
const std::vector<std::string> kRoom(18, "..............");

// Counts the entries under this key that are also marked found. It returns a number rather than
// yes or no, so an entry added twice shows up, and a listed entry with isFind false counts as 0.
int collected(const char* key) {
    const auto& items = DataManager::playData.NoteItemList;
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const NoteItem& item) {
        return item.ItemName == key && item.isFind;
    }));
}

struct Lectern : story_room::Room {
    DollAnimEvent* doll = nullptr;
    PlayerCamera* follow = nullptr;
    engine::SpriteRenderer* glitter = nullptr;

    // The doll is created asleep and wired completely before setActive(true), so its start-up code
    // already finds the player, the camera, the animator and the clips in place. The frame after
    // that lets the start-up run before a test calls WhipAnim.
    void build() {
        open(kRoom, cell(6, 13), {6.5f, 13.5f, -10}, 5);
        follow = followCamera();
        engine::GameObject* o = player_world::asleep(h, "Lectern Doll", cell(6, 16));
        o->addComponent<engine::AudioSource>()->playOnAwake = false;
        player_world::sprite(*h.engine().createObject("Sprite", &o->transform()));
        o->addComponent<engine::Animator>()->setController("Chapter1/Tree/Lectern Doll");
        glitter = player_world::sprite(*h.engine().createObject("Glitter"));
        doll = o->addComponent<DollAnimEvent>();
        doll->player = player;
        doll->PCamera = follow;
        doll->Whip = o->getComponent<engine::Animator>();
        doll->bringbring = glitter;
        auto clip = [&](const char* name) { return h.engine().resources().load<engine::AudioClip>(name); };
        doll->whipSound = clip("Sound/Wood Gate Open Sound");
        doll->dollYellingSound = clip("Sound/Found Player Sound");
        doll->roarSound = clip("Sound/Teacher Eating Sound");
        o->setActive(true);
        h.frame();
    }
    Vec3 cameraAt() { return engine::Camera::main()->transform().position(); }
};

// The room is kept apart from the gtest fixture so that the table test below can build a new
// Lectern for each case.
struct LecternTest : ::testing::Test, Lectern {};

}  // namespace

TEST_F(LecternTest, TheCutsceneLooksUpAtTheDollThroughItsFourLinesAndComesBack) {
    build();
    doll->WhipAnim();
    EXPECT_TRUE(player->AnimPlaying);
    EXPECT_FALSE(glitter->enabled());
    // WhipAnim locks the player and hides the glitter at once but lets go of the camera only after
    // a delay, so this must be checked before any time passes; the 0.1 s that follows covers the
    // 0.05 s.
    EXPECT_FALSE(follow->stopTracking) << "0.05 s later";
    h.runFor(0.1);
    EXPECT_TRUE(follow->stopTracking);
    h.runFor(1.5);
    // Only the height changes: the camera goes from y 13.5 up to 17 and keeps its x and z.
    EXPECT_TRUE(engine::nearlyEqual(cameraAt(), {6.5f, 17, -10}));
    ASSERT_TRUE(advance());
    EXPECT_TRUE(doll->Whip->currentStateInfo(0).isName("Whip"));
    ASSERT_TRUE(advance());
    ASSERT_TRUE(advance());
    EXPECT_FALSE(doll->Whip->currentStateInfo(0).isName("StandUp")) << "0.25 s after the line";
    h.runFor(0.3);
    EXPECT_TRUE(doll->Whip->currentStateInfo(0).isName("StandUp"));
    ASSERT_TRUE(advance());
    EXPECT_TRUE(player->AnimPlaying);
    // The camera needs about two seconds to come back, and the player stays locked meanwhile. The
    // distance is checked to within 0.05 because the camera may still be settling; tracking and
    // the glitter return only with the release.
    h.runFor(2.1);
    EXPECT_LT((cameraAt() - Vec3{6.5f, 13.5f, -10}).magnitude(), 0.05f);
    ASSERT_TRUE(released(0.5));
    EXPECT_FALSE(follow->stopTracking);
    EXPECT_TRUE(glitter->enabled());
    EXPECT_EQ(said.keys, (std::vector<std::string>{"1-1講台0", "1-1講台1", "1-1講台2", "1-1講台3"}));
}

TEST(LecternDoll, TheCrackedGlassesAreGivenUnlessTheSaveHoldsThemFound) {
    struct Case {
        const char* what;
        std::vector<NoteItem> before;
        bool given;
    };
    const Case cases[] = {
        {"nothing found yet", {}, true},
        {"found before", {NoteItem{"眼盲心直(一)", true}}, false},
        {"listed but not found", {NoteItem{"眼盲心直(一)", false}}, true},
        {"another entry found", {NoteItem{"百年不輟(一)", true}}, true},
    };
    for (const Case& c : cases) {
        Lectern t;
        t.build();
        // The entries are added after the doll has started, so the case found before also shows
        // that the save is read during the cutscene and not at start-up.
        for (const NoteItem& item : c.before) DataManager::playData.NoteItemList.Add(item);
        const int before = collected(DollAnimEvent::kEntry);
        // Emptied so that a key found here afterwards can only come from this cutscene.
        ObjGetDia::instance()->ObjDiaLV = "";
        t.doll->WhipAnim();
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(t.advance()) << c.what;
        ASSERT_TRUE(t.released()) << c.what;
        EXPECT_EQ(ObjGetDia::instance()->ObjDiaLV, c.given ? DollAnimEvent::kEntry : "") << c.what;
        // Compared with the count taken before: a save that already holds the glasses stays at 1,
        // while one that lists them as not found goes from 0 to 1.
        EXPECT_EQ(collected(DollAnimEvent::kEntry), before + (c.given ? 1 : 0)) << c.what;
        EXPECT_EQ(t.doll->gotTheEasterEgg, !c.given) << c.what;
    }
}

TEST_F(LecternTest, TheDollsSoundsAreSetByNameAndAnyOtherNameReplaysTheSourceAsItIs) {
    build();
    engine::AudioSource* source = doll->audioSource();
    struct Case {
        const char* name;
        const engine::AudioClipRef* clip;
        float volume, pitchLow, pitchHigh;
    };
    // The order matters, because the last two rows expect the clip, volume and pitch that the roar
    // left behind. Equal pitch bounds mean an exact pitch, while the yell may land anywhere from
    // 0.8 to 1.2.
    const Case cases[] = {
        {"Whip", &doll->whipSound, 2, 1, 1},
        {"Doll Yelling", &doll->dollYellingSound, 1, 0.8f, 1.2f},
        {"Roar", &doll->roarSound, 1, 0.5f, 0.5f},
        {"Something Else", &doll->roarSound, 1, 0.5f, 0.5f},  // as the roar left it
        {"", &doll->roarSound, 1, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        // Stopped first, so that isPlaying below proves this call started the sound and not the
        // one before it.
        source->stop();
        doll->AudioPlaying(c.name);
        EXPECT_EQ(source->clip, *c.clip) << c.name;
        EXPECT_FLOAT_EQ(source->volume, c.volume) << c.name;
        EXPECT_GE(source->pitch(), c.pitchLow) << c.name;
        EXPECT_LE(source->pitch(), c.pitchHigh) << c.name;
        EXPECT_TRUE(source->isPlaying()) << c.name;
    }
}
