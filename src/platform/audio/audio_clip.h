#pragma once

#include <memory>
#include <string>

namespace dg {

// A sound by name. The program's audio device decides what the name sounds like (the game's
// clips are short synthesised sounds); the length is what the game times itself by.
struct AudioClip {
    std::string name;
    float duration = 0.5f;  // seconds at pitch 1
};

using SharedAudioClip = std::shared_ptr<const AudioClip>;

}  // namespace dg
