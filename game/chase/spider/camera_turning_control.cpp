// The spider chase's corners.
#include "game/chase/spider/camera_turning_control.h"

#include "game/chase/spider/parkour_spider.h"
#include "game/foundation/boot/fade.h"

namespace {
using Direction = ParkourPlayer::AniMoveDirection;
const engine::TraceEvent kCornerTaken{"chase-corner", {"corner"}};
}  // namespace

// The table must stay in route order, because Turn and TakeCorner pick rows by index and give
// indexes 0 to 3 extra meaning. Each point lies on its row's threshold: the third has threshold y
// -184 and point (-77, -184).
const std::array<CameraTurningControl::Corner, 4>& CameraTurningControl::Corners() {
    static const std::array<Corner, 4> corners{{
        {false, true, -100, {-105, -100}, {1, 0}, false, Direction::Right, "TurnRight"},
        {true, false, -77, {-77, -100}, {0, -1}, true, Direction::Down, "Back"},
        {false, true, -184, {-77, -184}, {-1, 0}, false, Direction::Left, "TurnLeft"},
        {true, true, -112, {-112, -184}, {0, -1}, true, Direction::Down, "Back"},
    }};
    return corners;
}

// The comparisons are strict, so a camera exactly on the threshold has arrived. For the first
// corner, y -99.9 still waits while -100 and -100.4 both count as reached.
bool CameraTurningControl::BeforeCorner(const Corner& corner, engine::Vec3 cameraPosition) {
    const float v = corner.onX ? cameraPosition.x : cameraPosition.y;
    return corner.waitAbove ? v > corner.threshold : v < corner.threshold;
}

void CameraTurningControl::StartChecking(bool haveSave) {
    startRoutine(haveSave ? FourthTurn() : FirstTurn());
}

engine::Routine CameraTurningControl::FirstTurn() {
    return Turn(0);
}
engine::Routine CameraTurningControl::SecondTurn() {
    return Turn(1);
}
engine::Routine CameraTurningControl::ThirdTurn() {
    return Turn(2);
}
engine::Routine CameraTurningControl::FourthTurn() {
    return Turn(3);
}

engine::Routine CameraTurningControl::Turn(int index) {
    if (index == 0) {
        // Only the first corner waits for the fade; the later ones start from a chase already
        // under way.
        engine::Handle<Fade> fade = Fade::instance();
        co_await Fade::endOfFramesWhileFading(fade);
    }
    engine::Handle<ParkourCamera_Spider> camera = ParkourCamera_Spider::Current();
    while (camera && BeforeCorner(Corners()[index], camera->transform().position()))
        co_await engine::endOfFrame();
    // A camera destroyed during the wait ends the chain here, so no later corner is started.
    if (!camera) co_return;
    TakeCorner(index);
    if (index == 0) startRoutine(SecondTurn());
    if (index == 1) startRoutine(ThirdTurn());
    if (index == 2) startRoutine(FourthTurn());
}

void CameraTurningControl::TakeCorner(int index) {
    const Corner& corner = Corners()[index];
    auto manager = ParkourGameManager_Spider::Current();
    kCornerTaken.emit(index + 1);
    if (index == 0 && manager) manager->DestoryTutorial();
    if (auto camera = ParkourCamera_Spider::Current()) {
        // The scroll can overshoot a threshold between two checks. Putting the camera on the point
        // removes the excess, so errors do not add up and the next leg runs on the right line.
        camera->transform().setPosition({corner.point.x, corner.point.y, -10});
        camera->MoveTowardsDirection(corner.direction);
    }
    if (auto runner = ParkourPlayer_Spider::Current()) {
        if (corner.runnerTurnsBack) {
            runner->CornerTurnBack(corner.facing);
        } else {
            runner->AniDirection(corner.facing);
            runner->Controllable(false);
        }
    }
    // The camera now stands at (-77, -184) scrolling left, the same state StartGame restores from
    // the checkpoint.
    if (index == 2 && manager) manager->SpiderSavePoint();
    if (auto spider = ParkourEnemy_Spider::Current()) {
        // After a checkpoint start the spider has been held still until this corner. On a full run
        // StartGame has already set it moving.
        if (index == 3) spider->StartMoving();
        // The flag is only raised here; the spider's TurnFinish lowers it again.
        if (engine::Animator* anim = spider->Anim()) anim->setBool(corner.spiderBool, true);
    }
}

void CameraTurningControl::reflect(engine::TypeBuilder<CameraTurningControl>&) {}

ENGINE_REGISTER_COMPONENT(CameraTurningControl)
