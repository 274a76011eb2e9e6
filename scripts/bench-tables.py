#!/usr/bin/env python3
"""Prints the README's performance tables in markdown from the JSON that
scripts/bench.sh keeps (bench_levels.json, bench_level_swap.json,
bench_long_level.json in the folder given)."""
import json
import os
import sys

CAUSES = [("swap", "swap"), ("start_end", "start/end"), ("break", "break"),
          ("pickup", "pickup"), ("sound", "sound copy"), ("other", "other")]


def rows(folder, name):
    with open(os.path.join(folder, name + ".json")) as f:
        data = json.load(f)
    return {b["name"].split("/iterations")[0].split("/manual_time")[0]: b
            for b in data["benchmarks"]}


def us(row):  # the row's time (the game frame per frame, or a swap) in microseconds
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[row["time_unit"]]
    return row["real_time"] * scale


def level_table(levels):
    print("| level | frames | frame µs | Bullet µs | swept moves µs | frame / Bullet "
          "| autoplayer µs | sim × real time | "
          + " | ".join("allocs " + title for _, title in CAUSES) + " |")
    print("|---" * (8 + len(CAUSES)) + "|")
    names = sorted((n for n in levels if n.startswith("BM_ShippedLevel/")),
                   key=lambda n: int(n.split(":")[1]))
    labels = {"BM_ShippedLevels": "**all**", "BM_ShippedLevelsSecondRound": "**21-40**"}
    for name in names + list(labels):
        r = levels[name]
        label = labels.get(name) or str(int(name.split(":")[1]) + 1)
        cells = [label, "%d" % r["frames"], "%.1f" % us(r), "%.1f" % r["bullet_us"],
                 "%.1f" % r["sweep_us"], "%.2f" % r["frame_over_bullet"], "%.1f" % r["autoplayer_us"],
                 "%.0f" % r["sim_x_realtime"]]
        for key, _ in CAUSES:
            cells.append("%d / %d" % (r["allocs_" + key], r["frames_" + key]))
        print("| " + " | ".join(cells) + " |")
    r = levels["BM_ShippedLevels"]
    frames = r["frames"]
    print()
    print("Allocations per frame of play, by cause: " + ", ".join(
        "%s %.3f" % (title, r["allocs_" + key] / frames) for key, title in CAUSES)
        + "; 'other' allocations came in %d of %d frames of no other cause."
        % (r["allocating_frames_other"], r["frames_other"]))
    second = levels["BM_ShippedLevelsSecondRound"]
    print("Levels 21 to 40, played on in the same session: 'other' allocations %d in %d of %d "
          "frames; sound copies %d allocations in %d frames; %d of %d levels won."
          % (second["allocs_other"], second["allocating_frames_other"], second["frames_other"],
             second["allocs_sound"], second["frames_sound"], second["won"], len(names)))
    worst = max((levels[n]["frame_over_bullet"], n) for n in names)
    print("Frame over Bullet: %.2f overall, %.2f at worst (level %d); %d of %d levels won."
          % (r["frame_over_bullet"], worst[0], int(worst[1].split(":")[1]) + 1, r["won"],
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
    print("| where | frames | frame µs | autoplayer µs | Bullet µs | swept moves µs | frame / Bullet |")
    print("|---|---|---|---|---|---|---|")
    places = [("BM_LongLevel/short_all", "short level"), ("BM_LongLevel/long_all", "long level"),
              ("BM_LongLevel/long_near", "long level"), ("BM_LongLevel/long_far", "long level")]
    for name, level in places:
        r = long_level[name]
        where = "%s (%d objects, %.0f units), " % (level, r["objects"], r["length"])
        where += ("every frame of play" if r["stretch"] < 0
                  else "stretch %d from z %.0f" % (r["stretch"] + 1, r["from_z"]))
        print("| %s | %d | %.1f | %.1f | %.1f | %.1f | %.2f |"
              % (where, r["frames"], us(r), r["autoplayer_us"], r["bullet_us"], r["sweep_us"],
                 r["frame_over_bullet"]))
    c = long_level["BM_LongLevelCost"]
    print()
    print("Per frame of play, the long level over the short one: frame %.2f, autoplayer %.2f, "
          "Bullet %.2f; far in the long level over near its start: frame %.2f, autoplayer %.2f, "
          "Bullet %.2f." % tuple(c[p + "_" + k] for k in ("long_over_short", "far_over_near")
                                 for p in ("frame", "autoplayer", "bullet")))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/release/bench-results"
    print("### The shipped levels (bench_levels)\n")
    level_table(rows(folder, "bench_levels"))
    print("\n### Level swaps (bench_level_swap)\n")
    swap_table(rows(folder, "bench_level_swap"))
    print("\n### A long level (bench_long_level)\n")
    long_table(rows(folder, "bench_long_level"))


if __name__ == "__main__":
    main()
