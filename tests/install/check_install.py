#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Installs the build into a temporary prefix and checks what landed there.

    check_install.py BUILD_FOLDER APP_ID

The desktop entry must pass desktop-file-validate and the AppStream metadata
appstreamcli validate; the icons must be the sizes their folders say; the manual pages
must be there; and the installed programs must find their data folder in the XDG data
folder without a plover.drv beside them. Exits 77 (skipped) when a validator is not
installed (tools/setup installs desktop-file-utils and appstream).
"""
import gzip
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SKIPPED = 77
APP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(arguments, **kwargs):
    return subprocess.run(arguments, capture_output=True, text=True, **kwargs)


def png_size(path):
    with open(path, "rb") as image:
        head = image.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    build, app_id = sys.argv[1], sys.argv[2]
    validators = [shutil.which("desktop-file-validate"), shutil.which("appstreamcli")]
    if not all(validators):
        print("desktop-file-validate or appstreamcli is missing (tools/setup installs them)")
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="plover-install-") as scratch:
        prefix = os.path.join(scratch, "usr")
        installed = run(["cmake", "--install", build, "--prefix", prefix])
        if installed.returncode != 0:
            print(installed.stdout + installed.stderr)
            return 1
        share = os.path.join(prefix, "share")

        for program in ("plover", "plover-cli"):
            path = os.path.join(prefix, "bin", program)
            check(os.access(path, os.X_OK), f"bin/{program} is not an executable")

        desktop = os.path.join(share, "applications", app_id + ".desktop")
        result = run(["desktop-file-validate", desktop])
        check(result.returncode == 0 and not result.stdout.strip(),
              f"desktop-file-validate: {result.stdout}{result.stderr}")
        with open(desktop, encoding="utf-8") as entry:
            keys = dict(line.rstrip("\n").split("=", 1) for line in entry if "=" in line)
        check(keys.get("Icon") == app_id, "the desktop entry names another icon")
        check(keys.get("Exec", "").split()[0] == "plover", "the desktop entry starts another program")
        check(set(keys.get("Categories", "").split(";")) >= {"Network", "Feed", "News"}, "categories")
        check(set(keys.get("MimeType", "").split(";")) >= {
            "application/rss+xml", "application/atom+xml", "application/feed+json", "x-scheme-handler/feed",
            "x-scheme-handler/feeds"}, "the desktop entry lacks a type it opens")
        check("Name[ja]" in keys and "Comment[ja]" in keys, "the desktop entry has no Japanese name or comment")

        metainfo = os.path.join(share, "metainfo", app_id + ".metainfo.xml")
        result = run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo])
        check(result.returncode == 0, f"appstreamcli validate: {result.stdout}{result.stderr}")

        icons = os.path.join(share, "icons", "hicolor")
        svg = os.path.join(icons, "scalable", "apps", app_id + ".svg")
        check(os.path.isfile(svg) and open(svg).read().lstrip().startswith("<svg"), "no scalable icon")
        for size in APP_SIZES:
            png = os.path.join(icons, f"{size}x{size}", "apps", app_id + ".png")
            check(os.path.isfile(png) and png_size(png) == (size, size), f"no {size}x{size} icon of that size")

        for page, title in (("plover", ".TH PLOVER "), ("plover-cli", ".TH PLOVER-CLI ")):
            path = os.path.join(share, "man", "man1", page + ".1.gz")
            text = gzip.open(path, "rt", encoding="utf-8").read() if os.path.isfile(path) else ""
            check(title in text and "使い方: " + page in text, f"no manual page {page}(1)")
        check("COMMANDS" in gzip.open(os.path.join(share, "man", "man1", "plover-cli.1.gz"), "rt").read(),
              "plover-cli(1) lacks its commands")

        docs = [os.path.join(share, "doc", name) for name in os.listdir(os.path.join(share, "doc"))]
        check(any(os.path.isfile(os.path.join(doc, "copyright")) for doc in docs), "no copyright file")

        # Without a plover.drv beside them the installed programs keep their data in the
        # XDG data folder, and both find the same one.
        environment = dict(os.environ, XDG_DATA_HOME=os.path.join(scratch, "xdg"))
        folder = run([os.path.join(prefix, "bin", "plover-cli"), "data-folder"], env=environment)
        check(folder.returncode == 0 and folder.stdout.strip() == os.path.join(scratch, "xdg", "Plover") + "/",
              f"plover-cli data-folder: {folder.stdout}{folder.stderr}")
        for program in ("plover", "plover-cli"):
            version = run([os.path.join(prefix, "bin", program), "--version"], env=environment)
            check(version.returncode == 0 and version.stdout.startswith(program + " "), f"{program} --version")
        check(not os.path.exists(os.path.join(prefix, "bin", "plover.txt")), "a file was written beside the programs")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
