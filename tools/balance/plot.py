#!/usr/bin/python3
"""Draws the balance report of `vexmoor balance --out DIR` as DIR/balance.svg and DIR/balance.png.

    tools/balance/plot.py DIR

Four panels, each across the seeds (the line is the median, the band the lowest to the highest):
the enemies' total health per wave against the defence's damage per second, the hearts lost per
wave (with the waves where runs were lost), the coins over the run's time, and the bosses beaten
over the run's time. Waves are numbered over the whole run (boss level 2 starts after the first
boss); a wave played again after a loss counts with its first try.
"""

import csv
import json
import os
import statistics
import sys


# Seconds of fire the damage axis is scaled by, to stand against the health axis.
FIRE_SECONDS = 10


def fail(message, status=2):
    print("plot.py: " + message, file=sys.stderr)
    sys.exit(status)


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return 0.0


def read_rows(folder):
    path = os.path.join(folder, "waves.csv")
    try:
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
    except OSError as e:
        fail("cannot read %s: %s" % (path, e.strerror or e))
    needed = {"seed", "run_wave", "boss", "outcome", "enemy_health", "defence_dps", "hearts_lost", "coins",
              "coins_earned", "clock"}
    if rows and not needed.issubset(rows[0].keys()):
        fail("%s lacks the columns %s" % (path, ", ".join(sorted(needed - set(rows[0].keys())))))
    by_seed = {}
    for row in rows:
        by_seed.setdefault(row["seed"], []).append(row)
    return by_seed


def spread(values_by_x):
    """Sorted xs with the median, lowest and highest of the values at each."""
    xs = sorted(values_by_x)
    med = [statistics.median(values_by_x[x]) for x in xs]
    low = [min(values_by_x[x]) for x in xs]
    high = [max(values_by_x[x]) for x in xs]
    return xs, med, low, high


def first_tries(by_seed, column):
    """Per run wave, each seed's value on its first try of that wave."""
    values = {}
    for rows in by_seed.values():
        seen = set()
        for row in rows:
            wave = int(number(row["run_wave"]))
            if wave in seen:
                continue
            seen.add(wave)
            values.setdefault(wave, []).append(number(row[column]))
    return values


def over_time(by_seed, value_of, step=10.0):
    """Per point of time (every `step` seconds), each seed's value of its last line by then (every run
    lasts as long, so a seed's last value holds to the end)."""
    end = max((number(r["clock"]) for rows in by_seed.values() for r in rows), default=0.0)
    values = {}
    for rows in by_seed.values():
        series = [(number(r["clock"]), v) for r, v in zip(rows, value_of(rows))]
        t, i, current = 0.0, 0, None
        while t <= end + step:
            while i < len(series) and series[i][0] <= t:
                current = series[i][1]
                i += 1
            if current is not None:
                values.setdefault(t / 60.0, []).append(current)
            t += step
    return values


def band(ax, values_by_x, colour, label, step=False):
    if not values_by_x:
        return
    xs, med, low, high = spread(values_by_x)
    where = "post" if step else None
    ax.fill_between(xs, low, high, color=colour, alpha=0.2, linewidth=0, step=where)
    if step:
        ax.step(xs, med, where="post", color=colour, label=label)
    else:
        ax.plot(xs, med, color=colour, label=label)


def main(argv):
    if len(argv) != 2 or argv[1] in ("-h", "--help"):
        print("usage: tools/balance/plot.py DIR   (DIR holds waves.csv from vexmoor balance --out DIR)",
              file=sys.stderr)
        return 2
    folder = argv[1]
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        fail("matplotlib is missing: install python3-matplotlib (./scripts/setup does)")

    by_seed = read_rows(folder)
    if not by_seed:
        fail("%s has no waves to draw" % os.path.join(folder, "waves.csv"))
    title = "Vexmoor balance: %d seeds" % len(by_seed)
    try:
        with open(os.path.join(folder, "summary.json"), encoding="utf-8") as f:
            summary = json.load(f)
        title += ", %g s each: median %g waves cleared, %g bosses beaten" % (
            summary["seconds"], summary["waves_cleared"]["median"], summary["bosses"]["median"])
    except (OSError, ValueError, KeyError, TypeError):
        pass
    lost = sum(1 for rows in by_seed.values() for r in rows if r["outcome"] == "lost")
    title += "; %d %s lost in all" % (lost, "run" if lost == 1 else "runs")

    boss_waves = sorted({int(number(r["run_wave"])) for rows in by_seed.values() for r in rows
                         if r["boss"] in ("1", "true", "True")})
    fig, axes = plt.subplots(2, 2, figsize=(13, 9))
    (health_ax, hearts_ax), (coins_ax, bosses_ax) = axes

    # Enemy health against the defence.
    band(health_ax, first_tries(by_seed, "enemy_health"), "tab:red", "enemies' total health")
    health_ax.set_yscale("log")
    health_ax.set_xlabel("wave of the run")
    health_ax.set_ylabel("total health of the wave")
    dps_ax = health_ax.twinx()
    band(dps_ax, first_tries(by_seed, "defence_dps"), "tab:blue", "defence damage per second")
    dps_ax.set_yscale("log")
    # The right axis is the left one over ten seconds: where the blue line runs above the red,
    # ten seconds of the whole defence's fire outweigh the wave.
    low, high = health_ax.get_ylim()
    dps_low, dps_high = dps_ax.get_ylim()
    low, high = min(low, dps_low * FIRE_SECONDS), max(high, dps_high * FIRE_SECONDS)
    health_ax.set_ylim(low, high)
    dps_ax.set_ylim(low / FIRE_SECONDS, high / FIRE_SECONDS)
    dps_ax.set_ylabel("towers' damage per second (x %d s = the left axis)" % FIRE_SECONDS)
    for wave in boss_waves:
        health_ax.axvline(wave, color="grey", linestyle=":", linewidth=1)
    lines = health_ax.get_legend_handles_labels()
    more = dps_ax.get_legend_handles_labels()
    health_ax.legend(lines[0] + more[0], lines[1] + more[1], loc="upper left", fontsize="small")
    health_ax.set_title("Enemy health per wave and the defence's damage per second (dotted: bosses)")

    # Hearts lost, and where runs were lost.
    hearts = first_tries(by_seed, "hearts_lost")
    if hearts:
        xs, med, low, high = spread(hearts)
        hearts_ax.bar(xs, high, color="tab:orange", alpha=0.3, width=0.8, label="most lost by a seed")
        hearts_ax.bar(xs, med, color="tab:orange", width=0.8, label="median")
    losses = {}
    for rows in by_seed.values():
        for r in rows:
            if r["outcome"] == "lost":
                wave = int(number(r["run_wave"]))
                losses[wave] = losses.get(wave, 0) + 1
    if hearts and max(max(v) for v in hearts.values()) == 0:
        hearts_ax.text(0.5, 0.5, "no seed lost a heart", transform=hearts_ax.transAxes, ha="center",
                       color="grey")
    for wave, count in sorted(losses.items()):
        hearts_ax.annotate("lost x%d" % count, (wave, 0), xytext=(0, 24), textcoords="offset points",
                           ha="center", color="tab:red", fontsize="small",
                           arrowprops={"arrowstyle": "->", "color": "tab:red"})
    for wave in boss_waves:
        hearts_ax.axvline(wave, color="grey", linestyle=":", linewidth=1)
    hearts_ax.set_xlabel("wave of the run")
    hearts_ax.set_ylabel("hearts lost")
    hearts_ax.set_ylim(0, max([3.5] + [v + 0.5 for v in (max(x) for x in hearts.values())]))
    hearts_ax.legend(loc="upper right", fontsize="small")
    hearts_ax.set_title("Hearts lost per wave")

    # Coins over the run.
    band(coins_ax, over_time(by_seed, lambda rows: [number(r["coins"]) for r in rows]), "goldenrod",
         "coins held", step=True)

    def earned(rows):
        total, out = 0.0, []
        for r in rows:
            total += number(r["coins_earned"])
            out.append(total)
        return out

    band(coins_ax, over_time(by_seed, earned), "tab:green", "coins earned in all", step=True)
    coins_ax.set_xlabel("minutes of play")
    coins_ax.set_ylabel("coins")
    coins_ax.legend(loc="upper left", fontsize="small")
    coins_ax.set_title("Coins over time")

    # Bosses over the run.
    def bosses(rows):
        total, out = 0, []
        for r in rows:
            if r["boss"] in ("1", "true", "True") and r["outcome"] == "cleared":
                total += 1
            out.append(total)
        return out

    band(bosses_ax, over_time(by_seed, bosses), "tab:purple", "bosses beaten", step=True)
    bosses_ax.set_xlabel("minutes of play")
    bosses_ax.set_ylabel("bosses beaten")
    bosses_ax.yaxis.get_major_locator().set_params(integer=True)
    bosses_ax.legend(loc="upper left", fontsize="small")
    bosses_ax.set_title("Bosses beaten over time")

    fig.suptitle(title)
    fig.tight_layout()
    svg = os.path.join(folder, "balance.svg")
    png = os.path.join(folder, "balance.png")
    try:
        plt.rcParams["svg.hashsalt"] = "vexmoor"
        fig.savefig(svg, metadata={"Date": None})
        fig.savefig(png, dpi=100)
    except OSError as e:
        fail("cannot write the pictures into %s: %s" % (folder, e.strerror or e))
    print("plot.py: wrote %s and %s" % (svg, png))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
