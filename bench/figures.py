#!/usr/bin/env python3
"""Writes the benchmark figures from the JSON results of the last `scripts/bench` run, so that the
README and the full list come from one run and never disagree: bench/FIGURES.md lists every
benchmark with its time and counters; the table between the markers in bench/README.md is filled
from the same results (a row whose benchmark did not run says so). The side-by-side GUI run writes
bench/gui/RESULTS.md itself.

Usage: bench/figures.py RESULTS_DIR"""
import datetime, glob, json, os, re, sys

here = os.path.dirname(os.path.abspath(__file__))
results = {}  # binary -> benchmark name -> entry (the median when repeated)
context = {}
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    with open(path) as f:
        data = json.load(f)
    binary = os.path.basename(path)[:-5].split("~")[0]  # a fresh process per cold variant: NAME~VARIANT.json
    context = data.get("context", context)
    entries = results.setdefault(binary, {})
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        entries[b.get("run_name", b["name"])] = b


def get(binary, name, field="real_time"):
    entry = results.get(binary, {}).get(name)
    if entry is None or entry.get("error_occurred"):
        return None
    if field == "real_ms":
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry.get("time_unit", "ns")]
        return entry["real_time"] * scale
    return entry.get(field)


def fmt(value, digits=2):
    if value is None:
        return None
    if abs(value) >= 100:
        return f"{value:,.0f}"
    return f"{value:.{digits}g}" if abs(value) < 1 else f"{value:.{digits}f}".rstrip("0").rstrip(".")


def figure(*parts, sep=" / ", unit=""):
    values = [fmt(p) for p in parts]
    if any(v is None for v in values):
        return "not run"
    return sep.join(values) + unit


GBs = lambda b, n: (get(b, n, "bytes_per_second") or 0) / 1e9 or None
TEXT_MENU = ("sortAscending", "unique", "entab", "detab")
V = "bench_vintrel_syntax"
C = "bench_vintrel_coloring"
rows = [
    ("encoding", "strict UTF-8 decode, 200 MiB ASCII (ours / `QString::fromUtf8` / iconv)",
     lambda: figure(GBs("bench_encoding", "decodeOurs/0/real_time"), GBs("bench_encoding", "decodeQt/0/real_time"),
                    GBs("bench_encoding", "decodeIconv/0/real_time"), unit=" GB/s"), "≥ 3 GB/s"),
    ("encoding", "strict UTF-8 decode, 200 MiB Cyrillic + Chinese",
     lambda: figure(GBs("bench_encoding", "decodeOurs/1/real_time"), GBs("bench_encoding", "decodeQt/1/real_time"),
                    GBs("bench_encoding", "decodeIconv/1/real_time"), unit=" GB/s"), "≥ 1 GB/s"),
    ("text", "rope at 1 GB: insert/delete one character p50 / p99",
     lambda: figure(get("bench_text_buffer", "InsertDeleteRope/1000000000/iterations:1", "p50_ns"),
                    get("bench_text_buffer", "InsertDeleteRope/1000000000/iterations:1", "p99_ns"), unit=" ns"),
     "< 10 µs p99"),
    ("text", "rope at 1 GB: offset → line / line → offset p99",
     lambda: figure(get("bench_text_buffer", "OffsetToLineRope/1000000000/iterations:1", "p99_ns"),
                    get("bench_text_buffer", "LineToOffsetRope/1000000000/iterations:1", "p99_ns"), unit=" ns"),
     "< 10 µs p99"),
    ("text", "memory per UTF-16 unit of the rope",
     lambda: figure(get("bench_text_buffer", "LoadRope/1000000000/iterations:1", "bytes_per_unit"), unit=" bytes"),
     "≤ 2.3 bytes"),
    ("documents", "open / save over the file (Ctrl+S), 100 MB UTF-8, through the document",
     lambda: figure(get("bench_documents", "BM_DocumentOpen/0/real_time", "real_ms"),
                    get("bench_documents", "BM_DocumentSave/0/iterations:3/real_time", "real_ms"), unit=" ms"), "—"),
    ("documents", "open / save over the file, 100 MB Windows-1251",
     lambda: figure(get("bench_documents", "BM_DocumentOpen/1/real_time", "real_ms"),
                    get("bench_documents", "BM_DocumentSave/1/iterations:3/real_time", "real_ms"), unit=" ms"), "—"),
    ("documents", "save over the file, 100 MB UTF-8: through the document / `cp` and `fsync` of the same bytes",
     lambda: figure(get("bench_documents", "BM_DocumentSave/0/iterations:3/real_time", "real_ms"),
                    get("bench_documents", "BM_CopyAndSync/0/iterations:3/real_time", "real_ms"), unit=" ms"),
     "≤ 1.5 × `cp` + `fsync`"),
    ("documents", "main thread's share of that save",
     lambda: figure(get("bench_documents", "BM_DocumentSave/0/iterations:3/real_time", "main_ms"), unit=" ms"), "< 1 ms"),
    ("documents", "read 100 MB: UTF-8 / Windows-1251 (table) / Shift_JIS (ICU in blocks)",
     lambda: figure(get("bench_documents", "BM_Open/0/real_time", "real_ms"),
                    get("bench_documents", "BM_Open/1/real_time", "real_ms"),
                    get("bench_documents", "BM_Open/2/real_time", "real_ms"), unit=" ms"), "Windows-1251 ≤ 1.3 × UTF-8"),
    ("documents", "peak memory of that read, per byte of the text it made",
     lambda: figure(get("bench_documents", "BM_Open/0/real_time", "peak_per_text_byte"),
                    get("bench_documents", "BM_Open/1/real_time", "peak_per_text_byte"),
                    get("bench_documents", "BM_Open/2/real_time", "peak_per_text_byte")), "as UTF-8's"),
    ("documents", "open 100 MB plain / C through the program: window shown, in steps",
     lambda: figure(get("bench_open", "FirstFrame/Open/plain_100MB/iterations:3/real_time", "window_ms"),
                    get("bench_open", "FirstFrame/Open/c_100MB/iterations:3/real_time", "window_ms"), unit=" ms"),
     "< 250 ms"),
    ("documents", "the same: first text drawn / whole text in, plain",
     lambda: figure(get("bench_open", "FirstFrame/Open/plain_100MB/iterations:3/real_time", "first_text_ms"),
                    get("bench_open", "FirstFrame/Open/plain_100MB/iterations:3/real_time", "whole_ms"), unit=" ms"),
     "< 500 ms first text"),
    ("documents", "the same, C",
     lambda: figure(get("bench_open", "FirstFrame/Open/c_100MB/iterations:3/real_time", "first_text_ms"),
                    get("bench_open", "FirstFrame/Open/c_100MB/iterations:3/real_time", "whole_ms"), unit=" ms"),
     "< 500 ms first text"),
    ("documents", "open 1 GB through the program: first text drawn",
     lambda: figure(get("bench_open", "Open/plain_1GB/iterations:1/real_time", "first_text_ms"), unit=" ms"),
     "< 3 s"),
    ("layout", "first page of 100 MB / 2 M lines, wrapping off / on",
     lambda: figure(get("bench_layout", "BM_FirstPage/single_line:0/wraps:0/iterations:1", "real_ms"),
                    get("bench_layout", "BM_FirstPage/single_line:0/wraps:1/iterations:1", "real_ms"), unit=" ms"),
     "—"),
    ("layout", "keystroke relayout + page, 100 MB, p50 / p99",
     lambda: figure(get("bench_layout", "BM_Keystroke/single_line:0/wraps:0/iterations:1", "p50_ms"),
                    get("bench_layout", "BM_Keystroke/single_line:0/wraps:0/iterations:1", "p99_ms"), unit=" ms"),
     "—"),
    ("view", "first painted frame, 100 MB / 2 M lines, cold in a fresh process, wrapping off",
     lambda: figure(get("bench_view", "FirstFrame/100MB_2Mlines/nowrap/iterations:3", "first_ms"), unit=" ms"),
     "< 250 ms"),
    ("view", "resident memory of that process / of the view alone (the benchmark also holds a copy)",
     lambda: figure(get("bench_view", "FirstFrame/100MB_2Mlines/nowrap/iterations:3", "Process_MiB"),
                    get("bench_view", "FirstFrame/100MB_2Mlines/nowrap/iterations:3", "View_MiB"), unit=" MiB"), "—"),
    ("view", "keystroke → repainted frame, 100 MB, p50 / p99",
     lambda: figure(get("bench_view", "Keystroke/100MB_2Mlines/nowrap/iterations:1", "p50_ms"),
                    get("bench_view", "Keystroke/100MB_2Mlines/nowrap/iterations:1", "p99_ms"), unit=" ms"),
     "< 5 ms p99"),
    ("view", "50 MB single line, keystroke p99",
     lambda: figure(get("bench_view", "Keystroke/50MB_1line/nowrap/iterations:1", "p99_ms"), unit=" ms"), "< 50 ms"),
    ("view", "a screen reader's line, word, character box and caret at an offset, 100 MB / 50 MB line, p99",
     lambda: figure(get("bench_view", "Accessible/100MB_2Mlines/nowrap/iterations:1", "p99_ms"),
                    get("bench_view", "Accessible/50MB_1line/nowrap/iterations:1", "p99_ms"), unit=" ms"),
     "within a keystroke's p99"),
    ("completion", "keystroke → repainted frame, 100 MB: plain / waiting for a pause / narrowing the shown list, p99",
     lambda: figure(get("bench_completion", "Keystroke/100MB_2Mlines/plain/iterations:1", "p99_ms"),
                    get("bench_completion", "Keystroke/100MB_2Mlines/automatic/iterations:1", "p99_ms"),
                    get("bench_completion", "Keystroke/100MB_2Mlines/listShown/iterations:1", "p99_ms"), unit=" ms"),
     "< 5 ms p99"),
    ("completion", "Ctrl+Space in 100 MB to the list shown, p50 / p99",
     lambda: figure(get("bench_completion", "Complete/100MB_2Mlines/iterations:1", "p50_ms"),
                    get("bench_completion", "Complete/100MB_2Mlines/iterations:1", "p99_ms"), unit=" ms"),
     "< 50 ms"),
    ("folding", "fold / unfold a million lines of 100 MB, to the repainted frame",
     lambda: figure(get("bench_folding", "Fold/1Mlines_of_100MB/iterations:5", "fold_ms"),
                    get("bench_folding", "Fold/1Mlines_of_100MB/iterations:5", "unfold_ms"), unit=" ms"),
     "< 50 ms each"),
    ("folding", "invisible characters and 1,000 folds, 100 MB: first frame / keystroke p99",
     lambda: figure(get("bench_folding", "InvisiblesAnd1000Folds/100MB_2Mlines/iterations:1", "first_ms"),
                    get("bench_folding", "InvisiblesAnd1000Folds/100MB_2Mlines/iterations:1", "p99_ms"), unit=" ms"),
     "< 250 ms / < 5 ms"),
    ("vintrel", "colouring 200,000 lines of C++, engine / raw library loop (engine only, no view)",
     lambda: figure(get(C, "engineColorsWholeDocument", "items_per_second"),
                    get(C, "rawHighlightLineLoop", "items_per_second"), unit=" lines/s")
     + (f" ({100 * get(C, 'engineColorsWholeDocument', 'items_per_second') / get(C, 'rawHighlightLineLoop', 'items_per_second'):.0f} %)"
        if get(C, "rawHighlightLineLoop", "items_per_second") and get(C, "engineColorsWholeDocument", "items_per_second") else ""),
     "≥ 80 %"),
    ("vintrel", "opening 100 MB of C++ in a text view: its first page coloured",
     lambda: figure(get(V, "visiblePageAfterOpening", "real_ms"), unit=" ms"), "< 50 ms"),
    ("vintrel", "keystroke in the coloured middle of it, through the storage and the view's layout manager, first / p50 / p99",
     lambda: figure(get(V, "keystroke/while_coloring:0/iterations:2000", "first_us"),
                    get(V, "keystroke/while_coloring:0/iterations:2000", "p50_us"),
                    get(V, "keystroke/while_coloring:0/iterations:2000", "p99_us"), unit=" µs"),
     "first < 10 ms, p99 < 2 ms"),
    ("vintrel", "jump to its end right after opening: the page coloured exactly / longest turn meanwhile",
     lambda: figure(get(V, "jumpToTheEnd/iterations:1", "real_ms") and get(V, "jumpToTheEnd/iterations:1", "real_ms") / 1000,
                    get(V, "jumpToTheEnd/iterations:1", "longest_slice_ms"), sep=" s / ", unit=" ms"), "< 0.5 s"),
    *((("vintrel", f"jump to the end of {size} of C++ right after it is in (engine, no view): the page coloured exactly / "
                   "one thread walking every line above / the jump's CPU time on all threads ÷ threads (when every core is free)",
        lambda arg=arg: figure(get(C, f"jumpToTheEndOfTheText/MB:{arg}/iterations:1", "real_ms") and
                               get(C, f"jumpToTheEndOfTheText/MB:{arg}/iterations:1", "real_ms") / 1000,
                               get(C, f"jumpToTheEndOfTheText/MB:{arg}/iterations:1", "walk_s"),
                               get(C, f"jumpToTheEndOfTheText/MB:{arg}/iterations:1", "scan_cpu_s") /
                               get(C, f"jumpToTheEndOfTheText/MB:{arg}/iterations:1", "threads"), unit=" s"), goal)
       for size, arg, goal in (("100 MB", 100, "< 0.5 s"), ("1 GB", 1000, "< 3 s")))),
    ("vintrel", "memory of those checkpoints, per the text's own size, 100 MB / 1 GB",
     lambda: figure(get(C, "checkpointMemory/MB:100/iterations:1", "held_percent_of_text"),
                    get(C, "checkpointMemory/MB:1000/iterations:1", "held_percent_of_text"), unit=" %"), "< 5 %"),
    ("vintrel", "keystroke at its end while the worker threads compute its checkpoints, p50 / p99",
     lambda: figure(get(V, "keystroke/while_coloring:1/iterations:2000", "p50_us") and get(V, "keystroke/while_coloring:1/iterations:2000", "p50_us") / 1000,
                    get(V, "keystroke/while_coloring:1/iterations:2000", "p99_us") and get(V, "keystroke/while_coloring:1/iterations:2000", "p99_us") / 1000, unit=" ms"),
     "< 5 ms p99"),
    ("find", "literal search of one open 100 MB document (ours / `grep` / `rg`)",
     lambda: figure(get("bench_find", "BM_DocumentLiteral/iterations:10/manual_time", "real_ms"),
                    get("bench_find", "BM_DocumentGrep/iterations:10/manual_time", "real_ms"),
                    get("bench_find", "BM_DocumentRipgrep/iterations:10/manual_time", "real_ms"), unit=" ms"), "< 100 ms"),
    ("find", "folder of 20,000 files, 200 MB, literal (ours / `grep` / `rg`)",
     lambda: figure(get("bench_find", "BM_FolderLiteral/iterations:5/manual_time", "real_ms"),
                    get("bench_find", "BM_FolderGrep/iterations:5/manual_time", "real_ms"),
                    get("bench_find", "BM_FolderRipgrep/iterations:5/manual_time", "real_ms"), unit=" ms"), "≥ 50 % of `rg`"),
    ("find", "same folder, regular expression without a literal (ours / `grep` / `rg`)",
     lambda: figure(get("bench_find", "BM_FolderRegex/iterations:3/manual_time", "real_ms"),
                    get("bench_find", "BM_FolderRegexGrep/iterations:3/manual_time", "real_ms"),
                    get("bench_find", "BM_FolderRegexRipgrep/iterations:3/manual_time", "real_ms"), unit=" ms"), "≥ `grep`"),
    ("find", "cancelled search to free queue / 1 M-row table reload / scroll",
     lambda: figure(get("bench_find", "BM_CancelToNextSearch/iterations:5/manual_time", "real_ms"),
                    get("bench_find", "BM_TableReloadMillionRows/iterations:5/manual_time", "real_ms"),
                    get("bench_find", "BM_TableScrollMillionRows/iterations:200/manual_time", "real_ms"), unit=" ms"), "< 100 ms"),
    ("output", "print panel of 100 MB plain text on screen with its first page / every page counted",
     lambda: figure(get("bench_print", "Print/plain_100MB/iterations:2/real_time", "panel_ms") and
                    get("bench_print", "Print/plain_100MB/iterations:2/real_time", "panel_ms") / 1000,
                    get("bench_print", "Print/plain_100MB/iterations:2/real_time", "all_pages_ms") and
                    get("bench_print", "Print/plain_100MB/iterations:2/real_time", "all_pages_ms") / 1000,
                    unit=" s"), "panel in seconds"),
    ("output", "memory the print adds, per the document's own (100 MB)",
     lambda: figure(get("bench_print", "Print/plain_100MB/iterations:2/real_time", "print_per_document")), "< 1.5"),
    ("editor", "the editor pane (no per-keystroke work): a screenshot of a coloured pane", lambda: "—", "—"),
    ("status", "status bar count of 100 MB (characters and words) in the background, Latin / Cyrillic",
     lambda: figure(get("bench_status", "fullCount/latin/iterations:3", "real_ms"),
                    get("bench_status", "fullCount/cyrillic/iterations:3", "real_ms"), unit=" ms"), "< 1 s"),
    ("status", "main thread's share of a status update, 100 MB, p99",
     lambda: figure(get("bench_status", "mainThreadShare/iterations:1000/manual_time", "p99_us"), unit=" µs"), "< 0.2 ms"),
    ("commands", "word count of 20,000 lines / sort 100,000 lines",
     lambda: figure(get("bench_commands", "wordCount/20000", "real_ms"), get("bench_commands", "sortLines/100000", "real_ms"),
                    unit=" ms"), "—"),
    ("commands", "Text menu on 100 MB / 2 M lines, action to text replaced: sort / unique / entab / detab",
     lambda: figure(*(get("bench_text_menu", f"{name}/iterations:3/manual_time", "real_ms")
                      for name in TEXT_MENU), unit=" ms"), "< 2 s each"),
    ("commands", "sort of those lines: Sort Ascending / GNU `sort`, in one locale",
     lambda: figure(get("bench_text_menu", "sortAscending/iterations:3/manual_time", "real_ms"),
                    get("bench_text_menu", "GNU_sort/iterations:3/manual_time", "real_ms"), unit=" ms"),
     "no slower than `sort`"),
    ("commands", "the same: undo steps / storage edits / paints in the second after, the most of the four (a second "
                 "without a command: the caret's blinking)",
     lambda: figure(*(max(get("bench_text_menu", f"{name}/iterations:3/manual_time", counter) for name in TEXT_MENU)
                      for counter in ("undo_steps", "storage_edits", "paints")))
     + f" ({fmt(max(get('bench_text_menu', f'{name}/iterations:3/manual_time', 'idle_paints') for name in TEXT_MENU))})",
     "1 / 1 / not per line"),
]

date = datetime.date.today().isoformat()
load = context.get("load_avg", [])
header = (f"Written by `bench/figures.py` from the run of {date} (`scripts/bench`; load average "
          f"{', '.join(f'{x:.0f}' for x in load) or 'unknown'} on the shared {context.get('num_cpus', '?')}-core machine); "
          "every figure is in [FIGURES.md](FIGURES.md) with the rest of its benchmark.")
table = [header, "", "| area | measure | figure | goal |", "|---|---|---|---|"]
last = None
for area, measure, value, goal in rows:
    try:
        shown = value()
    except (TypeError, ZeroDivisionError):
        shown = "not run"
    table.append(f"| {'' if area == last else f'[{area}]({area}/RESULTS.md)'} | {measure} | {shown} | {goal} |")
    last = area

# The side-by-side run's own table (bench/gui/sidebyside.py writes it), shown here as it stands.
gui = os.path.join(here, "gui", "RESULTS.md")
if os.path.exists(gui):
    with open(gui) as f:
        table += ["", "### What a user sees, beside the peers", ""] + f.read().strip().split("\n")[2:]

readme = os.path.join(here, "README.md")
with open(readme) as f:
    text = f.read()
start, end = "<!-- figures: written by bench/figures.py -->", "<!-- /figures -->"
block = start + "\n" + "\n".join(table) + "\n" + end
if start in text:
    text = re.sub(re.escape(start) + ".*?" + re.escape(end), lambda _: block, text, flags=re.S)
else:
    text = text.rstrip("\n") + "\n\n" + block + "\n"
with open(readme, "w") as f:
    f.write(text)

lines = ["# Every benchmark figure", "", f"Written by `bench/figures.py` from the run of {date}.", ""]
for binary in sorted(results):
    lines += [f"## {binary}", "", "| benchmark | real time | counters |", "|---|---|---|"]
    for name, b in results[binary].items():
        if b.get("error_occurred"):
            lines.append(f"| {name} | failed: {b.get('error_message', '')} | |")
            continue
        skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
                "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
                "aggregate_name", "aggregate_unit"}
        counters = ", ".join(f"{k} {fmt(v, 3)}" for k, v in b.items() if k not in skip and isinstance(v, (int, float)))
        lines.append(f"| {name} | {fmt(b['real_time'], 3)} {b.get('time_unit', 'ns')} | {counters} |")
    lines.append("")
with open(os.path.join(here, "FIGURES.md"), "w") as f:
    f.write("\n".join(lines))
