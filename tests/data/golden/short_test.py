#!/usr/bin/env python3
"""The golden "short test": its records and, computed here from those records alone, the
RawFiles and the CycleFile the application must write for them.

This is a second, separate implementation of the results arithmetic, written from the
description of the files (record decoding, RAW rows, step and cycle results, number
formats), so that the checked-in expected files are never the application's own output.

    python3 short_test.py            # writes records.txt and expected/*.txt beside itself

The records: preparation (a constant-current discharge, cycle 0), then two cycles of a
constant-current charge and discharge, both with ESR pulses every 10 s lasting 1 s, then the
instrument's "    END". The test harness queues them in the virtual instrument, which sends
them to the application in DataFrames.
"""

import os
import struct
from decimal import Decimal, ROUND_HALF_UP

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "short_test")

# ---------------------------------------------------------------------------------------
# The operator's choices the harness makes (and which the headers show).
SERVER_IP = "192.168.0.50"
OBJECT = "Cell-A"
CYCLES_TEXT = "2"
RAW_PERIOD_TEXT = "По изм."
START_DATE, START_TIME = "15.12.2026", "2:09:41"
DESCRIPTIONS = {  # slot index (0-based) -> description
    0: "Разряд CC 0.5А до 3.6В или 1ч",
    2: "Заряд CC 0.5А до 4.1В или 1ч Период ESR: 10с. Длительность ESR: 1с.",
    3: "Разряд CC 0.5А до 3.5В или 1ч Период ESR: 10с. Длительность ESR: 1с.",
}
CHOSEN_BASE = "cell"  # the chosen path is <dir>/cell.txt

# ---------------------------------------------------------------------------------------
# Records, in the instrument's units.
TICKS_PER_RECORD = 458  # 3.0015488 s
RANGE_500MA = 1         # 0.000125 A a count


def volt_word(v):
    w = round(abs(v) / 0.00015625)
    return w | (0x8000 if v < 0 else 0)


def make_records():
    recs = []  # dicts: cycle mode ticks u du i neg period pulse

    def rec(cycle, mode, k, u, du, counts, neg, period, pulse):
        recs.append(dict(cycle=cycle, mode=mode, ticks=k * TICKS_PER_RECORD, u=volt_word(u),
                         du=du, i=(RANGE_500MA << 13) | counts, neg=int(neg),
                         period=period, pulse=pulse))

    # Preparation: discharge at 0.5 A without ESR pulses, 3.90 V -> 3.60 V.
    for k in range(1, 7):
        rec(0, 0x48, k, 3.90 - 0.05 * k, 0, 4000 + (k % 3) - 1, True, 0, 0)
    for cycle in (1, 2):
        lift = 0.01 * (cycle - 1)
        # Charge at 0.5 A with ESR pulses (period index 4 = 10 s, pulse index 3 = 1 s).
        for k in range(1, 11):
            seconds = k * TICKS_PER_RECORD * 0.0065536
            pulse_no = int(seconds // 10)
            du = 150 + 7 * pulse_no + 3 * cycle  # the voltage step of the latest pulse
            rec(cycle, 0x42, k, 3.60 + lift + 0.05 * k, du, 4000 + (k % 2), False, 4, 3)
        # Discharge at 0.5 A with the same pulses, 4.10 V falling by 0.06 V a record.
        for k in range(1, 11):
            seconds = k * TICKS_PER_RECORD * 0.0065536
            pulse_no = int(seconds // 10)
            du = 170 + 5 * pulse_no + 2 * cycle
            rec(cycle, 0x48, k, 4.10 + lift - 0.06 * k, du, 3999 + (k % 3), True, 4, 3)
    last_u = 4.10 + 0.01 - 0.06 * 10
    recs.append(dict(cycle=2, mode=0x02, ticks=0, u=volt_word(last_u), du=0, i=0, neg=0,
                     period=0, pulse=0))
    return recs


def write_records(recs):
    with open(os.path.join(OUT, "records.txt"), "w", newline="\n") as f:
        f.write("# cycle mode ticks voltage_word du_word current_word negative esr_period "
                "esr_pulse (hex words)\n")
        for r in recs:
            f.write("%d %d %d %04X %04X %04X %d %d %d\n" % (
                r["cycle"], r["mode"], r["ticks"], r["u"], r["du"], r["i"], r["neg"],
                r["period"], r["pulse"]))


# ---------------------------------------------------------------------------------------
# Decoding, from the wire encodings.
def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


CURRENT_FACTOR = [0.000625, 0.000125, 0.000025, 0.000005, 0.00000125, 0.00000025,
                  0.00000005, 0.0000000125]
PERIOD_S = [0, 1, 2, 5, 10, 20, 60, 120, 300, 600, 1200, 3600, 7200, 18000, 36000, 86400]
PULSE_S = [0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 60, 120, 300, 600, 1200, 3600, 7200, 0.5]


def decode(r):
    u = f32((r["u"] & 0x7FFF) * 0.00015625)
    if r["u"] & 0x8000:
        u = -u
    du = f32((r["du"] & 0x7FFF) * 0.00015625)
    i = f32((r["i"] & 0x1FFF) * CURRENT_FACTOR[r["i"] >> 13])
    if r["neg"]:
        i = -i
    return dict(mode=r["mode"], seconds=r["ticks"] * 0.0065536, cycle=r["cycle"], u=u, du=du,
                i=i, period=r["period"], pulse=r["pulse"])


def duty(period, pulse):
    if period == 0:
        return 1.0
    p, d = f32(PERIOD_S[period]), f32(PULSE_S[pulse])
    return f32(p / f32(p + d))


MNEMONIC = {0x02: "    END", 0x42: "   CHCC", 0x48: "  DCHCC"}

# ---------------------------------------------------------------------------------------
# Number and time fields.
def fixed(x, d):
    if x == 0:
        x = 0.0
    q = Decimal(x).quantize(Decimal(1).scaleb(-d), rounding=ROUND_HALF_UP)
    return format(q, "f")


def f_u(v):
    return fixed(v, 2 if abs(v) >= 9.9991 else 3).rjust(7)


def qe_decimals(a):
    for d, limit in ((5, 9.999991), (4, 99.99991), (3, 999.9991), (2, 9999.991), (1, 99999.91)):
        if a < limit:
            return d
    return 0


def f_qe(x):
    return fixed(x, qe_decimals(abs(x))).rjust(9)


def f_r(x):
    return fixed(x, qe_decimals(x)).rjust(8)


def f_c(x):
    a = abs(x)
    for d, limit in ((6, 9.9999991), (5, 99.999991), (4, 999.99991), (3, 9999.9991),
                     (2, 99999.991), (1, 999999.91)):
        if a < limit:
            return fixed(x, d).rjust(9)
    return fixed(x, 0).rjust(9)


def f_ef(x):
    return fixed(x, 1).rjust(6)


def time_field(seconds):  # "с"
    return fixed(seconds, 2).rjust(12)


def duration_field(hours):  # "с"
    return fixed(hours * 3600, 2).rjust(12)


def num(line, first, last):
    """The field at 1-based positions first..last as a number, or None."""
    try:
        return float(line[first - 1:last].strip())
    except ValueError:
        return None


def clamp(x, lo, hi):
    return max(lo, min(hi, x))


# ---------------------------------------------------------------------------------------
# Headers.
RAW_COLUMNS = "   Cycle   Step      Time,s    U,V     I,mA ESR,Ohm    Q,mAh    E,mWh"
CLK_COLUMNS = ("   Cycle   Step       Drt,s   Ue,V    Ie,mA  ESRa,R    Q,mAh    E,mWh      C,F"
               "  ESRc,R  ESRd,R   Ilk,mA EFq,% EFe,%")


def common_header():
    lines = ["Прибор: ЗЕМБА IP" + SERVER_IP, "Объект: " + OBJECT]
    prp = [DESCRIPTIONS[k] for k in range(0, 2) if k in DESCRIPTIONS]
    prg = [DESCRIPTIONS[k] for k in range(2, 37) if k in DESCRIPTIONS]
    end = [DESCRIPTIONS[k] for k in range(37, 40) if k in DESCRIPTIONS]
    if prp:
        lines += ["Подготовка:"] + prp
    if prg:
        lines += ["Программа:"] + prg + ["Заданное количество циклов: " + CYCLES_TEXT]
    if end:
        lines += ["Завершение:"] + end
    lines.append("Период записи данных: " + RAW_PERIOD_TEXT)
    return lines


def raw_header():
    return common_header() + [RAW_COLUMNS]


def clk_header():
    return common_header() + ["Начало тестирования: " + START_DATE + " " + START_TIME,
                              CLK_COLUMNS]


# ---------------------------------------------------------------------------------------
# The run: what the application does with each point, with "Файл по ЦЦ" checked and
# "По каждому шагу", every cycle saved (N = 2, K = 10000).
def save_decision(cycle):
    n, k = int(CYCLES_TEXT), 10000
    if cycle in (0, 1) or cycle >= n:
        return True
    return cycle % k == 0


class Run:
    def __init__(self):
        self.files = {}  # name -> lines
        self.clk_name = CHOSEN_BASE + "-CLK.txt"
        self.raw_name = CHOSEN_BASE + "-00000001.txt"
        self.save = True
        self.previous_time = 0.0
        self.esr = 0.0
        self.last_du = f32(0.0)
        self.q = self.e = 0.0
        self.uprev = self.iprev = 0.0
        self.duty_a = (0, 0)
        self.duty_b = (0, 0)
        self.reset_cycle()
        # Start: the cycle header, then the first RawFile.
        self.clk = clk_header()
        self.files[self.clk_name] = list(self.clk)
        self.new_raw_file()

    def reset_cycle(self):
        self.t_hours = 0.0
        self.sums = {"esra": [0.0, 0], "c": [0.0, 0], "esrc": [0.0, 0], "esrd": [0.0, 0]}
        self.qch = self.qdch = self.ech = self.edch = 0.0

    def new_raw_file(self):
        self.raw = raw_header()
        if self.save:
            self.files[self.raw_name] = list(self.raw)

    def raw_line(self, line):
        self.raw.append(line)
        if self.save:
            self.files[self.raw_name].append(line)

    def clk_line(self, line):
        self.clk.append(line)
        self.files[self.clk_name].append(line)

    def close_step(self, p, mnemonic):
        last = self.raw[-1] if self.raw else ""
        m_last = last[8:15]
        if m_last == mnemonic and not p["seconds"] < self.previous_time:
            return
        # The lines of the step that ended.
        first = len(self.raw) - 1
        while first > 0 and self.raw[first - 1][8:15] == m_last:
            first -= 1
        drt_s = num(last, 16, 27)
        u_first, i_first = num(self.raw[first], 28, 34), num(self.raw[first], 35, 43)
        u_last = num(last, 28, 34)
        if None in (drt_s, u_first, i_first, u_last):
            return  # the header: nothing to close
        drt = drt_s / 3600
        u90 = u_last + (u_first - u_last) * 0.9
        u10 = u_last + (u_first - u_last) * 0.1
        tprev = s1 = s2 = t90 = t10 = 0.0
        hit90 = hit10 = False
        for line in self.raw[first:]:
            t, u, r = num(line, 16, 27) / 3600, num(line, 28, 34), num(line, 44, 51)
            dt = t - tprev
            s1 += dt * r
            if r != 0:
                s2 += dt
            if not hit90 and u < u90:
                hit90, u90, t90 = True, u, t
            if not hit10 and u < u10:
                hit10, u10, t10 = True, u, t
            tprev = t
        esra = s1 / s2 if s2 != 0 else 0.0
        iavg = 0.001 * self.q / drt if drt != 0 else 0.0
        c = (t90 - t10) * iavg / (u90 - u10) * 3600 if u90 != u10 else 0.0

        key = self.clk[-1][:8]
        iprev = self.iprev / duty(*self.duty_b)
        iraw = i_first / duty(*self.duty_a)
        self.duty_b = self.duty_a
        self.duty_a = (p["period"], p["pulse"])
        mp = self.clk[-1][8:15]
        x = m_last
        esrc = esrd = 0.0
        if (x == "   CHCC" and mp != " -DCHCC") or x in (" -DCHCC", " -DCHCP", " -DCHCR"):
            if iraw - iprev != 0:
                esrc = abs(u_first - self.uprev) / abs(iraw - iprev) * 1000
            if self.uprev == 0:
                esrc = 0.0
        if x in ("  DCHCC", "  DCHCP", "  DCHCR"):
            if iprev - iraw != 0:
                esrd = abs(self.uprev - u_first) / abs(iprev - iraw) * 1000
            if self.uprev == 0:
                esrd = 0.0

        row = last[:43]
        save = save_decision(int(row[:8]))
        if self.clk[-1][:8] == row[:8] and self.clk[-1][8:15] == "   GNRL":
            save = False
        esra = min(esra, 9999999)
        q, e = clamp(self.q, -9999999, 9999999), clamp(self.e, -9999999, 9999999)
        c = min(c, 99999999) if x == "  DCHCC" else 0.0
        esrc, esrd = min(esrc, 9999999), min(esrd, 9999999)
        row += f_r(esra) + f_qe(q) + f_qe(e) + f_c(c) + f_r(esrc) + f_r(esrd)
        self.uprev, self.iprev = num(row, 28, 34), num(row, 35, 43)
        if row[:8] != key and save:
            self.clk_line("")
        if save:
            self.clk_line(row)
        self.t_hours += num(row, 16, 27) / 3600
        for name, value, floor in (("esra", esra, 9e-6), ("c", c, 9e-7), ("esrc", esrc, 9e-6),
                                   ("esrd", esrd, 9e-6)):
            if value > floor:
                self.sums[name][0] += value
                self.sums[name][1] += 1
        self.q = self.e = 0.0

        if str(p["cycle"]).rjust(8) != row[:8] or mnemonic == "    END":
            mean = {k: (s / n if n else 0.0) for k, (s, n) in self.sums.items()}
            ilk = (self.qch + self.qdch) / self.t_hours if self.t_hours != 0 else 0.0
            efq = -self.qdch / self.qch * 100 if self.qch != 0 else 0.0
            efe = -self.edch / self.ech * 100 if self.ech != 0 else 0.0
            efq, efe = clamp(efq, -99.9, 999.9), clamp(efe, -99.9, 999.9)
            lim = 9999999
            cyc = (row[:8] + "   GNRL" + duration_field(self.t_hours) + last[27:43]
                   + f_r(min(mean["esra"], lim)) + f_qe(clamp(self.qdch, -lim, lim))
                   + f_qe(clamp(self.edch, -lim, lim)) + f_c(min(mean["c"], 99999999))
                   + f_r(min(mean["esrc"], lim)) + f_r(min(mean["esrd"], lim))
                   + f_qe(clamp(ilk, -lim, lim)) + f_ef(efq) + f_ef(efe))
            if save:
                self.clk_line(cyc)
            self.reset_cycle()

    def take(self, p):
        mnemonic = MNEMONIC[p["mode"]]
        seconds = p["seconds"]
        if p["du"] != self.last_du:
            self.esr = min(abs(p["du"] / p["i"]), 9999999) if p["i"] != 0 else 0.0
            self.last_du = f32(p["du"])
        current_ma = clamp(p["i"] * duty(p["period"], p["pulse"]) * 1000, -9999999, 9999999)
        p = dict(p, current_ma=current_ma)

        last = self.raw[-1] if self.raw else ""
        if self.q == 0:
            self.q = num(last, 52, 60) or 0.0
        if self.e == 0:
            self.e = num(last, 61, 69) or 0.0
        self.close_step(p, mnemonic)

        self.save = save_decision(p["cycle"])
        if self.raw[-1][:8] != str(p["cycle"]).rjust(8):
            if self.save:
                self.raw_name = self.raw_name[:-12] + "%08d.txt" % p["cycle"]
            self.new_raw_file()
        if mnemonic != self.raw[-1][8:15] or seconds < self.previous_time:
            self.raw_line("")

        last = self.raw[-1]
        t_l = num(last, 16, 27)
        t_l = 0.0 if t_l is None else t_l
        u_l = num(last, 28, 34)
        u_l = p["u"] if u_l is None else u_l
        i_l = num(last, 35, 43)
        i_l = current_ma if i_l is None else i_l
        dt = (seconds - t_l) / 3600
        dq = dt * (current_ma + i_l) * 0.5
        de = dt * (u_l * i_l + p["u"] * current_ma) * 0.5
        self.q += dq
        self.e += de
        if dq >= 0:
            self.qch += dq
        else:
            self.qdch += dq
        if de >= 0:
            self.ech += de
        else:
            self.edch += de
        self.q = clamp(self.q, -9999999, 9999999)
        self.e = clamp(self.e, -9999999, 9999999)

        self.raw_line(str(p["cycle"]).rjust(8) + mnemonic + time_field(seconds) + f_u(p["u"])
                      + f_qe(current_ma) + f_r(self.esr) + f_qe(self.q) + f_qe(self.e))
        self.previous_time = seconds


def main():
    os.makedirs(os.path.join(OUT, "expected"), exist_ok=True)
    recs = make_records()
    write_records(recs)
    run = Run()
    for r in recs:
        run.take(decode(r))
    for name, lines in sorted(run.files.items()):
        with open(os.path.join(OUT, "expected", name), "wb") as f:
            for line in lines:
                f.write(line.encode("cp1251") + b"\r\n")
        print(name, len(lines), "lines")


if __name__ == "__main__":
    main()
