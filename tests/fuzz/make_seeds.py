#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets from the test fixtures (run from the repository
root). The receive loop and rod-sim targets read a list of pieces (see their sources): the
recorded byte streams and command frames are wrapped as raw pieces cut by read boundaries."""
import pathlib

root = pathlib.Path(__file__).resolve().parents[2]
out = root / "tests" / "fuzz"


def raw_pieces(data: bytes, read_size_code: int) -> bytes:
    seed = bytearray()
    for at in range(0, len(data), 255):
        run = data[at:at + 255]
        seed += bytes([0, len(run)]) + run
    seed.append(3 | (read_size_code << 2))  # hand the bytes out in reads
    return bytes(seed)


def write(target: str, name: str, data: bytes) -> None:
    (out / target).mkdir(parents=True, exist_ok=True)
    (out / target / name).write_bytes(data)


stream = (root / "tests/data/golden/short_test/stream.bin").read_bytes()
for where in range(3):
    write("receive_loop_fuzz", f"golden_stream_{where}", bytes([where]) + raw_pieces(stream, 63))
write("receive_loop_fuzz", "golden_stream_split", bytes([0]) + raw_pieces(stream, 6))
# A status frame, then a data frame and its confirming resend, built by the harness.
write("receive_loop_fuzz", "built_frames", bytes([0, 1]) + bytes(116) + bytes([6, 1]) + bytes(500))

for frame in sorted((root / "tests/data/program").glob("*.frame")):
    data = frame.read_bytes()
    write("sim_inbound_fuzz", frame.stem.replace(".", "_"), raw_pieces(data, 17) + bytes([3 | 40 << 2]))
ack = bytes([1, 0x34, 0x12, 3 | (7 << 2)])
write("sim_inbound_fuzz", "ack", ack)

for n, (fmt, text) in enumerate([(0, "      12.345"), (1, "   0.2057583"), (2, "   0.0034293"), (3, "  0.00014289"),
                  (4, " 123:04:05.6"), (4, "  1:02:03.4 "), (4, "  12:34:56.7"), (0, "-1e5"), (0, "")]):
    write("time_field_fuzz", f"format{fmt}_{n}", bytes([fmt]) + text.encode())

# Results files of the golden test: the RAW files for the viewer (cycle 1 also in the minutes
# and H:M:S time formats), the cycle file for the analysis chart.
expected = root / "tests/data/golden/short_test/expected"
for cycle in range(3):
    name = f"cell-{cycle:08d}.txt"
    write("raw_file_fuzz", name, (expected / name).read_bytes())
write("cycle_file_fuzz", "cell-CLK.txt", (expected / "cell-CLK.txt").read_bytes())


def retimed(data: bytes, title: bytes, field) -> bytes:
    lines = data.split(b"\r\n")
    for n, line in enumerate(lines):
        if line.startswith(b"   Cycle"):
            lines[n] = line[:15] + title + line[27:]
        elif line[:8].strip().isdigit() and len(line) >= 27:
            seconds = float(line[15:27])
            lines[n] = line[:15] + field(seconds).rjust(12).encode() + line[27:]
    return b"\r\n".join(lines)


def hms(seconds: float) -> str:
    tenths = round(seconds * 10)
    return f"{tenths // 36000}:{tenths // 600 % 60:02d}:{tenths // 10 % 60:02d}.{tenths % 10}"


cycle1 = (expected / "cell-00000001.txt").read_bytes()
write("raw_file_fuzz", "cell-00000001-minutes.txt",
      retimed(cycle1, b"      Time,m", lambda s: f"{s / 60:.7f}"))
write("raw_file_fuzz", "cell-00000001-hms.txt", retimed(cycle1, b"        Time", hms))
