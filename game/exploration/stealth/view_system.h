// ViewSystem: a guard's field of view drawn as a translucent fan on the floor, bright at the guard and
// fading to nothing at the edge of its range. Rays swept across the fan stop at obstacles (colliders on the
// `obsLayer` layers), so the outline follows the walls. It is display only: what a guard sees is decided by
// its vision trigger and sight line. The component sits on the guard's vision child, so the fan turns with
// the guard; the fan itself is a separate root object (the viewer, "<guard>_Viewer") whose mesh is rebuilt
// only when the guard turns, the point count changes or a point's distance changes, and is otherwise moved
// along with the guard. It is hidden while the main camera is farther than DisplayViewDis from the guard.
//
// The fan is drawn in the "Custom/Light" look: a warm lamplight added onto the floor, at the strength of
// each vertex's colour (full at the guard, none at the end of the range).
#pragma once

#include <array>
#include <string>

#include "engine/core/registry.h"
#include "engine/render/mesh_renderer.h"

class ViewSystem : public engine::Component {
  public:
    static constexpr int kPoints = 50;  // the point buffer: the apex, the two edges and 47 sweep points

    float ViewDistance = 4;     // range of the fan
    float ViewAngleRate = 60;   // opening angle, degrees
    float OneAngleRate = 1;     // angular step of the sweep, degrees; 0 turns the component off
    float PerAngleCut = 10;     // spacing of the rim points in open space, degrees
    float DisplayViewDis = 12;  // the fan shows while the main camera is this close to the guard
    int obsLayer = 0;           // the layers whose colliders cut the fan
    int ViewerSortingLayer_Int = 0;

    std::array<engine::Vec3, kPoints> HitPoints{};
    std::array<float, kPoints> HitObjDistance{};
    std::array<float, kPoints> OldObjDistance{};
    static constexpr float MonsterDefaultRotate = 270;  // a guard facing down looks down
    std::string ViewSortingName = "Default";
    static constexpr float D2R = 0.0174533f;

    engine::Handle<engine::GameObject> ViewRange;  // the viewer
    std::string ViewerName;
    engine::Vec2 MonsterCenter{};  // the vision child's position
    float MonsterRotate = 0;       // the fan's centre direction, radians
    int PointsCount = 0;           // points in use in HitPoints
    bool SameHitDistance = false;
    engine::Vec3 PosDataSelect{};  // the guard's position at the last change test
    float RotateData = 0;          // the fan's angle at the last change test, degrees
    int HitCountData = 0;          // the point count of the last update
    engine::Vec3 PosDis{};         // the guard's move since the last change test
    bool Spawning = false;         // this update rebuilt the mesh
    bool FirstSpawn = true;
    bool HaveRotate = false;

    // Removes the viewer with its mesh.
    void DestoryMesh();
    static float Distance(engine::Vec3 Pos1, engine::Vec3 Pos2);
    // The first step of an update: the apex, the centre direction, the guard's move.
    void BeginClear();
    // Rebuilds the viewer's mesh from the points in use.
    void MeshSpawner();

    // The viewer's renderer, or nullptr once the viewer is gone.
    engine::MeshRenderer* viewer() const;

    void start() override;
    void update() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<ViewSystem>& t);

  private:
    struct Cast {
        engine::Vec3 point;
        const engine::Collider2D* collider = nullptr;
    };
    // The ray at a sweep angle (degrees from the start edge): its hit point, or its full-length end.
    Cast cast(float theta);
    void sweep();
    void append(engine::Vec3 point);
    engine::GameObject& guardObject() const;

    engine::Handle<engine::MeshRenderer> _viewer;
    float lastTheta_ = -1;  // the ray cast last, reused when the sweep asks for it again
    Cast last_{};
    bool overflowTold_ = false;
};
