// The rainbow class's box game: the cell in front of the alcove that a press walks to; the small box's
// refusals, its walk and line, the board fading in and the box rising to exactly 6.92 and stopping; and the
// board's blocks and slots: a block alone in a slot is fixed, a second block on a filled slot stays loose and
// the slot counts once, a block let go off the slots goes home, and six filled slots end the game with the
// small box's pictures in the slots' order, not the order they were filled in.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/chapter1/rainbow/approach_cell.h"
#include "game/chapter1/rainbow/box_game.h"
#include "tests/game/chapter1/rainbow/alcove_room.h"

using engine::Vec2;
using engine::Vec3;
using grid_world::cell;

namespace {

engine::SpriteRef picture(const std::string& path) {
    return engine::Engine::current().resources().load<engine::Sprite>(path);
}

engine::GameObject* element(engine::test::Harness& h, const std::string& name, engine::Transform* parent,
                            Vec2 at, Vec2 size) {
    engine::GameObject* o = h.engine().createObject(name, parent);
    auto& rect = engine::RectTransform::of(*o);
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return o;
}

// Kept apart from the test fixture, like the room under it, so that a test can build several
// scenes one after another. build() joins the box, the board and the tunnel, and the helpers below
// stand in for the mouse.
struct Scene : alcove::Room {
    engine::GameObject* boardObject = nullptr;
    engine::CanvasGroup* group = nullptr;
    GameBox* board = nullptr;
    std::vector<AreaUse*> slots;
    std::vector<BlockUse*> blocks;
    engine::GameObject* box = nullptr;
    smallGameBox* game = nullptr;

    // The board: a canvas with its group, a panel, the game box with its six slots and six blocks; the small
    // box in the alcove at (10, 4.1) with its six picture children, in front of the tunnel.
    void build(Vec3 start = cell(10, 1)) {
        // This comes first because it makes the player and the tunnel that the small box and the
        // board are given further down.
        openAlcove(start);

        boardObject = h.engine().createObject("Board");
        // The board starts inactive, transparent and deaf to the pointer. Opening it has to change
        // all three, which the press test checks one by one.
        boardObject->setActive(false);
        boardObject->addComponent<engine::Canvas>();
        engine::RectTransform::of(*boardObject);
        group = boardObject->addComponent<engine::CanvasGroup>();
        group->alpha = 0;
        group->blocksRaycasts = false;
        engine::GameObject* panel = element(h, "Panel", &boardObject->transform(), {}, {1500, 900});
        engine::GameObject* gameBox = element(h, "Game Box", &panel->transform(), {}, {1500, 900});
        engine::GameObject* area = element(h, "Slots", &gameBox->transform(), {}, {1500, 900});
        // The slots run from x -500 to 500 in steps of 200, and the blocks use the same columns
        // 400 lower, so no block starts on a slot.
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* s = element(h, "Slot " + std::to_string(i + 1), &area->transform(),
                                            {-500.0f + 200 * i, 200}, {180, 180});
            s->addComponent<engine::Image>();
            slots.push_back(s->addComponent<AreaUse>());
        }
        board = gameBox->addComponent<GameBox>();
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* b = element(h, "Block " + std::to_string(i + 1), &gameBox->transform(),
                                            {-500.0f + 200 * i, -200}, {120, 120});
            const std::string art = "Art/Chapter1/Props/Soft Block " + std::to_string(i + 1);
            b->addComponent<engine::Image>()->sprite = picture(art);
            b->addComponent<engine::CanvasGroup>();
            BlockUse* block = b->addComponent<BlockUse>();
            // The picture a block takes once it is fixed. The tests tell a fixed block from a
            // loose one by it, and look for it again on the small box.
            block->Conversion = picture(art + " Fixed");
            block->Area = area;
            block->gb = board;
            blocks.push_back(block);
        }
        box = player_world::asleep(h, "Small Box", {10, 4.1f, 0});
        for (int i = 0; i < 6; ++i)
            h.engine().createObject("Picture", &box->transform())->addComponent<engine::SpriteRenderer>();
        box->addComponent<engine::BoxCollider2D>()->size = {0.6f, 0.6f};
        game = box->addComponent<smallGameBox>();
        game->player = player;
        game->canvasGroup = group;
        game->gameBox = board;
        game->tunnel = &tunnel->gameObject();
        box->setActive(true);
        // The slots go in from left to right, and the small box's picture children are matched to
        // them by index: child 0 belongs to slot 1.
        for (AreaUse* s : slots) board->boxInside.emplace_back(&s->gameObject());
        board->smallBox = box;
        board->tunnel = tunnel;
        h.frame();
    }

    Vec2 screenAt(const engine::Component& c) const {
        return c.getComponent<engine::RectTransform>()->screenPosition();
    }
    // A drag of the block to the slot (none: let go off the slots), as the interface sends it.
    void drag(int block, int slot) {
        // The handlers are called directly, so a drag works whether or not the board lets the
        // pointer through. The drop comes before the end of the drag, so the block already knows
        // whether a slot took it when it decides to go home.
        engine::PointerEventData data;
        data.pointerDrag = &blocks[block]->gameObject();
        blocks[block]->onBeginDrag(data);
        data.position = slot >= 0 ? screenAt(*slots[slot]) : Vec2{5, 5};
        blocks[block]->onDrag(data);
        if (slot >= 0) slots[slot]->onDrop(data);
        blocks[block]->onEndDrag(data);
        h.frame();
    }
    // A fixed block has switched its own component off, which is what this reads.
    bool fixed(int block) const { return !blocks[block]->enabled(); }
    engine::SpriteRef shown(int block) const { return blocks[block]->getComponent<engine::Image>()->sprite; }
    bool tunnelOpen() const { return tunnel->getComponent<engine::BoxCollider2D>()->enabled(); }
};

struct BoxGame : ::testing::Test, Scene {};

}  // namespace

TEST_F(BoxGame, ThePressWalksToTheReachableCellWithTheShortestPathTheEarlierOnATie) {
    openAlcove(cell(10, 1));
    struct Case {
        Vec3 from;
        std::optional<Vec3> cell;
    };
    const Case cases[] = {
        {cell(10, 1), Vec3{10.5f, 3.5f, 0}},  // straight below
        {cell(9, 1), Vec3{9.5f, 3.5f, 0}},   {cell(12, 5), Vec3{11.5f, 5.5f, 0}},
        {cell(8, 3), Vec3{9.5f, 3.5f, 0}},  // as near as (8.5, 4.5), and earlier in the list
        {cell(0, 8), std::nullopt},         // the pocket reaches none
    };
    for (const Case& c : cases) {
        const std::optional<Vec3> got = rainbow::approachCell(c.from);
        // Asserted first, since the comparison below reads the value and an empty optional has
        // none.
        ASSERT_EQ(got.has_value(), c.cell.has_value()) << c.from.x << "," << c.from.y;
        if (got) {
            EXPECT_EQ(*got, *c.cell) << c.from.x << "," << c.from.y;
        }
    }
}

TEST_F(BoxGame, APressIsIgnoredWhileThePlayerIsLockedTheBoxIsBusyOrNoCellCanBeReached) {
    // Each round sets up one reason and leaves the other two out: 0 locks the player, 1 marks the
    // box busy, 2 puts the player in the walled pocket.
    for (int which = 0; which < 3; ++which) {
        Scene t;
        t.build(which == 2 ? cell(0, 8) : cell(10, 1));
        t.player->AnimPlaying = which == 0;
        t.game->Trigger = which == 1;
        t.game->onMouseDown();
        t.h.frames(5);
        // The flags are compared with what the round set, so the press may neither set nor clear
        // them.
        EXPECT_EQ(t.game->Trigger, which == 1) << which;
        EXPECT_EQ(t.player->AnimPlaying, which == 0) << which;
        EXPECT_FALSE(t.boardObject->activeSelf()) << which;
        EXPECT_TRUE(t.said.keys.empty()) << which;
    }
}

TEST_F(BoxGame, ThePressWalksTalksOpensTheBoardAndTheFinishedBoxRisesToExactlyItsHeight) {
    build(cell(12, 1));
    game->onMouseDown();
    // Checked with no frame in between: the press locks the player and switches the board on at
    // once, though the board is still transparent until its fade.
    EXPECT_TRUE(player->AnimPlaying);
    EXPECT_TRUE(boardObject->activeSelf());
    ASSERT_TRUE(advance());
    EXPECT_EQ(at(), (Vec3{10.5f, 3.5f, 0}));
    EXPECT_EQ(said.keys, (std::vector<std::string>{"彩虹班結尾1塞軟積木"}));
    ASSERT_TRUE(h.runUntil([&] { return game->Stage == 2; }, 2));
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->blocksRaycasts);
    h.runFor(1);
    EXPECT_EQ(box->transform().position().y, 4.1f) << "the box waits for the board";
    // This flag is what the box waits for. It is cleared by hand here in place of playing the
    // board; the last test shows the sixth slot clearing it.
    board->smallSetBool = false;
    ASSERT_TRUE(released(4));
    // Exact equality, so a rise that ended a fraction above or below its height would fail.
    EXPECT_EQ(box->transform().position(), (Vec3{10, smallGameBox::kRisenY, 0}));
    EXPECT_EQ(game->Stage, 3);
    EXPECT_TRUE(tunnelOpen());
    h.runFor(0.5);
    EXPECT_EQ(box->transform().position().y, smallGameBox::kRisenY) << "it stops there";
}

TEST_F(BoxGame, APressDuringAWalkTalksWhereTheWalkStopsAndThenWalksToTheBox) {
    build(cell(2, 1));
    player->Move(cell(2, 8));
    h.frames(3);
    ASSERT_TRUE(player->Moving);
    game->onMouseDown();
    // The press does not start its own walk while another is going on; -1 marks the time in which
    // the old walk is brought to a stop.
    EXPECT_EQ(game->Stage, -1);
    ASSERT_TRUE(h.runUntil([&] { return hub->charting; }, 2));
    const Vec3 stopped = at();
    EXPECT_EQ(stopped.x, 2.5f);
    // The old walk was bound for row 8, so a stop below 3 shows that it was cut short and not
    // finished.
    EXPECT_LT(stopped.y, 3) << "it stopped at the next cell or so";
    ASSERT_TRUE(advance());
    ASSERT_TRUE(h.runUntil([&] { return game->Stage == 1; }, 5));
    EXPECT_EQ(at(), (Vec3{9.5f, 3.5f, 0})) << "the cell chosen from where the press came";
}

TEST_F(BoxGame, ABlockAloneInASlotIsFixedASecondStaysLooseAndTheSlotCountsOnce) {
    build();
    boardObject->setActive(true);
    h.frame();
    // Block 1 goes into the empty third slot. It changes its picture, grows from 120 to 310 and
    // can no longer be dragged.
    drag(0, 2);
    EXPECT_TRUE(fixed(0));
    EXPECT_EQ(shown(0), blocks[0]->Conversion);
    EXPECT_EQ(engine::RectTransform::of(blocks[0]->gameObject()).sizeDelta, (Vec2{310, 310}));
    EXPECT_EQ(board->onBox.size(), 1u);
    EXPECT_EQ(&slots[2]->transform().parent()->gameObject(), &board->gameObject())
        << "the counted slot has left the container";

    drag(1, 2);
    EXPECT_FALSE(fixed(1)) << "two blocks in one slot";
    EXPECT_NE(shown(1), blocks[1]->Conversion);
    EXPECT_EQ(board->onBox.size(), 1u);
    // Still loose, the second block can be dragged again, and in an empty slot it is fixed. The
    // count goes 1, 1, 2 over the three drags.
    drag(1, 4);
    EXPECT_TRUE(fixed(1));
    EXPECT_EQ(board->onBox.size(), 2u);

    // Both the place on the screen and the parent are noted before the drag, since a block must
    // come back to the same spot in the same part of the tree.
    const Vec2 home = screenAt(*blocks[2]);
    const engine::Transform* parent = blocks[2]->transform().parent();
    drag(2, -1);
    EXPECT_EQ(screenAt(*blocks[2]), home) << "let go off the slots, it goes back";
    EXPECT_EQ(blocks[2]->transform().parent(), parent);
    EXPECT_FALSE(fixed(2));
    // Four slots are still empty, so the game is not over.
    EXPECT_TRUE(board->smallSetBool);
}

TEST_F(BoxGame, SixFilledSlotsEndTheGameWithThePicturesInTheSlotsOrder) {
    build();
    boardObject->setActive(true);
    // The press that would fade the board in is skipped, so it is made visible by hand; from 0,
    // the fade-out below would prove nothing.
    group->alpha = 1;
    h.frame();
    // Filling the slots backwards keeps the two orders apart: slot 1 gets block 6, which was
    // dropped last, so picture 0 must show block 6 and not block 1.
    for (int i = 0; i < 6; ++i) drag(i, 5 - i);  // block 1 into the last slot, and so on
    EXPECT_FALSE(board->smallSetBool);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_TRUE(tunnelOpen());
    for (int i = 0; i < 6; ++i) {
        const auto* shownOnBox =
            box->transform().child(i)->gameObject().getComponent<engine::SpriteRenderer>();
        EXPECT_EQ(shownOnBox->sprite, blocks[5 - i]->Conversion) << i;
    }
    // The frame at the end of the last drag has already begun the fade, so the alpha is below 1
    // before any more time passes.
    EXPECT_LT(group->alpha, 1);
    h.runFor(1.2);
    EXPECT_EQ(group->alpha, 0) << "the board has faded out";
}
