#pragma once
#include <memory>

#include "engine/anim/AnimatorController.h"

// The golfer's state machine, shared by every golfer: an idle loop, the drive ("Shoot"), the
// perfect drive ("PerfectShoot", paced by the float "PerfectShotSpeed"), the putt ("PuttShoot",
// which holds its finish until "Restart") and "Restart" back to the address pose. The swings call
// "PreparePefectShotClub", then "PreparePefectShotBall", then "Shoot" (perfect drive), or only
// "Shoot" (drive, putt), and "Woosh" as the club comes down.
class GolferAnimations {
public:
    // Paths of the animated parts below the golfer's root.
    static constexpr const char* bodyPath = "Body";
    static constexpr const char* headPath = "Body/Head";
    static constexpr const char* armsPath = "Body/Arms";
    static constexpr const char* clubPath = "Body/Arms/Club";

    // Clip times of the hooks, in seconds (before the state's speed).
    static constexpr float driveWooshTime = 0.5f;
    static constexpr float driveShootTime = 0.62f;
    static constexpr float perfectClubTime = 0.5f;
    static constexpr float perfectBallTime = 1.35f;
    static constexpr float perfectWooshTime = 1.4f;
    static constexpr float perfectShootTime = 1.5f;
    static constexpr float puttWooshTime = 0.35f;
    static constexpr float puttShootTime = 0.5f;

    static std::shared_ptr<const engine::AnimatorController> Controller();
};
