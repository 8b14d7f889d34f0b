#!/usr/bin/python3
"""Builds the .deb from a build tree, unpacks it into a scratch root with dpkg -x and checks it
as a user would meet it: the layout, the computed dependencies, lintian's verdict, pyrelle-calc,
and the installed program started through its link in usr/bin, driven under a real X server
until it shows a document read from its own folder.

Usage: check_package.py BUILD_DIR SOURCE_DIR
"""

import filecmp
import os
import shutil
import struct
import subprocess
import sys

APP_ID = "org.pyrelle.Pyrelle"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# What no linked library names: Qt loads its window-system plugins at run time.
RUN_TIME_DEPENDS = ("qt6-qpa-plugins",)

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


def build_deb(build, scratch):
    out = os.path.join(scratch, "out")
    subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                    "-B", out], check=True, stdout=subprocess.DEVNULL)
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    if len(debs) != 1:
        sys.exit("cpack made %r, not one .deb" % debs)
    return os.path.join(out, debs[0])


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
    """Depends names the package of every library the executables link, and the plugins."""
    depends = subprocess.run(["dpkg-deb", "--field", deb, "Depends"], check=True,
                             capture_output=True, text=True).stdout
    names = {d.strip().split(" ")[0] for d in depends.replace("|", ",").split(",")}
    wanted = set(RUN_TIME_DEPENDS)
    for executable in ("usr/lib/pyrelle/pyrelle", "usr/bin/pyrelle-calc"):
        wanted |= needed_packages(os.path.join(root, executable))
    check("libqt6widgets6" in wanted, "the program's linked libraries were found")
    for name in sorted(wanted):
        check(name in names, "Depends names %s (it has: %s)" % (name, depends.strip()))


def check_layout(root, source):
    program_dir = os.path.join(root, "usr/lib/pyrelle")
    program = os.path.join(program_dir, "pyrelle")
    check(os.access(program, os.X_OK), "usr/lib/pyrelle/pyrelle is an executable")
    link = os.path.join(root, "usr/bin/pyrelle")
    check(os.path.islink(link) and os.readlink(link) == "../lib/pyrelle/pyrelle",
          "usr/bin/pyrelle is a relative link to ../lib/pyrelle/pyrelle")
    check(os.access(os.path.join(root, "usr/bin/pyrelle-calc"), os.X_OK),
          "usr/bin/pyrelle-calc is an executable")

    documents = sorted(f for f in os.listdir(os.path.join(source, "documents"))
                       if f.endswith(".rtf"))
    check(len(documents) >= 50, "the source has its documents (%d found)" % len(documents))
    for doc in documents:
        installed = os.path.join(program_dir, doc)
        check(os.path.isfile(installed)
              and filecmp.cmp(installed, os.path.join(source, "documents", doc), shallow=False),
              "document %r lies beside the program, unchanged" % doc)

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
    run = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", deb],
                         capture_output=True, text=True)
    print(run.stdout, run.stderr, sep="")
    check(run.returncode == 0, "lintian reports no error")


def check_calc(root):
    run = subprocess.run([os.path.join(root, "usr/bin/pyrelle-calc"), "--help"],
                         capture_output=True, text=True)
    check(run.returncode == 0 and "Usage" in run.stdout, "the installed pyrelle-calc runs")


def check_program(root, source, build):
    """Starts the installed program through usr/bin/pyrelle under Xvfb and walks to the
    introduction document, which the program reads from its own folder."""
    walk = os.path.join(source, "tests/e2e/pyrelle_e2e.py")
    run = subprocess.run([sys.executable, walk, "--program", os.path.join(root, "usr/bin/pyrelle"),
                          "--documents", os.path.join(root, "usr/lib/pyrelle"),
                          "--tools", os.path.join(build, "bin"),
                          "--walk", "installed", "--time-limit", "120"])
    check(run.returncode == 0, "the installed program starts and shows its documents")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, source = (os.path.abspath(a) for a in sys.argv[1:])
    scratch = os.path.join(build, "packaging", "check")
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)

    deb = build_deb(build, scratch)
    print("Built", os.path.basename(deb))
    root = os.path.join(scratch, "root")
    subprocess.run(["dpkg", "-x", deb, root], check=True)

    check_control(deb, root)
    check_layout(root, source)
    check_calc(root)
    check_program(root, source, build)
    check_lintian(deb)

    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("The package is complete and its program finds its documents.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
