#!/usr/bin/env python3
"""Prints the README's performance tables in markdown from the JSON that
scripts/bench.sh keeps (bench_levels.json, bench_level_swap.json,
bench_long_level.json and, when the web benchmark ran, bench_web.json, in the
folder given): first the goals, each with the ratio measured, then the
tables they come from."""
import json
import os
import platform
import sys

CAUSES = [("swap", "swap"), ("start_end", "start/end"), ("break", "break"),
          ("pickup", "pickup"), ("sound", "sound copy"), ("other", "other")]
# The causes of frames of play (the others set a level up, start or end it).
PLAY_CAUSES = ["break", "pickup", "sound", "other"]


def rows(folder, name):
    path = os.path.join(folder, name + ".json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        data = json.load(f)
    if name == "bench_web":
        return data
    return {b["name"].split("/iterations")[0].split("/manual_time")[0]: b
            for b in data["benchmarks"]}


def us(row):  # the row's time (the game frame per frame, or a swap) in microseconds
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[row["time_unit"]]
    return row["real_time"] * scale


def level_names(levels):
    return sorted((n for n in levels if n.startswith("BM_ShippedLevel/")),
                  key=lambda n: int(n.split(":")[1]))


def play_allocating_frames(r):
    return sum(int(r["allocating_frames_" + k]) for k in PLAY_CAUSES)


def goals_table(levels, long_level, web):
    print("| goal | measured | met |")
    print("|---|---|---|")

    def row(goal, value, met):
        print("| %s | %s | %s |" % (goal, value, "yes" if met else "**no**"))

    r = levels["BM_ShippedLevels"]
    names = level_names(levels)
    worst = max((levels[n]["frame_over_bullet"], n) for n in names)
    row("game frame ≤ 1.25 × its Bullet steps, all levels", "%.2f" % r["frame_over_bullet"],
        r["frame_over_bullet"] <= 1.25)
    row("game frame ≤ 1.5 × its Bullet steps on every level",
        "%.2f at worst (level %d)" % (worst[0], int(worst[1].split(":")[1]) + 1),
        worst[0] <= 1.5)
    if "step_over_floor" in r:
        row("in-frame Bullet step ≤ 1.05 × the bare floor of the same world",
            "%.3f" % r["step_over_floor"], r["step_over_floor"] <= 1.05)
    row("whole simulator ≤ 1.5 × its in-frame Bullet time", "%.2f" % r["session_over_bullet"],
        r["session_over_bullet"] <= 1.5)
    second = levels["BM_ShippedLevelsSecondRound"]
    first = play_allocating_frames(r)
    again = play_allocating_frames(second)
    frames = sum(int(r["frames_" + k]) for k in PLAY_CAUSES)
    frames_again = sum(int(second["frames_" + k]) for k in PLAY_CAUSES)
    row("0 allocating frames of play after the first level's set-up (sound copies too)",
        "%d of %d frames, then %d of %d in levels 21-40" % (first, frames, again, frames_again),
        first == 0 and again == 0)
    if long_level:
        c = long_level["BM_LongLevelCost"]
        row("a 4,000-object level's frame ≤ 1.3 × a 250-object level's",
            "%.2f" % c["frame_long_over_short"], c["frame_long_over_short"] <= 1.3)
    if web:
        row("browser game frame ≤ 1.3 × native, the same levels",
            "%.2f" % web["web_over_native"], web["web_over_native"] <= 1.3)
        row("web download ≤ 1 MB gzip", "%.0f KB" % (web["gzip"] / 1024), web["gzip"] <= 1 << 20)
        row("web first frame ≤ 1 s after navigation",
            "%.2f s (median of %d loads)" % (web["firstFrameMs"] / 1e3, web["loads"]),
            web["firstFrameMs"] <= 1000)


def level_table(levels):
    print("| level | frames | frame µs | Bullet µs | floor µs | frame / Bullet | step / floor "
          "| swept moves µs | autoplayer µs | sim × real time | "
          + " | ".join("allocs " + title for _, title in CAUSES) + " |")
    print("|---" * (10 + len(CAUSES)) + "|")
    names = level_names(levels)
    labels = {"BM_ShippedLevels": "**all**", "BM_ShippedLevelsSecondRound": "**21-40**"}
    for name in names + list(labels):
        r = levels[name]
        label = labels.get(name) or str(int(name.split(":")[1]) + 1)
        floor = "%.1f" % r["floor_step_us"] if "floor_step_us" in r else "–"
        ratio = "%.2f" % r["step_over_floor"] if "step_over_floor" in r else "–"
        cells = [label, "%d" % r["frames"], "%.1f" % us(r), "%.1f" % r["bullet_us"], floor,
                 "%.2f" % r["frame_over_bullet"], ratio, "%.2f" % r["sweep_us"],
                 "%.1f" % r["autoplayer_us"], "%.0f" % r["sim_x_realtime"]]
        for key, _ in CAUSES:
            cells.append("%d / %d" % (r["allocs_" + key], r["frames_" + key]))
        print("| " + " | ".join(cells) + " |")
    r = levels["BM_ShippedLevels"]
    frames = r["frames"]
    print()
    print("Allocations per frame, by cause: " + ", ".join(
        "%s %.3f" % (title, r["allocs_" + key] / frames) for key, title in CAUSES)
        + "; frames of play that allocated: %d of %d." % (
            play_allocating_frames(r), sum(int(r["frames_" + k]) for k in PLAY_CAUSES)))
    second = levels["BM_ShippedLevelsSecondRound"]
    print("Levels 21 to 40, played on in the same session: frames of play that allocated %d "
          "of %d; %d of %d levels won."
          % (play_allocating_frames(second), sum(int(second["frames_" + k]) for k in PLAY_CAUSES),
             second["won"], len(names)))
    worst = max((levels[n]["frame_over_bullet"], n) for n in names)
    print("Frame over Bullet: %.2f overall, %.2f at worst (level %d); in-frame step over the "
          "floor %.3f; the whole simulator (%.2f s) over its in-frame Bullet time %.2f; %d of %d "
          "levels won."
          % (r["frame_over_bullet"], worst[0], int(worst[1].split(":")[1]) + 1,
             r.get("step_over_floor", 0.0), r["session_s"], r["session_over_bullet"], r["won"],
             len(names)))


def swap_table(swaps):
    print("| objects | swap ms | µs per object | allocations per swap |")
    print("|---|---|---|---|")
    for name in sorted((n for n in swaps if n.startswith("BM_LevelSwap/")),
                       key=lambda n: int(n.split(":")[1])):
        r = swaps[name]
        print("| %d | %.2f | %.2f | %d |" % (r["objects"], us(r) / 1e3, r["us_per_object"],
                                              r["allocs_per_swap"]))
    s = swaps["BM_LevelSwapScaling"]
    print()
    print("Per-object cost at %d objects over that at %d, swapped in turn: %.2f"
          % (s["objects_large"], s["objects_small"], s["large_over_small"]))


def long_table(long_level):
    print("| where | frames | frame µs | autoplayer µs | Bullet µs | swept moves µs "
          "| frame / Bullet |")
    print("|---|---|---|---|---|---|---|")
    places = [("BM_LongLevel/short_all", "short level"), ("BM_LongLevel/long_all", "long level"),
              ("BM_LongLevel/long_near", "long level"), ("BM_LongLevel/long_far", "long level")]
    for name, level in places:
        r = long_level[name]
        where = "%s (%d objects, %.0f units), " % (level, r["objects"], r["length"])
        where += ("every frame of play" if r["stretch"] < 0
                  else "stretch %d from z %.0f" % (r["stretch"] + 1, r["from_z"]))
        print("| %s | %d | %.1f | %.1f | %.1f | %.2f | %.2f |"
              % (where, r["frames"], us(r), r["autoplayer_us"], r["bullet_us"], r["sweep_us"],
                 r["frame_over_bullet"]))
    c = long_level["BM_LongLevelCost"]
    print()
    print("Per frame of play, the long level over the short one: frame %.2f, autoplayer %.2f, "
          "Bullet %.2f; far in the long level over near its start: frame %.2f, autoplayer %.2f, "
          "Bullet %.2f." % tuple(c[p + "_" + k] for k in ("long_over_short", "far_over_near")
                                 for p in ("frame", "autoplayer", "bullet")))


def web_table(web):
    print("| file | raw KB | gzip KB |")
    print("|---|---|---|")
    for name, f in web["files"].items():
        print("| `%s` | %.0f | %.0f |" % (name, f["raw"] / 1024, f["gzip"] / 1024))
    print("| total | %.0f | %.0f |" % (web["raw"] / 1024, web["gzip"] / 1024))
    print()
    print("First frame %.2f s after navigation, the runtime ready at %.2f s (medians of %d "
          "loads)." % (web["firstFrameMs"] / 1e3, web["runtimeReadyMs"] / 1e3, web["loads"]))
    if not web.get("frames"):
        return
    print()
    print("| level | frames (browser) | browser µs | frames (native) | native µs "
          "| browser / native |")
    print("|---|---|---|---|---|---|")
    for r in web["frames"]:
        print("| %d | %d | %.1f | %d | %.1f | %.2f |" % (
            r["level"] + 1, r["web_frames"], r["web_us"], r["native_frames"], r["native_us"],
            r["web_over_native"]))
    print()
    print("Browser over native, every frame of those levels: %.2f." % web["web_over_native"])


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/release/bench-results"
    levels = rows(folder, "bench_levels")
    swaps = rows(folder, "bench_level_swap")
    long_level = rows(folder, "bench_long_level")
    web = rows(folder, "bench_web")
    machine = os.path.join(folder, "machine.txt")
    if os.path.exists(machine):
        with open(machine) as f:
            print("Measured on: " + f.read().strip() + "\n")
    else:
        print("Measured on: %s, %d cores\n" % (platform.processor() or platform.machine(),
                                               os.cpu_count()))
    print("### Goals\n")
    goals_table(levels, long_level, web)
    print("\n### The shipped levels (bench_levels)\n")
    level_table(levels)
    if swaps:
        print("\n### Level swaps (bench_level_swap)\n")
        swap_table(swaps)
    if long_level:
        print("\n### A long level (bench_long_level)\n")
        long_table(long_level)
    if web:
        print("\n### The browser (scripts/bench-web.sh)\n")
        web_table(web)


if __name__ == "__main__":
    main()
