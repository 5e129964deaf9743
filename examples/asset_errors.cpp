// A JSON data file read with the asset reader, and the errors that name the file and the field.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/asset_reader.h"

using namespace dg;

enum class TurretKind { Cannon, Rockets };

struct Barrel {
    Vector3 offset;
    float reload = 1.0f;
};

struct TurretConfig {
    std::string name;
    TurretKind kind = TurretKind::Cannon;
    int32_t damage = 0;
    Color tint;
    std::vector<Barrel> barrels;
};

// Every Read call checks the type and throws with the field's path; the loader turns that
// into a Result. A member nobody reads is an error too, so a misspelt optional field is caught.
TurretConfig ReadTurret(const AssetReader& root) {
    TurretConfig turret;
    turret.name = root.ReadString("name");
    turret.kind = root.ReadEnum<TurretKind>(
        "kind", {{"cannon", TurretKind::Cannon}, {"rockets", TurretKind::Rockets}});
    turret.damage = root.ReadInt("damage");
    turret.tint = root.ReadColor("tint", Color::White());  // optional
    turret.barrels = root.ReadList("barrels", [](const AssetReader& b) {
        return Barrel{b.ReadVector3("offset"), b.ReadFloat("reload")};
    });
    return turret;
}

// Prints the error and tells whether it names what it should.
bool ShowError(const Result<TurretConfig>& result, const std::string& file,
               const std::string& field) {
    if (result) {
        std::printf("FAILED: %s loaded, an error was expected\n", file.c_str());
        return false;
    }
    const std::string message = result.Error().Message();
    std::printf("error: %s\n", message.c_str());
    return result.Error().field == field && message.find(file) != std::string::npos;
}

int main() {
    const std::filesystem::path data = DRIFTGRID_EXAMPLE_DATA;
    bool ok = true;

    Result<TurretConfig> good = LoadAsset(data / "turret.json", ReadTurret);
    if (good) {
        const TurretConfig& t = good.Value();
        std::printf("loaded: '%s', damage %d, %zu barrels, reload %.1f s\n", t.name.c_str(),
                    t.damage, t.barrels.size(), t.barrels[0].reload);
    } else {
        std::printf("FAILED: %s\n", good.Error().Message().c_str());
        ok = false;
    }

    // A wrong type deep inside: the message gives the file and the path to the field.
    ok &= ShowError(LoadAsset(data / "turret_broken.json", ReadTurret), "turret_broken.json",
                    "barrels[1].reload");

    // A misspelt optional field is an error, not a silent default. Text in memory loads like
    // a file; the name given stands for the file in messages.
    const char* misspelt = R"({"name": "Pod", "kind": "rockets", "damage": 3, "tnit": "#FF0000",
                              "barrels": []})";
    ok &= ShowError(ParseAsset(misspelt, "inline.json", ReadTurret), "inline.json", "tnit");

    // Broken JSON: no field yet, the line and column instead.
    const char* notJson = "{\"name\": \"Pod\",\n \"kind\" \"rockets\"}";
    ok &= ShowError(ParseAsset(notJson, "syntax.json", ReadTurret), "syntax.json", "");

    std::printf("%s: one file loaded, three errors each naming its file and where\n",
                ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
