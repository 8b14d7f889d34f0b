#!/usr/bin/python3
"""Builds the .deb from a build tree with build_deb.py, unpacks it into a scratch root with
dpkg -x and checks it as a user would meet it: the layout, the computed dependencies, that two
packs give the same bytes and carry SOURCE_DATE_EPOCH as their time, lintian's verdict (pedantic,
no hardening tag), the answers of --version and --help without a display, pyrelle-calc, and the
installed program driven under a real X server until it shows the documents it reads from
usr/share/pyrelle.

Usage: check_package.py BUILD_DIR SOURCE_DIR
"""

import filecmp
import gzip
import io
import os
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import time

APP_ID = "org.pyrelle.Pyrelle"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# Packages the program does not load, which no Depends may name: the platform plugin it uses
# comes with libqt6gui6, and the readings log is written through SQLite itself, not a Qt SQL
# driver.
NOT_LOADED = ("qt6-qpa-plugins", "libqt6sql6", "libqt6sql6-sqlite")
# Opened at run time (dlopen), so no linked library names it: pyrelle-calc forecast's libcurl.so.4.
OPENED = ("libcurl4",)
# A time unlike any file's or commit's, given as SOURCE_DATE_EPOCH.
GIVEN_EPOCH = 1234567890

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)
    return condition


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def build_deb(build, source, out, umask=0o022, epoch=None):
    """One pack of `build` into `out` by build_deb.py, under `umask`; returns the .deb's path."""
    env = dict(os.environ)
    env.pop("SOURCE_DATE_EPOCH", None)
    if epoch is not None:
        env["SOURCE_DATE_EPOCH"] = str(epoch)
    previous = os.umask(umask)
    try:
        run = subprocess.run([sys.executable, os.path.join(source, "packaging", "build_deb.py"),
                              build, out], env=env, check=True, capture_output=True, text=True)
    finally:
        os.umask(previous)
    deb = run.stdout.strip().splitlines()[-1]
    if not os.path.isfile(deb) or os.path.dirname(deb) != out:
        sys.exit("build_deb.py made no .deb in %s: %r" % (out, run.stdout))
    return deb


def check_reproducible(build, source, scratch, deb):
    """A second pack, a moment later and under another umask, gives the same bytes; a pack with
    SOURCE_DATE_EPOCH set carries that time on every file and on the archive's members."""
    time.sleep(1.1)
    again = build_deb(build, source, os.path.join(scratch, "again"), umask=0o002)
    with open(deb, "rb") as first, open(again, "rb") as second:
        check(first.read() == second.read(), "two packs of one build are byte-identical")
    given = build_deb(build, source, os.path.join(scratch, "given"), epoch=GIVEN_EPOCH)
    with open(given, "rb") as archive:
        data = archive.read()
    # ar members: a 60-byte header after the 8-byte magic; the time is bytes 16 to 28.
    offset, times = 8, []
    while offset + 60 <= len(data):
        header = data[offset:offset + 60]
        times.append(int(header[16:28]))
        offset += 60 + int(header[48:58])
        offset += offset % 2
    check(times and all(t == GIVEN_EPOCH for t in times),
          "the archive's members carry SOURCE_DATE_EPOCH (%r)" % times)
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", given], check=True,
                         capture_output=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tar)) as files:
        wrong = [(m.name, m.mtime, m.uname) for m in files.getmembers()
                 if m.mtime != GIVEN_EPOCH or m.uid != 0 or m.gid != 0]
    check(not wrong, "every file carries SOURCE_DATE_EPOCH and belongs to root (%r)" % wrong[:5])


def needed_packages(executable):
    """The Debian packages holding the shared libraries `executable` links (its NEEDED entries)."""
    dynamic = subprocess.run(["objdump", "-p", executable], check=True, capture_output=True,
                             text=True).stdout
    multiarch = subprocess.run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"], check=True,
                               capture_output=True, text=True).stdout.strip()
    packages = set()
    for line in dynamic.splitlines():
        fields = line.split()
        if len(fields) == 2 and fields[0] == "NEEDED":
            owners = subprocess.run(["dpkg-query", "--search", "*/%s/%s" % (multiarch, fields[1])],
                                    capture_output=True, text=True).stdout
            packages.update(line.split(":")[0] for line in owners.splitlines())
    return packages


def check_control(deb, root):
    """Depends names the package of every library the executables link, and nothing that the
    program does not load."""
    depends = subprocess.run(["dpkg-deb", "--field", deb, "Depends"], check=True,
                             capture_output=True, text=True).stdout
    names = {d.strip().split(" ")[0] for d in depends.replace("|", ",").split(",")}
    wanted = set()
    for executable in ("usr/bin/pyrelle", "usr/bin/pyrelle-calc"):
        wanted |= needed_packages(os.path.join(root, executable))
    check("libqt6widgets6" in wanted, "the program's linked libraries were found")
    for name in sorted(wanted | set(OPENED)):
        check(name in names, "Depends names %s (it has: %s)" % (name, depends.strip()))
    for name in NOT_LOADED:
        check(name not in names, "Depends does not name %s (it has: %s)" % (name, depends.strip()))


def check_layout(root, source):
    for program in ("usr/bin/pyrelle", "usr/bin/pyrelle-calc"):
        path = os.path.join(root, program)
        check(os.path.isfile(path) and not os.path.islink(path) and os.access(path, os.X_OK),
              "%s is an executable" % program)
    check(not os.path.exists(os.path.join(root, "usr/lib")), "nothing is installed in usr/lib")

    documents = sorted(f for f in os.listdir(os.path.join(source, "documents"))
                       if f.endswith(".rtf"))
    check(len(documents) >= 50, "the source has its documents (%d found)" % len(documents))
    document_dir = os.path.join(root, "usr/share/pyrelle")
    for doc in documents:
        installed = os.path.join(document_dir, doc)
        check(os.path.isfile(installed)
              and filecmp.cmp(installed, os.path.join(source, "documents", doc), shallow=False),
              "document %r is in usr/share/pyrelle, unchanged" % doc)

    share = os.path.join(root, "usr/share")
    for path in ("applications/%s.desktop" % APP_ID, "metainfo/%s.metainfo.xml" % APP_ID,
                 "icons/hicolor/scalable/apps/%s.svg" % APP_ID, "doc/pyrelle/copyright",
                 "doc/pyrelle/changelog.Debian.gz", "bash-completion/completions/pyrelle-calc"):
        check(os.path.isfile(os.path.join(share, path)), "usr/share/%s is installed" % path)
    for size in ICON_SIZES:
        png = os.path.join(share, "icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID))
        check(os.path.isfile(png) and png_size(png) == (size, size),
              "the %dx%d icon is a PNG of that size" % (size, size))


def check_lintian(deb):
    if shutil.which("lintian") is None:
        check(False, "lintian is installed")
        return
    run = subprocess.run(["lintian", "--pedantic", "--fail-on", "error", "--tag-display-limit",
                          "0", deb], capture_output=True, text=True)
    print(run.stdout, run.stderr, sep="")
    check(run.returncode == 0, "lintian reports no error")
    hardening = [line for line in run.stdout.splitlines() if " hardening-" in line]
    check(not hardening, "lintian reports no hardening tag: %r" % hardening)


def check_information_options(root):
    """--version and --help answer on standard output with no display to open, and the manual
    page lists both."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    program = os.path.join(root, "usr/bin/pyrelle")
    for option, expected in (("--version", "pyrelle 1."), ("--help", "Usage: pyrelle")):
        try:
            run = subprocess.run([program, option], env=env, capture_output=True, text=True,
                                 timeout=20)
            answered = run.returncode == 0 and run.stdout.startswith(expected)
        except subprocess.TimeoutExpired:
            answered = False
        check(answered, "pyrelle %s answers without a display" % option)
    with gzip.open(os.path.join(root, "usr/share/man/man1/pyrelle.1.gz"), "rt") as page:
        text = page.read()
    check("\\-\\-version" in text and "\\-\\-help" in text, "pyrelle(1) lists --version and --help")


def check_calc(root):
    run = subprocess.run([os.path.join(root, "usr/bin/pyrelle-calc"), "--help"],
                         capture_output=True, text=True)
    check(run.returncode == 0 and "Usage" in run.stdout, "the installed pyrelle-calc runs")


def check_program(root, source, build):
    """Starts the installed program, usr/bin/pyrelle, under Xvfb and walks to the documents, which
    it reads from usr/share/pyrelle."""
    walk = os.path.join(source, "tests/e2e/pyrelle_e2e.py")
    run = subprocess.run([sys.executable, walk, "--program", os.path.join(root, "usr/bin/pyrelle"),
                          "--documents", os.path.join(root, "usr/share/pyrelle"),
                          "--tools", os.path.join(build, "bin"),
                          "--walk", "installed", "--time-limit", "120"])
    check(run.returncode == 0, "the installed program starts and shows its documents")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, source = (os.path.abspath(a) for a in sys.argv[1:])
    with tempfile.TemporaryDirectory(prefix="pyrelle-check-") as scratch:
        deb = build_deb(build, source, os.path.join(scratch, "out"))
        print("Built", os.path.basename(deb))
        root = os.path.join(scratch, "root")
        subprocess.run(["dpkg", "-x", deb, root], check=True)

        check_control(deb, root)
        check_layout(root, source)
        check_reproducible(build, source, scratch, deb)
        check_information_options(root)
        check_calc(root)
        check_program(root, source, build)
        check_lintian(deb)

    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("The package is complete, reproducible and its program finds its documents.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
