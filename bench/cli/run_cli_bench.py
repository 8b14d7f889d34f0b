"""pyrelle-calc on the real program: rows per second and peak memory at 10 k, 100 k and 1 M airport
rows, on one core (taskset -c 0) as CSV and as JSON lines, peak memory at 10 M rows (the 1 M file
ten times over, as several files), the time to its first result row, what a full disk does, and a
side-by-side run with the pandas pipeline on the same 300 000-row file. Times are wall seconds and
CPU seconds (user + sys): on a shared machine the CPU time is the steadier figure.

Usage: run_cli_bench.py PYRELLE_CALC WORK_DIR [PEER_BENCH_DIR] [OLD_PYRELLE_CALC]
PEER_BENCH_DIR holds pandas_airport.py (run with /usr/bin/python3; needs python3-pandas); without
it ("" to skip) the side-by-side run is left out. OLD_PYRELLE_CALC, another build, is measured in
the same runs, alternated with PYRELLE_CALC, on one core and side by side."""
import os, random, statistics, subprocess, sys, time

calc, work = sys.argv[1], sys.argv[2]
peer = sys.argv[3] if len(sys.argv) > 3 else ""
old = sys.argv[4] if len(sys.argv) > 4 else ""
# The programs measured on one core and side by side, each under its name.
programs = [("new", calc), ("old", old)] if old else [("pyrelle-calc", calc)]
os.makedirs(work, exist_ok=True)

HOURS = ["7 am", "8 am", "9 am", "10 am", "11 am", "12 Noon", "1 pm", "2 pm", "3 pm", "4 pm",
         "5 pm", "6 pm", "7 pm"]
SKIES = ["Black Overcast", "Overcast", "Cloudy", "Partly Cloudy", "Mostly Sunny", "Sunny",
         "Brilliant Sunshine"]


def airport_csv(rows):
    """A file of `rows` random airport readings, the same every time (kept between runs)."""
    path = os.path.join(work, "airport-%d.csv" % rows)
    if not os.path.exists(path):
        rnd = random.Random(7)
        with open(path + ".part", "w") as f:
            f.write("dry-bulb,rh,hour,sky,sport\n")
            for _ in range(rows):
                f.write("%.1f,%d,%s,%s,%s\n" % (rnd.uniform(10, 45), rnd.randint(10, 100),
                        rnd.choice(HOURS), rnd.choice(SKIES), rnd.choice(["Football", "Soccer"])))
        os.rename(path + ".part", path)
    return path


def run(command):
    """Wall seconds, CPU seconds (user + sys), peak resident memory in MB and exit status of one
    run. CPU time and peak come from GNU time: a child of this script would count the script's
    own memory from before its exec."""
    start = time.perf_counter()
    result = subprocess.run(["/usr/bin/time", "-f", "%U %S %M"] + command,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    seconds = time.perf_counter() - start
    user, system, peak_kb = result.stderr.strip().splitlines()[-1].split()
    return seconds, float(user) + float(system), int(peak_kb) / 1024, result.returncode


def best(command, times=3):
    runs = [run(command) for _ in range(times)]
    return (min(r[0] for r in runs), min(r[1] for r in runs), max(r[2] for r in runs),
            runs[0][3])


print("pyrelle-calc airport --csv FILE > /dev/null")
print("%10s %10s %10s %12s %12s %6s" % ("rows", "seconds", "CPU s", "rows/s", "peak MB", "exit"))
for rows in (10000, 100000, 1000000):
    seconds, cpu, peak, status = best([calc, "airport", "--csv", airport_csv(rows)])
    print("%10d %10.3f %10.3f %12.0f %12.1f %6d" % (rows, seconds, cpu, rows / seconds, peak, status))

# One core: the rows a core calculates in a second, as CSV and as JSON lines.
million = airport_csv(1000000)
rates = {}
print("\non one core (taskset -c 0), 1 M airport rows > /dev/null (best of 3, alternated)")
print("%14s %8s %10s %10s %14s %14s" % ("program", "format", "seconds", "CPU s", "rows/core-s",
                                        "rows/CPU-s"))
for fmt in ("csv", "jsonl"):
    runs = {name: [] for name, _ in programs}
    for _ in range(3):
        for name, program in programs:
            runs[name].append(run(["taskset", "-c", "0", program, "airport", "--format", fmt,
                                   million]))
    for name, _ in programs:
        seconds = min(r[0] for r in runs[name])
        cpu = min(r[1] for r in runs[name])
        rates.setdefault(name, {})[fmt] = (1000000 / seconds, 1000000 / cpu)
        print("%14s %8s %10.3f %10.3f %14.0f %14.0f" % (name, fmt, seconds, cpu, 1000000 / seconds,
                                                       1000000 / cpu))
for name, _ in programs:
    print("%s: JSON lines at %.2f times the CSV row rate (%.2f by CPU time)"
          % (name, rates[name]["jsonl"][0] / rates[name]["csv"][0],
             rates[name]["jsonl"][1] / rates[name]["csv"][1]))

# 10 M rows: the 1 M file ten times over, read in turn under one header.
seconds, cpu, peak, status = best([calc, "airport"] + [million] * 10, times=1)
print("\n10 M rows (10 files): %.1f s (CPU %.1f s), %.0f rows/s, peak %.1f MB, exit %d"
      % (seconds, cpu, 10000000 / seconds, peak, status))

# The first result row, as a reader of the pipe sees it.
start = time.perf_counter()
process = subprocess.Popen([calc, "airport", "--csv", airport_csv(1000000)], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL)
process.stdout.readline()
process.stdout.readline()
first = time.perf_counter() - start
process.kill()
process.wait()
print("\nfirst result row of 1 M after %.1f ms" % (first * 1000))

with open("/dev/full", "w") as full:
    result = subprocess.run([calc, "airport", "--csv", airport_csv(10000)], stdout=full,
                            stderr=subprocess.PIPE, text=True)
print("> /dev/full: exit %d, %s" % (result.returncode, result.stderr.strip()))

pandas = os.path.join(peer, "pandas_airport.py") if peer else ""
if not pandas or not os.path.exists(pandas):
    print("\nno pandas pipeline given: side-by-side run left out")
    sys.exit(0)
# The file the pandas pipeline is measured on: its own generator's, when it is there.
path = airport_csv(300000)
generator = os.path.join(peer, "make_airport_csv.py")
if os.path.exists(generator):
    path = os.path.join(work, "peer-airport-300000.csv")
    if not os.path.exists(path):
        with open(path + ".part", "w") as f:
            subprocess.run(["/usr/bin/python3", generator, "300000"], stdout=f, check=True)
        os.rename(path + ".part", path)
print("\nside-by-side file: %s" % os.path.basename(path))
ours = {name: [] for name, _ in programs}
theirs = []
for _ in range(5):  # alternated, so that all see the same machine
    for name, program in programs:
        ours[name].append(run([program, "airport", "--csv", path]))
    theirs.append(run(["/usr/bin/python3", pandas, path]))
theirs_s = statistics.median(r[0] for r in theirs)
theirs_cpu = statistics.median(r[1] for r in theirs)
print("side by side on 300 000 rows (median of 5, alternated):")
for name, _ in programs:
    ours_s = statistics.median(r[0] for r in ours[name])
    ours_cpu = statistics.median(r[1] for r in ours[name])
    print("  %-12s %.3f s, CPU %.3f s (%.0f rows/s): %.1f times as fast as pandas (%.1f by CPU)"
          % (name, ours_s, ours_cpu, 300000 / ours_s, theirs_s / ours_s, theirs_cpu / ours_cpu))
print("  %-12s %.3f s, CPU %.3f s (%.0f rows/s)" % ("pandas", theirs_s, theirs_cpu,
                                                   300000 / theirs_s))
