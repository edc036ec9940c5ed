/*
 * Plays a rumble whose power and length grow with the strength, or logs the impulse when no device
 * can rumble. The device is opened on the first impulse and kept for later ones.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
SDL_Haptic* OpenDevice() {
    static bool tried = false;
    static SDL_Haptic* device = nullptr;
    // The search runs once, even if it fails, so a device connected later is not picked up.
    if (tried) return device;
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() <= 0) return nullptr;
    device = SDL_HapticOpen(0);
    // SDL needs this call before a rumble can be played. A device that does not support it is
    // closed and treated as absent.
    if (device && SDL_HapticRumbleInit(device) != 0) {
        SDL_HapticClose(device);
        device = nullptr;
    }
    return device;
}
}  // namespace

void Haptics::Impact(Strength strength) {
    // Counts the impulse whether or not a device plays it.
    ++s_played;
    const float power = strength == Strength::Light ? 0.3f : strength == Strength::Medium ? 0.6f : 1.f;
    const Uint32 ms = strength == Strength::Light ? 20 : strength == Strength::Medium ? 35 : 50;
    if (SDL_Haptic* device = OpenDevice()) {
        SDL_HapticRumblePlay(device, power, ms);
        return;
    }
    Log::Info(Log::Str("haptic impulse: ", strength == Strength::Light    ? "light"
                                           : strength == Strength::Medium ? "medium"
                                                                          : "heavy"));
}

}  // namespace engine
