#!/usr/bin/env python3
"""Runs every benchmark of the Release tree DIR and prints one table: each figure, its goal and
the ratio of the two; with --tsv only the figures, NAME<TAB>VALUE<TAB>UNIT<TAB>GOAL a line.

  table.py DIR [--tsv]"""
import json
import os
import pathlib
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
CEILING = 3300.0  # records a second: one DataFrame of 33 records per two receive ticks of 5 ms


def say(text):
    print(text, file=sys.stderr, flush=True)


def keyed(output):
    """ "NAME VALUE" lines as a dict of floats (the last value of a repeated name wins)."""
    values = {}
    for line in output.splitlines():
        parts = line.split()
        if len(parts) >= 2:
            try:
                values[" ".join(parts[:-1])] = float(parts[-1])
            except ValueError:
                pass
    return values


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw).stdout


class Table:
    def __init__(self):
        self.rows = []

    def add(self, name, value, unit, goal, note=""):
        self.rows.append((name, value, unit, goal, note))


def drain(build, table):
    say("bench: a full instrument drained by rod-run resume (about 100 s)")
    v = keyed(run([sys.executable, str(HERE / "drain.py"), "--front", "rod-run", "--build", str(build),
                   "--records", "300000"]))
    table.add("drain_percent_of_ceiling", v["records_per_second"] / CEILING * 100, "%", ">=97",
              f"{v['records_per_second']:.0f} records/s over {v['seconds']:.0f} s, "
              f"{v['records']:.0f} records, backlog up to {v.get('peak_backlog', 0):.0f}")
    table.add("drain_cpu_percent_of_core", v["cpu_percent"], "%", "<=10", "rod-run while draining")


def page(build, table):
    """The drain and the receive tick's lateness while rod-run serves the status page: with no
    client, with one polling every 100 ms, and with 100 slow connections, side by side."""
    for kind in ("none", "poll", "slow"):
        say(f"bench: rod-run resume serving the status page, client: {kind} (about 60 s)")
        v = keyed(run([sys.executable, str(HERE / "drain.py"), "--front", "rod-run", "--build",
                       str(build), "--records", "150000", "--page", kind]))
        table.add(f"page_{kind}_drain_records_per_second", v["records_per_second"], "1/s",
                  f">={CEILING * 0.97:.0f}", f"{v['records']:.0f} records over {v['seconds']:.0f} s")
        table.add(f"page_{kind}_receive_tick_late_ms_median", v["tick_late_us_median"] / 1000, "ms",
                  "-", f"{v['tick_ticks']:.0f} receive ticks")
        table.add(f"page_{kind}_receive_tick_late_ms_p90", v["tick_late_us_p90"] / 1000, "ms", "-",
                  f"p99 {v['tick_late_us_p99'] / 1000:.2f} ms, max {v['tick_late_us_max'] / 1000:.1f} ms"
                  f", {v['page_requests']:.0f} page requests")


def intake(build, table):
    say("bench: point intake and display tick (Google Benchmark)")
    out = run([str(build / "bench/intake_bench"), "--benchmark_format=json"])
    data = {b["name"]: b for b in json.loads(out)["benchmarks"]}
    frame = data["BM_IntakeDataFrame/iterations:3000"]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[frame["time_unit"]]
    # CPU time: on a shared machine the wall clock also counts the time others had the core.
    table.add("intake_us_per_point", frame["cpu_time"] * scale / 33, "us", "<=2",
              f"{frame['cpu_time'] * scale:.1f} us of CPU per DataFrame of 33 "
              f"({frame['real_time'] * scale:.0f} us wall)")
    tick = data["BM_DisplayTick/min_time:1.000"]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[tick["time_unit"]]
    table.add("display_tick_ms", tick["cpu_time"] * scale, "ms", "<=1",
              f"CPU time; 40 step rows, test running ({tick['real_time'] * scale:.3f} ms wall)")


def memory(build, table):
    say("bench: memory over 1 000 000 records in 20 cycles, then in one cycle")
    # The simulator stores about 91 % of the ticks of these steps as records (measured), so
    # 55 000 asked a cycle give about a million in 20 cycles; the counts taken are printed.
    out = run([str(build / "bench/memory_run"), "20", "55000"])
    cycles = [line.split() for line in out.splitlines() if line.startswith("cycle ")]
    first, last = int(cycles[0][3]), int(cycles[-1][3])
    v = keyed(out)
    table.add("rss_growth_percent", (last - first) / first * 100, "%", "<=5",
              f"{first / 1024:.1f} MB after cycle 1, {last / 1024:.1f} MB after cycle {cycles[-1][1]}; "
              f"{v['records']:.0f} records, {v['lost']:.0f} lost")
    out = run([str(build / "bench/memory_run"), "1", "1100000"])
    v = keyed(out)
    rss = int([line.split() for line in out.splitlines() if line.startswith("cycle ")][-1][3])
    table.add("single_cycle_rss_mb", rss / 1024, "MB", "-",
              f"one cycle of {v['records']:.0f} records; its memo text {v['memo_text_bytes'] / 1e6:.1f} MB")


def window(build, table):
    if not (build / "src/qt/rod").exists():
        return
    say("bench: the window draining a backlog (about 70 s)")
    v = keyed(run([sys.executable, str(HERE / "drain.py"), "--front", "rod", "--build", str(build),
                   "--records", "200000"]))
    table.add("window_rss_mb_per_mb_text", v["rss_mb_per_mb_text"], "MB/MB", "<=2",
              f"{v['rss_base_mb']:.0f} MB before, {v['rss_end_mb']:.0f} MB with {v['text_mb']:.1f} MB of text")
    table.add("window_drain_cpu_percent_of_core", v["cpu_percent"], "%", "<=15",
              f"{v['records_per_second']:.0f} records/s")


def charts(build, table):
    say("bench: the charge-discharge chart (Google Benchmark)")
    out = run([str(build / "bench/chart_bench"), "--benchmark_format=json"])
    add = json.loads(out)["benchmarks"][0]
    # The per_point counter is an inverted rate: seconds per point offered.
    table.add("chart_add_point_ns", add["per_point"] * 1e9, "ns", "<=1000",
              "ChartAddPoint over a 1 000 000-point stream of cell cycles")
    path = build / "bench/chart_redraw_bench"
    if not path.exists():
        return
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = run([str(path), "--benchmark_format=json"], env=env)
    data = {b["name"]: b for b in json.loads(out)["benchmarks"]}
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}

    def ms(name):
        b = data[name]
        return b["cpu_time"] * scale[b["time_unit"]]

    # Markers on is the dearer case, so it is the figure; without markers in the note.
    table.add("chart_redraw_ms", ms("BM_ChartRedraw/markers:1"), "ms", "<=20",
              f"CPU time of 5000 points with markers; {ms('BM_ChartRedraw/markers:0'):.1f} ms without, "
              f"{ms('BM_ChartRedrawModel'):.2f} ms of it the model")


def sleep_overshoot():
    """How late a 5 ms sleep wakes up here (median and 90th percentile, ms): the receive loop
    and the simulator answer each other every 5 ms, so late wake-ups cost the drain directly."""
    late = []
    for _ in range(200):
        start = time.perf_counter()
        time.sleep(0.005)
        late.append((time.perf_counter() - start) * 1000 - 5)
    late.sort()
    return late[len(late) // 2], late[len(late) * 9 // 10]


# Benchmarks of other parts that print NAME<TAB>VALUE<TAB>UNIT<TAB>GOAL lines themselves: the
# figures of each that go into the table.
OTHERS = {
    "raw_cycle_load_vs_pandas": {"raw_cycle_load_speedup_vs_pandas"},
    "export_rows_per_second": {"export_rows_per_second"},
}


def others(build, table):
    for script, wanted in OTHERS.items():
        path = HERE / script
        if not path.exists():
            continue  # not landed yet: left out, not guessed
        say(f"bench: {script}")
        for line in run([str(path), str(build)], cwd=HERE.parent).splitlines():
            parts = line.split("\t")
            if len(parts) == 4 and parts[0] in wanted:
                goal = parts[3].replace(" ", "")
                if goal and goal[0].isdigit():
                    goal = ">=" + goal
                table.add(parts[0], float(parts[1]), parts[2], goal, script)


def ratio(value, goal):
    if goal == "-" or not goal[2:]:
        return "", ""
    target = float(goal[2:])
    r = value / target if target else float("inf")
    ok = value >= target if goal.startswith(">=") else value <= target
    return f"{r:.2f}", "ok" if ok else "MISSED"


def main():
    build = pathlib.Path(sys.argv[1]).resolve()
    tsv = "--tsv" in sys.argv[2:]
    table = Table()
    load_start = os.getloadavg()
    late = sleep_overshoot()
    started = time.time()
    failed = []
    for step in (drain, page, intake, memory, window, charts, others):
        try:
            step(build, table)
        except (subprocess.CalledProcessError, KeyError, IndexError, ValueError) as error:
            # Said and counted, but the figures of the other steps are still printed.
            detail = getattr(error, "stderr", "") or ""
            say(f"bench: {step.__name__} failed: {error}\n{detail[-2000:]}")
            failed.append(step.__name__)
    load_end = os.getloadavg()
    if tsv:
        for name, value, unit, goal, _ in table.rows:
            print(f"{name}\t{value:.3f}\t{unit}\t{goal}")
        return 1 if failed else 0
    print(f"Machine: {os.cpu_count()} cores; load average {load_start[0]:.1f} at the start, "
          f"{load_end[0]:.1f} at the end; a 5 ms sleep wakes {late[0]:.1f} ms late (median), "
          f"{late[1]:.1f} ms (9 in 10); {time.time() - started:.0f} s in all")
    print(f"{'figure':34} {'value':>10} {'unit':6} {'goal':>6} {'ratio':>6}  {'':7} what")
    for name, value, unit, goal, note in table.rows:
        r, verdict = ratio(value, goal)
        print(f"{name:34} {value:10.3f} {unit:6} {goal:>6} {r:>6}  {verdict:7} {note}")
    if failed:
        print(f"Failed, so missing from the table: {', '.join(failed)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
