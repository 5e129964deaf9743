/*
 * Turns a task file into the waves of an existing chapter file. ReadTaskChapter reads and checks
 * the task; ConvertTasks then loads the target chapter, its enemy table and its patterns, turns
 * each mob text into a template name through TaskRowNumber, and rebuilds the waves with running
 * time labels. The new chapter is built wholly in memory and written last, so a bad input is
 * reported before anything on disk is touched.
 */
#include "enemies/convert_tasks.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "enemies/chapter_config.h"
#include "enemies/chapter_loader.h"
#include "platform/assets/asset_reader.h"
#include "platform/assets/file_text.h"

namespace dg {

namespace {

using Json = nlohmann::json;

// Only the waves and the pattern go on to the chapter; the labels and the note are read into the
// task and end there.
ChapterConfigTask ReadTaskChapter(const AssetReader& root) {
    ChapterConfigTask task;
    const AssetReader table = root.ReadObject("_enemyConfig");
    task.enemies = table.ReadList("_enemies", [](const AssetReader& row) {
        return EnemyTask{row.ReadFloat("_health"), row.ReadFloat("_damage"),
                         row.ReadFloat("_speed"), row.ReadFloat("_experience")};
    });
    task.waves = root.ReadList("_waves", [](const AssetReader& entry) {
        WaveTask wave;
        // The same limits as the chapter loader's: a converted chapter must load.
        wave.time = ReadFloatIn(entry, "_time", WAVE_SECONDS);
        wave.count = entry.ReadInt("_count");
        // ReadInt yields a plain number, so the field is fetched again as a reader to raise the
        // failure on `_count` itself.
        if (wave.count < 1)
            entry.ReadOptional("_count")->Fail("a wave must spawn at least one mob");
        if (wave.count > MAX_WAVE_COUNT) {
            entry.ReadOptional("_count")->Fail(
                "a wave spawns at most " + std::to_string(MAX_WAVE_COUNT) +
                " mobs (each is made when the run starts), got " + std::to_string(wave.count));
        }
        wave.mobs = entry.ReadList(
            "_mobs", [](const AssetReader& mob) { return WaveMobTask{mob.AsString()}; });
        if (wave.mobs.empty()) entry.ReadArray("_mobs").Fail("a wave needs at least one mob entry");
        wave.waveStartTime = entry.ReadString("WaveStartTime", "");
        wave.waveEndTime = entry.ReadString("WaveEndTime", "");
        return wave;
    });
    if (task.waves.empty()) root.ReadArray("_waves").Fail("a chapter needs at least one wave");
    task.chapterTime = root.ReadString("_chapterTime", "");
    task.experienceByMob = root.ReadString("_experienceByMob", "");
    task.pattern = root.ReadString("_pattern");
    return task;
}

bool ReadJson(const std::filesystem::path& file, Json& doc, std::string& error) {
    std::string problem;
    const std::optional<std::string> text = ReadFileText(file, problem);
    if (!text) {
        error = file.string() + ": " + problem;
        return false;
    }
    // Parsed from memory: a stream parse lets a read error of the stream's buffer escape.
    doc = Json::parse(*text, nullptr, false);
    // With exceptions switched off, a syntax error comes back as a discarded value. A valid
    // document with another root, such as an array, is refused too, because the caller looks
    // fields up by key.
    if (doc.is_discarded() || !doc.is_object()) {
        error = file.string() + ": not a JSON object";
        return false;
    }
    return true;
}

}  // namespace

std::optional<int> TaskRowNumber(const std::string& text, int rows, std::string& error) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t space = text.find(' ', start);
        // The last piece runs to the end of the text, and even an empty text gives one empty
        // piece. Two spaces in a row give an empty piece between them, so "Crab 3 fast" has "3" as
        // its second piece, but with a doubled space before the 3 the second piece is empty and
        // the text is rejected.
        pieces.push_back(
            text.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    if (pieces.size() < 2) {
        error = "'" + text + "' has fewer than two words";
        return std::nullopt;
    }
    const std::string& word = pieces[1];
    int n = 0;
    const char* begin = word.data();
    const char* end = word.data() + word.size();
    // std::from_chars accepts a minus but no plus, so one leading plus is skipped here and "+3"
    // reads as 3. A lone "+" leaves an empty range, which from_chars reports as an error.
    if (!word.empty() && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, n);
    // The error code catches text that is no number and values too large for int; the pointer test
    // catches trailing characters, as in "3a".
    if (word.empty() || ec != std::errc() || ptr != end) {
        error = "'" + text + "': the second word '" + word + "' is not a decimal integer";
        return std::nullopt;
    }
    // Rows count from zero: a table of 4 rows accepts 0 to 3, and an empty table accepts nothing.
    if (n < 0 || n >= rows) {
        error = "'" + text + "': row " + std::to_string(n) + " is not in the enemy table (" +
                std::to_string(rows) + " rows)";
        return std::nullopt;
    }
    return n;
}

int ConvertTasks(const std::filesystem::path& in, const std::filesystem::path& out,
                 std::string& error) {
    auto task = LoadAsset(in, ReadTaskChapter);
    if (!task) {
        error = task.Error().Message();
        return 1;
    }

    Json chapter;
    if (!ReadJson(out, chapter, error)) {
        error += " (the target chapter must exist: task rows are numbers in its enemy table)";
        return 1;
    }
    // The contains test must come first, since indexing a missing key of a non-const JSON object
    // would insert a null there.
    if (!chapter.contains("_enemyConfig") || !chapter["_enemyConfig"].is_string()) {
        error = out.string() + ": field '_enemyConfig': expected the name of an enemy table";
        return 1;
    }
    const std::filesystem::path folder = out.parent_path();
    const std::filesystem::path tableFile =
        folder / (chapter["_enemyConfig"].get<std::string>() + ".json");

    // The table's template names, read without resolving them: the converter has no prefabs.
    std::vector<std::string> mobNames;
    auto table = LoadAsset(tableFile, [](const AssetReader& root) {
        // The list keeps the table's order, because a name's position in it is the row number that
        // task texts refer to.
        return root.ReadList("_enemies", [](const AssetReader& row) {
            row.IgnoreOthers();
            return row.ReadString("_mob");
        });
    });
    if (!table) {
        error = table.Error().Message();
        return 1;
    }
    mobNames = table.Value();

    auto patterns = LoadPatterns(folder / PATTERNS_FILE);
    if (!patterns) {
        error = patterns.Error().Message();
        return 1;
    }
    const ChapterConfigTask& source = task.Value();
    // One pattern serves all the waves, so a single check before the loop is enough.
    if (!patterns.Value().Find(source.pattern)) {
        error = in.string() + ": field '_pattern': unknown pattern '" + source.pattern + "' in " +
                (folder / PATTERNS_FILE).string();
        return 1;
    }

    Json waves = Json::array();
    // Seconds since the chapter began. Each wave starts where the previous one ended: waves of 30
    // s and 45 s are labelled from 0 to 30 and from 30 to 75, and the chapter time becomes 75.
    float t = 0.0f;
    for (size_t w = 0; w < source.waves.size(); ++w) {
        const WaveTask& wave = source.waves[w];
        Json mobs = Json::array();
        for (int m = 0; m < wave.Mobs(); ++m) {
            std::string why;
            // The reason comes back without its place, so the file, wave and mob index are put in
            // front of it below.
            auto row = TaskRowNumber(wave.GetMob(m).TemplateString(),
                                     static_cast<int>(mobNames.size()), why);
            if (!row) {
                error = in.string() + ": field '_waves[" + std::to_string(w) + "]._mobs[" +
                        std::to_string(m) + "]': " + why;
                return 1;
            }
            mobs.push_back(mobNames[static_cast<size_t>(*row)]);
        }
        Json entry;
        entry["_time"] = wave.GetTime();
        entry["_count"] = wave.GetCount();
        entry["_pattern"] = source.pattern;
        entry["_mobs"] = std::move(mobs);
        entry["WaveStartTime"] = FloatToStringTime(t);
        t = t + wave.GetTime();
        entry["WaveEndTime"] = FloatToStringTime(t);
        waves.push_back(std::move(entry));
    }
    // Just these two keys are replaced; the other fields of the parsed chapter are written back
    // with the values they had.
    chapter["_waves"] = std::move(waves);
    chapter["_chapterTime"] = FloatToStringTime(t);

    // Write beside the target and rename over it, so a failed write leaves the chapter intact.
    const std::filesystem::path temp = out.string() + ".tmp";
    {
        std::ofstream stream(temp, std::ios::trunc);
        stream << chapter.dump(2) << '\n';
        // Closing before the test flushes the buffer, so a write error that shows up late, such as
        // a full disk, is still seen before the rename.
        stream.close();
        if (!stream) {
            error = temp.string() + ": cannot be written";
            std::error_code ignored;
            // The error_code overload keeps a failed clean-up from throwing and hiding the write
            // error already stored.
            std::filesystem::remove(temp, ignored);
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        // The message has to be built before the removal below, which reuses ec and overwrites the
        // rename's error.
        error = out.string() + ": cannot be replaced: " + ec.message();
        std::filesystem::remove(temp, ec);
        return 1;
    }
    return 0;
}

}  // namespace dg
