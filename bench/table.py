#!/usr/bin/env python3
"""Prints one table of the benchmark and bot-run figures with their goals beside them.

    bench/table.py --goals bench/goals.json --results DIR [--report FILE] [--window-report FILE]
                   [--long-report FILE --resumed-report FILE] [--web FILE]

DIR holds bench_<program>.json files written by Google Benchmark's --benchmark_out. The reports
are the game's --report files: one headless bot run over all levels, optionally a short run
in a window, and the long session: one process playing 2,000 levels and a fresh process
resumed on its saves 100 levels before its end, playing those 100 again. --web is the web
build's figures (tests/web/bench.mjs). A figure that is missing (a program that did not run, no
display for the window) is shown as "not run". Exits 0; with --strict, exits 1 when a measured
figure misses its goal.
"""
import argparse
import json
import os
import statistics
import sys

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def benchmark_value(results_dir, row):
    """The median (or only) result of one benchmark, in the row's unit; None if absent."""
    path = os.path.join(results_dir, "bench_%s.json" % row["program"])
    if not os.path.exists(path):
        return None
    # "BM_X" matches every argument of BM_X; "BM_X/16000" only that one.
    runs = [b for b in load(path).get("benchmarks", [])
            if row["benchmark"] in (b.get("run_name", b.get("name", "")),
                                    b.get("run_name", b.get("name", "")).split("/")[0])
            and not b.get("error_occurred")]
    medians = [b for b in runs if b.get("aggregate_name") == "median"]
    plain = [b for b in runs if b.get("run_type", "iteration") == "iteration"]
    chosen = medians[0] if medians else (plain[len(plain) // 2] if plain else None)
    if chosen is None:
        return None
    value = chosen.get(row["value"])
    if value is None:
        return None
    if row["value"] in ("real_time", "cpu_time"):
        seconds = value * TIME_UNITS[chosen.get("time_unit", "ns")]
        return seconds / TIME_UNITS[row["unit"]]
    if "counterIn" in row:
        return value * TIME_UNITS[row["counterIn"]] / TIME_UNITS[row["unit"]]
    return float(value)


def run_figures(report):
    """Figures of a headless run over all levels, by the names goals.json uses."""
    figures = {}
    levels = report.get("levels", [])
    medians = [l["simMsMedian"] for l in levels if l.get("simMsMedian") is not None]
    p99s = [l["simMsP99"] for l in levels if l.get("simMsP99") is not None]
    timed = [l for l in levels if l.get("wallSeconds")]
    if medians:
        worst = max(levels, key=lambda l: l.get("simMsMedian") or 0)
        figures["levelSimMsMedianMax"] = (max(medians), "level %d" % worst["number"])
    if p99s:
        worst = max(levels, key=lambda l: l.get("simMsP99") or 0)
        figures["levelSimMsP99Max"] = (max(p99s), "level %d" % worst["number"])
    if timed:
        slowest = min(timed, key=lambda l: l["seconds"] / l["wallSeconds"])
        figures["levelSpeedMin"] = (slowest["seconds"] / slowest["wallSeconds"],
                                    "level %d" % slowest["number"])
        game = sum(l["seconds"] for l in timed)
        wall = sum(l["wallSeconds"] for l in timed)
        figures["runSpeed"] = (game / wall, "%.0f s of play in %.2f s" % (game, wall))
    if levels:
        lost = [l["number"] for l in levels if l.get("result") != "win"]
        figures["levelsLost"] = (float(len(lost)), "of %d" % len(levels) +
                                 (" (levels %s)" % ", ".join(map(str, lost)) if lost else ""))
    for key in ("levelLoadMsMax", "rssPeakMB"):
        if report.get(key) is not None:
            figures[key] = (float(report[key]), "")
    for key, value in (report.get("frame") or {}).items():
        if value is not None:
            figures["frame." + key] = (float(value), "")
    return figures


def median(values):
    return statistics.median(values) if values else None


def long_figures(long_run, resumed, window=100):
    """The long session's figures: sim time per frame (the median over the levels of each
    level's median) and resident memory, over the first and the last `window` levels of the
    long run and over the resumed run, which plays the long run's last levels again in a fresh
    process."""
    figures = {}
    levels = long_run.get("levels", [])
    again = resumed.get("levels", []) if resumed else []
    if len(levels) < 2 * window:
        return figures
    first, last = levels[:window], levels[-window:]
    sim = lambda ls: median([l["simMsMedian"] for l in ls if l.get("simMsMedian") is not None])
    span = lambda ls: "levels %d-%d" % (ls[0]["number"], ls[-1]["number"])
    start, end = sim(first), sim(last)
    if start is not None:
        figures["long.startSimMs"] = (start, span(first))
    if end is not None:
        figures["long.endSimMs"] = (end, span(last))
    rss = long_run.get("rssMBByLevel", [])
    if len(rss) == len(levels):
        figures["long.startRssMB"] = (rss[window - 1], "at level %d" % first[-1]["number"])
        figures["long.endRssMB"] = (rss[-1], "at level %d" % last[-1]["number"])
        figures["long.rssGrowth"] = (rss[-1] / rss[window - 1],
                                     "level %d over level %d" % (last[-1]["number"],
                                                                 first[-1]["number"]))
    fresh = sim(again) if again else None
    if fresh is not None:
        figures["long.resumedSimMs"] = (fresh, "fresh process, " + span(again))
        if end is not None:
            figures["long.simRatio"] = (end / fresh, "%s in one process over a fresh one"
                                        % span(last))
    return figures


def web_figures(web):
    """The web build's figures by the dotted names goals.json uses."""
    figures = {}
    for key, value in web.items():
        if isinstance(value, dict):
            for inner, v in value.items():
                if isinstance(v, (int, float)) and not isinstance(v, bool):
                    figures[key + "." + inner] = (float(v), "")
        elif isinstance(value, (int, float)) and not isinstance(value, bool):
            figures[key] = (float(value), "")
    if "downloadBytes" in web:
        figures["downloadMB"] = (web["downloadBytes"] / 1e6, "")
    return figures


def fmt(value, unit):
    if value is None:
        return "not run"
    if unit == "x":
        return "%.0fx" % value
    if unit == "ratio":
        return "%.3f" % value
    text = "%.3g" % value if abs(value) < 100 else "%.0f" % value
    return text + (" " + unit if unit else "")


def goal_text(row):
    unit = row.get("unit", "")
    if "max" in row:
        return "<= " + fmt(row["max"], unit)
    if "min" in row:
        return ">= " + fmt(row["min"], unit)
    return "-"


def met(row, value):
    if value is None or ("max" not in row and "min" not in row):
        return ""
    ok = (value <= row["max"]) if "max" in row else (value >= row["min"])
    return "yes" if ok else "NO"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--goals", required=True)
    parser.add_argument("--results", required=True)
    parser.add_argument("--report")
    parser.add_argument("--window-report")
    parser.add_argument("--only", help="show only the rows whose value starts with this")
    parser.add_argument("--long-report")
    parser.add_argument("--resumed-report")
    parser.add_argument("--web")
    parser.add_argument("--strict", action="store_true")
    args = parser.parse_args()

    goals = load(args.goals)
    rows = []
    for row in goals["benchmarks"]:
        value = benchmark_value(args.results, row)
        rows.append((row["figure"], value, row, "bench_" + row["program"]))

    run = run_figures(load(args.report)) if args.report and os.path.exists(args.report) else {}
    window = {}
    if args.window_report and os.path.exists(args.window_report):
        window = {"window." + k: v for k, v in run_figures(load(args.window_report)).items()}
    long_session = {}
    if args.long_report and os.path.exists(args.long_report):
        resumed = (load(args.resumed_report)
                   if args.resumed_report and os.path.exists(args.resumed_report) else None)
        long_session = long_figures(load(args.long_report), resumed)
    for row in goals["run"]:
        source = (window if row["value"].startswith("window.") else
                  long_session if row["value"].startswith("long.") else run)
        value, where = source.get(row["value"], (None, ""))
        rows.append((row["figure"], value, row, where or "bot run"))
    web = web_figures(load(args.web)) if args.web and os.path.exists(args.web) else {}
    for row in goals.get("web", []):
        value, where = web.get(row["value"], (None, ""))
        rows.append((row["figure"], value, row, where or "web build"))

    if args.only:
        rows = [r for r in rows if r[2]["value"].startswith(args.only)]
    widths = [max(len(r[0]) for r in rows), 12, 12, 4]
    header = ("Figure", "Measured", "Goal", "Met")
    line = "  ".join(h.ljust(w) for h, w in zip(header, widths)) + "  From"
    print(line)
    print("-" * len(line))
    missed = 0
    for figure, value, row, where in rows:
        verdict = met(row, value)
        missed += verdict == "NO"
        cells = (figure, fmt(value, row.get("unit", "")), goal_text(row), verdict)
        print("  ".join(c.ljust(w) for c, w in zip(cells, widths)) + "  " + where)
    if missed:
        print("\n%d figure(s) miss their goal (the machine may be busy: run again to compare)."
              % missed)
    return 1 if (args.strict and missed) else 0


if __name__ == "__main__":
    sys.exit(main())
