#pragma once

#include <memory>
#include <string>

namespace dg {

class ChapterConfig;
struct GameContent;

// The most mobs `--stress` fills the field with: one wave per kind of three kinds, each
// kind's pool capped at MAX_CHAPTER_POOL_MOBS, holds them with room to spare.
inline constexpr int MAX_STRESS_MOBS = 50000;

// The chapter of a stress run: the field kept full of `mobs` mobs (1 to MAX_STRESS_MOBS) of
// the loaded chapter's common kinds (crab, ray, brute), a third each, through the game's own
// waves, pools and handlers: a wave of each kind in turn, two seconds apart, tops the crowd
// up again as the guns thin it. The rows (health, speed, experience) and the level curve are
// the loaded chapter's, but the mobs do no damage: the crowd is there to be watched and
// timed, and would sink the craft in seconds. Null, with `error` naming the kind, when the
// chapter has no row for one.
std::shared_ptr<ChapterConfig> MakeStressChapter(const ChapterConfig& loaded,
                                                 const GameContent& content, int mobs,
                                                 std::string& error);

}  // namespace dg
