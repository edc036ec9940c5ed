#pragma once
#include <string>

namespace engine {

// Files that reach the file system after the start: the web build downloads what the first
// screens do not need in the background. Each is announced before it arrives, an image with its
// pixel size, so that the asset tables can be built at the start; something that needs one
// before it arrives asks for it (`Want`) instead of failing, and the frame loop holds the game
// with a progress mark until it has arrived. Paths are compared in their absolute, normal form.
// Nothing is announced on the desktop, where every file is there from the start.
class LateFiles {
public:
    // Announces a file that will arrive later; width and height are an image's size, else 0.
    static void Announce(const std::string& path, int width = 0, int height = 0);
    // Reads a list of announced files: a JSON object mapping each path to [width, height] (an
    // image) or [] (another file). Relative paths are taken from the list's folder. False when
    // the list cannot be read (nothing is announced then).
    static bool AnnounceList(const std::string& listPath);
    // The file is in the file system now.
    static void Arrived(const std::string& path);
    // Announced and not arrived yet.
    static bool IsPending(const std::string& path);
    // An announced image's size; false when the path is not announced as an image.
    static bool ImageSize(const std::string& path, int& width, int& height);
    // Something needs this pending file now; the next `TakeWanted` reports it.
    static void Want(const std::string& path);
    // Whether anything was wanted since the last call (and clears it).
    static bool TakeWanted();
    // How many announced files have not arrived.
    static int pendingCount();
    static void Clear();
};

}  // namespace engine
