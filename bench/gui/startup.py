#!/usr/bin/python3
"""Times the editor's start, from exec to the first painted text of a small file, with cold settings
(fresh home and XDG folders per run) and a warm disk cache, on a virtual display of its own with a
window manager and a session bus, as a user starts it from the desktop.

Each run polls the window's text area (below the toolbar, above the status bar) for dark pixels and
stops at the first poll that finds the file's text drawn (a poll takes a few milliseconds). Each
poll reads the main thread's CPU time (/proc/PID/task/PID/schedstat, nanoseconds), and the run
reports the one read at the last poll before the text was seen: it leaves out what the program
defers to after its first frame, and the load of a shared machine moves it much less than the
wall-clock time. Several binaries are run interleaved (A B A B ...) so that they meet
the same load.

Usage: bench/gui/startup.py [RUNS] BINARY [BINARY ...]
Needs Xvfb, openbox, dbus-run-session (dbus) and python3-xlib."""
import datetime, os, shutil, signal, statistics, subprocess, sys, tempfile, time

if os.environ.get("TERVANE_STARTUP_BENCH_INNER") != "1":
    # A private session bus, so the single-instance handshake runs as on a desktop.
    sys.exit(subprocess.run(["dbus-run-session", "--", sys.executable] + sys.argv,
                            env=dict(os.environ, TERVANE_STARTUP_BENCH_INNER="1")).returncode)

from Xlib import X, display

args = sys.argv[1:]
runs = int(args.pop(0)) if args and args[0].isdigit() else 10
labels = {}
for arg in args:
    label, _, path = arg.rpartition("=")
    labels[os.path.abspath(path)] = label or path
binaries = list(labels)
if not binaries:
    sys.exit(__doc__)

work = tempfile.mkdtemp(prefix="tervane-startup-")
sample = os.path.join(work, "sample.c")
with open(sample, "w") as f:
    for i in range(600):
        f.write(f"static int function{i}(int value) {{ return value * {i} + {i % 7}; }}\n")

read, write = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                        pass_fds=[write], stderr=subprocess.DEVNULL)
os.close(write)
number = os.read(read, 16).decode().strip()
os.close(read)
screen = ":" + number
for attempt in range(50):
    try:
        d = display.Display(screen)
        break
    except Exception:
        time.sleep(0.1)
wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=screen), stderr=subprocess.DEVNULL)
root = d.screen().root
time.sleep(0.5)


def text_window():
    """The mapped top-level client whose name holds the file's name, with its place on screen."""
    def walk(window, depth):
        try:
            name = window.get_wm_name()
            mapped = window.get_attributes().map_state == X.IsViewable
        except Exception:
            return None
        if mapped and name and "sample.c" in str(name):
            g = window.get_geometry()
            t = window.translate_coords(root, 0, 0)
            return -t.x, -t.y, g.width, g.height
        if depth < 2:
            try:
                for child in window.query_tree().children:
                    found = walk(child, depth + 1)
                    if found:
                        return found
            except Exception:
                return None
        return None
    return walk(root, 0)


def inked(x, y, w, h):
    """Whether the text view's area (right of the sidebar and the line numbers) holds a few hundred
    dark pixels on a painted light background: glyphs, not a window not yet drawn."""
    x0, y0, x1, y1 = x + int(w * 0.4), y + 120, x + w - 30, y + h - 60
    if x1 - x0 < 50 or y1 - y0 < 50:
        return False
    try:
        raw = root.get_image(x0, y0, x1 - x0, y1 - y0, X.ZPixmap, 0xFFFFFFFF).data
    except Exception:
        return False
    green = raw[1::4]  # BGRX: glyphs, black or coloured, are low in green; the background is white
    dark = len(green) - len(green.translate(None, bytes(range(100))))
    light = len(green) - len(green.translate(None, bytes(range(200, 256))))
    return dark > 400 and light > len(green) // 2


def cpu_ns(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
            return int(f.read().split()[0])
    except OSError:
        return None


def one_run(binary):
    home = os.path.join(work, "home")
    shutil.rmtree(home, ignore_errors=True)
    for sub in (".config", ".local/share", ".local/state", ".cache", "runtime"):
        os.makedirs(os.path.join(home, sub), mode=0o700)
    env = dict(os.environ, DISPLAY=screen, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_STATE_HOME=os.path.join(home, ".local/state"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=os.path.join(home, "runtime"),
               QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
    start = time.monotonic()
    process = subprocess.Popen([binary, sample], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = cpu = None
    before = 0  # the main thread's CPU time at the last poll that did not see the text yet
    while time.monotonic() - start < 20:
        place = text_window()
        if place and inked(*place):
            cpu = before
            shown = time.monotonic() - start
            break
        before = cpu_ns(process.pid) or before
        time.sleep(0.001)
    process.send_signal(signal.SIGKILL)
    process.wait()
    return shown, cpu


load = os.getloadavg()[0]
try:
    for binary in binaries:  # a first run of each warms the disk cache
        one_run(binary)
    results = {b: [] for b in binaries}
    for run in range(runs):
        for binary in binaries:
            results[binary].append(one_run(binary))
    rows = []
    for binary, values in results.items():
        shown = sorted(v[0] * 1000 for v in values if v[0] is not None)
        cpu = sorted(v[1] / 1e6 for v in values if v[1] is not None)
        if not shown:
            rows.append(f"| {labels[binary]} | no text seen | — | {len(values)} |")
            continue
        rows.append(f"| {labels[binary]} | {statistics.median(shown):.0f} ms ({shown[0]:.0f}–{shown[-1]:.0f}) | "
                    f"{statistics.median(cpu):.0f} ms ({cpu[0]:.0f}–{cpu[-1]:.0f}) | {len(values) - len(shown)} |")
    table = "\n".join(["| build | exec → first painted text, median (range) | main thread CPU by then | runs without text |",
                        "|---|---|---|---|"] + rows)
    print(table)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "STARTUP.md"), "w") as f:
        f.write(f"""# Start-up: exec to the first painted text

Written by `bench/gui/startup.py` on {datetime.date.today()} ({runs} runs per build, interleaved, after one
warming run each; load average {load:.0f}–{os.getloadavg()[0]:.0f} on the shared 15-core machine, so compare
builds within one table). A 36 KB C file (600 lines) is opened from the command line with fresh
settings and a warm disk cache, under Xvfb with openbox and a session bus. The time runs from
exec until a poll of the screen (every few milliseconds) first finds the text drawn in the text
view; the CPU time is the main thread's (from `/proc`) at the last poll before that. Goal: under
120 ms to the first painted text.

{table}
""")
finally:
    wm.terminate()
    wm.wait()
    xvfb.terminate()
    xvfb.wait()
    shutil.rmtree(work, ignore_errors=True)
