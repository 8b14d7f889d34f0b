#!/usr/bin/python3
"""Packs the .deb of a build tree: stages `cmake --install` of the tree in a temporary folder of
its own (never in the build tree), completes the control file the build configured and packs the
staged tree with dpkg-deb.

Every time in the package is SOURCE_DATE_EPOCH: from the environment, else the time of the
source's last commit, else the date of the Debian changelog. Owners are root, permissions fixed,
entries sorted, compressed files carry no name or time; so every build of one commit gives the
same bytes.

Usage: build_deb.py BUILD_DIR OUTPUT_DIR
Prints the path of the .deb it wrote.
"""

import email.utils
import hashlib
import os
import re
import subprocess
import sys
import tempfile


def cache_value(build, name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    sys.exit("%s is not in %s/CMakeCache.txt" % (name, build))


def source_date_epoch(source, changelog):
    """The time every file of the package carries."""
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    commit = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"],
                            capture_output=True, text=True)
    if commit.returncode == 0 and commit.stdout.strip():
        return int(commit.stdout.strip())
    # Outside a git checkout: the trailer line of the changelog's entry.
    with open(changelog, encoding="utf-8") as text:
        for line in text:
            if line.startswith(" -- "):
                return int(email.utils.parsedate_to_datetime(line.split("  ")[-1]).timestamp())
    sys.exit("no SOURCE_DATE_EPOCH, commit or changelog date to give the package's files")


def stage(build, root):
    env = dict(os.environ, DESTDIR=root)
    subprocess.run(["cmake", "--install", build, "--prefix", "/usr", "--strip"], env=env,
                   check=True, stdout=subprocess.DEVNULL)


def strip_notes(root):
    """Drops what `cmake --install --strip` leaves in the executables and Debian's strip removes:
    the compiler's .comment and the .note section."""
    bin_dir = os.path.join(root, "usr", "bin")
    for name in sorted(os.listdir(bin_dir)):
        path = os.path.join(bin_dir, name)
        with open(path, "rb") as program:
            if program.read(4) != b"\x7fELF":
                continue
        subprocess.run(["strip", "--remove-section=.comment", "--remove-section=.note", path],
                       check=True)


def normalise(root, epoch):
    """Debian's permissions (0755 folders and programs, 0644 the rest) and one time for all."""
    for folder, subfolders, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                continue
            executable = os.stat(path).st_mode & 0o111
            os.chmod(path, 0o755 if executable else 0o644)
        os.chmod(folder, 0o755)
    for folder, subfolders, files in os.walk(root):
        for name in subfolders + files:
            os.utime(os.path.join(folder, name), (epoch, epoch), follow_symlinks=False)
    os.utime(root, (epoch, epoch))


# What pyrelle-calc opens only when a command needs it (libcurl.so.4, for `forecast`):
# dpkg-shlibdeps sees linked libraries only.
OPENED_AT_RUN_TIME = ("libcurl4",)


def shared_library_depends(scratch, root):
    """dpkg-shlibdeps's Depends for every executable of usr/bin; it wants a debian/control."""
    os.makedirs(os.path.join(scratch, "debian"))
    with open(os.path.join(scratch, "debian", "control"), "w", encoding="utf-8") as control:
        control.write("Source: pyrelle\n\nPackage: pyrelle\nArchitecture: any\n")
    bin_dir = os.path.join(root, "usr", "bin")
    executables = sorted(os.path.join(bin_dir, name) for name in os.listdir(bin_dir))
    run = subprocess.run(["dpkg-shlibdeps", "-O"] + ["-e" + path for path in executables],
                         cwd=scratch, check=True, capture_output=True, text=True)
    match = re.search(r"^shlibs:Depends=(.*)$", run.stdout, re.MULTILINE)
    if not match:
        sys.exit("dpkg-shlibdeps gave no Depends: %s" % run.stdout)
    return match.group(1).strip()


def installed_size(root):
    """In KiB, as dpkg-gencontrol counts: each file rounded up, one for each folder and link."""
    size = 0
    for folder, subfolders, files in os.walk(root):
        size += len(subfolders)
        for name in files:
            path = os.path.join(folder, name)
            size += 1 if os.path.islink(path) else (os.path.getsize(path) + 1023) // 1024
    return size


def write_md5sums(root, debian):
    lines = []
    for folder, subfolders, files in os.walk(root):
        subfolders.sort()
        if os.path.samefile(folder, debian):
            subfolders[:] = []
            continue
        for name in sorted(files):
            path = os.path.join(folder, name)
            if os.path.islink(path):
                continue
            with open(path, "rb") as content:
                digest = hashlib.md5(content.read()).hexdigest()
            lines.append("%s  %s\n" % (digest, os.path.relpath(path, root)))
    with open(os.path.join(debian, "md5sums"), "w", encoding="utf-8") as md5sums:
        md5sums.writelines(sorted(lines, key=lambda line: line[34:]))


def write_control(build, root, debian, depends):
    with open(os.path.join(build, "packaging", "control"), encoding="utf-8") as template:
        fields = template.read()
    architecture = subprocess.run(["dpkg", "--print-architecture"], check=True,
                                  capture_output=True, text=True).stdout.strip()
    head, description = fields.split("Description:", 1)
    fields = (head + "Architecture: %s\nInstalled-Size: %d\nDepends: %s\nDescription:%s"
              % (architecture, installed_size(root), depends, description))
    with open(os.path.join(debian, "control"), "w", encoding="utf-8") as control:
        control.write(fields)
    version = re.search(r"^Version: (.*)$", fields, re.MULTILINE).group(1)
    return "pyrelle_%s_%s.deb" % (version, architecture)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, output = (os.path.abspath(a) for a in sys.argv[1:])
    source = cache_value(build, "CMAKE_HOME_DIRECTORY")
    epoch = source_date_epoch(source, os.path.join(build, "packaging", "changelog.Debian"))
    os.umask(0o022)
    with tempfile.TemporaryDirectory(prefix="pyrelle-deb-") as scratch:
        root = os.path.join(scratch, "root")
        stage(build, root)
        strip_notes(root)
        depends = ", ".join([shared_library_depends(scratch, root)] + list(OPENED_AT_RUN_TIME))
        debian = os.path.join(root, "DEBIAN")
        os.makedirs(debian)
        name = write_control(build, root, debian, depends)
        write_md5sums(root, debian)
        normalise(root, epoch)
        os.makedirs(output, exist_ok=True)
        deb = os.path.join(output, name)
        env = dict(os.environ, SOURCE_DATE_EPOCH=str(epoch))
        subprocess.run(["dpkg-deb", "--root-owner-group", "-Zxz", "--build", root, deb], env=env,
                       check=True, stdout=subprocess.DEVNULL)
    print(deb)
    return 0


if __name__ == "__main__":
    sys.exit(main())
