#!/usr/bin/python3
"""Times the real editor beside Kate, Geany and gedit on the five standard files, as a user feels it
(the shared measuring tools: first painted text, CPU idle, peak resident memory), interleaving the
editors run by run, and writes the table to bench/gui/RESULTS.md itself.

Usage: bench/gui/sidebyside.py TOOLS_DIR TERVANE_BIN [RUNS] [EDITORS]
Needs what the tools' README sets up (Xvfb on :99, user bench, the peers installed)."""
import datetime, json, os, re, subprocess, sys

tools, binary = sys.argv[1], os.path.abspath(sys.argv[2])
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 2
editors = (sys.argv[4] if len(sys.argv) > 4 else "tervane,kate,geany,gedit").split(",")
# Seconds a run may take before it is cut (an idle time at the limit means: still busy then).
timeout = int(os.environ.get("TIMEOUT", "120"))
here = os.path.dirname(os.path.abspath(__file__))
folder = "/tmp/tervane-gui-bench"
os.makedirs(folder, exist_ok=True)
os.chmod(folder, 0o755)


def make(name, writer):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        writer(path)
        os.chmod(path, 0o644)
    return path


def plain(path):
    import random
    random.seed(1)
    words = "alpha beta gamma delta text line some words here plain".split()
    with open(path, "w") as f:
        n = 0
        while n < 100_000_000:
            s = " ".join(random.choice(words) for _ in range(random.randint(4, 14))) + "\n"
            f.write(s)
            n += len(s)


def dense(path):  # many short functions: a token every few bytes
    with open(path, "w") as f:
        n = i = 0
        while n < 100_000_000:
            s = f"static int f{i}(int a, int b) {{ if (a > b) return a - {i % 97}; return b + 0x{i % 255:x}; }}\n"
            f.write(s)
            n += len(s)
            i += 1


def line(path):
    with open(path, "w") as f:
        f.write(("word " * 10_000_000).rstrip() + "\n")


def generated(size):
    return lambda path: subprocess.run([sys.executable, os.path.join(tools, "gen-bench-files.py"), str(size), path],
                                       check=True)


files = [
    ("small C, 20 KB", make("small.c", generated(20_000))),
    ("plain text, 100 MB", make("plain100mb.txt", plain)),
    ("C source, 100 MB", make("src100mb.c", generated(100_000_000))),
    ("dense C (short functions), 100 MB", make("dense100mb.c", dense)),
    ("one line, 50 MB", make("line50mb.txt", line)),
]

pattern = re.compile(r"first_text=([\d.]+|None)s .*cpu_idle_after=([\d.]+)s .*peak_rss=(\d+)MiB")
results = {}
load = os.getloadavg()[0]
for label, path in files:
    for run in range(runs):
        for editor in editors:
            env = dict(os.environ, TERVANE_BIN=binary, RUN=str(run))
            out = subprocess.run(["/usr/bin/python3", os.path.join(tools, "guibench.py"), editor, path, str(timeout)],
                                 env=env, capture_output=True, text=True).stdout
            m = pattern.search(out)
            print(label, editor, out.strip().splitlines()[-1] if out.strip() else "(no output)", flush=True)
            if m:
                results.setdefault((label, editor), []).append(m.groups())
# Typing into the 100 MB C file once each editor is idle: the first key and the following ones,
# from the key press to the changed pixels (the tools' typing.py, 30 keys at 10 per second).
typing = {}
for editor in [e for e in editors if e in ("tervane", "kate")]:
    env = dict(os.environ, TERVANE_BIN=binary, RUN="typing")
    subprocess.run(["/usr/bin/python3", os.path.join(tools, "typing.py"), editor, files[2][1], "30"], env=env,
                   capture_output=True, text=True)
    try:
        with open("/tmp/guibench/typing.jsonl") as f:
            last = json.loads(f.read().strip().splitlines()[-1])
        if last.get("editor") == editor:
            typing[editor] = last
            print("typing", editor, last.get("lat_ms"), flush=True)
    except (OSError, ValueError, IndexError):
        pass
load = max(load, os.getloadavg()[0])


def span(values, unit):
    values = [float(v) for v in values if v != "None"]
    if not values:
        return "—"
    low, high = min(values), max(values)
    fmt = "{:.0f}" if unit == " MiB" else "{:.2f}"
    return (fmt.format(low) if low == high else fmt.format(low) + "–" + fmt.format(high)) + unit


lines = [
    "# Side by side with the peers, as a user feels it",
    "",
    f"Written by `bench/gui/sidebyside.py` on {datetime.date.today().isoformat()} ({runs} runs per editor and file, "
    f"interleaved; load average up to {load:.0f} on the shared 15-core machine, so compare editors within a row). "
    "Each cell: first painted text / CPU idle (from launch) / peak resident memory, the range over the runs; "
    f"measured with the shared tools' `guibench.py` under Xvfb; a run is cut after {timeout} s, so an idle time "
    "at that limit means the editor was still busy.",
    "",
    "| file | " + " | ".join(editors) + " |",
    "|---|" + "---|" * len(editors),
]
for label, _ in files:
    cells = []
    for editor in editors:
        got = results.get((label, editor), [])
        cells.append(" / ".join([span([g[0] for g in got], " s"), span([g[1] for g in got], " s"),
                                 span([g[2] for g in got], " MiB")]) if got else "—")
    lines.append(f"| {label} | " + " | ".join(cells) + " |")
if typing:
    lines += ["", "Typing into the 100 MB C file once idle (the tools' `typing.py`, 30 keys, key press to changed pixels):",
              "", "| editor | first key | p50 | p99 |", "|---|---|---|---|"]
    for editor, t in typing.items():
        lines.append(f"| {editor} | {t['lat_ms'][0]:.1f} ms | {t['p50_ms']:.1f} ms | {t['p99_ms']:.1f} ms |")
with open(os.path.join(here, "RESULTS.md"), "w") as f:
    f.write("\n".join(lines) + "\n")
print("\n".join(lines))
