#!/usr/bin/env python3
"""Backlog drain over loopback: rod-sim runs a program at RAW period "Все" far faster than the
link can carry. For rod-run the test is started and rod-run stopped at once, so the memory fills
with nobody connected; then `rod-run resume` takes the whole backlog into the results files. The
window is left running (it never ends by itself) and takes the records as the memory fills. Measures, over the time the instrument holds a backlog, the records taken a
second and the front end's CPU time as a share of one core; for the window also its resident
memory against the text its memos hold.

  drain.py --front rod-run|rod --build DIR --records N [--page none|poll|slow]

With --page, rod-run resume serves the status page: "none" with no client, "poll" with a client
reading /api/status every 100 ms, "slow" with 100 connections that send a byte a second and
never finish a request. rod-run then reports its receive tick's lateness.

Prints "NAME VALUE" lines: records, peak_backlog, seconds, records_per_second, cpu_percent
(and for the window rss_base_mb, rss_end_mb, text_mb, rss_mb_per_mb_text; with --page
tick_ticks, tick_late_us_median, tick_late_us_p90, tick_late_us_p99, tick_late_us_max)."""
import argparse
import os
import pathlib
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

TICK = 0.0065536
BACKLOG = 66  # records: more than two DataFrames waiting
CLK_TCK = os.sysconf("SC_CLK_TCK")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK  # utime, stime


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def wait_listening(port, proc, seconds=10):
    end = time.time() + seconds
    while time.time() < end and proc.poll() is None:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.2):
                return True
        except OSError:
            time.sleep(0.05)
    return False


class RowCounter:
    """Counts the lines written so far to the RawFiles (a few header lines, then the rows)."""

    def __init__(self, directory, base):
        self.directory, self.base = directory, base
        self.seen = {}

    def rows(self):
        total = 0
        for path in self.directory.glob(self.base + "-0*.txt"):
            offset, count = self.seen.get(path, (0, 0))
            size = path.stat().st_size
            if size > offset:
                with open(path, "rb") as f:
                    f.seek(offset)
                    chunk = f.read(size - offset)
                end = chunk.rfind(b"\n") + 1
                count += chunk[:end].count(b"\n")
                offset += end
            self.seen[path] = (offset, count)
            total += count
        return total


def start_then_leave(build, address, prg, results, work):
    """rod-run test up to "Пуск", then ended as by Ctrl-C: the settings keep the test."""
    test = subprocess.Popen([str(build / "src/cli/rod-run"), "test", address, "--program", str(prg),
                             "--results", str(results), "--object", "Cell", "--raw-period", "1",
                             "--cycle-file", "--timeout", "120"],
                            cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    said = []
    for line in test.stdout:
        said.append(line)
        if "Пуск:" in line:
            test.send_signal(signal.SIGINT)
            break
    try:
        test.wait(timeout=30)
    except subprocess.TimeoutExpired:
        test.kill()
        test.wait()
    if not any("Пуск:" in line for line in said):
        print("drain: rod-run test did not start the test:\n" + "".join(said)[-2000:], file=sys.stderr)
        return False
    return True


class PageLoad:
    """A client of the status page on a thread of its own: polling, or many slow connections."""

    def __init__(self, kind, port):
        self.kind, self.port = kind, port
        self.stop = threading.Event()
        self.requests = 0
        self.thread = threading.Thread(target=self.poll if kind == "poll" else self.slow,
                                       daemon=True)

    def start(self):
        if self.kind in ("poll", "slow"):
            self.thread.start()

    def poll(self):
        url = f"http://127.0.0.1:{self.port}/api/status"
        while not self.stop.wait(0.1):
            try:
                with urllib.request.urlopen(url, timeout=2) as reply:
                    reply.read()
                    self.requests += 1
            except OSError:
                pass  # not listening yet, or already gone

    def slow(self):
        sockets = []
        while not self.stop.is_set():
            while len(sockets) < 100:
                try:
                    sockets.append(socket.create_connection(("127.0.0.1", self.port), timeout=1))
                except OSError:
                    break
            alive = []
            for s in sockets:
                try:
                    s.send(b"G")
                    alive.append(s)
                except OSError:
                    s.close()  # the server gave up on it: another takes its place
            sockets = alive
            self.requests += len(alive)
            self.stop.wait(1.0)
        for s in sockets:
            s.close()

    def finish(self):
        self.stop.set()
        if self.thread.is_alive():
            self.thread.join(timeout=5)


def wait_until_full(truth, seconds=120):
    """Until the instrument stops storing records (its truth file stops growing)."""
    end, last, still = time.time() + seconds, -1, 0
    while time.time() < end and still < 4:
        time.sleep(0.5)
        size = truth.stat().st_size if truth.exists() else 0
        still = still + 1 if size == last and size > 0 else 0
        last = size


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--front", choices=["rod-run", "rod"], required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--records", type=int, default=270000)
    ap.add_argument("--speed", default="1000")
    ap.add_argument("--page", choices=["none", "poll", "slow"])
    args = ap.parse_args()
    build = pathlib.Path(args.build).resolve()
    work = pathlib.Path(tempfile.mkdtemp(prefix="rod-drain-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None))
    try:
        return run(args, build, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(args, build, work):
    step_seconds = f"{args.records / 2 * TICK:.2f}"
    prg = work / "drain.prg"
    subprocess.run([str(build / "bench/write_program"), str(prg), step_seconds, "1"], check=True)
    port = free_port()
    sim = subprocess.Popen([str(build / "sim/rod-sim"), "--port", str(port), "--object", "liion",
                            "--speed", args.speed, "--truth", str(work / "truth.txt")],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    front = None
    try:
        if not wait_listening(port, sim):
            print("drain: rod-sim did not listen", file=sys.stderr)
            return 1
        results = work / "cell.txt"
        address = f"127.0.0.1:{port}"
        if args.front == "rod-run":
            # The test is started, and rod-run stopped at once: the instrument runs the program
            # with nobody taking its records, so its memory fills. Then rod-run resume (from the
            # settings of the directory) takes the whole backlog.
            if not start_then_leave(build, address, prg, results, work):
                return 1
            wait_until_full(work / "truth.txt")
            cmd = [str(build / "src/cli/rod-run"), "resume", "--port", str(port), "--timeout", "900"]
            env = dict(os.environ)
            if args.page:
                page_port = free_port()
                cmd += ["--serve", f"127.0.0.1:{page_port}"]
                env["ROD_TICK_LATENESS_FILE"] = str(work / "lateness.txt")
        else:
            cmd = [str(build / "src/qt/rod"), "--connect", address, "--program", str(prg),
                   "--results", str(results), "--object", "Cell", "--raw-period", "1", "--start"]
            env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
        front = subprocess.Popen(cmd, cwd=work, env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True, bufsize=1)
        os.set_blocking(front.stdout.fileno(), False)
        load = PageLoad(args.page, page_port) if args.page else None
        if load:
            load.start()
        counter = RowCounter(work, "cell")
        samples = []  # (time, rows taken, in the instrument, cpu seconds, rss MB)
        in_instrument = None
        output = []
        base_rss = None
        deadline = time.time() + 900
        while time.time() < deadline:
            time.sleep(0.5)
            try:
                chunk = front.stdout.read()
            except (TypeError, OSError):
                chunk = None
            if chunk:
                output.append(chunk)
                found = re.findall(r"в Приборе (\d+)", chunk)
                if found:
                    in_instrument = int(found[-1])
            if front.poll() is not None:
                break
            rows = counter.rows()
            now = time.time()
            cpu, rss = cpu_seconds(front.pid), rss_mb(front.pid)
            if rows == 0:
                base_rss = rss
            samples.append((now, rows, in_instrument, cpu, rss))
            if args.front == "rod":
                # The window never ends by itself: it has taken everything once the rows stop.
                if rows > 0 and len(samples) > 6 and samples[-7][1] == rows:
                    break
        if load:
            load.finish()
        final_rows = counter.rows()
        if args.front == "rod":
            end_rss = rss_mb(front.pid)
            front.terminate()
        try:
            front.wait(timeout=30)
        except subprocess.TimeoutExpired:
            front.kill()
        if args.front == "rod-run" and front.returncode != 0:
            print("drain: rod-run failed:\n" + "".join(output)[-2000:], file=sys.stderr)
            return 1
        # The backlog: from the first sample with rows taken to the last one before the rows
        # come no faster than the instrument makes them (the memory within two frames of empty).
        drain = [s for s in samples if s[1] > 0 and s[1] < final_rows - BACKLOG]
        if len(drain) < 4:
            print("drain: too few samples while draining", file=sys.stderr)
            return 1
        first, last = drain[0], drain[-1]
        seconds = last[0] - first[0]
        print(f"records {final_rows}")
        if args.front == "rod-run":
            print(f"peak_backlog {max((s[2] or 0) for s in samples)}")
        print(f"seconds {seconds:.1f}")
        print(f"records_per_second {(last[1] - first[1]) / seconds:.1f}")
        print(f"cpu_percent {(last[3] - first[3]) / seconds * 100:.2f}")
        if args.page:
            for line in (work / "lateness.txt").read_text().splitlines():
                print("tick_" + line)
            print(f"page_requests {load.requests}")
        if args.front == "rod":
            text = sum(p.stat().st_size for p in work.glob("cell-*.txt"))
            print(f"rss_base_mb {base_rss:.1f}")
            print(f"rss_end_mb {end_rss:.1f}")
            print(f"text_mb {text / 1e6:.2f}")
            print(f"rss_mb_per_mb_text {(end_rss - base_rss) / (text / 1e6):.2f}")
        return 0
    finally:
        for p in (front, sim):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()


if __name__ == "__main__":
    sys.exit(main())
