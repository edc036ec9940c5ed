/*
 * Builds the golfer's animation clips from tables of key times and angles, and joins them into one
 * state machine. Every clip passes its arms, club and body curves through Pose; the swings then
 * add their timed events. Each clip's last keys equal the first keys of the clip that follows it
 * on exit time, so moving an end pose means changing both clips. The state machine is assembled
 * once and the same object is handed to every caller.
 */
#include "Game/GolferAnimations.h"

#include <initializer_list>

#include "engine/anim/AnimationClip.h"

using engine::AnimationClip;
using engine::AnimationCurve;
using Property = engine::AnimationClip::Property;

namespace {

// A key of a pose curve. Turning points and holds are flat (the motion eases in and out there);
// keys a swing passes through at speed (the impact) take the slope of their neighbours.
struct Key {
    float time;
    float value;
    // Only the impact keys pass false here; every other key rests on a zero slope.
    bool flat = true;
};

// Turns a key table into a curve. A key that isn't flat gets the slope of the line between its two
// neighbours: for the drive's arms at impact that is (150 - -120) / (0.85 - 0.45) = 675 degrees
// per second. Key times must rise strictly, since that gap is the divisor.
AnimationCurve Curve(std::initializer_list<Key> keys) {
    const std::vector<Key> k(keys);
    AnimationCurve curve;
    for (size_t i = 0; i < k.size(); ++i) {
        float tangent = 0.f;
        // The first and last keys have a neighbour on one side only, so they stay flat whatever
        // their flag says.
        if (!k[i].flat && i > 0 && i + 1 < k.size())
            tangent = (k[i + 1].value - k[i - 1].value) / (k[i + 1].time - k[i - 1].time);
        curve.AddKey(engine::Keyframe{k[i].time, k[i].value, tangent, tangent});
    }
    return curve;
}

// The address pose: arms forward of the body, club head on the ground just ahead of the feet.
constexpr float kArmsAddress = 20.f;
// The club hangs below the arms in the hierarchy, so its angle adds to theirs: at address it
// stands at 20 + 30 = 50 degrees to the body.
constexpr float kClubAddress = 30.f;
// Top of the backswing and the finish of a full swing.
constexpr float kArmsTop = -120.f;
constexpr float kClubTop = -40.f;
constexpr float kArmsFinish = 150.f;
constexpr float kClubFinish = 40.f;

// Each clip sets all three rotations, even for a part that stays still, so a clip gives a complete
// pose on its own.
void Pose(AnimationClip& clip, AnimationCurve arms, AnimationCurve club, AnimationCurve body) {
    clip.AddCurve(GolferAnimations::armsPath, Property::RotationZ, std::move(arms));
    clip.AddCurve(GolferAnimations::clubPath, Property::RotationZ, std::move(club));
    clip.AddCurve(GolferAnimations::bodyPath, Property::RotationZ, std::move(body));
}

// The loop closes without a jump because the keys at 0 and 2 seconds are equal. In between, the
// arms sway by 2 degrees and the body stretches by 1.5 percent.
std::shared_ptr<AnimationClip> Idle() {
    auto clip = std::make_shared<AnimationClip>("Idle", 2.f, true);
    Pose(*clip, Curve({{0.f, kArmsAddress}, {1.f, kArmsAddress + 2.f}, {2.f, kArmsAddress}}),
         Curve({{0.f, kClubAddress}, {2.f, kClubAddress}}), Curve({{0.f, 0.f}, {2.f, 0.f}}));
    clip->AddCurve(GolferAnimations::bodyPath, Property::ScaleY, Curve({{0.f, 1.f}, {1.f, 1.015f}, {2.f, 1.f}}));
    return clip;
}

// Arms and club pass the impact at their address angles, so the club head meets the ball where it
// stood at rest. The downswing turns the arms 140 degrees, from -120 to 20, in 0.17 seconds.
std::shared_ptr<AnimationClip> Drive() {
    auto clip = std::make_shared<AnimationClip>("Shoot", 1.3f);
    const float hit = GolferAnimations::driveShootTime;
    Pose(*clip,
         Curve({{0.f, kArmsAddress}, {0.45f, kArmsTop}, {hit, kArmsAddress, false}, {0.85f, kArmsFinish},
                {1.3f, kArmsAddress}}),
         Curve({{0.f, kClubAddress}, {0.45f, kClubTop}, {hit, kClubAddress, false}, {0.85f, kClubFinish},
                {1.3f, kClubAddress}}),
         Curve({{0.f, 0.f}, {0.45f, 5.f}, {hit, 0.f, false}, {0.85f, -6.f}, {1.3f, 0.f}}));
    clip->AddEvent(GolferAnimations::driveWooshTime, "Woosh");
    // The event shares its time with the impact keys through hit, so moving driveShootTime moves
    // both together.
    clip->AddEvent(hit, "Shoot");
    return clip;
}

// Between top and release the arms creep only from -120 to -128 degrees over 0.85 seconds. They
// then cover 148 degrees in 0.15 seconds. The named times must stay in the order top, release, hit
// and below 1.75, or the keys fall out of order.
std::shared_ptr<AnimationClip> PerfectDrive() {
    auto clip = std::make_shared<AnimationClip>("PerfectShoot", 2.4f);
    const float top = GolferAnimations::perfectClubTime;
    const float release = GolferAnimations::perfectBallTime;
    const float hit = GolferAnimations::perfectShootTime;
    // The club winds up at the top and holds there while it charges, then whips through.
    Pose(*clip,
         Curve({{0.f, kArmsAddress}, {top, kArmsTop}, {release, kArmsTop - 8.f}, {hit, kArmsAddress, false},
                {1.75f, kArmsFinish + 10.f}, {2.4f, kArmsAddress}}),
         Curve({{0.f, kClubAddress}, {top, kClubTop}, {release, kClubTop - 8.f}, {hit, kClubAddress, false},
                {1.75f, kClubFinish + 5.f}, {2.4f, kClubAddress}}),
         Curve({{0.f, 0.f}, {top, 6.f}, {release, 8.f}, {hit, 0.f, false}, {1.75f, -8.f}, {2.4f, 0.f}}));
    clip->AddEvent(top, "PreparePefectShotClub");
    clip->AddEvent(release, "PreparePefectShotBall");
    clip->AddEvent(GolferAnimations::perfectWooshTime, "Woosh");
    clip->AddEvent(hit, "Shoot");
    return clip;
}

constexpr float kArmsPuttBack = -15.f;
constexpr float kArmsPuttFinish = 40.f;

// Only the arms move: back 35 degrees from address, through the ball, and on to 40. The clip ends
// there instead of returning to address, which is why PuttEnd has to follow it.
std::shared_ptr<AnimationClip> Putt() {
    auto clip = std::make_shared<AnimationClip>("PuttShoot", 0.75f);
    const float hit = GolferAnimations::puttShootTime;
    Pose(*clip,
         Curve({{0.f, kArmsAddress}, {GolferAnimations::puttWooshTime, kArmsPuttBack}, {hit, kArmsAddress, false},
                {0.75f, kArmsPuttFinish}}),
         Curve({{0.f, kClubAddress}, {0.75f, kClubAddress}}), Curve({{0.f, 0.f}, {0.75f, 0.f}}));
    clip->AddEvent(GolferAnimations::puttWooshTime, "Woosh");
    clip->AddEvent(hit, "Shoot");
    return clip;
}

// The putt's finish, held until the round asks for the restart.
std::shared_ptr<AnimationClip> PuttEnd() {
    auto clip = std::make_shared<AnimationClip>("PuttEnd", 1.f, true);
    Pose(*clip, Curve({{0.f, kArmsPuttFinish}, {1.f, kArmsPuttFinish}}), Curve({{0.f, kClubAddress}, {1.f, kClubAddress}}),
         Curve({{0.f, 0.f}, {1.f, 0.f}}));
    return clip;
}

// Holds the address angles from its first key, while the body grows from 0.97 to its full height.
// It ends on Idle's opening pose.
std::shared_ptr<AnimationClip> Restart() {
    auto clip = std::make_shared<AnimationClip>("Restart", 0.3f);
    Pose(*clip, Curve({{0.f, kArmsAddress}, {0.3f, kArmsAddress}}), Curve({{0.f, kClubAddress}, {0.3f, kClubAddress}}),
         Curve({{0.f, 0.f}, {0.3f, 0.f}}));
    clip->AddCurve(GolferAnimations::bodyPath, Property::ScaleY, Curve({{0.f, 0.97f}, {0.3f, 1.f}}));
    return clip;
}

std::shared_ptr<const engine::AnimatorController> Build() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddTrigger("Shoot");
    controller->AddTrigger("PerfectShoot");
    controller->AddTrigger("PuttShoot");
    controller->AddTrigger("Restart");
    controller->AddFloat("PerfectShotSpeed", 1.f);
    controller->AddState("Idle", Idle());
    controller->AddState("Shoot", Drive());
    // The parameter paces this state alone and starts at 1, which leaves the clip times as
    // written.
    controller->AddState("PerfectShoot", PerfectDrive(), 1.f, "PerfectShotSpeed");
    controller->AddState("PuttShoot", Putt());
    controller->AddState("PuttEnd", PuttEnd());
    controller->AddState("Restart", Restart());
    // This is the only way out of PuttEnd, which has no exit of its own, and it can also cut a
    // swing short.
    controller->AddAnyStateTransition("Restart").If("Restart");
    controller->AddTransition("Idle", "Shoot").If("Shoot");
    controller->AddTransition("Idle", "PerfectShoot").If("PerfectShoot");
    controller->AddTransition("Idle", "PuttShoot").If("PuttShoot");
    // Exit time 1 is the end of the clip, so a finished swing moves on without a trigger. The
    // three shot triggers have transitions from Idle only.
    controller->AddTransition("Shoot", "Idle").ExitTime(1.f);
    controller->AddTransition("PerfectShoot", "Idle").ExitTime(1.f);
    controller->AddTransition("PuttShoot", "PuttEnd").ExitTime(1.f);
    controller->AddTransition("Restart", "Idle").ExitTime(1.f);
    return controller;
}

}  // namespace

// The static local is built on the first call and kept until the program ends. It is shared and
// const, so a change for one golfer can't be made here.
std::shared_ptr<const engine::AnimatorController> GolferAnimations::Controller() {
    static const std::shared_ptr<const engine::AnimatorController> controller = Build();
    return controller;
}
