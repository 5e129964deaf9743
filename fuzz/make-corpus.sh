#!/usr/bin/env bash
# Writes the seed corpus of every fuzz target from the shipped data and the tests' examples:
#   fuzz/corpus/asset_files/     a kind byte (see asset_files_fuzz.cpp) + each data file
#   fuzz/corpus/input_script/    the scripts of README.md and the tests
#   fuzz/corpus/convert_tasks/   0 + a task file, 1 + the shipped chapter
#   fuzz/corpus/settings_store/  settings files as the store writes them (python3's sqlite3)
# Seeds named finding-* are inputs the fuzzers once crashed on; this leaves them alone.
# Run it after a data file changes shape, then commit what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=fuzz/corpus
mkdir -p "$corpus"/{asset_files,input_script,convert_tasks,settings_store}

# kind byte + file: the order of FILES in asset_files_fuzz.cpp.
seed() {  # seed TARGET NAME BYTE FILE
    { printf "\\x$(printf %02x "$3")"; cat "$4"; } >"$corpus/$1/$2"
}
kinds=(chapters/chapter_1.json chapters/enemies_1.json chapters/patterns.json units.json
       weapons.json upgrade_kit.json stat_upgrades.json balance.json shops.json chests.json
       scenery.json nicknames.json)
for i in "${!kinds[@]}"; do
    seed asset_files "$i-$(basename "${kinds[$i]}" .json)" "$i" "assets/${kinds[$i]}"
done
# The asset example's files, as units (a bad one too: the reader's errors are seeds as well).
for f in examples/data/*.json; do seed asset_files "3-example-$(basename "$f" .json)" 3 "$f"; done
printf '\x02{"patterns": [{"name": "ring_near", "type": "DiagonalPattern", "_angles": [45], "_radius": 3}, {"name": "ring_wide", "type": "CirclePattern", "_insideRadius": 1, "_outsideRadius": 2}, {"name": "wedge", "type": "CirclePattern", "_insideRadius": 0, "_outsideRadius": 0}]}' \
    >"$corpus/asset_files/2-small-patterns"
printf '\x00{"_enemyConfig": "enemies_1", "_waves": [{"_time": 5, "_count": 3, "_pattern": "wedge", "_mobs": ["MobCrab"]}], "_levelCurve": [[0, 5, "inf", "-inf"], {"time": 1, "value": 40}], "_curveMultiplier": 2}' \
    >"$corpus/asset_files/0-small-chapter"

cat >"$corpus/input_script/readme" <<'SCRIPT'
0.5 down 540 1400        # press (mouse button / finger)
0.6 drag 700 1250 1.0    # move from where it is to there over 1 s
1.8 move 650 1300
2.0 up                   # release where it is (or: 2.0 up X Y)
3.0 click 540 1500       # press, and release a frame later
4.0 key W down           # W A S D Up Down Left Right Escape Space Enter
4.5 key W up
5.0 stick 0.5 -1         # game controller left stick, x right, y up
SCRIPT
printf '# comment\n0 down 540 960\n0.25 move 600 900\n0.5 drag 700 800 1.5\n2 up\n2.5 key w down\n3 stick -1 0.5\n3 click 10 20\n4 up 1 2\r\n' \
    >"$corpus/input_script/every-verb"
printf '# start the run, then hold and drag the floating joystick\n0.3 click 540 1620\n1.5 down 540 1400\n1.6 drag 700 1250 1.0\n' \
    >"$corpus/input_script/screenshot-run"
printf '0.5 down 540 1400\n\n0.7 wiggle 3\n' >"$corpus/input_script/bad-verb"
printf '1 key Escape down\n1 key Escape up\n2 key Enter down\n2 key space up\n3 key Left down\n3 key RIGHT down\n4 key Up up\n4 key down up\n5 stick 0 0\n' \
    >"$corpus/input_script/keys"

task='{"_enemyConfig": {"_enemies": [{"_health": 1, "_damage": 1, "_speed": 1, "_experience": 1}]}, "_experienceByMob": "note", "_pattern": "ring_near", "_chapterTime": "01:15", "_waves": [{"_time": 30, "_count": 5, "_mobs": ["mob 1", "mob 0"], "WaveStartTime": "00:00", "WaveEndTime": "00:30"}, {"_time": 45, "_count": 9, "_mobs": ["any +2 x"]}]}'
printf '\x00%s' "$task" >"$corpus/convert_tasks/0-task"
printf '\x00%s' '{"_enemyConfig": {"_enemies": []}, "_pattern": "wedge", "_waves": [{"_time": 30, "_count": 5, "_mobs": ["mob 9"]}]}' \
    >"$corpus/convert_tasks/0-task-bad-row"
printf '\x00%s' '{"_enemyConfig": {"_enemies": []}, "_pattern": "ring_near", "_waves": [{"_time": 3, "_count": 2000000000, "_mobs": ["mob 1"]}]}' \
    >"$corpus/convert_tasks/0-task-huge-count"
{ printf '\x01'; cat assets/chapters/chapter_1.json; } >"$corpus/convert_tasks/1-chapter"

python3 - "$corpus/settings_store" <<'PY'
import os, sqlite3, sys, tempfile
out = sys.argv[1]
MARK = b"\n--wal--\n"

def store(rows, name, wal=False):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "settings.db")
        db = sqlite3.connect(path)
        db.execute("CREATE TABLE IF NOT EXISTS settings"
                   " (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
        db.commit()
        if wal:
            db.execute("PRAGMA journal_mode=WAL")
            db.execute("PRAGMA wal_autocheckpoint=0")
        db.executemany("INSERT OR REPLACE INTO settings VALUES (?, ?)", rows)
        db.commit()
        data = open(path, "rb").read()
        if wal:  # copied while open: the values are still in the log
            data += MARK + open(path + "-wal", "rb").read()
        db.close()
    open(os.path.join(out, name), "wb").write(data)

game = [("Money", 1250), ("BestTime", 431.5), ("Vibration", 1), ("CurrentLevel", 3),
        ("LevelDamageMultiplier", 2), ("CostDamageMultiplier", 30),
        ("DamageMultiplier", 1.2), ("LevelStartCountAllTime", 7), ("UpgradeFirstTime", 1)]
store(game, "game")
if not os.path.exists(os.path.join(out, "game-wal")):  # its salts differ on every write
    store(game, "game-wal", wal=True)
store([("", 0), ("nan", None), ("big", 2**40), ("small", -2**31), ("huge", 1e300),
       ("text", "12"), ("blob", b"\x00\x01"), ("Money", 2**31 - 1)], "odd-values")
store([], "empty")
PY
# Dictionaries: the JSON tokens, numbers at the edges of what the readers take, and every
# member name and string of the shipped data, so mutations reach the fields themselves.
mkdir -p fuzz/dict
python3 - assets fuzz/dict/json.dict <<'PY'
import json, pathlib, sys
words = set()
def walk(v):
    if isinstance(v, dict):
        for k, x in v.items():
            words.add(k); walk(x)
    elif isinstance(v, list):
        for x in v: walk(x)
    elif isinstance(v, str) and len(v) < 40:
        words.add(v)
for f in sorted(pathlib.Path(sys.argv[1]).rglob("*.json")):
    walk(json.loads(f.read_text()))
tokens = ["{", "}", "[", "]", ":", ",", "true", "false", "null", "-", "0", "-1", "-0", "0.5",
          "1e39", "-1e39", "1e400", "1e-50", "2147483647", "2147483648", "-2147483649",
          "4294967296", "18446744073709551616", "\"inf\"", "\"-inf\"", "\"//\"", "\"#\""]
def quote(t):
    return '"' + t.replace("\\", "\\\\").replace('"', '\\"') + '"'
with open(sys.argv[2], "w") as out:
    out.write("# Generated by fuzz/make-corpus.sh from assets/.\n")
    for t in tokens:
        out.write(quote(t) + "\n")
    for w in sorted(words):
        out.write(quote('"' + w + '"') + "\n")
PY
cat >fuzz/dict/input_script.dict <<'DICT'
# Verbs, key names and numbers at the edges of what the script reader takes.
"down"
"move"
"drag"
"up"
"click"
"key"
"stick"
"Escape"
"Space"
"Enter"
"Left"
"Right"
"#"
"\x0a"
"\x0d"
"\x09"
"-1"
"1e39"
"-1e39"
"1e308"
"1e309"
"inf"
"nan"
"0x10"
"1e-320"
DICT
echo "seeds written under $corpus, dictionaries under fuzz/dict"
